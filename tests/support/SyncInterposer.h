#pragma once
// The fsync of a test executable that uses these: the system's own, except
// that while a RefusedSync lives it fails with EIO for the files below its
// folder, and while a SyncLog lives it notes the path of every file synced.
// The program's code linked into the test calls this fsync instead of the C
// library's, so a test can make a disk refuse the last step of a save, or
// see that a save did sync its file.
//
//   testenv::RefusedSync refused(folder);   // saves below folder now fail at their sync
//   testenv::SyncLog log;                    // ... log.paths() names each file synced
#include <QString>
#include <QStringList>

namespace testenv {

class RefusedSync {
public:
    explicit RefusedSync(const QString& folder);
    ~RefusedSync();
    RefusedSync(const RefusedSync&) = delete;
    RefusedSync& operator=(const RefusedSync&) = delete;
};

class SyncLog {
public:
    SyncLog();
    ~SyncLog();
    SyncLog(const SyncLog&) = delete;
    SyncLog& operator=(const SyncLog&) = delete;

    // The canonical paths of the files synced since it was made, in order.
    QStringList paths() const;
};

} // namespace testenv
