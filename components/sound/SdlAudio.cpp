#include "components/sound/SdlAudio.h"

#include <SDL2/SDL.h>

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace app {

bool initSdlAudio(QString* error)
{
    static std::once_flag once;
    static bool ok = false;
    static QString reason;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!ok)
            reason = QString::fromUtf8(SDL_GetError());
    });
    if (!ok && error)
        *error = reason;
    return ok;
}

} // namespace app
