#pragma once
// The MP3/WMA CD Maker's copy stage ("Do not convert the source items"): the
// rules that name a row's copy, the record of the files a run wrote (what a
// burn takes), and the copies themselves, each on a worker thread so the
// window stays responsive and Abort stops a long copy at once.
//
//   CopyStage stage;                                    // lives on the UI thread
//   stage.askOverwrite = [](const QString& name) { ... };
//   connect(&stage, &CopyStage::Copied, ...);           // and Failed, RowDone, Ended
//   stage.start(rows, naming);                          // returns at once
//   stage.cancel();                                     // Ended(true) follows
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "base/jobs/JobRules.h"

namespace app {

// A row's copy: its name in the folder, the full target path, and, when the
// name may not be written there, the refusal (then nothing is copied).
struct CopyTarget {
    QString name;
    QString path;
    QString refusal;
};

// The copy of a row keeps the source's own extension: the file-name pattern
// of `in` with "[dest_extension]" and "[convert_extension]" standing for the
// source file's extension, joined to `folder` and its sub-folder part, and
// checked to stay inside `folder`.
CopyTarget PlanRowCopy(DestNameInput in, const QString& folder, const QString& subFolder = QString());

// The files a run wrote, by job row, in the order they were written. A file
// written again under the same path belongs to its last row only.
class WrittenFiles {
public:
    void record(int row, const QString& path);
    void clear() { m_files.clear(); }
    bool isEmpty() const { return m_files.isEmpty(); }
    const QList<QPair<int, QString>>& list() const { return m_files; }
    QStringList paths() const;

private:
    QList<QPair<int, QString>> m_files;
};

// Copies one file over a target (the old content goes first) on a worker
// thread, in blocks, and reports the end on the thread that owns the object.
// A cancelled or failed copy leaves no target behind.
class FileCopy : public QObject {
    Q_OBJECT
public:
    enum class Result { Copied, Failed, Canceled };
    Q_ENUM(Result)

    explicit FileCopy(QObject* parent = nullptr);
    // Cancels a running copy and waits for its thread (no event follows).
    ~FileCopy() override;

    // Starts the copy; false (and no event) while another copy runs.
    bool start(const QString& source, const QString& target);
    // Asks the running copy to stop; it ends within one block with
    // Finished(Canceled). Nothing happens when no copy runs.
    void cancel();
    // true from start until Finished has been raised.
    bool isRunning() const { return m_running; }

    // The copy's block size (bytes).
    static constexpr qint64 kBlockSize = 1 << 20;

signals:
    // error: why the copy failed (Failed only).
    void Finished(app::FileCopy::Result result, const QString& error);

private:
    void joinWorker();

    std::thread m_worker;
    std::shared_ptr<std::atomic_bool> m_cancel;
    bool m_running = false;
};

// One job row to copy.
struct CopyRow {
    int row = 0;
    QString source;
    QString itemName;
};

// The rows copied one after another into a folder: each named by the rules
// of PlanRowCopy (the clock read per row), a name that may not be written
// reported and passed over, a name already taken asked about (Yes copies
// over it, No passes the row over, Cancel ends the stage there).
class CopyStage : public QObject {
    Q_OBJECT
public:
    enum class Answer { Yes, No, Cancel };
    struct Naming {
        QString pattern;        // the file-name pattern
        QString targetFormat;   // the target format text
        QString folder;
        QString subFolder;
        QLocale locale;
    };

    explicit CopyStage(QObject* parent = nullptr);

    // The question for a name already taken in the folder (unset: Yes).
    std::function<Answer(const QString& name)> askOverwrite;

    // Starts with the first row; false (and nothing starts) while running.
    bool start(const QList<CopyRow>& rows, const Naming& naming);
    // Stops the stage: the running copy ends within one block and leaves no
    // file; Ended(true) follows. Nothing happens when the stage is idle.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    // The row's file was copied to `path`.
    void Copied(int row, const QString& path);
    // The row was not copied: the log line that says why.
    void Failed(int row, const QString& line);
    // The row is finished with (copied, refused, failed or passed over).
    void RowDone(int row);
    // The stage is over: every row done, Cancel answered, or cancelled.
    void Ended(bool canceled);

private:
    void next();
    void copyFinished(app::FileCopy::Result result, const QString& error);
    void end(bool canceled);

    FileCopy m_copy;
    QList<CopyRow> m_rows;
    Naming m_naming;
    qsizetype m_index = 0;
    QString m_target;
    bool m_running = false;
    bool m_canceled = false;
};

} // namespace app
