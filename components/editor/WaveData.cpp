/*
 * Gives the editor interleaved 16-bit frames of a file by one of two means. A 16-bit PCM WAVE file
 * is kept open as a descriptor and read on demand with pread at its data offset. Any other file is
 * decoded in full into m_decoded by a SourceReader. read serves both cases, and isFileBacked tells
 * callers which one applies. open always begins with close, so no state from an earlier file
 * remains.
 */
#include "components/editor/WaveData.h"

#include "components/converter/SourceReader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace app::editor {

using namespace app::conv;

WaveData::WaveData() = default;
WaveData::~WaveData() { close(); }

void WaveData::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_decoded = {};
    m_frames = 0;
    m_dataOffset = 0;
    m_rate = m_channels = m_bits = 0;
    m_path.clear();
}

// Anything that fails here leaves the object closed, with frames() at 0.
int WaveData::open(const QString& path, QString* error)
{
    close();
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) {
        *error = QStringLiteral("The file does not exist: %1").arg(path);
        return kErrNoSource;
    }
    if (!fi.isFile() || !fi.isReadable()) {
        *error = QStringLiteral("The file cannot be read: %1").arg(path);
        return kErrSourceUnreadable;
    }

    const WavLayout wav = readWavLayout(path);
    // An empty 16-bit WAVE file, or one that cannot be opened as a descriptor, falls through to
    // the decoder.
    if (wav.pcm16() && wav.frames > 0) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            m_fd = fd;
            m_dataOffset = wav.dataOffset;
            m_frames = wav.frames;
            m_rate = wav.sampleRate;
            m_channels = wav.channels;
            m_bits = 16;
            m_path = path;
            return 0;
        }
    }

    SourceReader reader;
    if (int r = reader.open(path, error); r != 0)
        return r;
    const SourceInfo& info = reader.info();
    reader.setOutput(PcmFormat{info.sampleRate, info.channels, AV_SAMPLE_FMT_S16});
    std::vector<int16_t> pcm;
    const qint64 expected = reader.framesExpected();
    // The expected count only pre-sizes the buffer. The frame count comes from what was actually
    // decoded.
    if (expected > 0)
        pcm.reserve(size_t(expected) * size_t(info.channels));
    for (;;) {
        const uint8_t* const* data = nullptr;
        const int n = reader.read(&data, error);
        // The reader's negative result becomes the positive error code this function returns.
        if (n < 0)
            return -n;
        if (n == 0)
            break;
        const auto* s = reinterpret_cast<const int16_t*>(data[0]);
        pcm.insert(pcm.end(), s, s + size_t(n) * size_t(info.channels));
    }
    m_frames = qint64(pcm.size()) / info.channels;
    m_decoded = std::move(pcm);
    m_rate = info.sampleRate;
    m_channels = info.channels;
    // This reports the file's own sample width, such as 24 for a 24-bit WAVE file, even though the
    // samples held here are 16-bit.
    m_bits = wav.valid && isPlainPcm(wav) ? wav.bits : info.bitsPerSample;
    m_path = path;
    return 0;
}

void WaveData::read(qint64 frame, qint64 count, int16_t* out) const
{
    if (count <= 0)
        return;
    const qint64 frameBytes = qint64(m_channels) * 2;
    // Clamping to [0, m_frames] limits the copy to the part of the request inside the file. For
    // frame -10 and count 100, from is 0 and the copy starts at out + 10 * channels.
    const qint64 from = std::clamp<qint64>(frame, 0, m_frames);
    const qint64 to = std::clamp<qint64>(frame + count, 0, m_frames);
    // The whole buffer is cleared first, so leading, trailing and unreadable frames come out as
    // silence.
    std::fill(out, out + count * m_channels, int16_t(0));
    if (to <= from)
        return;
    int16_t* dst = out + (from - frame) * m_channels;
    if (m_fd < 0) {
        std::copy(m_decoded.begin() + from * m_channels, m_decoded.begin() + to * m_channels, dst);
        return;
    }
    char* bytes = reinterpret_cast<char*>(dst);
    const qint64 total = (to - from) * frameBytes;
    for (qint64 got = 0; got < total;) {
        // pread takes its own offset and leaves the descriptor's position unchanged, so concurrent
        // calls do not disturb each other. The loop continues after short reads.
        const ssize_t n = ::pread(m_fd, bytes + got, size_t(total - got), m_dataOffset + from * frameBytes + got);
        if (n <= 0)
            break;   // the rest stays silent
        got += n;
    }
}

} // namespace app::editor
