// The job run without any window: a scripted job control and a scripted
// handler, over the three kinds of work.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

#include "base/jobs/JobRules.h"
#include "gui/jobs/JobRun.h"

using namespace app;

namespace {

// A job control that records its calls and answers each start from a script:
// 'd' done, 'e' error, 'h' hold (until abort).
class ScriptedControl final : public IJobControl {
public:
    QStringList calls;
    std::deque<char> script;

    void setTargetFormat(const QString& f) override { calls << "format " + f; }
    void setTags(const JobTags& t) override { calls << "tags " + t.title; }
    void setSource(const JobItem& item) override { calls << QStringLiteral("source %1").arg(item.number); }
    // Records the item number and the file name of the destination. A 'h' step emits only
    // Progress(40, 0) and then waits. Any other step posts Progress 0 and 50, then Done for 'd' or
    // Error(9, "broken") for 'e'.
    void start(const JobItem& item, const QString& destination) override
    {
        calls << QStringLiteral("start %1 ").arg(item.number) + QFileInfo(destination).fileName();
        const char step = script.empty() ? 'd' : script.front();
        if (!script.empty())
            script.pop_front();
        if (step == 'h') {
            later([this] { emit Progress(40, 0); });
            return;
        }
        later([this, step] {
            emit Progress(0, 0);
            emit Progress(50, 0);
            if (step == 'd')
                emit Done();
            else
                emit Error(9, QStringLiteral("broken"));
        });
    }
    // Unlike ScriptedConverter::Abort, this posts Aborted every time, whether or not a start is
    // being held.
    void abort() override
    {
        calls << "abort";
        later([this] { emit Aborted(); });
    }
    void release() override { calls << "release"; }

private:
    // The functor is posted to the event loop, so the signals arrive only while QTest::qWait runs
    // the loop.
    template <class F>
    void later(F f)
    {
        QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
    }
};

class ScriptedHandler final : public IJobRunHandler {
public:
    // Answers are taken from the front; Yes when none are left.
    std::deque<Overwrite> answers;
    bool abortAnswer = true;
    // Each overwrite question records the file name, and each abort question records "abort?".
    QStringList asked;
    Overwrite askOverwrite(const QString& path) override
    {
        asked << QFileInfo(path).fileName();
        const Overwrite a = answers.empty() ? Overwrite::Yes : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    // Runs inside confirmAbort before it answers, so a test can emit signals while JobRun waits on
    // the question.
    std::function<void()> whileAsking; // what happens while the question is open
    bool confirmAbort() override
    {
        asked << "abort?";
        if (whileAsking)
            whileAsking();
        return abortAnswer;
    }
};

// Row, number and slot are all n, so events and calls can be read by item number.
JobItem item(int n, const QString& name, int32_t seconds = 10)
{
    JobItem i;
    i.row = n;
    i.number = n;
    i.slot = n;
    i.outputName = name;
    i.seconds = seconds;
    return i;
}

struct Recorder {
    QStringList events;
    QList<JobRun::Ending> endings;
    // endings keeps every ended signal, so a test can check that exactly one came.
    explicit Recorder(JobRun& run)
    {
        QObject::connect(&run, &JobRun::itemStarting, [this](const JobItem& i) { events << QStringLiteral("starting %1").arg(i.number); });
        QObject::connect(&run, &JobRun::itemRefused, [this](const JobItem& i, const QString&) { events << QStringLiteral("refused %1").arg(i.number); });
        QObject::connect(&run, &JobRun::itemDone, [this](const JobItem& i) { events << QStringLiteral("done %1").arg(i.number); });
        QObject::connect(&run, &JobRun::itemFailed, [this](const JobItem& i, int, const QString&) { events << QStringLiteral("failed %1").arg(i.number); });
        QObject::connect(&run, &JobRun::aborted, [this] { events << "aborted"; });
        QObject::connect(&run, &JobRun::ended, [this](JobRun::Ending e) { endings << e; });
    }
};

// Up to 500 waits of 2 ms, about one second in all. qWait processes events, so the control's
// posted signals are delivered while it waits.
bool waitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i)
        QTest::qWait(2);
    return done();
}

} // namespace

// One table over the kinds of work: what a declined overwrite, a refused
// name and an error item do, with the calls, counters and endings that follow.
TEST(JobRun, KindsOfWorkPassOverOrStopAsTheirRulesSay)
{
    // Each item lasts 10 s, and finishedSecs is 10 times the number of items that ended done.
    // failed counts errors and refused names, but not a declined overwrite.
    struct Case {
        const char* what;
        JobKind kind;
        QStringList names;        // output names; "exists" files are made first
        std::deque<char> script;  // the control's answers per start
        std::deque<IJobRunHandler::Overwrite> answers;
        QStringList events;
        JobRun::Ending ending;
        int failed;
        int32_t finishedSecs;
    };
    using O = IJobRunHandler::Overwrite;
    // Rows pass over errors, refused names and No, and only Cancel ends the run early. Parts pass
    // over errors, but No or a refused name stops the run. A joined file ends Failed on an error
    // and NotStarted when the overwrite question gets No or Cancel.
    const QList<Case> cases = {
        {"rows: all done", JobKind::Rows, {"a", "b", "c"}, {}, {},
         {"starting 1", "done 1", "starting 2", "done 2", "starting 3", "done 3"}, JobRun::Ending::Done, 0, 30},
        {"rows: an error row is passed over", JobKind::Rows, {"a", "b", "c"}, {'d', 'e', 'd'}, {},
         {"starting 1", "done 1", "starting 2", "failed 2", "starting 3", "done 3"}, JobRun::Ending::Done, 1, 20},
        {"rows: a name leaving the folder is refused", JobKind::Rows, {"a", "../x", "c"}, {}, {},
         {"starting 1", "done 1", "starting 2", "refused 2", "starting 3", "done 3"}, JobRun::Ending::Done, 1, 20},
        {"rows: No passes the row over", JobKind::Rows, {"a", "exists", "c"}, {}, {O::No},
         {"starting 1", "done 1", "starting 2", "starting 3", "done 3"}, JobRun::Ending::Done, 0, 20},
        {"rows: Cancel ends the run", JobKind::Rows, {"a", "exists", "c"}, {}, {O::Cancel},
         {"starting 1", "done 1", "starting 2"}, JobRun::Ending::Cancelled, 0, 10},
        {"parts: an error part is passed over", JobKind::Parts, {"p1", "p2", "p3"}, {'d', 'e', 'd'}, {},
         {"starting 1", "done 1", "starting 2", "failed 2", "starting 3", "done 3"}, JobRun::Ending::Done, 1, 20},
        {"parts: No stops the run", JobKind::Parts, {"p1", "exists", "p3"}, {}, {O::No},
         {"starting 1", "done 1", "starting 2"}, JobRun::Ending::Stopped, 0, 10},
        {"parts: a refused name stops the run", JobKind::Parts, {"p1", "../x"}, {}, {},
         {"starting 1", "done 1", "starting 2", "refused 2"}, JobRun::Ending::Stopped, 1, 10},
        {"joined: done", JobKind::Joined, {"j"}, {}, {}, {"starting 1", "done 1"}, JobRun::Ending::Done, 0, 10},
        {"joined: an error ends it", JobKind::Joined, {"j"}, {'e'}, {}, {"starting 1", "failed 1"},
         JobRun::Ending::Failed, 1, 0},
        {"joined: No starts nothing", JobKind::Joined, {"exists"}, {}, {O::No}, {"starting 1"},
         JobRun::Ending::NotStarted, 0, 0},
        {"joined: Cancel starts nothing", JobKind::Joined, {"exists"}, {}, {O::Cancel}, {"starting 1"},
         JobRun::Ending::NotStarted, 0, 0},
        {"joined: Yes overwrites", JobKind::Joined, {"exists"}, {}, {O::Yes}, {"starting 1", "done 1"},
         JobRun::Ending::Done, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder that holds a file named "exists", so an output name
        // "exists" brings up the overwrite question.
        QTemporaryDir dir;
        QFile existing(dir.path() + "/exists");
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.close();
        ScriptedControl control;
        control.script = c.script;
        ScriptedHandler handler;
        handler.answers = c.answers;
        JobRun run(handler);
        run.setControl(&control);
        Recorder rec(run);
        QList<JobItem> items;
        for (int n = 1; n <= c.names.size(); ++n)
            items << item(n, c.names[n - 1]);
        JobRun::Options options;
        options.kind = c.kind;
        options.destination = dir.path() + "/";
        run.prepare(items, options);
        // Only the first item starts here; the rest follow from the control's posted signals,
        // hence the wait.
        run.startNext();
        ASSERT_TRUE(waitUntil([&] { return !rec.endings.isEmpty(); }));
        EXPECT_EQ(rec.events, c.events);
        EXPECT_EQ(rec.endings, QList<JobRun::Ending>({c.ending}));
        EXPECT_EQ(run.failedCount(), c.failed);
        EXPECT_EQ(run.hadErrors(), c.failed > 0);
        EXPECT_EQ(run.finishedSeconds(), c.finishedSecs);
        EXPECT_FALSE(run.isRunning());
        // Cancel and a stopped split end the run as aborted; a joined file
        // that never started did not run at all.
        EXPECT_EQ(run.endedByAbort(),
                  c.ending == JobRun::Ending::Cancelled || c.ending == JobRun::Ending::Stopped);
        // Exactly the items that ended done or failed were started; a
        // refused or declined one never reaches the control's start.
        const int finished = int(c.events.filter(QRegularExpression("^(done|failed) ")).size());
        EXPECT_EQ(control.calls.filter(QRegularExpression("^start ")).size(), finished);
    }
}

TEST(JobRun, CallsComeInTheRunsOrderAndTheTimeLeftFollowsProgress)
{
    QTemporaryDir dir;
    ScriptedControl control;
    // The first start is held at 40 %, which gives a fixed itemSecondsDone while the ticks run.
    control.script = {'h'};
    ScriptedHandler handler;
    JobRun run(handler);
    run.setControl(&control);
    Recorder rec(run);
    // The tags line comes before "source 1" in calls, which shows that itemStarting is emitted
    // before the run sets the source.
    QObject::connect(&run, &JobRun::itemStarting, [&](const JobItem& i) {
        JobTags t;
        t.title = QStringLiteral("T%1").arg(i.number);
        control.setTags(t);
    });
    JobRun::Options options;
    options.destination = dir.path();
    options.subFolder = "sub/";
    // 100 is the sum of the two items, 60 s and 40 s.
    run.setTotalSeconds(100);
    run.prepare({item(1, "a.wav", 60), item(2, "b.wav", 40)}, options);
    run.startNext();
    EXPECT_TRUE(run.isRunning());
    // The destination has no trailing slash; the join adds one before "sub/".
    EXPECT_EQ(run.outputPath(), dir.path() + "/sub/a.wav");
    ASSERT_TRUE(waitUntil([&] { return run.itemSecondsDone() > 0; }));
    // 40 % of 60 s is 24 s.
    EXPECT_EQ(run.itemSecondsDone(), 24); // 40 % of 60 seconds
    // Elapsed 1 at the start; after 9 more seconds 24 of 100 are done.
    int32_t left = 0;
    for (int i = 0; i < 9; ++i)
        left = run.tick();
    EXPECT_EQ(run.elapsedSeconds(), 10);
    EXPECT_EQ(left, TimeLeftSeconds(10, 24, 0, 100));
    EXPECT_GT(left, 0);

    EXPECT_EQ(control.calls, QStringList({"tags T1", "source 1", "start 1 a.wav"}));

    // Abort mid-item: asked first; No leaves it running.
    handler.abortAnswer = false;
    // A declined question returns false and sends no abort to the control.
    EXPECT_FALSE(run.abort());
    EXPECT_TRUE(run.isRunning());
    handler.abortAnswer = true;
    EXPECT_TRUE(run.abort());
    ASSERT_TRUE(waitUntil([&] { return !run.isRunning(); }));
    EXPECT_EQ(handler.asked, QStringList({"abort?", "abort?"}));
    EXPECT_EQ(control.calls.last(), "abort");
    EXPECT_EQ(rec.events, QStringList({"starting 1", "aborted"}));
    EXPECT_TRUE(rec.endings.isEmpty()); // the window's Abort ending is its own
    EXPECT_TRUE(run.endedByAbort());
    // The row that was running when the abort came is still reported after the run ends.
    EXPECT_EQ(run.currentRow(), 1);
    EXPECT_FALSE(run.abort());          // nothing runs: no question
    EXPECT_EQ(handler.asked.size(), 2);
    // The next run starts as no abort.
    run.prepare({item(1, "a.wav")}, options);
    EXPECT_FALSE(run.endedByAbort());
}

TEST(JobRun, OverwriteAllowedSkipsTheQuestion)
{
    QTemporaryDir dir;
    QFile f(dir.path() + "/a.wav");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ScriptedControl control;
    ScriptedHandler handler;
    JobRun run(handler);
    run.setControl(&control);
    Recorder rec(run);
    JobRun::Options options;
    options.destination = dir.path();
    // With overwrite set, the existing a.wav is replaced without asking the handler.
    options.overwrite = true;
    run.prepare({item(1, "a.wav")}, options);
    run.startNext();
    ASSERT_TRUE(waitUntil([&] { return !rec.endings.isEmpty(); }));
    EXPECT_TRUE(handler.asked.isEmpty());
    EXPECT_EQ(rec.endings, QList<JobRun::Ending>({JobRun::Ending::Done}));
}

// The abort question is modal: an item that ends while it is open ends the
// run as usual, and the Yes that follows aborts nothing.
TEST(JobRun, AYesAfterTheRunEndedAbortsNothing)
{
    QTemporaryDir dir;
    ScriptedControl control;
    control.script = {'h'};
    ScriptedHandler handler;
    JobRun run(handler);
    run.setControl(&control);
    Recorder rec(run);
    JobRun::Options options;
    options.destination = dir.path();
    run.prepare({item(1, "a.wav")}, options);
    run.startNext();
    // Done is emitted directly, not posted, so the item ends inside the open question, before
    // abort gets its answer.
    handler.whileAsking = [&] { emit control.Done(); };
    // The default Yes arrives after the run has already ended Done, so abort returns false and the
    // control never gets "abort".
    EXPECT_FALSE(run.abort());
    EXPECT_FALSE(run.isRunning());
    EXPECT_EQ(rec.endings, QList<JobRun::Ending>({JobRun::Ending::Done}));
    EXPECT_FALSE(run.endedByAbort());
    EXPECT_FALSE(control.calls.contains("abort"));
}
