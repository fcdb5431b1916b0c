#pragma once
// The records the recorder and player control cWave fills and takes.
#include <QString>
#include <QtGlobal>

namespace app {

// The wave format record: the 18-byte little-endian layout of a RIFF WAVE
// file's format chunk (format tag, channels, rate, bytes per second, block
// align, bits, extra bytes).
#pragma pack(push, 1)
struct WAVEFORMATEX {
    quint16 wFormatTag = 0;
    quint16 nChannels = 0;
    quint32 nSamplesPerSec = 0;
    quint32 nAvgBytesPerSec = 0;
    quint16 nBlockAlign = 0;
    quint16 wBitsPerSample = 0;
    quint16 cbSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");

// One sound device, filled by cWave::GetDeviceInfo.
struct WaveDeviceInfo {
    QString Name;           // the device's name, as the sound system gives it
    QString Driver;         // the sound system's driver serving it ("pulseaudio", "alsa", "disk", ...)
    quint32 SampleRate = 0; // the device's own rate, 0 when the driver does not tell
    qint32 Channels = 0;    // the device's own channel count, 0 when the driver does not tell
};

// A wave file's format and length, filled by cWave::GetWaveInfo.
struct WaveFileInfo {
    quint16 wFormatTag = 0;
    quint16 nChannels = 0;
    quint32 nSamplesPerSec = 0;
    quint32 nAvgBytesPerSec = 0;
    quint16 nBlockAlign = 0;
    quint16 wBitsPerSample = 0;
    quint16 cbSize = 0;
    QString FileName;       // the name with its extension, no folder
    QString FilePath;       // the whole absolute path
    qint32 SecondsLength = 0;
};

} // namespace app
