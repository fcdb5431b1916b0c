/*
 * Copies a span of frames from a source file into a new WAVE file. open picks one of two paths: a
 * plain PCM WAVE source is read straight from its data chunk through m_in, and anything else goes
 * through a SourceReader that yields interleaved 16-bit samples. After begin, step is called until
 * it returns 0 or a negative code, and then finish is called; cancel drops the output at any
 * point. The header is written first to hold its place; on the decoded path finish rewrites it
 * once the real length is known.
 */
#include "components/editor/SelectionWriter.h"

#include "base/common/FileReplacement.h"
#include "components/converter/SourceReader.h"

#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace app::editor {

using namespace app::conv;

namespace {

// About a mebibyte per step: small enough that the caller can repaint between steps, large enough
// that reads stay efficient.
constexpr qint64 kStepBytes = 1 << 20;
// The RIFF size field holds 32 bits, so no RIFF size can be larger than this.
constexpr qint64 kRiffLimit = 0xFFFFFFFFLL;

// Four bytes of v, least significant first, as every RIFF field is stored.
QByteArray le32(quint32 v)
{
    QByteArray b(4, Qt::Uninitialized);
    qToLittleEndian(v, b.data());
    return b;
}

// A 16-byte PCM "fmt " body: format 1, channels, rate, bytes per second, bytes per frame and 16
// bits. For example, 44100 Hz stereo gives 176400 bytes per second and 4 bytes per frame.
QByteArray pcm16Fmt(int rate, int channels)
{
    QByteArray f(16, '\0');
    char* p = f.data();
    qToLittleEndian(quint16(1), p);
    qToLittleEndian(quint16(channels), p + 2);
    qToLittleEndian(quint32(rate), p + 4);
    qToLittleEndian(quint32(rate * channels * 2), p + 8);
    qToLittleEndian(quint16(channels * 2), p + 12);
    qToLittleEndian(quint16(16), p + 14);
    return f;
}

} // namespace

SelectionWriter::SelectionWriter() = default;
SelectionWriter::~SelectionWriter() { cancel(); }

// m_frames comes from the WAVE layout when the source is raw. Otherwise it comes from the declared
// frame count, or else from the duration, for example 2500 ms at 44100 Hz giving 110250. It is -1
// when neither is known.
int SelectionWriter::open(const QString& source, QString* error)
{
    m_source = source;
    const QFileInfo fi(source);
    if (source.isEmpty() || !fi.exists()) {
        *error = QStringLiteral("The file to save from does not exist: %1").arg(source);
        return kErrNoSource;
    }
    m_wav = readWavLayout(source);
    m_raw = isPlainPcm(m_wav);
    if (m_raw) {
        m_in.setFileName(source);
        if (!m_in.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("The file to save from cannot be read (%1): %2").arg(m_in.errorString(), source);
            return kErrSourceUnreadable;
        }
        m_rate = m_wav.sampleRate;
        m_channels = m_wav.channels;
        m_frames = m_wav.frames;
        return 0;
    }
    m_reader = std::make_unique<SourceReader>();
    if (int r = m_reader->open(source, error); r != 0)
        return r;
    const SourceInfo& info = m_reader->info();
    m_rate = info.sampleRate;
    m_channels = info.channels;
    m_frames = info.declaredFrames > 0 ? info.declaredFrames
                                       : (info.durationMs > 0 ? info.durationMs * m_rate / 1000 : -1);
    return 0;
}

int SelectionWriter::writeFailed(QString* error)
{
    *error = QStringLiteral("The file cannot be written (%1): %2").arg(m_out->errorString(), m_out->fileName());
    return kErrDestinationUnwritable;
}

// The RIFF size counts "WAVE", the fmt chunk's 8-byte head and padded body, the data chunk's head,
// and the data plus its pad byte. For a 16-byte fmt and 4000 data bytes this is 4 + 8 + 16 + 8 +
// 4000 = 4036. A raw source keeps its own fmt body, so float and extensible layouts carry over
// unchanged. Seeking to 0 lets finish write the header again over the first one.
int SelectionWriter::writeHeader(qint64 dataBytes, QString* error)
{
    const QByteArray fmt = m_raw ? m_wav.fmtChunk : pcm16Fmt(m_rate, m_channels);
    const qint64 fmtPadded = fmt.size() + (fmt.size() & 1);
    const qint64 riff = 4 + 8 + fmtPadded + 8 + dataBytes + (dataBytes & 1);
    if (riff > kRiffLimit) {
        *error = QStringLiteral("The selection is too long for a WAVE file");
        return kErrUnsupportedFormat;
    }
    QByteArray head;
    head += "RIFF";
    head += le32(quint32(riff));
    head += "WAVEfmt ";
    head += le32(quint32(fmt.size()));
    head += fmt;
    if (fmt.size() & 1)
        head += '\0';
    head += "data";
    head += le32(quint32(dataBytes));
    if (!m_out->seek(0) || !m_out->write(head))
        return writeFailed(error);
    return 0;
}

// The range is checked against the known length. from may equal m_frames, which gives an empty
// file.
int SelectionWriter::begin(const QString& destination, qint64 from, qint64 to, QString* error)
{
    if (from < 0 || to < from || (m_frames >= 0 && from > m_frames)) {
        *error = QStringLiteral("The range lies outside the file");
        return kErrBadRange;
    }
    // If a raw source's header promises more frames than the file holds and the request reaches
    // past what is there, the source is treated as damaged. Otherwise the result would be a
    // silently shortened copy.
    if (m_raw && to > m_frames && m_wav.declaredFrames > m_frames) {
        *error = QStringLiteral("The file to save from is cut short: it ends after %1 of %2 seconds")
                     .arg(double(m_frames) / m_rate, 0, 'f', 1)
                     .arg(double(m_wav.declaredFrames) / m_rate, 0, 'f', 1);
        return kErrSourceDamaged;
    }
    if (m_frames >= 0)
        to = std::min(to, m_frames);
    m_total = to - from;
    m_done = 0;
    m_out = std::make_unique<FileReplacement>(destination);
    if (!m_out->open())
        return writeFailed(error);
    if (m_raw) {
        m_dataBytes = m_total * m_wav.blockAlign;
        // The input is placed at the first byte of frame from, so each step only reads onward from
        // there.
        if (!m_in.seek(m_wav.dataOffset + from * m_wav.blockAlign)) {
            *error = QStringLiteral("The file to save from cannot be read: %1").arg(m_source);
            return kErrSourceDamaged;
        }
        return writeHeader(m_dataBytes, error);
    }
    m_dataBytes = 0;
    m_reader->setOutput(PcmFormat{m_rate, m_channels, AV_SAMPLE_FMT_S16});
    // An empty decoded span needs no range set on the reader, only a header with no data.
    if (m_total == 0)
        return writeHeader(0, error);
    if (int r = m_reader->setRange(from, m_total, error); r != 0)
        return r;
    // The length is known exactly at the end; a header now keeps the place.
    return writeHeader(m_total * 2 * m_channels, error);
}

// Returns 0 at once when the span is already complete, so calling it again after the end does no
// harm.
int SelectionWriter::step(QString* error)
{
    if (m_done >= m_total)
        return 0;
    if (m_raw) {
        // Only whole frames are moved. With 6-byte frames, 1048576 / 6 = 174762 frames make
        // 1048572 bytes.
        const qint64 bytes = std::min(kStepBytes / m_wav.blockAlign, m_total - m_done) * m_wav.blockAlign;
        const QByteArray piece = m_in.read(bytes);
        if (piece.size() != bytes) {
            *error = QStringLiteral("The file to save from ends early: %1").arg(m_source);
            return -kErrSourceDamaged;
        }
        if (!m_out->write(piece))
            return -writeFailed(error);
        m_done += bytes / m_wav.blockAlign;
        return m_done < m_total ? 1 : 0;
    }
    // Decoded blocks are written until at least a step's worth of bytes has gone out. One block
    // may push the total past kStepBytes.
    for (qint64 written = 0; written < kStepBytes;) {
        const uint8_t* const* data = nullptr;
        const int n = m_reader->read(&data, error);
        if (n < 0)
            return n;
        if (n == 0) {
            // Shrinking m_total makes percent report 100. The header that finish writes then
            // counts only what was written.
            m_total = m_done;   // what the file really held
            return 0;
        }
        const qint64 bytes = qint64(n) * 2 * m_channels;
        // The output format is interleaved S16, so all samples lie in the first plane.
        if (!m_out->write(reinterpret_cast<const char*>(data[0]), bytes))
            return -writeFailed(error);
        m_done += n;
        m_dataBytes += bytes;
        written += bytes;
    }
    return 1;
}

int SelectionWriter::percent() const
{
    // An empty span counts as complete.
    return m_total > 0 ? int(std::min<qint64>(100, m_done * 100 / m_total)) : 100;
}

int SelectionWriter::finish(QString* error)
{
    // A RIFF chunk of odd length takes a pad byte that its size field does not count. On the
    // decoded path the header is then rewritten with the byte count actually written.
    if (!m_raw) {
        if (m_dataBytes & 1) {
            if (!m_out->write("\0", 1))
                return writeFailed(error);
        }
        if (int r = writeHeader(m_dataBytes, error); r != 0)
            return r;
    } else if (m_dataBytes & 1) {
        if (!m_out->write("\0", 1))
            return writeFailed(error);
    }
    // The file takes its name only after a successful commit. On failure the FileReplacement is
    // kept so that a later cancel can drop it.
    if (!m_out->commit())
        return writeFailed(error);
    m_out.reset();
    m_in.close();
    return 0;
}

void SelectionWriter::cancel()
{
    m_out.reset();   // removes the unfinished temporary file
    m_in.close();
}

} // namespace app::editor
