#pragma once
// SDL's audio subsystem, started once for the whole program by whichever
// player needs it first (the notify sound, the preview player).
#include <QString>

namespace app {

// True when SDL's audio is up; on failure SDL's reason is in *error.
bool initSdlAudio(QString* error = nullptr);

} // namespace app
