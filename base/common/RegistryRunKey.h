#pragma once
// The values of the per-user Run key, kept where a Linux desktop looks for
// programs to start at log-in: value "X" is the desktop entry
// app::AutostartFolder()/X.desktop, and the value's data is its Exec= line.
// Value names compare without case, as every name in the store does.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace app {

// The data of the value, or nothing when no usable entry of that name exists
// (missing, not a desktop entry, no Exec=, or hidden with Hidden=true).
std::optional<QString> ReadRunEntry(const QString& name);

// Writes the entry (replacing one of that name); false when the name cannot
// be a file name, the command is empty or the file cannot be written (error,
// when given, then holds the reason: the system's, where it gave one).
bool WriteRunEntry(const QString& name, const QString& command, QString* error = nullptr);

// The file that holds the entry of that name (whether it exists or not); empty
// when the name cannot be a file name.
QString RunEntryFilePath(const QString& name);

// 0 when the entry was removed, 2 when there is none, 5 when it cannot be removed.
int32_t DeleteRunEntry(const QString& name);

// The names of the usable entries, sorted without case.
QStringList RunEntryNames();

} // namespace app
