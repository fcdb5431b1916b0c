#pragma once
// The sound the preview player is playing at the moment, as it hands it to
// the graphs (cPlayer.AudioData, cAudioGraph.SetData): the latest samples
// given to the sound device, oldest first.
#include <cstdint>
#include <memory>
#include <vector>

namespace app {

struct PlayerAudioData {
    int sampleRate = 0;           // of the device
    int channels = 0;             // of the device
    std::vector<int16_t> samples; // interleaved

    int frames() const { return channels > 0 ? int(samples.size()) / channels : 0; }
};

// The player's AudioData "handle": shared, read-only, never changed after it
// was handed out; empty (null) while nothing plays.
using AudioDataHandle = std::shared_ptr<const PlayerAudioData>;

} // namespace app
