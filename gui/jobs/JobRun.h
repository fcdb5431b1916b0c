#pragma once
// The run of a job window, without any widget: the work list, the item in
// work, the counters behind the time left, whether a job runs, and abort.
// Its fields are the run state of every job window (m_lCurrentRow,
// m_bRunError, m_lElapsedSecs, m_lItemSecs, m_lItemDoneSecs,
// m_lFinishedSecs): each window holds one run and asks it.
// It drives the window's job control (gui/jobs/JobControl.h) and asks the
// user only through the window's IJobRunHandler; the window draws what the
// run reports through its signals.
//
// The work comes in three kinds that differ only where the run's rules say:
//   Rows    the job rows: a declined overwrite or a name that would leave
//           the output folder passes the row over; an error row is counted
//           as failed and the run goes on with the next row.
//   Parts   the parts of one file: a declined overwrite or a refused name
//           stops the run (Stopped); an error part is failed, the run goes on.
//   Joined  one joined file: a declined overwrite or a refused name ends the
//           run before it started (NotStarted); an error ends it (Failed).
// Cancel at the overwrite question ends every kind as Cancelled (the
// joined file: NotStarted).
#include <QList>
#include <QObject>
#include <QString>

#include "gui/jobs/JobControl.h"

namespace app {

enum class JobKind { Rows, Parts, Joined };

// What the run asks the user, implemented by the window.
class IJobRunHandler {
public:
    enum class Overwrite { Yes, No, Cancel };
    virtual ~IJobRunHandler() = default;
    virtual Overwrite askOverwrite(const QString& path) = 0;
    virtual bool confirmAbort() = 0;
};

class JobRun : public QObject {
    Q_OBJECT
public:
    enum class Ending { Done, Cancelled, Stopped, NotStarted, Failed };

    struct Options {
        JobKind kind = JobKind::Rows;
        QString destination; // the folder the names are checked against
        QString subFolder;
        bool overwrite = false; // existing files are overwritten without a question
    };

    explicit JobRun(IJobRunHandler& handler, QObject* parent = nullptr);

    // The control the run drives (not owned; its events are followed).
    void setControl(IJobControl* control);
    IJobControl* control() const { return m_control; }

    // A new run over items; nothing is started yet (startNext does).
    void prepare(QList<JobItem> items, const Options& options);
    // Starts the item in work or the next one that can start; ends the run
    // when none is left.
    void startNext();

    // A job runs: from startNext until the run ended, or while the window
    // holds it for a stage of its own (a burn after the conversions).
    bool isRunning() const { return m_running; }
    void setRunning(bool running);

    // The abort question (through the handler) and, on yes, the control told
    // to stop; false when nothing runs, the user said no or the run ended
    // while the question was open.
    bool abort();
    bool abortRequested() const { return m_abortRequested; }
    // A window stopped a stage of its own (a burn, the copies) or ended the
    // run as aborted: the run is over and ended by an abort.
    void endByAbort();
    // The run ended by an abort: the control's Aborted event, Cancel at the
    // overwrite question, a stopped split or endByAbort.
    bool endedByAbort() const { return m_endedByAbort; }

    // ---- The work --------------------------------------------------------------
    const QList<JobItem>& items() const { return m_items; }
    const Options& options() const { return m_options; }
    // The item in work, from 1 (past the last once the run is through).
    int32_t currentRow() const { return m_lCurrentRow; }
    const JobItem* currentItem() const;
    // The output path of the item in work (empty before its checks passed).
    QString outputPath() const { return m_outputPath; }
    // The answer to the overwrite question of the item in work (Yes when
    // none was asked).
    IJobRunHandler::Overwrite overwriteAnswer() const { return m_overwriteAnswer; }
    // The items that failed in this run: refused names and control errors.
    int failedCount() const { return m_failed; }
    bool hadErrors() const { return m_bRunError; }
    void countFailure();

    // ---- Time left ---------------------------------------------------------------
    void setTotalSeconds(int32_t seconds) { m_totalSecs = seconds; }
    int32_t totalSeconds() const { return m_totalSecs; }
    int32_t finishedSeconds() const { return m_lFinishedSecs; }
    int32_t itemSecondsDone() const { return m_lItemDoneSecs; }
    int32_t elapsedSeconds() const { return m_lElapsedSecs; }
    // One second of the run has passed; the time left (0: nothing to tell).
    int32_t tick();

signals:
    void runningChanged(bool running);
    // The item is about to start: draw it and write its tags.
    void itemStarting(const JobItem& item);
    void itemRefused(const JobItem& item, const QString& reason);
    void itemStarted(const JobItem& item);
    // percent of the item (or of the joined file's piece entry) done.
    void progress(const JobItem& item, int percent, int entry);
    void itemDone(const JobItem& item);
    void itemFailed(const JobItem& item, int code, const QString& text);
    void aborted();
    void ended(JobRun::Ending ending);

private:
    void onProgress(int percent, int entry);
    void onDone();
    void onError(int code, const QString& text);
    void onAborted();
    void end(Ending ending);

    IJobRunHandler& m_handler;
    IJobControl* m_control = nullptr;
    QList<JobItem> m_items;
    Options m_options;
    int m_failed = 0;       // how many items failed
    bool m_running = false;
    bool m_started = false; // the control has started an item in this run
    bool m_abortRequested = false;
    bool m_endedByAbort = false;
    QString m_outputPath;
    IJobRunHandler::Overwrite m_overwriteAnswer = IJobRunHandler::Overwrite::Yes;
    int32_t m_totalSecs = 0; // g_ltmrItemSecsTotal of the window

    // The run state, all 0 or false until the first run.
    int32_t m_lCurrentRow = 0;   // the item in work, 1-based
    bool m_bRunError = false;    // an item of this run failed
    int32_t m_lElapsedSecs = 0;  // seconds since the start, counted by tick()
    int32_t m_lItemSecs = 0;     // length of the item in work
    int32_t m_lItemDoneSecs = 0; // seconds of the item in work already done
    int32_t m_lFinishedSecs = 0; // sum of m_lItemSecs of the items done in this run
};

} // namespace app
