#pragma once
// One join from start to a finished file under a temporary name. Runs on the
// joiner control's worker thread and touches no Qt object.
#include "components/converter/ConvertJob.h"
#include "components/converter/ConvertWorker.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace app::join {

// One source of a join: a whole file (start < 0), or the part of it from
// start for length whole seconds (length <= 0: to the end of the file).
struct JoinEntry {
    QString path;
    qint32 start = -1;
    qint32 length = -1;
};

struct JoinJob {
    // Target format, encoder settings, destination and tags, exactly as a
    // conversion takes them; the source field is not used.
    conv::ConvertJob settings;
    QList<JoinEntry> entries;
};

// Done: the complete output, on the disk and still under its temporary name;
// as a conversion's.
using JoinOutcome = conv::ConvertOutcome;

// Decodes the entries in order, brings them to the one PCM layout of the
// target's encoder (the target's settings, or the first entry's rate and
// channels where the target keeps the source's) and writes them through the
// same encoder sink, read/write loop and end step as a conversion into a
// hidden temporary file beside the destination, which is on the disk (synced)
// when the join is done. progress(entry, percent) is called, entry from 1,
// each time the entry's percentage grows; the last entry's 100 comes once
// the file is on the disk. On failure or abort the temporary file is gone.
JoinOutcome runJoin(const JoinJob& job, const std::atomic<bool>& abort,
                    const std::function<void(int entry, int percent)>& progress);

} // namespace app::join
