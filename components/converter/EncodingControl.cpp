/*
 * Runs each conversion's Work on a worker thread of its own and turns its result into exactly one
 * Done, Error or Aborted on the control's thread. The worker reaches the control only through
 * queue(), whose posted calls are counted in m_pendingEvents, and through the Run's atomics and
 * its mutex-guarded pendingTemp. Every posted call carries its run's serial, and onProgress and
 * onFinished drop any call whose serial is no longer m_serial; that is how stopRun silences a run.
 * A Run is destroyed only after its thread is joined, so the worker's raw pointer to it stays
 * valid.
 */
#include "components/converter/EncodingControl.h"

#include <QFile>
#include <QMetaObject>
#include <mutex>
#include <thread>

namespace app::conv {

// One run on its worker thread.
struct EncodingControl::Run {
    std::thread thread;
    // Polled by the worker's Work; set by Abort and by stopRun.
    std::atomic<bool> abortFlag{false};
    std::atomic<bool> workerDone{false};
    // Touched only on the control's thread. Once set, no more progress is raised, and the final
    // event is Aborted even when the worker produced a finished file.
    bool abortRequested = false;
    QString destination;
    // The finished file waiting for its final name; whoever ends the run
    // without committing it removes it.
    std::mutex mutex;
    QString pendingTemp;

    void join()
    {
        if (thread.joinable())
            thread.join();
    }
    // Called by stopRun after the join, when the worker can no longer set pendingTemp behind it.
    void dropPending()
    {
        std::lock_guard lock(mutex);
        if (!pendingTemp.isEmpty())
            QFile::remove(pendingTemp);
        pendingTemp.clear();
    }
};

EncodingControl::EncodingControl(QObject* parent) : QObject(parent) {}

EncodingControl::~EncodingControl() { stopRun(); }

void EncodingControl::SetACMFormat(const QString& tagName, const QString& formatName)
{
    m_settings.acmTag = tagName;
    m_settings.acmFormat = formatName;
}

void EncodingControl::Abort()
{
    if (!m_run || m_run->abortRequested)
        return;
    m_run->abortRequested = true;
    m_run->abortFlag.store(true);
}

template <typename Fn>
void EncodingControl::queue(Fn fn)
{
    // Counted before posting and released just before fn runs, so pendingEvents() never reads zero
    // while a posted call still waits.
    ++m_pendingEvents;
    // Queued even when posted from the control's own thread, so no event arrives before the call
    // that started the run has returned.
    QMetaObject::invokeMethod(
        this,
        [this, fn = std::move(fn)] {
            --m_pendingEvents;
            fn();
        },
        Qt::QueuedConnection);
}

bool EncodingControl::workFinished() const { return !m_run || m_run->workerDone.load(); }

void EncodingControl::raiseLater(int code, const QString& text)
{
    queue([this, code, text] { emit Error(code, text); });
}

void EncodingControl::startRun(const QString& destination, Work work)
{
    m_run = std::make_unique<Run>();
    m_run->destination = destination;
    Run* run = m_run.get();
    // A fresh serial for each run; calls posted under an older one are ignored.
    const quint64 serial = ++m_serial;
    run->thread = std::thread([this, run, serial, work = std::move(work)] {
        const PostProgress progress = [this, serial](std::function<void()> raise) {
            queue([this, serial, raise = std::move(raise)] { onProgress(serial, raise); });
        };
        ConvertOutcome outcome = work(run->abortFlag, progress);
        if (outcome.kind == ConvertOutcome::Kind::Done) {
            // Under the mutex, because stopRun's dropPending reads it on the control's thread and
            // removes the file when the finish call is never handled.
            std::lock_guard lock(run->mutex);
            run->pendingTemp = outcome.tempPath;
        }
        queue([this, serial, outcome] { onFinished(serial, outcome); });
        // Set only after the finish call is queued, so workFinished() together with a zero
        // pendingEvents() means the last event has been delivered.
        run->workerDone.store(true);
    });
}

void EncodingControl::onProgress(quint64 serial, const std::function<void()>& raise)
{
    if (m_run && serial == m_serial && !m_run->abortRequested)
        raise();
}

void EncodingControl::onFinished(quint64 serial, const ConvertOutcome& outcome)
{
    if (!m_run || serial != m_serial)
        return;   // a run that Release already ended
    // Moved out of m_run before any signal, so isRunning() is false and a Done or Error handler
    // can start the next run.
    std::unique_ptr<Run> run = std::move(m_run);
    // The worker has already queued this call, so the join only waits for its last steps.
    run->join();
    QString temp;
    {
        std::lock_guard lock(run->mutex);
        temp = run->pendingTemp;
        run->pendingTemp.clear();
    }
    // The handlers below may start the next run.
    if (run->abortRequested || outcome.kind == ConvertOutcome::Kind::Aborted) {
        // An abort asked after the worker produced a file still wins: the file is removed and
        // Aborted is raised.
        if (!temp.isEmpty())
            QFile::remove(temp);
        emit Aborted();
        return;
    }
    if (outcome.kind == ConvertOutcome::Kind::Failed) {
        emit Error(outcome.code, outcome.text);
        return;
    }
    QString error;
    // commitOutput removes the temporary file itself when the move fails.
    if (!commitOutput(temp, run->destination, &error)) {
        emit Error(kErrDestinationUnwritable, error);
        return;
    }
    emit Done();
}

void EncodingControl::abortAndWait()
{
    if (!m_run)
        return;
    Abort();
    // m_run stays set, so this run's queued finish is still handled and raises Aborted.
    m_run->join();
}

void EncodingControl::stopRun()
{
    if (!m_run)
        return;
    // Ends the run without an event: a queued finish of it is ignored.
    ++m_serial;
    m_run->abortRequested = true;
    m_run->abortFlag.store(true);
    m_run->join();
    // Only after the join can no worker still set pendingTemp, so whatever file it left is removed
    // here.
    m_run->dropPending();
    m_run.reset();
}

} // namespace app::conv
