/*
 * Places, creates and empties the data CD temporary folder using descriptor-based POSIX calls.
 * nativePath normalises each path first. CreatePrivateFolder makes the folder or narrows it to
 * owner-only rights, and EraseRegularFiles then deletes its plain files without following links.
 */
#include "base/burning/DataCdTemp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/common/AppPaths.h"

namespace app {

namespace {

QByteArray nativePath(const QString& folder)
{
    QString f = folder;
    // The trailing slashes are cut but a lone "/" is kept, so "/a/b//" becomes "/a/b". A trailing
    // slash would make the last part resolve through a link, defeating O_NOFOLLOW.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return QFile::encodeName(f);
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QString DataCdTempFolder()
{
    return ProgramFolder() + QStringLiteral("/datacdtmp/");
}

bool CreatePrivateFolder(const QString& folder, QString* error)
{
    const QByteArray path = nativePath(folder);
    if (path.isEmpty())
        return fail(error, QStringLiteral("No folder given."));
    const QString parent = QFileInfo(QFile::decodeName(path)).absolutePath();
    if (!QDir().mkpath(parent))
        return fail(error, QStringLiteral("The folder '%1' cannot be created.").arg(parent));
    // EEXIST is accepted here because an existing path is checked below, whatever it is.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return fail(error, QStringLiteral("The folder '%1' cannot be created: %2")
                               .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno))));
    // Open it without following a link, then narrow what is really there.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(error, QStringLiteral("'%1' is not a folder.").arg(QFile::decodeName(path)));
    struct stat st {};
    // The folder must be a directory owned by the effective user. The 07777 mask also catches
    // setuid, setgid and sticky bits, so any mode other than exactly 0700 is narrowed through the
    // open descriptor.
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 07777) != 0700)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!ok)
        return fail(error, QStringLiteral("The folder '%1' cannot be made private.").arg(QFile::decodeName(path)));
    return true;
}

int EraseRegularFiles(const QString& folder)
{
    const QByteArray path = nativePath(folder);
    if (path.isEmpty())
        return 0;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    int deleted = 0;
    // Each entry is examined relative to fd, so replacing the folder's path during the loop cannot
    // redirect a deletion.
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        struct stat st {};
        // With AT_SYMLINK_NOFOLLOW a link is stat'ed as a link, so it fails S_ISREG and is left
        // alone.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlinkat(fd, e->d_name, 0) == 0)
            ++deleted;
    }
    ::closedir(dir); // closes fd
    return deleted;
}

} // namespace app
