#pragma once
// The encoder settings of the six target formats (WAV, compressed WAV, MP3,
// WMA, OGG, APE).
//
// Each setting lives in a control of the target-format window, in the
// settings store (subkeys Formats\WAV .. Formats\APE, a REG_SZ value named
// after the control) and in one of the variables below. Everything that
// encodes reads only the variables, through the filling rules at the end of
// this file.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "base/common/EncoderSettings.h"
#include "base/common/SupportedFormats.h"
#include "base/settings/ListState.h"

namespace app {

// WAV
inline int32_t g_lWavSamples = 0;      // Hz
inline int32_t g_lWavBits = 0;         // bits per sample
inline int32_t g_lWavChannels = 0;     // 0 mono, 1 stereo
// Compressed WAV: codec and format by the names the converter reports.
inline QString g_sAcmTag;
inline QString g_sAcmFormat;
// MP3
inline int32_t g_lMp3Bitrate = 0;      // kbps
inline int32_t g_lMp3Quality = 0;      // 0..9
inline int32_t g_lMp3Samplerate = 0;   // Hz
inline int32_t g_lMp3Mode = 0;         // 0..5
inline bool g_bMp3ErrorProtect = false;
inline bool g_bMp3Original = false;
inline bool g_bMp3Copyright = false;
inline bool g_bMp3StrictISO = false;
inline int32_t g_lMp3VBRQuality = 0;   // list position 0..9
inline int32_t g_lMp3MinBitrate = 0;   // list position 0..18 of Mp3BitrateList
inline int32_t g_lMp3MaxBitrate = 0;   // list position 0..18
inline bool g_bMp3VBRTag = false;
inline bool g_bMp3VBRForceMinBitrate = false;
inline bool g_bMp3ABR = false;
inline int32_t g_lMp3ABRBitrate = 0;   // kbps
// WMA: positions in the converter's codec and format lists (-1: none).
inline int32_t g_lWmaCodec = 0;
inline int32_t g_lWmaFormat = 0;
// OGG: only g_bOggBitrate decides the mode.
inline bool g_bOggQuality = false;
inline int32_t g_lOggQuality = 0;      // 0..100
inline bool g_bOggBitrate = false;
inline int32_t g_lOggBitrate = 0;      // kbps
// APE compression level 0 "Fast" .. 4 "Slow".
inline int32_t g_lApeLevel = 0;

// The fixed entries of the window's lists.
const QStringList& WavSampleRates();       // "44100", "22050", "11025", "8000"
const QStringList& WavBitsEntries();       // "8", "16" (added when the window loads)
const QStringList& WavChannelEntries();    // "Mono", "Stereo"
const QStringList& Mp3BitrateEntries();    // "8 ", "16", .. "320" (19)
const QStringList& Mp3QualityEntries();    // "0 " .. "9 "
const QStringList& Mp3SamplerateEntries(); // "8000" .. "48000"
const QStringList& Mp3ModeEntries();       // "STEREO_MODE = 0" .. "FORCE_JOINT_STEREO_MODE = 5"
const QStringList& OggBitrateEntries();    // "32" .. "350"
const QStringList& ApeLevelEntries();      // "Fast" .. "Slow"

inline const QString kMp3AdvancedCaption = QStringLiteral("Advanced...");
inline const QString kMp3SimpleCaption = QStringLiteral("Simple...");

// The state of the target-format window's setting controls.
struct TargetFormatControls {
    ListState cboSamplesWAV{WavSampleRates()};
    ListState cboBitrateWAV;                       // empty until the window loads
    ListState cboChannelsWAV{WavChannelEntries()};
    ListState cboTags{{}, false, true};            // sorted alphabetically
    ListState cboFormats;
    ListState cboMP3Bitrate{Mp3BitrateEntries()};
    ListState cboMP3Quality{Mp3QualityEntries()};
    ListState cboMP3Samplerate{Mp3SamplerateEntries()};
    ListState cboMP3Mode{Mp3ModeEntries()};
    int16_t chkMP3ErrorProtect = 0;
    int16_t chkMP3Original = 0;
    int16_t chkMP3Copyright = 0;
    int16_t chkMP3StrictISO = 0;
    int16_t chkMP3VBR = 0;                         // not a setting
    ListState cboMP3VBRQuality{Mp3QualityEntries()};
    ListState cboMP3MinBitrate{Mp3BitrateEntries()};
    ListState cboMP3MaxBitrate{Mp3BitrateEntries()};
    int16_t chkMP3VBRTag = 0;
    int16_t chkMP3VBRForceMinBitrate = 0;
    int16_t chkMP3ABR = 0;
    ListState cboMP3ABRBitrate{Mp3BitrateEntries()};
    QString lblMP3Advanced = kMp3AdvancedCaption;
    bool picMP3AdvancedVisible = true;
    ListState cboWMACodecs;
    ListState cboWMAFormat;
    bool ptnQualityOGG = true;
    int sldOGG = 100;
    bool optOggBit = false;
    ListState cboOggBitNom{OggBitrateEntries()};
    ListState cboAPELevel{ApeLevelEntries()};
    int16_t chkBestAccordToSource = 0;             // not a setting

    bool operator==(const TargetFormatControls& other) const = default;
};

// Where the format lists of the compressed-WAV codecs and of the WMA codecs
// come from (the window's converter control).
struct CodecFormatSource {
    std::function<QStringList(const QString& tag)> acmFormats;
    std::function<QStringList(int32_t codec)> wmaFormats;
};

// The settings the window shows before any stored value is applied (but the
// WMA and compressed-WAV lists, which come from the converter).
void SetTargetFormatLoadDefaults(TargetFormatControls& c);

// The window's load before the stored values are read: the load defaults,
// then the WMA codecs (the first selected, with its formats), then the
// compressed-WAV tags (sorted; "PCM" selected when listed, with its formats).
void PrepareTargetFormatControls(TargetFormatControls& c, const QStringList& wmaCodecs,
                                 const QStringList& acmTags, const CodecFormatSource& source);

// Refills the format list of the selected compressed-WAV tag and selects its
// first format.
void RefillAcmFormats(TargetFormatControls& c, const CodecFormatSource& source);
// The same for the selected WMA codec.
void RefillWmaFormats(TargetFormatControls& c, const CodecFormatSource& source);

// g_frmAudioProp.GetOptions: reads every setting from the store into its
// control and sets its variable from the control as it then stands.
void GetTargetFormatOptions(TargetFormatControls& c, const CodecFormatSource& source);

// The OK of the target-format window: writes every setting in its stored
// form with one write of the store, then reads them all back
// (GetTargetFormatOptions). When the write fails, nothing is stored, the
// controls keep what the user set and the variables take it for this run;
// the result is false and error holds the reason.
bool StoreTargetFormatOptions(TargetFormatControls& c, const CodecFormatSource& source, QString* error = nullptr);

// The filling rules: encoder records built from the variables, on records
// whose bytes are all 0.
WavFormatSettings TargetWavSettings();
Mp3EncoderSettings TargetMp3Settings();
WmaEncoderSettings TargetWmaSettings();
OggEncoderSettings TargetOggSettings();

// The format code 1..6 of a target format text by its first three letters
// (WAV when none matches).
inline int32_t DestinationFormatCode(const QString& formatText)
{
    return GetDestinationFormatIndex(formatText) + 1;
}

// Sets a control that encodes (converter, CD ripper, joiner) to the target
// format of the text and hands it that format's settings from the variables.
// Returns the format code.
template <class Encoder>
int32_t ApplyTargetFormat(Encoder& encoder, const QString& formatText)
{
    const int32_t code = DestinationFormatCode(formatText);
    encoder.setDestinationFormat(code);
    switch (code) {
    case 1: encoder.SetWAVFormat(TargetWavSettings()); break;
    case 2: encoder.SetACMFormat(g_sAcmTag, g_sAcmFormat); break;
    case 3: encoder.SetMP3Format(TargetMp3Settings()); break;
    case 4: encoder.SetWMAFormat(TargetWmaSettings()); break;
    case 5: encoder.SetOGGFormat(TargetOggSettings()); break;
    default: encoder.SetAPELevel(g_lApeLevel); break;
    }
    return code;
}

} // namespace app
