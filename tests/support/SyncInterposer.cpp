/*
 * Defines fsync with C linkage, so calls in the test executable reach it in place of the C
 * library's. It logs or refuses syncs according to two globals, which RefusedSync and SyncLog set
 * and clear over their lifetimes. One mutex guards both globals. The real sync is made through the
 * raw system call.
 */
#include "support/SyncInterposer.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <mutex>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::mutex g_mutex;
std::optional<QByteArray> g_refusedFolder; // canonical, without the last '/'
std::optional<QStringList> g_synced;

QByteArray pathOf(int fd)
{
    char path[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    // readlink writes no terminator, so only the n bytes it reports are kept. A failed readlink
    // gives an empty path.
    const ssize_t n = ::readlink(link.constData(), path, sizeof path);
    return n > 0 ? QByteArray(path, int(n)) : QByteArray();
}

} // namespace

extern "C" int fsync(int fd)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_refusedFolder || g_synced) {
            const QByteArray path = pathOf(fd);
            if (g_synced)
                g_synced->append(QFile::decodeName(path));
            // The appended '/' means a folder /a/b refuses /a/b/x, but neither /a/bc/x nor /a/b
            // itself.
            if (g_refusedFolder && path.startsWith(*g_refusedFolder + '/')) {
                errno = EIO;
                return -1;
            }
        }
    }
    // This runs outside the lock, so a slow disk sync never holds up other threads' checks.
    return int(::syscall(SYS_fsync, fd));
}

namespace testenv {

RefusedSync::RefusedSync(const QString& folder)
{
    // The folder is canonicalised once so it compares with /proc's fd links, which name resolved
    // paths.
    const QByteArray canonical = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    std::lock_guard<std::mutex> lock(g_mutex);
    g_refusedFolder = canonical;
}

RefusedSync::~RefusedSync()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_refusedFolder.reset();
}

SyncLog::SyncLog()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // An empty list, rather than nullopt, is what switches logging on.
    g_synced = QStringList();
}

SyncLog::~SyncLog()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_synced.reset();
}

QStringList SyncLog::paths() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_synced ? *g_synced : QStringList();
}

} // namespace testenv
