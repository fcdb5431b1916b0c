#pragma once
// CD tracks for the preview player: "/dev/sr0/Track01.cda" or an image
// drive's ".../disc.cue/Track02.cda" read through the CD control's
// CdTrackStream and handed to the player as 44.1 kHz 16-bit stereo.
//
//   app::cdrip::registerCdTrackPlayback();   // once, before the first Play
#include "components/player/PlayerSource.h"

namespace app::cdrip {

// Opens a track path for the player: the source, or kPlayerCdUnreadable with
// the CD control's words in detail (no drive, no disc, no such track, a
// data track).
PlayerSourceResult openCdTrackPlayerSource(const QString& path);

// Registers openCdTrackPlayerSource with the player for every CD track path
// (isCdTrackPath). A second call adds nothing.
void registerCdTrackPlayback();

// Whether the place a track path names is there: the drive's device or the
// image file. A path that names no track is not.
bool cdTrackDriveExists(const QString& path);

} // namespace app::cdrip
