#pragma once
// A file read for the preview player through FFmpeg: any container and
// codec the build decodes, handed out in the decoder's own sample format.
#include "components/player/PlayerSource.h"

namespace app {

// Opens a file and decodes its first block (so a file that only looks like
// audio is refused here, not in the middle of playing). On failure r->code
// and r->detail tell why.
PlayerSourceResult openFfmpegPlayerSource(const QString& path);

} // namespace app
