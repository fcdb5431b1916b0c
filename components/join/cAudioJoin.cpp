/*
 * Keeps the join list on the control's thread and starts each join on the worker through startRun
 * with a copy of the list and the current encoder settings. The worker's progress calls are posted
 * back and raised there as the Progress signal.
 */
#include "components/join/cAudioJoin.h"

#include <atomic>

namespace app {

using namespace app::conv;
using namespace app::join;

cAudioJoin::cAudioJoin(QObject* parent) : EncodingControl(parent) {}

cAudioJoin::~cAudioJoin() { stopRun(); }

qint32 cAudioJoin::GetEntryCount() const { return qint32(m_entries.size()); }

void cAudioJoin::RemoveEntry(qint32 index)
{
    // Numbers outside 1..count are ignored; the stored list is 0-based.
    if (index >= 1 && index <= m_entries.size())
        m_entries.removeAt(index - 1);
}

void cAudioJoin::AddEntry(const QString& path, qint32 start, qint32 length)
{
    m_entries.append(JoinEntry{path, start, length});
}

QString cAudioJoin::GetEntry(qint32 index, qint32& start, qint32& length) const
{
    if (index < 1 || index > m_entries.size()) {
        start = -1;
        length = -1;
        return {};
    }
    const JoinEntry& e = m_entries[index - 1];
    start = e.start;
    length = e.length;
    return e.path;
}

qint32 cAudioJoin::StartJoin()
{
    if (isRunning())
        return kErrBusy;
    JoinJob job;
    job.settings = settings();
    // The list is copied into the job, so adding or removing entries during a run does not affect
    // it.
    job.entries = m_entries;
    const QString destination = job.settings.destination;
    startRun(destination, [this, job = std::move(job)](const std::atomic<bool>& abort, const PostProgress& progress) {
        // The worker's callback does not emit; it hands a closure to progress, which delivers it
        // so the signal is raised on the control's thread.
        return runJoin(job, abort, [this, &progress](int entry, int percent) {
            progress([this, entry, percent] { emit Progress(entry, percent); });
        });
    });
    return 0;
}

void cAudioJoin::StopJoin()
{
    // The worker removes its partial output before it ends; a file it had
    // already finished goes with the Aborted event.
    abortAndWait();
}

void cAudioJoin::Release()
{
    stopRun();
    m_entries.clear();
}

} // namespace app
