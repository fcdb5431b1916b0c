#pragma once
// One conversion from start to a finished file under a temporary name. Runs on
// the control's worker thread and touches no Qt object.
#include "components/converter/AudioSink.h"
#include "components/converter/ConvertJob.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace app::conv {

class SourceReader;

struct ConvertOutcome {
    enum class Kind { Done, Aborted, Failed };
    Kind kind = Kind::Failed;
    int code = 0;
    QString text;
    QString tempPath;   // Done: the complete output, still under its temporary name

    static ConvertOutcome failed(int code, const QString& text) { return {Kind::Failed, code, text, {}}; }
    static ConvertOutcome aborted() { return {Kind::Aborted, 0, {}, {}}; }
    static ConvertOutcome done(const QString& tempPath) { return {Kind::Done, 0, {}, tempPath}; }
};

// The output of one run: its sink, writing a hidden temporary file beside the
// destination. Every way out of the run goes through it, so a failure or an
// abort never leaves the temporary file behind; a failure while an abort is
// pending is the abort.
class RunOutput {
public:
    explicit RunOutput(const std::atomic<bool>& abort) : m_abort(abort) {}
    RunOutput(const RunOutput&) = delete;
    RunOutput& operator=(const RunOutput&) = delete;

    // Takes the sink and opens it on a new temporary file beside destination:
    // true, or false with *outcome the failure (or the abort already asked).
    bool open(std::unique_ptr<AudioSink> sink, const QString& destination, const TagSet& tags,
              ConvertOutcome* outcome);
    AudioSink& sink() { return *m_sink; }
    const QString& temp() const { return m_temp; }

    // Reads the reader to its end in the sink's layout and writes every block
    // into the sink, calling progress(percent) each time the share of the
    // reader's frames grows (99 at most: the end step reports 100). True when
    // all was written; false with *outcome the failure or the abort (the
    // temporary file removed). readError words a read failure's text (as it
    // stands when empty).
    bool write(SourceReader& reader, const std::function<void(int)>& progress, ConvertOutcome* outcome,
               const std::function<QString(const QString&)>& readError = {});

    // Cancels the sink and removes the temporary file.
    ConvertOutcome fail(int code, const QString& text);
    ConvertOutcome abort();
    // The end of a run that wrote every sample: finishes the sink, puts the
    // file on the disk and reports 100 %. Done with the temporary file, or
    // the failure.
    ConvertOutcome finish(const std::function<void(int)>& progress);

private:
    void discard();

    const std::atomic<bool>& m_abort;
    std::unique_ptr<AudioSink> m_sink;
    QString m_temp;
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
