// FileReplacement's last steps: a sync the disk refuses fails the save and
// leaves the old file, and a replaced file keeps its mode bits, owner and
// group as far as the one who saves it may give them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/common/FileReplacement.h"
#include "support/SyncInterposer.h"
#include "support/TestEnv.h"
#include "support/UserChild.h"

using namespace app;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct stat statOf(const QString& path)
{
    struct stat st{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// The mode bits in octal ("644").
QString modeOf(const QString& path) { return QString::number(statOf(path).st_mode & 07777, 8); }
QString octal(mode_t mode) { return QString::number(mode, 8); }

// Takes the right to give files away (CAP_CHOWN) from this thread while it
// lives, so the system refuses a change of owner as it does for a user.
class NoChown {
public:
    NoChown() { m_dropped = change(false); }
    ~NoChown()
    {
        if (m_dropped)
            change(true);
    }
    NoChown(const NoChown&) = delete;
    NoChown& operator=(const NoChown&) = delete;
    bool dropped() const { return m_dropped; }

private:
    static bool change(bool on)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0)
            return false;
        if (on)
            data[0].effective |= 1u << CAP_CHOWN;
        else
            data[0].effective &= ~(1u << CAP_CHOWN);
        return ::syscall(SYS_capset, &header, data) == 0;
    }
    bool m_dropped = false;
};

const QByteArray kOld = "the old bytes\n";
const QByteArray kNew = "the new bytes, a little longer\n";

// Writes the old bytes to path, gives it to uid:gid and sets its mode.
bool makeOwnedFile(const QString& path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return writeBytes(path, kOld) && ::chown(name.constData(), uid, gid) == 0 && ::chmod(name.constData(), mode) == 0;
}

// Saves the new bytes over path without the right to give files away.
bool saveWithoutChown(const QString& path, QString* why)
{
    NoChown refused;
    EXPECT_TRUE(refused.dropped());
    return ReplaceFileBytes(path, kNew, why);
}

} // namespace

TEST(FileReplacement, ASyncTheDiskRefusesFailsTheSaveAndKeepsTheOldFile)
{
    const QString dir = testenv::freshDir(QStringLiteral("sync"));
    const QString path = dir + QStringLiteral("/notes.txt");
    ASSERT_TRUE(writeBytes(path, kOld));

    QString why;
    bool saved = true;
    {
        testenv::RefusedSync refused(dir);
        saved = ReplaceFileBytes(path, kNew, &why);
    }
    EXPECT_FALSE(saved) << "reported as saved";
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_EQ(readAll(path), kOld);
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("notes.txt")});

    // The same save goes through once the disk takes it.
    EXPECT_TRUE(ReplaceFileBytes(path, kNew, &why)) << why.toStdString();
    EXPECT_EQ(readAll(path), kNew);
}

// The mode bits the old file had, the special ones included; without an old
// file the new one gets the usual mode of a new file. Only root may replace
// a read-only file: an ordinary user's save of one is refused with a message
// that names the file, which stays as it was.
TEST(FileReplacement, TheNewFileTakesTheOldOnesModeBits)
{
    const QString dir = testenv::freshDir(QStringLiteral("mode"));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool root = ::geteuid() == 0;
    for (const mode_t mode : std::initializer_list<mode_t>{0444, 0640, 0755, 0600, 0666, 04755, 02750, 01644}) {
        SCOPED_TRACE(testing::Message() << "mode " << octal(mode).toStdString());
        const QString path = dir + QStringLiteral("/file-%1").arg(mode, 0, 8);
        ASSERT_TRUE(writeBytes(path, kOld));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_EQ(modeOf(path), octal(mode));

        QString why;
        const bool saved = ReplaceFileBytes(path, kNew, &why);
        if (mode == 0444 && !root) {
            EXPECT_FALSE(saved) << "an ordinary user replaced a read-only file";
            EXPECT_EQ(why, QStringLiteral("Existing file %1 is not writable").arg(path));
            EXPECT_EQ(readAll(path), kOld);
        } else {
            ASSERT_TRUE(saved) << why.toStdString();
            EXPECT_EQ(readAll(path), kNew);
        }
        EXPECT_EQ(modeOf(path), octal(mode));
    }
    const QString fresh = dir + QStringLiteral("/new");
    ASSERT_TRUE(ReplaceFileBytes(fresh, kNew));
    EXPECT_EQ(modeOf(fresh), octal(0666 & ~mask));
    // No temporary file is left, of a refused save either.
    EXPECT_EQ(entries(dir).size(), 9);
}

// A save through a symbolic link replaces the file it points to, which keeps
// its own mode (not the link's 0777), and the link stays as it was.
TEST(FileReplacement, ASaveThroughALinkKeepsTheTargetsMode)
{
    const QString dir = testenv::freshDir(QStringLiteral("link"));
    const QString target = dir + QStringLiteral("/target.txt");
    const QString link = dir + QStringLiteral("/link.txt");
    ASSERT_TRUE(writeBytes(target, kOld));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("target.txt"), link));

    QString why;
    ASSERT_TRUE(ReplaceFileBytes(link, kNew, &why)) << why.toStdString();
    EXPECT_EQ(readAll(target), kNew);
    EXPECT_EQ(modeOf(target), QStringLiteral("640"));
    const QFileInfo info(link);
    EXPECT_TRUE(info.isSymLink());
    EXPECT_EQ(info.symLinkTarget(), target);
    EXPECT_EQ(entries(dir), (QStringList{QStringLiteral("link.txt"), QStringLiteral("target.txt")}));
}

// Root replaces another user's file: it stays that user's, with its group
// and mode (a set-user-ID bit too, which a change of owner would clear).
// Where the system refuses the change of owner, the file is still saved.
TEST(FileReplacement, AnotherUsersFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user, as this test needs";
    const QString dir = testenv::freshDir(QStringLiteral("owner"));
    const uid_t uid = 12345;
    const gid_t gid = 23456;
    for (const mode_t mode : std::initializer_list<mode_t>{0640, 04755, 0444}) {
        SCOPED_TRACE(testing::Message() << "mode " << octal(mode).toStdString());
        const QString path = dir + QStringLiteral("/file-%1").arg(mode, 0, 8);
        ASSERT_TRUE(makeOwnedFile(path, uid, gid, mode));

        QString why;
        ASSERT_TRUE(ReplaceFileBytes(path, kNew, &why)) << why.toStdString();
        const struct stat st = statOf(path);
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_gid, gid);
        EXPECT_EQ(octal(st.st_mode & 07777), octal(mode));
        EXPECT_EQ(readAll(path), kNew);
    }

    const QString path = dir + QStringLiteral("/refused");
    ASSERT_TRUE(makeOwnedFile(path, uid, gid, 0640));
    QString why;
    EXPECT_TRUE(saveWithoutChown(path, &why)) << why.toStdString();
    EXPECT_EQ(readAll(path), kNew);
    EXPECT_EQ(statOf(path).st_uid, ::geteuid());
    EXPECT_EQ(modeOf(path), QStringLiteral("640"));
    EXPECT_EQ(entries(dir).size(), 4);
}

// Where the owner cannot be kept, the new file is this process's, and the
// set-user-ID bit stays behind: a program that ran as its owner never turns
// into one that runs as whoever saved it. The group is kept (one root may
// keep without the right to give files away), and its set-group-ID bit too.
TEST(FileReplacement, WithoutTheOwnerTheSetUserIdBitGoes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user, as this test needs";
    const QString dir = testenv::freshDir(QStringLiteral("setuid"));
    const uid_t uid = 12345;
    const gid_t gid = ::getegid();
    struct Case {
        mode_t before;
        mode_t after;
    };
    for (const Case c : {Case{06775, 02775}, Case{04755, 0755}}) {
        SCOPED_TRACE(testing::Message() << "mode " << octal(c.before).toStdString());
        const QString path = dir + QStringLiteral("/file-%1").arg(c.before, 0, 8);
        ASSERT_TRUE(makeOwnedFile(path, uid, gid, c.before));

        QString why;
        EXPECT_TRUE(saveWithoutChown(path, &why)) << why.toStdString();
        const struct stat st = statOf(path);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_gid, gid);
        EXPECT_EQ(octal(st.st_mode & 07777), octal(c.after));
        EXPECT_EQ(readAll(path), kNew);
    }
    EXPECT_EQ(entries(dir).size(), 2);
}

// An ordinary member of a file's group saves another user's set-ID program
// in a folder the group may write: the new file is the member's, keeps the
// group (which the member may give it) and with it the set-group-ID bit, but
// not the set-user-ID bit, which would make it run as the member. The save
// runs in a child process that has become that member.
TEST(FileReplacement, AGroupMembersSaveKeepsTheGroupButNotTheSetUserIdBit)
{
    const QString name = QStringLiteral("shared");
    const gid_t group = 23456;
    if (testenv::isUserChild()) {
        ASSERT_TRUE(testenv::takeChildUser());
        QString why;
        EXPECT_TRUE(ReplaceFileBytes(testenv::childFolder() + QLatin1Char('/') + name, kNew, &why))
            << why.toStdString();
        return;
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's file and save it as a third user, as this test needs";
    testenv::SharedFolder dir;
    ASSERT_TRUE(dir.isValid());
    // The group may write the folder; a folder without the set-group-ID bit
    // gives a new file its maker's group, not its own.
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 0, group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0775), 0);
    const QString path = dir.path() + QLatin1Char('/') + name;
    ASSERT_TRUE(makeOwnedFile(path, 12345, group, 06775));

    const uid_t member = 54321;
    testenv::runAsUserInChild({member, gid_t(member), {group}}, dir.path());
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_uid, member);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(octal(st.st_mode & 07777), octal(02775));
    EXPECT_EQ(readAll(path), kNew);
    EXPECT_EQ(entries(dir.path()), QStringList{name});
}
