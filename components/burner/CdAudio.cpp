/*
 * Support for audio CD burning at 44.1 kHz, 16-bit stereo: 4 bytes per frame and 2352 bytes per
 * sector. The sector helpers size tracks and their padding, probeCdFrames() predicts a source's
 * frame count at the CD rate, and CdDaDecoder turns a file, or a part of it, into interleaved
 * CD-rate samples. writeCueSheet() describes a BIN image by its tracks' start sectors.
 * verifyBinCue() reads such an image back through libcdio and compares each track's sector count
 * and StreamHash with the expected values.
 */
#include "components/burner/CdAudio.h"

#include "base/common/FileReplacement.h"
#include "components/converter/SourceReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <vector>

extern "C" {
#include <cdio/cdio.h>
#include <cdio/track.h>
}

namespace app::burn {

namespace {

// Mixes one 64-bit word into the running hash: xor, multiply, then fold the high bits down.
inline uint64_t mix(uint64_t h, uint64_t w)
{
    h ^= w;
    h *= 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 29);
}

constexpr int kCdRate = 44100;
constexpr int kBytesPerFrame = 4;

} // namespace

void StreamHash::add(const uint8_t* data, size_t size)
{
    m_total += size;
    // Bytes left over from an earlier call are completed into a word first, so words always start
    // at multiples of 8 bytes from the start of the stream.
    while (size && m_tailBytes) {
        // Byte k of a word goes to bits 8k and up.
        m_tail |= uint64_t(*data++) << (8 * m_tailBytes);
        --size;
        if (++m_tailBytes == 8) {
            m_h = mix(m_h, m_tail);
            m_tail = 0;
            m_tailBytes = 0;
        }
    }
    while (size >= 8) {
        uint64_t w;
        std::memcpy(&w, data, 8);
        m_h = mix(m_h, w);
        data += 8;
        size -= 8;
    }
    // Fewer than 8 bytes remain; they wait in m_tail for the next call or for value().
    while (size) {
        m_tail |= uint64_t(*data++) << (8 * m_tailBytes);
        ++m_tailBytes;
        --size;
    }
}

uint64_t StreamHash::value() const
{
    // Works on a copy, so value() can be read mid-stream and adding can go on afterwards.
    uint64_t h = m_h;
    if (m_tailBytes)
        h = mix(h, m_tail);
    // Mixing in the total length tells apart streams that differ only by trailing zero bytes: 01
    // and 01 00 give the same tail word but totals of 1 and 2.
    return mix(h, m_total);
}

qint64 cdSectorsForFrames(qint64 frames)
{
    // Negative counts are taken as 0, so an empty source still gets the minimum track length.
    const qint64 bytes = std::max<qint64>(frames, 0) * kBytesPerFrame;
    const qint64 sectors = (bytes + kAudioSector - 1) / kAudioSector;
    // Example: 1,000,000 frames are 4,000,000 bytes, which round up to 1701 sectors; 44,100 frames
    // (75 sectors) are raised to 300.
    return std::max(sectors, kMinTrackSectors);
}

qint64 cdPaddingFor(qint64 bytes)
{
    const qint64 sectors = std::max((bytes + kAudioSector - 1) / kAudioSector, kMinTrackSectors);
    // These are the zero bytes up to the end of the track's last sector. 4,000,000 bytes take 1701
    // sectors (4,000,752 bytes), so 752 bytes of padding; 0 bytes take the 300-sector minimum,
    // 705,600 bytes of padding.
    return sectors * kAudioSector - bytes;
}

bool probeCdFrames(const QString& path, qint64* frames, QString* error)
{
    conv::SourceInfo info;
    if (conv::probeSource(path, &info, error) != 0)
        return false;
    // A declared frame count is rescaled to 44.1 kHz with rounding: 48,000 frames at 48 kHz give
    // 44,100. Otherwise the duration in milliseconds is used, also rounded.
    if (info.declaredFrames >= 0 && info.sampleRate > 0)
        *frames = (info.declaredFrames * kCdRate + info.sampleRate / 2) / info.sampleRate;
    else
        *frames = (info.durationMs * kCdRate + 500) / 1000;
    return true;
}

bool probeCdFrames(const AudioTrackSource& track, qint64* frames, QString* error)
{
    qint64 whole = 0;
    if (!probeCdFrames(track.path, &whole, error))
        return false;
    if (!track.isPart()) {
        *frames = whole;
        return true;
    }
    // The part is cut at the CD rate in whole seconds, and a negative start counts as 0.
    const qint64 start = std::max<qint64>(track.startSeconds, 0) * kCdRate;
    if (start >= whole) {
        *error = QStringLiteral("The part starts after the end of the file");
        return false;
    }
    qint64 length = whole - start;
    // A negative length means up to the end of the file; a length past the end is cut at the end.
    if (track.lengthSeconds >= 0)
        length = std::min(length, track.lengthSeconds * kCdRate);
    *frames = length;
    return true;
}

CdDaDecoder::CdDaDecoder() : m_reader(std::make_unique<conv::SourceReader>()) {}
CdDaDecoder::~CdDaDecoder() = default;

bool CdDaDecoder::open(const QString& path, const std::atomic<bool>* abort, QString* error)
{
    if (m_reader->open(path, error) != 0)
        return false;
    m_reader->setAbortFlag(abort);
    // Asks the reader for 44.1 kHz, 2-channel, packed signed 16-bit output; packed samples sit in
    // a single plane, which read() returns.
    m_reader->setOutput(conv::PcmFormat{kCdRate, 2, AV_SAMPLE_FMT_S16});
    return true;
}

bool CdDaDecoder::open(const AudioTrackSource& track, const std::atomic<bool>* abort, QString* error)
{
    if (!open(track.path, abort, error))
        return false;
    if (!track.isPart())
        return true;
    const qint64 rate = m_reader->info().sampleRate;
    // Here the range is given in frames at the source's own rate, not the CD rate.
    const qint64 start = std::max<qint64>(track.startSeconds, 0) * rate;
    const qint64 length = track.lengthSeconds < 0 ? -1 : track.lengthSeconds * rate;
    return m_reader->setRange(start, length, error) == 0;
}

qint64 CdDaDecoder::read(const uint8_t** data, QString* error)
{
    const uint8_t* const* planes = nullptr;
    const int n = m_reader->read(&planes, error);
    // Zero and negative results from the reader are returned as they are.
    if (n <= 0)
        return n;
    *data = planes[0];
    // m_bytes counts every decoded byte across all reads.
    m_bytes += qint64(n) * kBytesPerFrame;
    return qint64(n) * kBytesPerFrame;
}

qint64 CdDaDecoder::expectedFrames() const
{
    const qint64 src = m_reader->framesExpected();
    const int rate = m_reader->info().sampleRate;
    // Same rounding as probeCdFrames; the result is -1 when the source's length or rate is
    // unknown.
    if (src < 0 || rate <= 0)
        return -1;
    return (src * kCdRate + rate / 2) / rate;
}

bool writeCueSheet(const QString& cuePath, const QString& binFileName, const QList<qint64>& startSectors,
                   QString* error)
{
    QByteArray text;
    // Lines end in CR LF.
    text += "FILE \"" + binFileName.toUtf8() + "\" BINARY\r\n";
    for (int i = 0; i < startSectors.size(); ++i) {
        const qint64 s = startSectors[i];
        // Start sectors become minutes, seconds and frames at 75 per second: sector 4575 is
        // written as 01:01:00.
        text += QStringLiteral("  TRACK %1 AUDIO\r\n    INDEX 01 %2:%3:%4\r\n")
                    .arg(i + 1, 2, 10, QLatin1Char('0'))
                    .arg(s / (60 * kAudioSectorsPerSecond), 2, 10, QLatin1Char('0'))
                    .arg(s / kAudioSectorsPerSecond % 60, 2, 10, QLatin1Char('0'))
                    .arg(s % kAudioSectorsPerSecond, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    }
    QString why;
    if (!ReplaceFileBytes(cuePath, text, &why)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(cuePath, why);
        return false;
    }
    return true;
}

bool verifyBinCue(const QString& cuePath, const QList<TrackCheck>& expected, const std::atomic<bool>* abort,
                  QString* error)
{
    const QByteArray name = QFile::encodeName(cuePath);
    CdIo_t* cd = cdio_open(name.constData(), DRIVER_BINCUE);
    if (!cd) {
        *error = QStringLiteral("The written image %1 cannot be read back.").arg(QFileInfo(cuePath).fileName());
        return false;
    }
    // Closer destroys the handle on every return below.
    struct Closer {
        CdIo_t* cd;
        ~Closer() { cdio_destroy(cd); }
    } closer{cd};

    const track_t first = cdio_get_first_track_num(cd);
    const track_t count = cdio_get_num_tracks(cd);
    // The image must hold exactly the expected number of tracks; an invalid count is reported as
    // 0.
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count != expected.size()) {
        *error = QStringLiteral("The written image holds %1 tracks instead of %2.")
                     .arg(count == CDIO_INVALID_TRACK ? 0 : int(count))
                     .arg(expected.size());
        return false;
    }
    constexpr int kChunk = 64;
    // Reads 64 sectors at a time, into a 150,528-byte buffer.
    std::vector<uint8_t> buf(size_t(kChunk) * kAudioSector);
    for (int i = 0; i < expected.size(); ++i) {
        const track_t t = track_t(first + i);
        if (cdio_get_track_format(cd, t) != TRACK_FORMAT_AUDIO) {
            *error = QStringLiteral("Track %1 of the written image is not an audio track.").arg(i + 1);
            return false;
        }
        const lsn_t start = cdio_get_track_lsn(cd, t);
        const lsn_t last = cdio_get_track_last_lsn(cd, t);
        // Track bounds are inclusive, so the length is last - start + 1 sectors.
        if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last - start + 1 != expected[i].sectors) {
            *error = QStringLiteral("Track %1 of the written image has the wrong length.").arg(i + 1);
            return false;
        }
        StreamHash hash;
        for (lsn_t lsn = start; lsn <= last;) {
            // The abort flag is checked before each chunk, so stopping waits for at most one
            // 64-sector read.
            if (abort && abort->load()) {
                *error = QStringLiteral("Aborted.");
                return false;
            }
            // The last chunk of a track may be shorter than 64 sectors.
            const int n = int(std::min<lsn_t>(kChunk, last - lsn + 1));
            if (cdio_read_audio_sectors(cd, buf.data(), lsn, uint32_t(n)) != DRIVER_OP_SUCCESS) {
                *error = QStringLiteral("Track %1 of the written image cannot be read.").arg(i + 1);
                return false;
            }
            hash.add(buf.data(), size_t(n) * kAudioSector);
            lsn += n;
        }
        if (hash.value() != expected[i].hash) {
            *error = QStringLiteral("Track %1 of the written image differs from its source.").arg(i + 1);
            return false;
        }
    }
    return true;
}

} // namespace app::burn
