/*
 * Drives a job over a list of items one at a time. startNext checks each item's output path and
 * overwrite answer, hands the first item that passes to the control, and returns. The control's
 * Done or Error event then advances m_lCurrentRow and calls startNext again, until the list runs
 * out and the run ends as Done. The handler supplies the user's answers, the signals report each
 * step to the window, and the timing counters feed the time left that tick computes. prepare must
 * come before startNext.
 */
#include "gui/jobs/JobRun.h"

#include <QFileInfo>

#include "base/jobs/JobRules.h"

namespace app {

JobRun::JobRun(IJobRunHandler& handler, QObject* parent) : QObject(parent), m_handler(handler) {}

void JobRun::setControl(IJobControl* control)
{
    // Only this run's connections to the old control are dropped, so that control's late events no
    // longer reach these handlers.
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    if (!m_control)
        return;
    connect(m_control, &IJobControl::Progress, this, &JobRun::onProgress);
    connect(m_control, &IJobControl::Done, this, &JobRun::onDone);
    connect(m_control, &IJobControl::Error, this, &JobRun::onError);
    connect(m_control, &IJobControl::Aborted, this, &JobRun::onAborted);
}

void JobRun::prepare(QList<JobItem> items, const Options& options)
{
    m_items = std::move(items);
    m_options = options;
    m_failed = 0;
    m_started = false;
    m_abortRequested = false;
    m_endedByAbort = false;
    m_outputPath.clear();
    // Rows start at 1. Elapsed starts at 1 because tick adds before it computes, so the first tick
    // works with 2 seconds.
    m_lCurrentRow = 1;
    m_bRunError = false;
    m_lFinishedSecs = 0;
    m_lItemSecs = 0;
    m_lItemDoneSecs = 0;
    m_lElapsedSecs = 1;
}

const JobItem* JobRun::currentItem() const
{
    // Null before any prepare (row 0) and once the row has moved past the last item.
    return m_lCurrentRow >= 1 && m_lCurrentRow <= m_items.size() ? &m_items[m_lCurrentRow - 1] : nullptr;
}

void JobRun::countFailure()
{
    ++m_failed;
    m_bRunError = true;
}

void JobRun::setRunning(bool running)
{
    // runningChanged is emitted only on a real change.
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged(running);
}

void JobRun::startNext()
{
    setRunning(true);
    const bool joined = m_options.kind == JobKind::Joined;
    // Rows skips a refused or declined item, while Parts and Joined end the run there.
    const bool stopsAtDecline = m_options.kind != JobKind::Rows;
    // Skipped items advance m_lCurrentRow through the loop; a started item returns with the row
    // left on it.
    for (; m_lCurrentRow <= m_items.size(); ++m_lCurrentRow) {
        const JobItem& item = m_items[m_lCurrentRow - 1];
        m_outputPath.clear();
        // Per-item state is reset before the checks, so a skipped item leaves an empty path and
        // the answer Yes.
        m_overwriteAnswer = IJobRunHandler::Overwrite::Yes;
        m_lItemSecs = item.seconds;
        m_lItemDoneSecs = 0;
        emit itemStarting(item);
        if (m_control)
            m_control->setSource(item);

        const QString path = JoinOutputPath(m_options.destination, m_options.subFolder, item.outputName);
        const QString refusal = CheckOutputPath(m_options.destination, item.outputName, path);
        if (!refusal.isEmpty()) {
            // A refused name counts as a failure even though the control never saw the item.
            countFailure();
            emit itemRefused(item, refusal);
            if (stopsAtDecline)
                return end(joined ? Ending::NotStarted : Ending::Stopped);
            continue;
        }
        // The overwrite question is asked only when overwrite is off and the file already exists.
        if (!m_options.overwrite && QFileInfo::exists(path)) {
            m_overwriteAnswer = m_handler.askOverwrite(path);
            const IJobRunHandler::Overwrite answer = m_overwriteAnswer;
            if (answer == IJobRunHandler::Overwrite::Cancel)
                return end(joined ? Ending::NotStarted : Ending::Cancelled);
            if (answer == IJobRunHandler::Overwrite::No) {
                if (stopsAtDecline)
                    return end(joined ? Ending::NotStarted : Ending::Stopped);
                continue;
            }
        }
        m_outputPath = path;
        m_started = true;
        // The run stays on this item until the control sends Done, Error or Aborted.
        if (m_control)
            m_control->start(item, path);
        emit itemStarted(item);
        return;
    }
    // Reached only when no item is left to start.
    end(Ending::Done);
}

void JobRun::end(Ending ending)
{
    // NotStarted, Failed and Done are not counted as aborts.
    if (ending == Ending::Cancelled || ending == Ending::Stopped)
        m_endedByAbort = true;
    setRunning(false);
    emit ended(ending);
}

void JobRun::endByAbort()
{
    m_endedByAbort = true;
    setRunning(false);
}

bool JobRun::abort()
{
    if (!m_running)
        return false;
    // The question is modal: the run may have ended while it was open, and
    // then there is nothing left to abort.
    if (!m_handler.confirmAbort() || !m_running)
        return false;
    m_abortRequested = true;
    if (m_control)
        m_control->abort();
    return true;
}

int32_t JobRun::tick()
{
    m_lElapsedSecs += 1;
    return TimeLeftSeconds(m_lElapsedSecs, m_lItemDoneSecs, m_lFinishedSecs, m_totalSecs);
}

void JobRun::onProgress(int percent, int entry)
{
    const JobItem* item = currentItem();
    if (!item || percent < 1)
        return;
    // The item's length and the percent give its seconds already done, which tick uses for the
    // time left.
    m_lItemDoneSecs = ItemSecondsDone(percent, m_lItemSecs);
    emit progress(*item, percent, entry);
}

void JobRun::onDone()
{
    const JobItem* item = currentItem();
    if (!item)
        return;
    // The item's full length is added, whatever its last progress reported.
    m_lFinishedSecs += m_lItemSecs;
    emit itemDone(*item);
    if (m_options.kind == JobKind::Joined) {
        // A joined file is one piece of work, so the row jumps past the end and currentItem turns
        // null.
        m_lCurrentRow = int32_t(m_items.size()) + 1;
        return end(Ending::Done);
    }
    ++m_lCurrentRow;
    // startNext either starts the next item or ends the run.
    startNext();
}

void JobRun::onError(int code, const QString& text)
{
    const JobItem* item = currentItem();
    if (!item)
        return;
    countFailure();
    emit itemFailed(*item, code, text);
    // A joined file's error ends the whole run; rows and parts go on with the next item.
    if (m_options.kind == JobKind::Joined)
        return end(Ending::Failed);
    ++m_lCurrentRow;
    startNext();
}

void JobRun::onAborted()
{
    m_endedByAbort = true;
    // No ended signal follows; the window's aborted handler draws the end, and runningChanged
    // reports the stop.
    setRunning(false);
    emit aborted();
}

} // namespace app
