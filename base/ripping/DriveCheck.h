#pragma once
// The disc status line of the Audio CD Ripper: what the drive check found
// for the selected drive, as the line's text and whether it shows in red.
#include <QString>

namespace app {

enum class DriveState { CannotSelect, NotAudio, NoTracks, Ok };

struct DriveStatus {
    bool error = false; // red, else black
    QString text;
};

// drive is the device as the drive list names it; tracks counts for Ok only.
DriveStatus DriveCheckStatus(DriveState state, const QString& drive, int tracks);

} // namespace app
