// File-system helpers and file dates.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>

#include "base/common/FileHelpers.h"
#include "support/PermissionsBind.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// The default content is a single byte; a failed open records a test failure but still returns the
// path.
QString makeFile(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(FileHelpers, FileExistsOnlyForVisibleRegularFiles)
{
    const QString dir = testenv::freshDir();
    const QString file = makeFile(dir + QStringLiteral("/a.mp3"));
    makeFile(dir + QStringLiteral("/.hidden.mp3"));
    // A link to a regular file counts as an existing file.
    QFile::link(file, dir + QStringLiteral("/link.mp3"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(dir + QStringLiteral("/link.mp3")));
    // A name that starts with a dot is not reported as existing.
    EXPECT_FALSE(FileExists(dir + QStringLiteral("/.hidden.mp3")));
    EXPECT_FALSE(FileExists(dir));
    EXPECT_FALSE(FileExists(dir + QStringLiteral("/missing")));
    EXPECT_FALSE(FileExists(QString()));
    // A device node is not a regular file, so it does not count.
    EXPECT_FALSE(FileExists(QStringLiteral("/dev/null")));

    EXPECT_TRUE(IsFolder(dir));
    // A trailing slash still names the folder.
    EXPECT_TRUE(IsFolder(dir + QLatin1Char('/')));
    EXPECT_FALSE(IsFolder(file));
    EXPECT_FALSE(IsFolder(dir + QStringLiteral("/missing")));
    EXPECT_FALSE(IsFolder(QString()));
}

TEST(FileHelpers, KillFileDeletesFilesOnly)
{
    const QString dir = testenv::freshDir();
    const QString file = makeFile(dir + QStringLiteral("/a.wav"));
    EXPECT_TRUE(KillFile(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    // A second delete fails because the file is already gone.
    EXPECT_FALSE(KillFile(file));
    QDir().mkpath(dir + QStringLiteral("/sub"));
    // A folder is refused and stays in place.
    EXPECT_FALSE(KillFile(dir + QStringLiteral("/sub")));
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/sub")).isDir());
}

TEST(FileHelpers, CreateFolderPath)
{
    const QString dir = testenv::freshDir();
    // An existing folder is not an error.
    EXPECT_EQ(CreateFolderPath(dir), 0);
    EXPECT_EQ(CreateFolderPath(dir + QStringLiteral("/one/two/")), 0);
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/one/two")).isDir());
    // A doubled slash is accepted and makes the folder as if the slash were single.
    EXPECT_EQ(CreateFolderPath(dir + QStringLiteral("/one//three")), 0);
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/one/three")).isDir());
    EXPECT_EQ(CreateFolderPath(QStringLiteral("/")), 0);

    makeFile(dir + QStringLiteral("/file"));
    // A path that runs through a regular file fails with EEXIST.
    EXPECT_EQ(CreateFolderPath(dir + QStringLiteral("/file/sub")), EEXIST);
    // An empty path is an error.
    EXPECT_NE(CreateFolderPath(QString()), 0);
}

TEST(FileHelpers, FileDatesAreWholeSecondsInLocalTime)
{
    const QString dir = testenv::freshDir();
    // Two seconds of slack on each side allow for the date being cut to whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QString file = makeFile(dir + QStringLiteral("/a.mp3"));
    const QDateTime date = GetFileDate(file);
    EXPECT_GE(date, before);
    EXPECT_LE(date, QDateTime::currentDateTime().addSecs(2));
    EXPECT_EQ(date.time().msec(), 0);
    EXPECT_EQ(date.timeSpec(), Qt::LocalTime);

    // The creation date stays when the file is written again later.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write("more");
    f.flush();
    // A modification time three days ahead, clearly different from the creation date.
    const QDateTime later(QDateTime::currentDateTime().date().addDays(3), QTime(12, 34, 56));
    ASSERT_TRUE(f.setFileTime(later, QFileDevice::FileModificationTime));
    f.close();
    QDateTime created, accessed, written;
    ASSERT_EQ(GetFileTimes(file, created, accessed, written, false), 0);
    // GetFileTimes reports in UTC, while GetFileDate reports in local time.
    EXPECT_EQ(created.timeSpec(), Qt::UTC);
    EXPECT_EQ(written, later.toUTC());
    // Whether the creation date survives depends on whether the file system records a birth time.
    if (QFileInfo(file).birthTime().isValid()) {
        EXPECT_EQ(GetFileDate(file), date);
    } else {
        // Where the file system keeps no birth time, the date falls back to
        // the modification time.
        EXPECT_EQ(GetFileDate(file), later);
        EXPECT_EQ(created, later.toUTC());
    }
}

TEST(FileHelpers, UnreadableDatesGiveTheZeroDateTime)
{
    const QDateTime zero = ZeroDateTime();
    // The zero date is 30 December 1899 at midnight.
    EXPECT_EQ(zero.date(), QDate(1899, 12, 30));
    EXPECT_EQ(zero.time(), QTime(0, 0));
    EXPECT_EQ(GetFileDate(testenv::freshDir() + QStringLiteral("/missing.mp3")), zero);
    // A folder gives the zero date, just as a missing file does.
    EXPECT_EQ(GetFileDate(testenv::freshDir()), zero);

    const QDateTime untouched(QDate(2001, 2, 3), QTime(4, 5, 6));
    QDateTime a = untouched, b = untouched, c = untouched;
    // On failure GetFileTimes returns -1 and leaves all three outputs as they were.
    EXPECT_EQ(GetFileTimes(testenv::freshDir() + QStringLiteral("/missing/x"), a, b, c, true), -1);
    EXPECT_EQ(a, untouched);
    EXPECT_EQ(b, untouched);
    EXPECT_EQ(c, untouched);
}

TEST(FileHelpers, AFileThatCannotBeOpenedHasNoDates)
{
    const QString file = makeFile(testenv::freshDir() + QStringLiteral("/locked.mp3"));
    // The owner may only write, so the file exists but cannot be opened for reading.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    const QDateTime untouched(QDate(2001, 2, 3), QTime(4, 5, 6));
    QDateTime a = untouched, b = untouched, c = untouched;
    {
        testenv::PermissionsBind bind; // root too is refused the read
        ASSERT_TRUE(bind.active()) << bind.why().toStdString();
        EXPECT_EQ(GetFileTimes(file, a, b, c, true), -1);
        EXPECT_EQ(a, untouched);
        EXPECT_EQ(GetFileDate(file), ZeroDateTime());
    }
    // With read permission back the same call succeeds, which shows that the earlier -1 came from
    // the refused read.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(GetFileTimes(file, a, b, c, true), 0);
}

TEST(FileHelpers, FileTimeToDateRoundsToTheNearestSecond)
{
    // The value counts 100-nanosecond ticks from 1601: 11644473600 seconds times 10,000,000.
    const uint64_t epoch = 116444736000000000ULL;  // 1970-01-01 00:00 UTC
    EXPECT_EQ(FileTimeToDate(epoch), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    // 4,999,999 ticks is just under half a second and rounds down; 5,000,000 is exactly half and
    // rounds up to one second.
    EXPECT_EQ(FileTimeToDate(epoch + 4'999'999), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(FileTimeToDate(epoch + 5'000'000), QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1), Qt::UTC));
    // Zero ticks is the start of the count, 1 January 1601 UTC.
    EXPECT_EQ(FileTimeToDate(0), QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC));
}
