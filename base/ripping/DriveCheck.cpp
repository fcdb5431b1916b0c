/*
 * Maps a drive-check result to the text and colour of the ripper's status line.
 */
#include "base/ripping/DriveCheck.h"

namespace app {

DriveStatus DriveCheckStatus(DriveState state, const QString& drive, int tracks)
{
    switch (state) {
    case DriveState::CannotSelect:
        return {true, QStringLiteral("Cannot select '") + drive + QStringLiteral("' as an Audio CD.")};
    case DriveState::NotAudio:
        return {true, QStringLiteral("'") + drive + QStringLiteral("' is not an Audio CD.")};
    case DriveState::NoTracks:
        return {true, QStringLiteral("'") + drive + QStringLiteral("' has no CDA tracks.")};
    case DriveState::Ok:
        break;
    }
    // Example: Ok with 12 tracks gives "OK: 12 CDA tracks" in black; each other state is red and
    // names the drive in quotes.
    return {false, QStringLiteral("OK: ") + QString::number(tracks) + QStringLiteral(" CDA tracks")};
}

} // namespace app
