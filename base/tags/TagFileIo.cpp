/*
 * Puts file access for the tag classes behind TagFile and TagFileSystem. QtTagFile changes an open
 * file in place, ReplacementTagFile writes a whole new content that replaces the file on finish,
 * and QtTagFileSystem creates both. Each class keeps the number and text of its last failure for
 * the caller to read after a false or -1 result. ChangeFileInPlace writes the new span; on any
 * failure it writes the old span back and checks it with CheckFileSpan, so the caller learns
 * whether the file was left as it was. InPlaceChange::description turns that outcome into a
 * message.
 */
#include "base/tags/TagFileIo.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "base/common/FileReplacement.h"

namespace app {
namespace {

class QtTagFile : public TagFile {
public:
    // Takes ownership of a device that is already open.
    explicit QtTagFile(std::unique_ptr<QFile> device) : m_device(std::move(device)) {}

    ~QtTagFile() override
    {
        if (m_device->isOpen())
            m_device->close();
    }

    qint64 size() override
    {
        const qint64 n = m_device->size();
        // A negative size means the device failed; the error is recorded and the negative value is
        // passed on.
        if (n < 0)
            remember();
        return n;
    }

    qint64 readAt(qint64 pos, char* data, qint64 n) override
    {
        if (!m_device->seek(pos)) {
            remember();
            return -1;
        }
        qint64 done = 0;
        // Short reads are repeated. The result is less than n only when the file ends first.
        while (done < n) {
            const qint64 got = m_device->read(data + done, n - done);
            if (got < 0) {
                remember();
                return -1;
            }
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    bool writeAt(qint64 pos, const char* data, qint64 n) override
    {
        // Seeks only when needed, so consecutive writes go on from where the last one stopped.
        if (m_device->pos() != pos && !m_device->seek(pos))
            return remember();
        qint64 done = 0;
        while (done < n) {
            const qint64 put = m_device->write(data + done, n - done);
            // Zero bytes written counts as a failure, so the loop cannot spin.
            if (put <= 0)
                return remember();
            done += put;
        }
        return true;
    }

    bool truncate(qint64 n) override
    {
        // Flushing first lets pending writes land before the size is cut.
        if (!m_device->flush() || !m_device->resize(n))
            return remember();
        return true;
    }

    bool finish() override
    {
        if (!m_device->flush())
            return remember();
        // What was written reaches the disk before the change counts as done:
        // a device lost or a disk that refuses the data shows here, while the
        // file is still open for the old bytes to be put back.
        if (m_device->isWritable() && ::fsync(m_device->handle()) != 0) {
            const int error = errno;
            // No space on the device maps to ResourceError and every other fsync failure to
            // WriteError, with the text from strerror.
            m_errorNumber = int(error == ENOSPC ? QFileDevice::ResourceError : QFileDevice::WriteError);
            m_errorString = QString::fromLocal8Bit(std::strerror(error));
            return false;
        }
        // Closing can still report an error that flush and fsync did not.
        m_device->close();
        if (m_device->error() != QFileDevice::NoError)
            return remember();
        return true;
    }

    int errorNumber() const override { return m_errorNumber; }
    QString errorString() const override { return m_errorString; }

private:
    bool remember()
    {
        // A failure that left no device error is recorded as UnspecifiedError, so the error number
        // is non-zero after any failure.
        m_errorNumber = m_device->error() != QFileDevice::NoError ? int(m_device->error())
                                                                   : int(QFileDevice::UnspecifiedError);
        m_errorString = m_device->errorString();
        return false;
    }

    std::unique_ptr<QFile> m_device;
    int m_errorNumber = 0;
    QString m_errorString;
};

// The new content of a file, written front to back; finish() puts it in the
// file's place. Destroyed without finish(), it is removed.
class ReplacementTagFile : public TagFile {
public:
    explicit ReplacementTagFile(std::unique_ptr<FileReplacement> file) : m_file(std::move(file)) {}

    // The size is the end of the highest byte written so far, not the size of a file on disk.
    qint64 size() override { return m_written; }
    qint64 readAt(qint64, char*, qint64) override
    {
        fail(QFileDevice::ReadError, QStringLiteral("The new content cannot be read"));
        return -1;
    }
    // Seeks only when a write does not continue at the current end.
    bool writeAt(qint64 pos, const char* data, qint64 n) override
    {
        if (pos != m_written && !m_file->seek(pos))
            return remember();
        if (!m_file->write(data, n))
            return remember();
        // qMax keeps a write into an earlier part from shrinking the size.
        m_written = qMax(m_written, pos + n);
        return true;
    }
    // Any truncate fails, so the new content can only grow.
    bool truncate(qint64) override
    {
        return fail(QFileDevice::ResizeError, QStringLiteral("The new content cannot be cut"));
    }
    // When the commit fails, the error is recorded and false is returned.
    bool finish() override { return m_file->commit() || remember(); }

    int errorNumber() const override { return m_errorNumber; }
    QString errorString() const override { return m_errorString; }

private:
    bool fail(QFileDevice::FileError error, const QString& text)
    {
        m_errorNumber = int(error);
        m_errorString = text;
        return false;
    }
    bool remember() { return fail(m_file->error(), m_file->errorString()); }

    std::unique_ptr<FileReplacement> m_file;
    qint64 m_written = 0;
    int m_errorNumber = 0;
    QString m_errorString;
};

class QtTagFileSystem : public TagFileSystem {
public:
    std::unique_ptr<TagFile> open(const QString& path, Mode mode) override
    {
        auto file = std::make_unique<QFile>(path);
        // ExistingOnly: opening for writing never creates a file. Unbuffered:
        // a write that returns has reached the file, so a failure is seen at
        // the call that caused it and can be undone there.
        const QIODevice::OpenMode how = (mode == Mode::Read ? QIODevice::ReadOnly : QIODevice::ReadWrite)
                                        | QIODevice::ExistingOnly | QIODevice::Unbuffered;
        // A failed open leaves its error in this object and returns no file.
        if (!file->open(how)) {
            remember(*file);
            return nullptr;
        }
        return std::make_unique<QtTagFile>(std::move(file));
    }

    std::unique_ptr<TagFile> createReplacement(const QString& path) override
    {
        // Checked first, so no replacement is ever made for a missing path; that case reports
        // OpenError.
        if (!QFileInfo::exists(path)) {
            m_errorNumber = int(QFileDevice::OpenError);
            m_errorString = QStringLiteral("No such file or directory");
            return nullptr;
        }
        auto file = std::make_unique<FileReplacement>(path);
        if (!file->open()) {
            remember(file->error(), file->errorString());
            return nullptr;
        }
        return std::make_unique<ReplacementTagFile>(std::move(file));
    }

    int errorNumber() const override { return m_errorNumber; }
    QString errorString() const override { return m_errorString; }

private:
    void remember(QFileDevice::FileError error, const QString& text)
    {
        // An open that fails without a device error still reports OpenError, so the error number
        // is non-zero.
        m_errorNumber = error != QFileDevice::NoError ? int(error) : int(QFileDevice::OpenError);
        m_errorString = text;
    }
    void remember(const QFileDevice& file) { remember(file.error(), file.errorString()); }

    int m_errorNumber = 0;
    QString m_errorString;
};

// Puts span into a file that holds current at the same place.
bool putSpan(TagFile& file, const FileSpan& span, const FileSpan& current)
{
    // Empty bytes write nothing. The file is cut only when the span is shorter than the current
    // content: from 1000 to 900 bytes it is cut to 900, while from 900 to 1000 the write itself
    // extends it.
    if (!span.bytes.isEmpty() && !file.writeAt(span.pos, span.bytes.constData(), span.bytes.size()))
        return false;
    return span.length >= current.length || file.truncate(span.length);
}

} // namespace

// Holds only when the file has exactly span.length bytes and the bytes at span.pos equal
// span.bytes. A short read or a different length gives Differs, and an I/O error gives Failed.
SpanCheck CheckFileSpan(TagFile& file, const FileSpan& span)
{
    const qint64 length = file.size();
    if (length < 0)
        return SpanCheck::Failed;
    if (length != span.length)
        return SpanCheck::Differs;
    QByteArray now(span.bytes.size(), '\0');
    const qint64 got = file.readAt(span.pos, now.data(), now.size());
    if (got < 0)
        return SpanCheck::Failed;
    return got == now.size() && now == span.bytes ? SpanCheck::Holds : SpanCheck::Differs;
}

InPlaceChange ChangeFileInPlace(TagFile& file, const FileSpan& from, const FileSpan& to)
{
    InPlaceChange change;
    // Success needs both the write and finish, which for QtTagFile flushes, syncs and closes.
    if (putSpan(file, to, from) && file.finish()) {
        change.written = true;
        return change;
    }
    change.errorNumber = file.errorNumber();
    change.errorString = file.errorString();

    // Puts the old bytes and old length back over whatever the failed change left.
    bool back = putSpan(file, from, to);
    QString why = back ? QString() : file.errorString();
    // A failed write-back still counts as unchanged when the file is found to hold the old span
    // anyway.
    back = back || CheckFileSpan(file, from) == SpanCheck::Holds;
    // finish must also succeed for the file to count as unchanged, and its error replaces any
    // earlier reason.
    if (!file.finish()) {
        back = false;
        why = file.errorString();
    }
    change.unchanged = back;
    if (!back)
        change.putBackError = why;
    return change;
}

QString InPlaceChange::description(const QString& tagName, const QString& path) const
{
    // Only when the old bytes could not be put back does the message add putBackError and warn of
    // damage.
    if (written || unchanged)
        return errorString;
    return QStringLiteral("%1. Putting the old bytes back failed too (%2), so the %3 tag of %4 may be damaged.")
        .arg(errorString, putBackError, tagName, path);
}

TagFileSystem& TagFileSystem::standard()
{
    // A single instance for the whole program, built on first use; C++11 makes that initialisation
    // thread-safe.
    static QtTagFileSystem fs;
    return fs;
}

} // namespace app
