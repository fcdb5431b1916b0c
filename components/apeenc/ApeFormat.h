#pragma once
// Layout constants of the APE container (file version 3.99) as the encoder
// writes it: a 52-byte descriptor, a 24-byte header, the seek table, then the
// frames, then an APEv2 tag.
#include <cstdint>

namespace app::ape::detail {

constexpr uint16_t kFileVersion = 3990;
constexpr uint32_t kDescriptorBytes = 52;
constexpr uint32_t kHeaderBytes = 24;

// Header flag: the decoder builds the RIFF header itself; none is stored.
constexpr uint16_t kFlagCreateWavHeader = 32;

// Frame flags (stored after the CRC when its top bit is set).
constexpr uint32_t kFrameMonoSilence = 1;
constexpr uint32_t kFrameStereoSilence = 3;
constexpr uint32_t kFramePseudoStereo = 4;

constexpr int kLevelCount = 5;

// Compression type stored in the header for level 0..4.
constexpr uint16_t compressionType(int level) { return static_cast<uint16_t>((level + 1) * 1000); }

// Blocks (sample frames) per APE frame. Extra high and insane use longer
// frames so their long adaptive filters settle.
constexpr uint32_t blocksPerFrame(int level)
{
    return level == 3 ? 73728u * 4 : level == 4 ? 73728u * 16 : 73728u;
}

// Seek table entries reserved when the file is opened. A longer file gets
// its table grown at finish by moving the frame data once.
constexpr uint32_t kInitialSeekEntries = 64;

} // namespace app::ape::detail
