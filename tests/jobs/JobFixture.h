/*
 * Gives the job-window tests their shared doubles and set-up. ScriptedConverter logs each
 * converter call as a text line and answers StartConvert from its script with Progress, Done or
 * Error signals posted through the event loop. EndRecorder registers itself as the JobWindow end
 * actions while it lives. GridSource hands a launch an items grid with the job grid's columns,
 * filled row by row through addItem. waitFor runs the event loop so those posted signals arrive.
 * JobTest prepares settings, manual timers, a modal watchdog, the loaded settings windows and the
 * C locale before each test, and undoes them in reverse afterwards.
 */
#pragma once
// Driving job windows headless: a fresh installation with the settings
// windows loaded as start-up loads them, a scripted converter control that
// records every call and answers with queued events, recorders of the
// end-of-job steps and of the tray balloons, and a plain items grid that
// stands for the main window.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

#include "components/converter/IAudioConverter.h"
#include "components/platform/Form.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cSysTray.h"
#include "base/jobs/EndEvents.h"
#include "base/jobs/JobRules.h"
#include "base/settings/ProgramOptions.h"
#include "gui/jobs/JobLaunch.h"
#include "gui/jobs/g_frmConverter.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/g_frmAudioProp.h"
#include "settings/SettingsFixture.h"
#include "support/ScriptedMessages.h"

namespace jobstest {

// As an inline variable it is initialised once for the whole test program, however many files
// include this header, so the install call also runs only once.
inline const bool kStrictMessages = testsupport::InstallStrictMessagesForAllTests();

// What the scripted control does when a conversion is started.
struct Outcome {
    // A Hold start emits one Progress with percent and then nothing more until Abort or
    // finishHeld; code and text are only sent with an Error.
    enum Kind { Done, Error, Hold } kind = Done;
    int code = 0;
    QString text;
    int percent = 10; // the progress a held conversion reports
};

class ScriptedConverter final : public app::IAudioConverter {
public:
    // Every override appends one line, so a test can compare the exact order of the set-up, for
    // example "SourceFile ..." before "StartConvert".
    QStringList calls;
    // Entries are taken from the front; an empty script gives a default Outcome, which is Done.
    std::deque<Outcome> script;     // one per StartConvert; Done when empty
    app::Mp3EncoderSettings mp3;
    app::OggEncoderSettings ogg;
    app::WavFormatSettings wav;
    // Each entry is the address of a local in that StartConvert call, so successive starts can be
    // compared for stack depth.
    std::vector<const void*> startStack; // a local's address at each StartConvert
    // Set by a Hold start and cleared by Abort or finishHeld; Abort emits Aborted only while it is
    // set.
    bool holding = false;

    void setDestinationFormat(qint32 code) override { calls << QStringLiteral("DestinationFormat %1").arg(code); }
    // The WAV, MP3 and OGG setters keep the settings they get so tests can check the values; the
    // WMA setter records the call only.
    void SetWAVFormat(const app::WavFormatSettings& s) override { wav = s; calls << QStringLiteral("SetWAVFormat"); }
    void SetMP3Format(const app::Mp3EncoderSettings& s) override { mp3 = s; calls << QStringLiteral("SetMP3Format"); }
    void SetWMAFormat(const app::WmaEncoderSettings&) override { calls << QStringLiteral("SetWMAFormat"); }
    void SetOGGFormat(const app::OggEncoderSettings& s) override { ogg = s; calls << QStringLiteral("SetOGGFormat"); }
    void SetACMFormat(const QString& t, const QString& f) override { calls << QStringLiteral("SetACMFormat ") + t + QLatin1Char('|') + f; }
    void SetAPELevel(qint32 l) override { calls << QStringLiteral("SetAPELevel %1").arg(l); }
    void setTagAlbum(const QString& t) override { calls << QStringLiteral("TagAlbum ") + t; }
    void setTagArtist(const QString& t) override { calls << QStringLiteral("TagArtist ") + t; }
    void setTagComment(const QString& t) override { calls << QStringLiteral("TagComment ") + t; }
    void setTagGenre(const QString& t) override { calls << QStringLiteral("TagGenre ") + t; }
    void setTagTitle(const QString& t) override { calls << QStringLiteral("TagTitle ") + t; }
    void setTagTrack(const QString& t) override { calls << QStringLiteral("TagTrack ") + t; }
    void setTagYear(const QString& t) override { calls << QStringLiteral("TagYear ") + t; }
    void setSourceFile(const QString& p) override { calls << QStringLiteral("SourceFile ") + p; }
    void setRangeStart(qint32 s) override { calls << QStringLiteral("RangeStart %1").arg(s); }
    void setRangeLength(qint32 s) override { calls << QStringLiteral("RangeLength %1").arg(s); }
    void setDestinationFile(const QString& p) override { calls << QStringLiteral("DestinationFile ") + p; }
    void Release() override { calls << QStringLiteral("Release"); }

    // Nothing is emitted before StartConvert returns: every signal is posted through later, so the
    // caller finishes its start first. A Done outcome gives one posted call that emits
    // Progress(0), Progress(50) and then Done.
    void StartConvert() override
    {
        int local = 0;
        startStack.push_back(&local);
        calls << QStringLiteral("StartConvert");
        // The front is copied before the pop so the outcome survives; an empty script yields
        // Outcome{}, which is Done with percent 10.
        const Outcome o = script.empty() ? Outcome{} : script.front();
        if (!script.empty())
            script.pop_front();
        if (o.kind == Outcome::Hold) {
            holding = true;
            later([this, p = o.percent] { emit Progress(p); });
            return;
        }
        // o is captured by value because the lambda runs after this call has returned.
        later([this, o] {
            emit Progress(0);
            emit Progress(50);
            if (o.kind == Outcome::Done)
                emit Done();
            else
                emit Error(o.code, o.text);
        });
    }
    // Always recorded, but answered only for a held conversion. A Done or Error already posted for
    // a finished script step still arrives, and no Aborted follows it.
    void Abort() override
    {
        calls << QStringLiteral("Abort");
        if (holding) {
            holding = false;
            later([this] { emit Aborted(); });
        }
    }
    // Lets a held conversion finish.
    void finishHeld()
    {
        // Clearing holding first means a later Abort is only recorded and emits no Aborted.
        holding = false;
        later([this] { emit Done(); });
    }

    // The calls that start with a prefix.
    QStringList callsStarting(const QString& prefix) const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }

private:
    // The functor is posted to this object's event loop, so it runs only when a loop such as
    // waitFor's processes events.
    void later(std::function<void()> f) { QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection); }
};

// The constructor registers this object with JobWindow and the destructor clears the registration.
// A second instance replaces the first, and destroying either one leaves no end actions set.
class EndRecorder final : public app::JobEndActions {
public:
    EndRecorder() { app::JobWindow::setEndActions(this); }
    ~EndRecorder() override { app::JobWindow::setEndActions(nullptr); }
    QStringList steps;
    // Keeps the last command line in full, so a test can check its arguments as well as the
    // program in steps.
    app::CommandLine command;
    void playSound(const QString& file) override { steps << QStringLiteral("sound ") + file; }
    void openFolder(const QString& folder) override { steps << QStringLiteral("folder ") + folder; }
    void startProgram(const app::CommandLine& c) override
    {
        command = c;
        steps << QStringLiteral("program ") + c.program;
    }
    void showCountdown(int32_t seconds) override { steps << QStringLiteral("countdown %1").arg(seconds); }
};

// The log lines without the time in front ("12:00:01:Done." gives "Done.").
inline QStringList logMessages(const QString& log)
{
    // Built once, since it is static. The pattern is anchored at the line start: one or two hour
    // digits, then minutes and seconds, then an optional AM/PM form such as " PM" or "a.m.", then
    // the colon. "9:05:03 AM:Done." gives "Done.".
    static const QRegularExpression time(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2}(\\s?[AaPp]\\.?[Mm]\\.?)?:"));
    QStringList out;
    // Lines are split on CRLF. Empty lines are kept as empty entries, so blank log lines still
    // count.
    for (const QString& line : log.split(QStringLiteral("\r\n"))) {
        if (line.isEmpty()) {
            out << QString();
            continue;
        }
        QString l = line;
        // remove changes l in place and returns it; the pattern is anchored, so only a leading
        // time is removed.
        out << l.remove(time);
    }
    // A log that ends in CRLF leaves one empty last piece, which is dropped: "a\r\nb\r\n" gives
    // two entries.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// A row of the items grid / job grid, by key.
struct ItemSpec {
    QString name;
    QString file;
    QString time = QStringLiteral("00:01:00");
    QString rangeAll = QStringLiteral("1");
    QString rangeStart = QStringLiteral("0");
    QString rangeLength = QStringLiteral("0");
    QString range = QStringLiteral("All");
    QString size = QStringLiteral("1 MB");
    bool marked = true;
    // Keys are grid column keys such as "COL_TAG_TRACK".
    QMap<QString, QString> tags; // column key -> text
};

// The row is appended as Rows() + 1, and every cell is addressed through ColumnIndex by its key.
// The byte size is always "1000" and the creation time is fixed, whatever size text is given.
inline void addItem(app::cGrid& grid, const ItemSpec& s)
{
    const int r = grid.Rows() + 1;
    auto set = [&](const char* key, const QString& v) { grid.SetCell(r, grid.ColumnIndex(QLatin1String(key)), v); };
    set("Type", QString());
    set("Item Name", s.name);
    set("Size", s.size);
    set("Time", s.time);
    set("Created", QStringLiteral("2024-01-01 10:00:00"));
    set("Range", s.range);
    set("COL_FILE", s.file);
    set("COL_RANGE_ALL", s.rangeAll);
    set("COL_RANGE_START_TIME", s.rangeStart);
    set("COL_RANGE_LENGTH_TIME", s.rangeLength);
    set("COL_BYTES_SIZE", QStringLiteral("1000"));
    // Tags are written after the fixed cells, so a tag under one of those keys replaces that
    // cell's value.
    for (auto it = s.tags.begin(); it != s.tags.end(); ++it)
        grid.SetCell(r, grid.ColumnIndex(it.key()), it.value());
    // The mark goes through SetCell's last argument, 1 when marked and 0 otherwise, with no text
    // value.
    grid.SetCell(r, grid.ColumnIndex(QStringLiteral("Inc")), QVariant(), 0, s.marked ? 1 : 0);
}

// The main window as a launch sees it: a plain items grid and fixed totals.
class GridSource final : public app::IJobSource {
public:
    // The JobWindow is used only to give the grid its columns.
    explicit GridSource(app::JobWindow& shape)
    {
        shape.SetupJobGrid(grid); // the items grid has the job grid's columns
    }
    app::cGrid grid;
    QString totalTime = QStringLiteral("0");
    QString totalSize = QStringLiteral("0 bytes");
    QString nodeText = QStringLiteral("New Items List 1");
    app::JobWindowHost host;
    QStringList busy;

    app::cGrid& itemsGrid() override { return grid; }
    QString GetTotalTime(bool markedOnly) override { return markedOnly ? totalTime : QString(); }
    QString GetTotalSize(bool markedOnly) override { return markedOnly ? totalSize : QString(); }
    QString selectedNodeText() override { return nodeText; }
    app::JobWindowHost jobHost() override { return host; }
    QWidget* ownerWindow() override { return nullptr; }
    void setBusy(bool b) override { busy << (b ? QStringLiteral("busy") : QStringLiteral("idle")); }
};

// Runs the event loop until done() holds (60 s bound); no sleeping between
// the queued events of a run.
inline bool waitFor(const std::function<bool()>& done)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    // The loop is the context object, so this connection goes away with the loop.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(1);
    bound.start(60000);
    loop.exec();
    return done();
}

// Each test gets these steps on top of the settings fixture, and TearDown undoes them in reverse
// order.
class JobTest : public settingstest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Manual mode is switched off again in TearDown.
        app::cTimer::setManualMode(true);
        app::Form::clearModalActions();
        // A modal window still open after 60000 ms adds a failure that names it. TearDown removes
        // the watchdog with 0 and nullptr.
        app::Form::setModalWatchdog(60000, [](app::Form& f) {
            ADD_FAILURE() << "modal window left open: " << f.objectName().toStdString();
        });
        // Both settings windows are loaded here and unloaded and deleted in TearDown.
        app::frmOptions().Load();
        app::g_frmAudioProp().Load();
        // The job clock is cleared at both ends, so a clock that one test sets never reaches the
        // next.
        app::setJobClock(nullptr);
        m_defaultLocale = QLocale();
        // Number and date texts then come out in the C locale unless a test passes its own locale.
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        app::setJobClock(nullptr);
        app::cTimer::setManualMode(false);
        // Any modal answer a test queued but no window used makes the test fail.
        EXPECT_EQ(app::Form::pendingModalActions(), 0) << "modal actions never used";
        app::Form::clearModalActions();
        app::Form::setModalWatchdog(0, nullptr);
        // g_bAppExiting stays true while both windows are unloaded and deleted, and its earlier
        // value is put back afterwards.
        const bool exiting = app::g_bAppExiting;
        app::g_bAppExiting = true;
        for (app::Form* w : std::initializer_list<app::Form*>{&app::frmOptions(), &app::g_frmAudioProp()}) {
            w->Unload();
            delete w;
        }
        app::g_bAppExiting = exiting;
        QLocale::setDefault(m_defaultLocale);
    }

private:
    QLocale m_defaultLocale;  // the one before the test's C locale
};

} // namespace jobstest
