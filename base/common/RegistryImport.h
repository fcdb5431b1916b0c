#pragma once
// Merging a .reg file (the store's own format) into the settings store.
#include <QString>

namespace app {

// Creates every key of the file that is missing and writes every value of it,
// replacing values of the same name; other keys and values stay. Keys may
// belong to HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER. Nothing is written when
// the file cannot be read or parsed, names another root key, or a store file
// it touches cannot be parsed; error then says why. A write that fails
// part-way puts back every file already written: the import is all or nothing.
bool ImportRegFile(const QString& path, QString* error = nullptr);

} // namespace app
