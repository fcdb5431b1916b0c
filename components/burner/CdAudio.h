#pragma once
// CD-DA tracks: any file FFmpeg decodes, as 44.1 kHz 16-bit little-endian
// stereo in whole 2352-byte sectors, at least 4 seconds long; and the
// BIN/CUE image that holds such tracks.
#include "components/burner/BurnTypes.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

namespace app::conv {
class SourceReader;
}

namespace app::burn {

// A fast 64-bit checksum of a byte stream, for comparing what was written
// with what was read back.
class StreamHash {
public:
    void add(const uint8_t* data, size_t size);
    uint64_t value() const;

private:
    uint64_t m_h = 0x9E3779B97F4A7C15ULL;
    uint64_t m_tail = 0;
    int m_tailBytes = 0;
    uint64_t m_total = 0;
};

// Sectors of a track of `frames` 44.1 kHz sample frames, padded to whole
// sectors and to the 4-second minimum.
qint64 cdSectorsForFrames(qint64 frames);

// The length of a file as CD audio, in 44.1 kHz frames, from its header
// (an estimate for compressed files). false with *error when it cannot be read.
bool probeCdFrames(const QString& path, qint64* frames, QString* error);

// Decodes one file to CD-DA bytes.
class CdDaDecoder {
public:
    CdDaDecoder();
    ~CdDaDecoder();
    bool open(const QString& path, const std::atomic<bool>* abort, QString* error);
    // The next block of bytes (valid until the next call): > 0 bytes, 0 at
    // the end, < 0 on an error with *error set.
    qint64 read(const uint8_t** data, QString* error);
    // The file's estimated length in 44.1 kHz frames (-1 unknown) and how far it got.
    qint64 expectedFrames() const;
    qint64 bytesRead() const { return m_bytes; }

private:
    std::unique_ptr<conv::SourceReader> m_reader;
    qint64 m_bytes = 0;
};

// The bytes of padding that complete a track of `bytes` bytes to whole
// sectors and to the minimum length.
qint64 cdPaddingFor(qint64 bytes);

// Writes the CUE sheet of one BIN file holding the tracks back to back,
// track i starting at startSectors[i]. false with *error when it cannot be written.
bool writeCueSheet(const QString& cuePath, const QString& binFileName, const QList<qint64>& startSectors,
                   QString* error);

// What one track of a written image must hold when it is read back.
struct TrackCheck {
    qint64 sectors = 0;
    uint64_t hash = 0;
};

// Reads a BIN/CUE image through libcdio and compares its tracks with `expected`.
bool verifyBinCue(const QString& cuePath, const QList<TrackCheck>& expected, const std::atomic<bool>* abort,
                  QString* error);

} // namespace app::burn
