#pragma once
// SDL's audio subsystem, started once for the whole program (the driver is
// chosen then: SDL_AUDIODRIVER, e.g. "disk" in the tests), and the device
// lists the sound controls share.
#include <QString>

namespace app::sdlaudio {

// Starts SDL's audio subsystem on first use; false when no audio driver works.
bool init();

// Devices of one direction: playback (capture false) or capture (capture true).
int deviceCount(bool capture);
// The device's name, empty for an index out of range.
QString deviceName(int index, bool capture);

// The last SDL error as text.
QString lastError();

} // namespace app::sdlaudio
