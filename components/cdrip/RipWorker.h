#pragma once
// One rip from the disc to a finished file under a temporary name: the track
// is read as a source and goes through the converter's own encoding path,
// or, for a WAVE file of the disc's own format, straight from the sector
// reads to the file.
// Runs on the ripper control's worker thread and touches no Qt object.
#include "components/converter/ConvertJob.h"
#include "components/converter/ConvertWorker.h"

#include <QString>
#include <atomic>
#include <functional>

namespace app::cdrip {

// Rips track (1-based) of drive as job describes (target, settings, tags,
// range, destination). On failure or abort no file is left.
conv::ConvertOutcome runRip(const QString& drive, int track, const conv::ConvertJob& job,
                            const std::atomic<bool>& abort, const std::function<void(int)>& progress);

} // namespace app::cdrip
