/*
 * Wraps SDL's audio subsystem start-up and device queries; every query calls init first, so asking
 * for devices is enough to start SDL audio.
 */
#include "components/sound/SdlAudio.h"

#include <SDL2/SDL.h>

#include <mutex>

namespace app::sdlaudio {

bool init()
{
    static std::once_flag once;
    static bool ok = false;
    // call_once keeps the start to one attempt; a failure stays false for the rest of the run.
    std::call_once(once, [] { ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
    return ok;
}

int deviceCount(bool capture)
{
    if (!init())
        return 0;
    const int n = SDL_GetNumAudioDevices(capture ? 1 : 0);
    return n < 0 ? 0 : n;
}

QString deviceName(int index, bool capture)
{
    if (index < 0 || index >= deviceCount(capture))
        return {};
    const char* name = SDL_GetAudioDeviceName(index, capture ? 1 : 0);
    return name ? QString::fromUtf8(name) : QString();
}

QString lastError()
{
    const char* e = SDL_GetError();
    return e ? QString::fromUtf8(e) : QString();
}

} // namespace app::sdlaudio
