#pragma once
// RIFF WAVE files: reading a file's format and data chunk, and the 44-byte
// header of a plain PCM file.
#include "components/wave/WaveTypes.h"

#include <QByteArray>
#include <QString>

namespace app::wavefile {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint16 kFormatExtensible = 0xFFFE;
constexpr int kPcmHeaderBytes = 44;

struct Header {
    WAVEFORMATEX format;        // the first 18 bytes of the format chunk as stored (cbSize 0 for a 16-byte chunk)
    quint16 sampleFormat = 0;   // kFormatPcm or kFormatFloat: the tag, or an extensible file's sub-format
    qint64 dataOffset = 0;      // where the samples start in the file
    qint64 dataBytes = 0;       // bytes of whole sample frames, never past the end of the file
};

// Reads the header of a wave file. False, with a reason, when the file cannot be
// read or is no RIFF WAVE file with a format and a data chunk.
bool readHeader(const QString& path, Header& header, QString* why = nullptr);

// The header of a PCM file (format chunk of 16 bytes) holding dataBytes of samples.
QByteArray pcmHeader(const WAVEFORMATEX& format, quint32 dataBytes);

// Offsets of the two sizes in that header, rewritten as the data grows.
constexpr qint64 kRiffSizeOffset = 4;
constexpr qint64 kDataSizeOffset = 40;

} // namespace app::wavefile
