/*
 * Folder and file tests, deletion, creation of a folder path, file dates and syncing to disk,
 * built on Qt file queries and a few POSIX calls. Each failure is reported as false, an errno
 * value, -1 or the zero date-time; none of them throws. Every date goes through toWholeSecond, and
 * GetFileDate is GetFileTimes asked for local time.
 */
#include "base/common/FileHelpers.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace {

QDateTime toWholeSecond(const QDateTime& t, bool local)
{
    const qint64 ms = t.toMSecsSinceEpoch();
    // Rounds half up in both directions, which is why the sums differ by one: 1499 ms gives 1 s,
    // 1500 gives 2, -1500 gives -1 and -1501 gives -2.
    const qint64 secs = ms >= 0 ? (ms + 500) / 1000 : -((-ms + 499) / 1000);
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
    // The rounded instant is built in UTC first and only then turned into local time, so the
    // rounding does not depend on the time zone.
    return local ? utc.toLocalTime() : utc;
}

} // namespace

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    // A file whose name starts with "." fails here even though it exists, so callers treat hidden
    // files as missing.
    return !path.isEmpty() && info.isFile() && !info.fileName().startsWith(QLatin1Char('.'));
}

bool KillFile(const QString& path)
{
    const QFileInfo info(path);
    // A link to a folder passes this test and is removed as a link; a real folder is never removed
    // here.
    if (path.isEmpty() || (info.isDir() && !info.isSymLink()))
        return false;
    return QFile::remove(path);
}

int32_t CreateFolderPath(const QString& folderPath)
{
    QString path = folderPath;
    // Drops one trailing "/" but keeps a lone "/", so "/" stays the root and does not become
    // empty.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        return ENOENT;
    QString prefix;
    // "/a/b" splits into "", "a" and "b", so prefix grows as "/", "/a/", "/a/b/". An empty piece
    // from the leading or a doubled "/" still extends the prefix but is never created.
    for (const QString& piece : path.split(QLatin1Char('/'))) {
        prefix += piece + QLatin1Char('/');
        if (piece.isEmpty() || QFileInfo(prefix).isDir())
            continue;
        // The mode is narrowed by the process umask. Folders created before a failing step are
        // left in place.
        if (::mkdir(QFile::encodeName(prefix).constData(), 0777) != 0)
            return errno;
    }
    return 0;
}

QDateTime ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

int16_t GetFileTimes(const QString& path, QDateTime& created, QDateTime& lastAccess, QDateTime& lastWrite, bool local)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return -1;
    // A file that cannot be opened for reading has no dates for us either.
    QFile file(path);
    // The file is only opened and closed again: a file this process cannot read yields -1 with the
    // dates untouched.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    file.close();
    const QDateTime modified = info.lastModified();
    const QDateTime birth = info.birthTime();
    if (!modified.isValid())
        return -1;
    // Where the file system keeps no birth time, the modification time stands in, and likewise for
    // a missing last-read time.
    created = toWholeSecond(birth.isValid() ? birth : modified, local);
    lastAccess = toWholeSecond(info.lastRead().isValid() ? info.lastRead() : modified, local);
    lastWrite = toWholeSecond(modified, local);
    return 0;
}

QDateTime GetFileDate(const QString& path)
{
    QDateTime created, accessed, written;
    return GetFileTimes(path, created, accessed, written, true) == 0 ? created : ZeroDateTime();
}

QDateTime FileTimeToDate(uint64_t fileTime)
{
    const QDateTime base(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    // Adds half a second (5,000,000 intervals of 100 ns) before dividing, to round to the nearest
    // second: 15,000,000 gives 2 s after the base date, 14,999,999 gives 1 s.
    return base.addSecs(static_cast<qint64>((fileTime + 5'000'000u) / 10'000'000u));
}

int SyncToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // errno is taken before close, so that close cannot overwrite the reason fsync failed.
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

} // namespace app
