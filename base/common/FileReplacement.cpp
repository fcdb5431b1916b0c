#include "base/common/FileReplacement.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

// The temporary file is written unbuffered: a write that returns has handed
// every byte to the system, so a full disk shows at the write that meets it.
// (A buffered QSaveFile writes its last bytes only while it commits, and a
// failure there is not reported: the short file would replace the old one.)
FileReplacement::FileReplacement(const QString& path) : m_file(path)
{
    m_file.setDirectWriteFallback(false);
}

// QSaveFile removes a temporary file that was never committed.
FileReplacement::~FileReplacement() = default;

bool FileReplacement::fail(QFileDevice::FileError error, const QString& text)
{
    if (m_error == QFileDevice::NoError) {
        m_error = error;
        m_errorString = text;
    }
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

bool FileReplacement::failFromFile(QFileDevice::FileError fallback)
{
    const QFileDevice::FileError error = m_file.error() != QFileDevice::NoError ? m_file.error() : fallback;
    return fail(error, m_file.errorString());
}

bool FileReplacement::open()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failFromFile(QFileDevice::OpenError);
    return true;
}

bool FileReplacement::write(const char* data, qint64 n)
{
    if (m_error != QFileDevice::NoError)
        return false;
    if (!m_file.isOpen())
        return fail(QFileDevice::WriteError, QStringLiteral("The file is not open"));
    for (qint64 done = 0; done < n;) {
        const qint64 put = m_file.write(data + done, n - done);
        if (put <= 0)
            return failFromFile(QFileDevice::WriteError);
        done += put;
    }
    return true;
}

bool FileReplacement::seek(qint64 pos)
{
    if (m_error != QFileDevice::NoError)
        return false;
    if (!m_file.seek(pos))
        return failFromFile(QFileDevice::PositionError);
    return true;
}

// A replaced file keeps its owner, its group and its mode bits as far as
// this process may give them: only root keeps another user's ownership, a
// member of the file's group keeps the group, and what cannot be kept is
// this process's own. A set-ID bit stays only with the owner or group it
// was given for, so the bits are chosen after the change of owner, from the
// owner and group the new file did get: a save never leaves a program that
// runs as whoever saved it. A refusal (or a file system without modes) is no
// reason to fail the save. This is done after the last write, since a write
// by a process other than root clears the set-ID bits, and the owner goes
// before the mode, since a change of owner clears them too.
void FileReplacement::keepOwnerAndMode()
{
    struct stat old{};
    if (::stat(QFile::encodeName(m_file.fileName()).constData(), &old) != 0)
        return;
    const int fd = m_file.handle();
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)!::fchown(fd, uid_t(-1), old.st_gid);
    mode_t mode = old.st_mode & 07777;
    struct stat now{};
    const bool known = ::fstat(fd, &now) == 0;
    if (!known || now.st_uid != old.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (!known || now.st_gid != old.st_gid)
        mode &= ~mode_t(S_ISGID);
    (void)!::fchmod(fd, mode);
}

bool FileReplacement::commit()
{
    if (m_error != QFileDevice::NoError)
        return false;
    if (!m_file.isOpen())
        return fail(QFileDevice::WriteError, QStringLiteral("The file is not open"));
    if (!m_file.flush())
        return failFromFile(QFileDevice::WriteError);
    keepOwnerAndMode();
    // The data on the disk before the rename: a disk that fails to take it
    // (or a network file system that refuses it only now) says so here.
    if (::fsync(m_file.handle()) != 0)
        return fail(QFileDevice::WriteError, QString::fromLocal8Bit(std::strerror(errno)));
    if (!m_file.commit())
        return failFromFile(QFileDevice::RenameError);
    return true;
}

bool ReplaceFileBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    FileReplacement file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace app
