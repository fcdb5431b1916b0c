#pragma once
// The fixed-layout encoder settings records that the audio controls take.
// Little-endian, natural alignment, every gap zero; a flag is 0 (off) or -1 (on).
// The layouts are shared by every control that encodes, byte for byte.
#include <cstddef>
#include <cstdint>

namespace app {

// Plain PCM output.
struct WavFormatSettings {
    int32_t SamplesPerSec = 0;
    int16_t Channels = 0;
    int16_t BitsPerSample = 0;
};

struct Mp3EncoderSettings {
    int32_t AbrBitrate = 0;        // kbps, average-bitrate mode
    int32_t Bitrate = 0;           // kbps
    int16_t Copyright = 0;         // flag
    int16_t ErrorProtection = 0;   // flag: CRC
    int32_t Mode = 0;              // 0 stereo, 1 joint, 2 dual, 3 mono, 4 not set, 5 forced joint
    int16_t Original = 0;          // flag
    int16_t pad18 = 0;
    int32_t SampleRate = 0;        // Hz
    int32_t Quality = 0;           // 0..9
    int16_t StrictIso = 0;         // flag
    int16_t pad30 = 0;
    int32_t VbrMode = 0;           // 0 CBR, 3 ABR, 4 VBR
    int16_t VbrForceMinBitrate = 0; // flag
    int16_t pad38 = 0;
    int32_t VbrMinBitrate = 0;     // position 0..18 in Mp3BitrateList
    int32_t VbrMaxBitrate = 0;     // position 0..18 in Mp3BitrateList
    int32_t VbrQuality = 0;        // 0..9
    int16_t WriteVbrTag = 0;       // flag
    int16_t pad54 = 0;
};

// Codec and format as positions in the converter control's own enumeration.
struct WmaEncoderSettings {
    int32_t CodecIndex = 0;
    int32_t FormatIndex = 0;
};

struct OggEncoderSettings {
    int32_t Mode = 0;            // 2 nominal bitrate, 0 quality
    int32_t NominalBitrate = 0;  // kbps, nominal-bitrate mode only
    int32_t Quality = 0;         // 0..100, quality mode only
};

// The bitrates whose positions VbrMinBitrate and VbrMaxBitrate carry.
inline constexpr int32_t Mp3BitrateList[19] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96,
                                               112, 128, 144, 160, 176, 192, 224, 256, 320};

// Mp3BitrateList[pos], or 0 when pos is out of range.
constexpr int32_t Mp3BitrateAt(int32_t pos)
{
    return (pos >= 0 && pos < 19) ? Mp3BitrateList[pos] : 0;
}

inline constexpr int16_t kFlagOn = -1;
inline constexpr int16_t kFlagOff = 0;

// APE compression levels 0..4 ("Fast" .. "Slow").
inline constexpr int32_t kApeLevelCount = 5;

static_assert(sizeof(WavFormatSettings) == 8);
static_assert(offsetof(WavFormatSettings, Channels) == 4);
static_assert(offsetof(WavFormatSettings, BitsPerSample) == 6);

static_assert(sizeof(Mp3EncoderSettings) == 56);
static_assert(offsetof(Mp3EncoderSettings, Bitrate) == 4);
static_assert(offsetof(Mp3EncoderSettings, Copyright) == 8);
static_assert(offsetof(Mp3EncoderSettings, ErrorProtection) == 10);
static_assert(offsetof(Mp3EncoderSettings, Mode) == 12);
static_assert(offsetof(Mp3EncoderSettings, Original) == 16);
static_assert(offsetof(Mp3EncoderSettings, SampleRate) == 20);
static_assert(offsetof(Mp3EncoderSettings, Quality) == 24);
static_assert(offsetof(Mp3EncoderSettings, StrictIso) == 28);
static_assert(offsetof(Mp3EncoderSettings, VbrMode) == 32);
static_assert(offsetof(Mp3EncoderSettings, VbrForceMinBitrate) == 36);
static_assert(offsetof(Mp3EncoderSettings, VbrMinBitrate) == 40);
static_assert(offsetof(Mp3EncoderSettings, VbrMaxBitrate) == 44);
static_assert(offsetof(Mp3EncoderSettings, VbrQuality) == 48);
static_assert(offsetof(Mp3EncoderSettings, WriteVbrTag) == 52);

static_assert(sizeof(WmaEncoderSettings) == 8);
static_assert(offsetof(WmaEncoderSettings, FormatIndex) == 4);

static_assert(sizeof(OggEncoderSettings) == 12);
static_assert(offsetof(OggEncoderSettings, NominalBitrate) == 4);
static_assert(offsetof(OggEncoderSettings, Quality) == 8);

} // namespace app
