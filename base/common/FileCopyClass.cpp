/*
 * Copies a file chunk by chunk into a FileReplacement, which replaces the destination only on
 * commit. Pending events are run after each chunk, and the fields are updated for the caller to
 * poll.
 */
#include "base/common/FileCopyClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <sys/stat.h>

#include "base/common/FileReplacement.h"

namespace app {
namespace {

constexpr int32_t kDefaultChunk = 32000;

void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    const QByteArray pa = QFile::encodeName(a);
    const QByteArray pb = QFile::encodeName(b);
    if (pa.isEmpty() || pb.isEmpty() || ::stat(pa.constData(), &sa) != 0 || ::stat(pb.constData(), &sb) != 0)
        return false;
    // The same device and inode means one file, even when the two names differ or go through
    // links.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void FileCopyClass::fail(const QString& text)
{
    m_sucessfull = false;
    m_errorText = text;
}

void FileCopyClass::Copy(const QString& sourceFile, const QString& destFile)
{
    // The chunk size is fixed when Copy starts, so a later setCacheSize affects only the next
    // copy.
    const qint64 chunk = m_cacheSize > 0 ? m_cacheSize : kDefaultChunk;
    m_errorText.clear();
    m_percentReady = 0;

    const QFileInfo sourceInfo(sourceFile);
    if (sourceFile.isEmpty() || !sourceInfo.isFile()) {
        fail(QStringLiteral("The source file does not exist: ") + sourceFile);
        return;
    }
    if (destFile.isEmpty() || QFileInfo(destFile).isDir()) {
        fail(QStringLiteral("The destination is not a file name: ") + destFile);
        return;
    }
    if (IsSameFile(sourceFile, destFile)) {
        fail(QStringLiteral("The destination is the source file itself: ") + destFile);
        return;
    }

    QElapsedTimer clock;
    clock.start();

    QFile in(sourceFile);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Cannot read the source file: ") + in.errorString());
        return;
    }
    FileReplacement out(destFile);
    if (!out.open()) {
        fail(QStringLiteral("Cannot write the destination file: ") + out.errorString());
        return;
    }

    const qint64 length = in.size();
    const QString readError = QStringLiteral("Cannot read the source file (it may have changed during the copy)");
    const QString writeError = QStringLiteral("Cannot write the destination file: ");

    // A file shorter than one chunk is read and written in one step without running events. A file
    // exactly one chunk long takes the loop.
    if (length < chunk) {
        const QByteArray all = in.read(length);
        if (all.size() != length) {
            fail(readError);
            return; // out's destructor drops the temporary file
        }
        if (!out.write(all)) {
            fail(writeError + out.errorString());
            return;
        }
    } else {
        qint64 n = chunk;
        qint64 written = 0;
        QByteArray pending;
        pending.reserve(2 * chunk);
        while (in.pos() < length) {
            const QByteArray got = in.read(n);
            // A short read means the source shrank or failed. The partial copy is then dropped
            // with out.
            if (got.size() != n) {
                fail(readError);
                return;
            }
            pending += got;
            // Writes are batched in pairs of chunks. With the default 32000 and a 100000-byte
            // file, 64000 bytes are written after the second read, and the final 36000 after the
            // loop.
            if (pending.size() >= 2 * chunk) {
                if (!out.write(pending)) {
                    fail(writeError + out.errorString());
                    return;
                }
                written += pending.size();
                pending.clear();
            }
            // Only bytes already written count, so the percentage moves in steps of two chunks (64
            // in the example above).
            m_percentReady = int16_t(std::lround(100.0 * double(written) / double(length)));
            letEventsRun();
            const qint64 remaining = length - in.pos();
            // The last read is shortened to what remains, so every read must return exactly n
            // bytes.
            if (remaining < n)
                n = remaining;
        }
        if (!pending.isEmpty() && !out.write(pending)) {
            fail(writeError + out.errorString());
            return;
        }
    }

    in.close();
    // The destination changes only at commit, after every byte has been written.
    if (!out.commit()) {
        fail(writeError + out.errorString());
        return;
    }
    m_sucessfull = true;
    // The seconds are rounded to the nearest whole second and set only for a copy that completed.
    m_secondsTaken = int32_t(std::lround(double(clock.elapsed()) / 1000.0));
}

} // namespace app
