#pragma once
// The run of a job window, without any widget: the work list, the item in
// work, the counters behind the time left, whether a job runs, and abort.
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
    // to stop; false when nothing runs or the user said no.
    bool abort();
    bool abortRequested() const { return m_abortRequested; }

    // ---- The work --------------------------------------------------------------
    const QList<JobItem>& items() const { return m_items; }
    const Options& options() const { return m_options; }
    int itemIndex() const { return m_index; }
    const JobItem* currentItem() const;
    // The output path of the item in work (empty before its checks passed).
    QString outputPath() const { return m_outputPath; }
    // The answer to the overwrite question of the item in work (Yes when
    // none was asked).
    IJobRunHandler::Overwrite overwriteAnswer() const { return m_overwriteAnswer; }
    // The items that failed in this run: refused names and control errors.
    int failedCount() const { return m_failed; }
    bool hadErrors() const { return m_failed > 0; }
    void countFailure() { ++m_failed; }

    // ---- Time left ---------------------------------------------------------------
    void setTotalSeconds(int32_t seconds) { m_totalSecs = seconds; }
    int32_t totalSeconds() const { return m_totalSecs; }
    int32_t finishedSeconds() const { return m_finishedSecs; }
    int32_t itemSecondsDone() const { return m_itemSecsDone; }
    int32_t elapsedSeconds() const { return m_elapsedSecs; }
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
    int m_index = 0;
    int m_failed = 0;
    bool m_running = false;
    bool m_started = false; // the control has started an item in this run
    bool m_abortRequested = false;
    QString m_outputPath;
    IJobRunHandler::Overwrite m_overwriteAnswer = IJobRunHandler::Overwrite::Yes;
    int32_t m_totalSecs = 0;
    int32_t m_elapsedSecs = 0;
    int32_t m_itemSecs = 0;
    int32_t m_itemSecsDone = 0;
    int32_t m_finishedSecs = 0;
};

} // namespace app
