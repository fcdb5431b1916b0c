#pragma once
// Reads the table of contents of the disc in a CD drive or a disc image
// through libcdio, in the frame numbering of the disc database.
#include <QString>
#include <optional>

#include "base/ripping/CddbDisc.h"

namespace app {

// Empty, with the reason in *error, when the drive cannot be opened, holds
// no disc or gives a table the database cannot take.
std::optional<CddbToc> ReadDiscToc(const QString& drive, QString* error);

} // namespace app
