#pragma once
// One conversion from start to a finished file under a temporary name. Runs on
// the control's worker thread and touches no Qt object.
#include "components/converter/ConvertJob.h"

#include <QString>
#include <atomic>
#include <functional>

namespace app::conv {

class AudioSink;
class SourceReader;

struct ConvertOutcome {
    enum class Kind { Done, Aborted, Failed };
    Kind kind = Kind::Failed;
    int code = 0;
    QString text;
    QString tempPath;   // Done: the complete output, still under its temporary name
};

// Converts job.source into a hidden temporary file beside job.destination.
// progress(percent) is called each time the percentage grows. On failure or
// abort the temporary file is already removed.
ConvertOutcome runConversion(const ConvertJob& job, const std::atomic<bool>& abort,
                             const std::function<void(int)>& progress);

// The same from a reader its caller has opened (job.source then only names
// the source for the same-file check).
ConvertOutcome runConversion(SourceReader& reader, const ConvertJob& job, const std::atomic<bool>& abort,
                             const std::function<void(int)>& progress);

// The end of a run that wrote every sample into temp through sink: finishes
// the sink, puts the file on the disk and reports 100 %. Done with temp, or
// the failure with the sink cancelled and temp removed (Aborted when an abort
// is pending).
ConvertOutcome finishOutput(AudioSink& sink, const QString& temp, const std::atomic<bool>& abort,
                            const std::function<void(int)>& progress);

// Checks job.destination (and that it is not job.source) before any work is
// done: 0, or an ErrorCode with *error set.
int checkDestination(const ConvertJob& job, QString* error);

// Test seam: called on the worker once a conversion's output is open, before
// its first samples are read; may block until abort is set or the test lets
// the conversion go on.
using ConversionGate = std::function<void(const std::atomic<bool>& abort)>;
void setConversionGate(ConversionGate gate);

// A new hidden file beside destination, created empty, for output that takes
// the destination's name only when complete. Empty with *code and *error set
// when the folder cannot be written.
QString createTempFile(const QString& destination, int* code, QString* error);

// Moves the finished temporary file over the destination (replacing an
// existing file). On failure the temporary file is removed.
bool commitOutput(const QString& tempPath, const QString& destination, QString* error);

} // namespace app::conv
