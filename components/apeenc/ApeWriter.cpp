/*
 * Writes an APE file in one pass and fills in its start at the end. open() reserves zeroed room
 * for the descriptor, header and seek table. write() gathers samples into frames that a FramePool
 * encodes, and the frames come back in order to be appended after that room as byte-swapped 32-bit
 * words. finish() flushes the last frame, enlarges the seek table by moving the data when there
 * are more frames than entries, then writes the real start and appends the tag. All per-file state
 * lives in Impl, which is replaced by a fresh one after finish() or cancel(), so a closed writer
 * holds no file.
 */
#include "components/apeenc/ApeWriter.h"

#include "components/apeenc/ApeFormat.h"
#include "components/apeenc/ApeFramePool.h"
#include "components/apeenc/ApeTag.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace app::ape {

using namespace detail;

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// What went wrong with a file operation; Qt has no text for some system
// errors (a file-size limit, say), the system's own text is used then.
QString fileErrorText(const QFileDevice& file, int savedErrno)
{
    const QString qt = file.errorString();
    if (!qt.isEmpty() && qt != QLatin1String("Unknown error"))
        return qt;
    // A savedErrno of 0 means no system error was captured, so Qt's text is returned even when it
    // is empty or generic.
    return savedErrno ? QString::fromLocal8Bit(std::strerror(savedErrno)) : qt;
}

void putLe16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putLe32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Seek table entries are 32-bit file offsets.
constexpr quint64 kMaxFileBytes = 0xFFFFFFFFull;

} // namespace

struct ApeWriter::Impl {
    QFile file;
    bool fileFailed = false; // the last failure was the file's, not the encoder's
    int channels = 0;
    int sampleRate = 0;
    int level = 0;
    // Blocks per encoded frame for the chosen level; pending holds this many blocks times the
    // channel count.
    uint32_t blocksPerFrame = 0;
    std::unique_ptr<FramePool> pool;
    std::vector<int16_t> pending; // one frame of interleaved samples
    // Blocks already copied into pending; the frame goes to the pool when this reaches
    // blocksPerFrame.
    size_t pendingBlocks = 0;
    // Frames form one byte stream, stored as 32-bit big-endian words in
    // little-endian order; bytes of an unfinished word wait here.
    std::vector<uint8_t> stream;
    // Reused buffer for the byte-swapped words of one writeStream() call.
    std::vector<char> words;
    quint64 streamBytes = 0;           // stream bytes produced so far
    quint64 dataBytes = 0;             // bytes written after the seek table
    std::vector<quint64> frameOffsets; // stream offsets of the frames
    // Block count of the most recently stored frame; once finish() has drained the pool, this is
    // the last frame's count for the header.
    uint32_t lastFrameBlocks = 0;
    // Entries the reserved room holds; it grows only through growSeekTable(), and dataStart()
    // follows it.
    uint32_t seekEntries = kInitialSeekEntries;
    QCryptographicHash md5{QCryptographicHash::Md5};

    // Offset where the frame data begins: descriptor, header and 4 bytes per seek entry come
    // before it.
    quint64 dataStart() const { return kDescriptorBytes + kHeaderBytes + quint64(seekEntries) * 4; }
    bool writeAll(const char* data, qint64 size, QString* error);
    bool flushFrame(QString* error);
    bool drain(bool all, QString* error);
    bool store(const EncodedFrame& frame, QString* error);
    bool writeStream(bool final, QString* error);
    bool growSeekTable(uint32_t entries, QString* error);
    QByteArray headerBlock() const;
};

bool ApeWriter::Impl::writeAll(const char* data, qint64 size, QString* error)
{
    if (file.write(data, size) != size) {
        // errno is read at once, before any further call can change it.
        const int err = errno;
        fileFailed = true;
        setError(error, QStringLiteral("Cannot write \"%1\": %2").arg(file.fileName(), fileErrorText(file, err)));
        return false;
    }
    return true;
}

// Hands the pending frame to the encoders, then writes what they have
// finished, waiting while the window of frames in flight is full.
bool ApeWriter::Impl::flushFrame(QString* error)
{
    pool->submit(pending, pendingBlocks);
    // pendingBlocks restarts at 0, so write() fills pending from its start for the next frame.
    pendingBlocks = 0;
    return drain(false, error);
}

// Writes finished frames in order: all of them when all, else those done and,
// while the window is full, the oldest even if it has to be waited for.
bool ApeWriter::Impl::drain(bool all, QString* error)
{
    for (;;) {
        // With all set, every remaining frame is waited for. Otherwise takeOldest only waits while
        // the frames in flight fill the window, so the caller can keep feeding samples while the
        // encoders work.
        const bool wait = all || pool->inFlight() >= pool->window();
        std::unique_ptr<EncodedFrame> frame = pool->takeOldest(wait);
        // A null frame from takeOldest ends the drain with success.
        if (!frame)
            return true;
        const bool ok = store(*frame, error);
        // The frame goes back to the pool even when storing it failed.
        pool->recycle(std::move(frame));
        if (!ok)
            return false;
    }
}

bool ApeWriter::Impl::store(const EncodedFrame& frame, QString* error)
{
    // An encoder failure, not a file failure: fileFailed is not set here.
    if (!frame.ok) {
        setError(error, QStringLiteral("Writing \"%1\" was aborted.").arg(file.fileName()));
        return false;
    }
    const quint64 size = frame.bytes.size();
    // The sum is the data start, the stream so far, this frame, 4 bytes for the closing zero word
    // and 4 bytes per seek entry counting this frame's. This keeps the file within 32-bit offsets
    // even if the table later grows to one entry per frame.
    if (dataStart() + streamBytes + size + 4 + 4ull * (frameOffsets.size() + 1) > kMaxFileBytes) {
        setError(error, QStringLiteral("The recording is too long for an APE file (over 4 GiB)."));
        return false;
    }
    // Offsets are relative to the start of the stream; finish() adds dataStart() once the table
    // size is final.
    frameOffsets.push_back(streamBytes);
    streamBytes += size;
    lastFrameBlocks = static_cast<uint32_t>(frame.blocks);
    stream.insert(stream.end(), frame.bytes.begin(), frame.bytes.end());
    return writeStream(false, error);
}

// Writes the whole words of the stream. final pads the last word with zeros
// and adds one zero word, so a decoder that reads ahead stays inside the data.
bool ApeWriter::Impl::writeStream(bool final, QString* error)
{
    // For example, 5 leftover bytes round up to 8 and gain 4 more, so 12 bytes (three words) are
    // written and stream ends up empty.
    if (final)
        stream.resize(((stream.size() + 3) & ~size_t(3)) + 4, 0);
    // Without final, the 1 to 3 trailing bytes of an unfinished word stay in stream for the next
    // call.
    const size_t n = stream.size() & ~size_t(3);
    words.resize(n);
    for (size_t i = 0; i < n; i += 4) {
        // Each group of 4 stream bytes is reversed: 01 02 03 04 is written as 04 03 02 01.
        words[i] = static_cast<char>(stream[i + 3]);
        words[i + 1] = static_cast<char>(stream[i + 2]);
        words[i + 2] = static_cast<char>(stream[i + 1]);
        words[i + 3] = static_cast<char>(stream[i]);
    }
    stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
    if (!writeAll(words.data(), static_cast<qint64>(n), error))
        return false;
    // The hash takes the bytes as they are written; finish() adds the header and seek table after
    // all the data.
    md5.addData(QByteArrayView(words.data(), static_cast<qsizetype>(n)));
    dataBytes += n;
    return true;
}

// Makes room for more seek entries by moving the frame data towards the end
// of the file, last chunk first.
bool ApeWriter::Impl::growSeekTable(uint32_t entries, QString* error)
{
    const quint64 oldStart = dataStart();
    // 4 bytes per added entry: growing from 10 to 16 entries moves the data 24 bytes.
    const quint64 shift = quint64(entries - seekEntries) * 4;
    // Chunks are copied from the end backwards because source and destination overlap, so each
    // write lands only on bytes that were already moved.
    std::vector<char> buf(1 << 20);
    quint64 pos = oldStart + dataBytes;
    while (pos > oldStart) {
        const quint64 n = std::min<quint64>(buf.size(), pos - oldStart);
        pos -= n;
        if (!file.seek(qint64(pos)) || file.read(buf.data(), qint64(n)) != qint64(n)) {
            const int err = errno;
            fileFailed = true;
            setError(error, QStringLiteral("Cannot read back \"%1\": %2").arg(file.fileName(), fileErrorText(file, err)));
            return false;
        }
        if (!file.seek(qint64(pos + shift)) || !writeAll(buf.data(), qint64(n), error))
            return false;
    }
    // dataStart() switches to the larger table only after every chunk has moved.
    seekEntries = entries;
    return true;
}

QByteArray ApeWriter::Impl::headerBlock() const
{
    QByteArray h;
    // Fields in order: compression type, flags, blocks per frame, blocks in the final frame, frame
    // count, bits per sample (always 16), channels and sample rate, 24 bytes in all.
    putLe16(h, compressionType(level));
    putLe16(h, kFlagCreateWavHeader);
    putLe32(h, blocksPerFrame);
    putLe32(h, lastFrameBlocks);
    putLe32(h, static_cast<quint32>(frameOffsets.size()));
    putLe16(h, 16);
    putLe16(h, static_cast<quint16>(channels));
    putLe32(h, static_cast<quint32>(sampleRate));
    return h;
}

ApeWriter::ApeWriter() : m_d(std::make_unique<Impl>()) {}

ApeWriter::~ApeWriter()
{
    cancel();
}

bool ApeWriter::open(const QString& path, int sampleRate, int channels, int bitsPerSample, int level,
                     QString* error)
{
    // A second open() while a file is being written is refused and leaves that file untouched.
    if (m_d->file.isOpen()) {
        setError(error, QStringLiteral("An APE file is already being written."));
        return false;
    }
    if (bitsPerSample != 16) {
        setError(error, QStringLiteral("APE encoding needs 16-bit samples, not %1-bit.").arg(bitsPerSample));
        return false;
    }
    if (channels != 1 && channels != 2) {
        setError(error, QStringLiteral("APE encoding needs 1 or 2 channels, not %1.").arg(channels));
        return false;
    }
    if (level < 0 || level >= kLevelCount) {
        setError(error, QStringLiteral("APE compression level %1 is outside 0 to 4.").arg(level));
        return false;
    }
    if (sampleRate <= 0) {
        setError(error, QStringLiteral("Invalid sample rate %1 Hz.").arg(sampleRate));
        return false;
    }
    if (path.isEmpty()) {
        setError(error, QStringLiteral("No output file name given."));
        return false;
    }

    // The new Impl replaces m_d only once the file exists, so a failed check or a failed create
    // leaves the writer as it was.
    auto d = std::make_unique<Impl>();
    d->channels = channels;
    d->sampleRate = sampleRate;
    d->level = level;
    d->blocksPerFrame = blocksPerFrame(level);
    d->file.setFileName(path);
    // ReadWrite rather than write-only, because growSeekTable() reads the data back; Truncate
    // drops any older content.
    if (!d->file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        setError(error, QStringLiteral("Cannot create \"%1\": %2").arg(path, d->file.errorString()));
        return false;
    }
    // Room for descriptor, header and seek table, filled in by finish().
    const QByteArray placeholder(static_cast<qsizetype>(d->dataStart()), '\0');
    const bool written = d->writeAll(placeholder.constData(), placeholder.size(), error);
    // An m_workers of 0 or less means one worker per core, and at least one.
    const int workers = m_workers > 0 ? m_workers : std::max(1, QThread::idealThreadCount());
    d->pool = std::make_unique<FramePool>(channels, level, workers, m_abort);
    d->pending.resize(size_t(d->blocksPerFrame) * size_t(channels));
    // m_d is set before cancel(), so cancel() closes and removes the file just created when the
    // placeholder could not be written.
    m_d = std::move(d);
    if (!written)
        cancel();
    return written;
}

bool ApeWriter::write(const int16_t* interleaved, size_t frames, QString* error)
{
    Impl& d = *m_d;
    // The flag describes only this call's failure, so it is cleared on entry.
    m_fileFailed = false;
    if (!d.file.isOpen()) {
        setError(error, QStringLiteral("No APE file is open for writing."));
        return false;
    }
    if (frames == 0)
        return true;
    if (!interleaved) {
        setError(error, QStringLiteral("No sample data given."));
        return false;
    }
    const auto ch = size_t(d.channels);
    while (frames > 0) {
        // n fills at most the rest of the current frame. With 10 blocks free and 25 given, the
        // first 10 complete and flush the frame, and the other 15 start the next one.
        const size_t n = std::min<size_t>(frames, d.blocksPerFrame - d.pendingBlocks);
        // pending is interleaved: block b of channel c sits at b * channels + c.
        std::memcpy(d.pending.data() + d.pendingBlocks * ch, interleaved, n * ch * sizeof(int16_t));
        d.pendingBlocks += n;
        interleaved += n * ch;
        frames -= n;
        if (d.pendingBlocks == d.blocksPerFrame && !d.flushFrame(error)) {
            // fileFailed is copied out before cancel() replaces the Impl that holds it.
            m_fileFailed = d.fileFailed;
            cancel();
            return false;
        }
    }
    return true;
}

bool ApeWriter::finish(const ApeTags& tags, QString* error)
{
    Impl& d = *m_d;
    m_fileFailed = false;
    if (!d.file.isOpen()) {
        setError(error, QStringLiteral("No APE file is open for writing."));
        return false;
    }
    // fail reads d.fileFailed before cancel() replaces the Impl that d refers to; d must not be
    // used after cancel().
    auto fail = [this, &d] {
        m_fileFailed = d.fileFailed;
        cancel();
        return false;
    };
    // A partial last frame is encoded with fewer blocks, and lastFrameBlocks records its count.
    if (d.pendingBlocks > 0 && !d.flushFrame(error))
        return fail();
    if (!d.drain(true, error))
        return fail();
    // No stored frame means no sample was ever written.
    if (d.frameOffsets.empty()) {
        setError(error, QStringLiteral("There is no audio to write: an APE file needs at least one sample."));
        return fail();
    }
    // The final padding and zero word go out before the table is sized, so dataBytes is final and
    // gives the tag's position.
    if (!d.writeStream(true, error))
        return fail();

    const auto frames = static_cast<uint32_t>(d.frameOffsets.size());
    // With more frames than reserved entries the data is shifted first, so start below already
    // allows for the larger table.
    if (frames > d.seekEntries && !d.growSeekTable(frames, error))
        return fail();

    QByteArray seekTable;
    const quint64 start = d.dataStart();
    for (uint32_t i = 0; i < d.seekEntries; ++i)
        putLe32(seekTable, i < frames ? static_cast<quint32>(start + d.frameOffsets[i]) : 0u);
    const QByteArray header = d.headerBlock();
    // The hash now covers the data, then the header, then the seek table, in that order.
    d.md5.addData(header);
    d.md5.addData(seekTable);

    QByteArray descriptor("MAC ");
    putLe16(descriptor, kFileVersion);
    putLe16(descriptor, 0);
    putLe32(descriptor, kDescriptorBytes);
    putLe32(descriptor, kHeaderBytes);
    putLe32(descriptor, static_cast<quint32>(seekTable.size()));
    putLe32(descriptor, 0); // no stored RIFF header
    // The data size is split into its low and high 32-bit halves.
    putLe32(descriptor, static_cast<quint32>(d.dataBytes));
    putLe32(descriptor, static_cast<quint32>(d.dataBytes >> 32));
    putLe32(descriptor, 0); // no RIFF trailer
    descriptor.append(d.md5.result());

    const QByteArray head = descriptor + header + seekTable;
    // buildApeTag drops empty fields; when all are empty the tag is empty and nothing is appended.
    const QByteArray tag = buildApeTag({{QStringLiteral("Title"), tags.title},
                                        {QStringLiteral("Artist"), tags.artist},
                                        {QStringLiteral("Album"), tags.album},
                                        {QStringLiteral("Year"), tags.year},
                                        {QStringLiteral("Comment"), tags.comment},
                                        {QStringLiteral("Genre"), tags.genre},
                                        {QStringLiteral("Track"), tags.track}});
    // This overwrites the zeroed room reserved by open() with the real descriptor, header and
    // table.
    if (!d.file.seek(0) || !d.writeAll(head.constData(), head.size(), error))
        return fail();
    // The tag starts right where the data ends.
    if (!d.file.seek(qint64(start + d.dataBytes)) || !d.writeAll(tag.constData(), tag.size(), error))
        return fail();
    if (!d.file.flush()) {
        const int err = errno;
        d.fileFailed = true;
        setError(error, QStringLiteral("Cannot write \"%1\": %2").arg(d.file.fileName(), fileErrorText(d.file, err)));
        return fail();
    }
    d.file.close();
    // With a fresh Impl, the destructor's cancel() finds no open file and keeps the finished one.
    m_d = std::make_unique<Impl>();
    return true;
}

void ApeWriter::cancel()
{
    // The pool is stopped before the file is closed.
    if (m_d->pool)
        m_d->pool->stop();
    if (m_d->file.isOpen()) {
        m_d->file.close();
        // Only ever a file this writer created; never a device or the like.
        if (QFileInfo(m_d->file.fileName()).isFile())
            m_d->file.remove();
    }
    // The Impl is reset even when nothing was open, so cancel() can be called any number of times.
    m_d = std::make_unique<Impl>();
}

void ApeWriter::setAbortFlag(const std::atomic<bool>* abort) { m_abort = abort; }

} // namespace app::ape
