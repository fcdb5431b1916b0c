// The seven job windows as one family: a run with a failed row says so at
// its end, an aborted run says "Aborted." wherever it ends, the external program is never started when empty and gets its
// arguments without a shell when named, the disc is ejected through the one
// recorded end action, and an output name that would leave the destination
// is refused.
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>
#include <atomic>

#include "JobFixture.h"
#include "base/common/AppIdentity.h"
#include "base/common/UserSettings.h"
#include "burner/BurnerHarness.h"
#include "components/converter/ConvertWorker.h"
#include "components/winctl/cSysTray.h"
#include "gui/burning/g_frmCDBurner.h"
#include "gui/burning/g_frmDataBurner3.h"
#include "gui/jobs/g_frmACMConverter.h"
#include "gui/ripping/CDLaunch.h"
#include "gui/ripping/g_frmCDRipper.h"
#include "gui/splitjoin/g_frmJoiner.h"
#include "gui/splitjoin/g_frmSplitter.h"
#include "ripping/RipFixture.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

using namespace app;
using namespace jobstest;

namespace {

// Drives seven job windows through one shared fixture: windows() returns a table whose open
// lambdas build a window with make<W>, fill its grid with addRow and, when asked, add a failing
// row, and each test walks that table, runs the window, checks its labels, log, tray balloons or
// recorded end steps, then unloads and resets w before the next entry. The fixture owns the window
// in w and keeps a raw pointer to its scripted converter in conv, so both are valid only between
// make and the reset. FamilyEnd registers itself for every window while it lives, so it must be
// declared before the window runs. holdAtTheGates makes conversions and drive tracks spin until
// aborted, counting arrivals in gated.
const QString kWav = QStringLiteral("WAV - Waveform Audio Format (*.wav)");
// The last item of the main window's list, as the external program's
// placeholders take it: blanks, a semicolon, quotes and a placeholder of
// its own, none of which may reach a shell or be filled in again.
const QString kItemName = QStringLiteral("a b;rm x \"[FILE_SIZE]\"");

// The end steps recorded; the program really started (without a shell) and
// the eject really run.
class FamilyEnd final : public JobEndActions {
public:
    // Registration goes through a static setter, so every JobWindow reports to this recorder; the
    // destructor clears it so no later window calls into a destroyed object.
    FamilyEnd() { JobWindow::setEndActions(this); }
    ~FamilyEnd() override { JobWindow::setEndActions(nullptr); }
    QStringList steps;
    void playSound(const QString&) override { steps << "sound"; }
    void openFolder(const QString&) override { steps << "folder"; }
    // The step is recorded and then really launched, so the argument-writing script used by the
    // program test actually runs.
    void startProgram(const CommandLine& c) override
    {
        steps << "program";
        StartCommandLine(c);
    }
    void showCountdown(int32_t) override { steps << "countdown"; }
    // The window's eject callback is really called, and only a true result is recorded as "eject",
    // so a failed eject never counts toward the single eject the test expects.
    void ejectDisc(const std::function<bool()>& eject) override { steps << (eject() ? "eject" : "eject failed"); }
};

class JobFamilyTest : public JobTest {
protected:
    // Each test gets empty source, destination and burn folders; the environment variable is set
    // before the rescan so the registry looks up its drives afresh, and the test stops if no
    // virtual drive is found.
    void SetUp() override
    {
        JobTest::SetUp();
        src = testenv::freshDir(QStringLiteral("famsrc"));
        dest = testenv::freshDir(QStringLiteral("famdest"));
        const QString burnDir = testenv::freshDir(QStringLiteral("famburn"));
        qputenv("TREVANTO_BURN_DIR", QFile::encodeName(burnDir));
        burn::DriveRegistry::instance().rescan();
        drive = burn::DriveRegistry::instance().virtualDrive();
        ASSERT_NE(drive, nullptr);
        drive->setLoadedMedium(burn::MediumKind::CdR);
        burn::VirtualDrive::setTrackGate({});
        // Fixed format globals (44100, 16 bits, 1 channel) keep every WAV written by the windows
        // in one known shape.
        UserSettings::save(g_sProductName, "BurnerEngine", "cmbEngine", "0");
        g_lWavSamples = 44100;
        g_lWavBits = 16;
        g_lWavChannels = 1;
        // The disc image has an audio track first and a data track second; the ripper's failing
        // case selects both, so track 2 is the failing data track.
        disc = drives.add("fam", {cdimage::audio(cdimage::makePcm(4410, 71)), cdimage::data(300)});
        cd.selectDrive(disc);
        // The program test overwrites g_sAppNotice, so its value is kept here and put back in
        // TearDown.
        notice = g_sAppNotice;
    }
    // Gates are cleared so no later conversion or track waits; the job is waited out before Unload
    // so the window is not destroyed while its run is still going.
    void TearDown() override
    {
        conv::setConversionGate({});
        burn::VirtualDrive::setTrackGate({});
        g_sAppNotice = notice;
        if (w && w->IsJobRunning())
            waitFor([&] { return !w->IsJobRunning(); });
        if (w && w->IsLoaded())
            w->Unload();
        w.reset();
        JobTest::TearDown();
    }

    // Writes a noise-filled WAV into src; one second by default, two for the splitter so it has
    // two parts, sixty for the joiner's abort case so the join lasts long enough to be aborted.
    QString wav(const QString& name, double seconds = 1.0)
    {
        fixtures::WavSpec spec;
        spec.seconds = seconds;
        spec.noise = true;
        return fixtures::makeWav(src, name, spec);
    }
    // Uses w->cGrid1, so make must have been called first; the row shows only the file name but
    // carries the full path.
    void addRow(const QString& file)
    {
        ItemSpec item;
        item.name = QFileInfo(file).fileName();
        item.file = file;
        addItem(*w->cGrid1, item);
    }

    // Every window of the family, loaded with its rows: one good row, and
    // with failing a second one that fails (a scripted converter error, a
    // part that cannot be written, a missing piece, a data track, a file the
    // writer does not take, a file that cannot be copied).
    struct Window {
        // Used only as the SCOPED_TRACE label, so a failure names the window.
        const char* name;
        // Builds the window into the fixture's w; with failing true it adds the row that must
        // fail.
        std::function<void(JobFamilyTest&, bool failing)> open;
        // Null for the two converters, the splitter and the joiner, so the eject test skips them.
        std::function<QCheckBox*(JobWindow&)> eject; // the window's eject box, if any
        // Only the Audio CD Maker entry sets this false, so the output-name test skips that
        // window.
        bool writesFiles = true;
    };

    // The new window replaces and destroys any previous one held in w.
    template <class W>
    W& make(bool scripted, const std::deque<Outcome>& script = {})
    {
        auto* window = new W();
        w.reset(window);
        JobWindowHost host;
        host.tray = &tray;
        // The placeholder values handed to the external program; the program test expects
        // kItemName and "2 MB" as the two arguments it names.
        host.noticeAppPlaceholders = [] { return NoticeAppPlaceholders(kItemName, "2 MB", "00:00:01", "today"); };
        w->setHost(host);
        w->Load();
        // With scripted set, the converter's outcomes are taken from script in order; ownership
        // moves to the window, while conv keeps a raw pointer for reading its holding flag.
        if (scripted) {
            auto c = std::make_unique<ScriptedConverter>();
            c->script = script;
            conv = c.get();
            w->setConverter(std::move(c));
        }
        // The trailing slash is part of the destination text the windows are given.
        w->txtToPath->setEditText(dest + "/");
        // All four end options start unchecked, so each test turns on only the one it checks.
        for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp})
            b->setChecked(false);
        return *window;
    }

    static QList<Window> windows()
    {
        // The first row gets a default outcome and the second the scripted error, so a two-row run
        // ends with one of two failed.
        const std::deque<Outcome> oneFails = {Outcome{}, Outcome{Outcome::Error, 3, "Cannot open the source file."}};
        return {
            {"Audio Converter",
             [oneFails](JobFamilyTest& t, bool failing) {
                 t.make<g_frmConverter>(true, failing ? oneFails : std::deque<Outcome>{});
                 t.addRow(t.wav("a.wav"));
                 if (failing)
                     t.addRow(t.wav("b.wav"));
             },
             nullptr},
            {"ACM Converter",
             [oneFails](JobFamilyTest& t, bool failing) {
                 t.make<g_frmACMConverter>(true, failing ? oneFails : std::deque<Outcome>{});
                 t.addRow(t.wav("a.wav"));
                 if (failing)
                     t.addRow(t.wav("b.wav"));
             },
             nullptr},
            {"Audio Splitter",
             [](JobFamilyTest& t, bool failing) {
                 auto& s = t.make<g_frmSplitter>(false);
                 s.g_sFileToSplit = t.wav("src.wav", 2.0);
                 t.addRow(s.g_sFileToSplit);
                 // findText returns -1 if the caption is not found, which would leave no format
                 // chosen, so kWav must match the combo's text exactly.
                 s.cboTargetFormat->setCurrentIndex(s.cboTargetFormat->findText(kWav));
                 s.ptnSplitByParts->click();
                 s.txtSplitParts->setText("2");
                 // The second piece of the split cannot be written: a folder has its name.
                 s.chkOverWrite->setChecked(failing);
                 if (failing)
                     QDir(t.dest).mkdir("Part_2_src.WAV");
             },
             nullptr},
            {"Audio Joiner",
             [](JobFamilyTest& t, bool failing) {
                 auto& j = t.make<g_frmJoiner>(false);
                 j.cboTargetFormat->setCurrentIndex(j.cboTargetFormat->findText(kWav));
                 t.addRow(t.wav("a.wav"));
                 t.addRow(failing ? t.src + "/missing.wav" : t.wav("b.wav"));
             },
             nullptr},
            {"Audio CD Ripper",
             [](JobFamilyTest& t, bool failing) {
                 // With failing, both tracks are listed, and track 2 is the data track of the disc
                 // made in SetUp.
                 t.cd.listTracks(t.disc, 2, 1, failing ? QList<int>{1, 2} : QList<int>{1});
                 auto& r = t.make<g_frmCDRipper>(false);
                 WriteCDRipperLaunch(r, t.cd);
                 r.txtToPath->setEditText(t.dest + "/");
                 r.cboTargetFormat->setCurrentIndex(r.cboTargetFormat->findText(kWav));
                 r.cboFileName->setCurrentIndex(0);
                 r.chkOpenCDdrive->setChecked(false);
             },
             [](JobWindow& w) { return static_cast<g_frmCDRipper&>(w).chkOpenCDdrive; }},
            {"Audio CD Maker",
             [](JobFamilyTest& t, bool failing) {
                 t.drive->insertMedium(burn::MediumKind::CdR);
                 auto& b = t.make<g_frmCDBurner>(false);
                 b.chkOpenCDdrive->setChecked(false);
                 t.addRow(t.wav("a.wav"));
                 if (failing) {
                     QFile notes(t.src + "/notes.txt");
                     notes.open(QIODevice::WriteOnly);
                     notes.write("not audio");
                     notes.close();
                     t.addRow(notes.fileName());
                 }
             },
             [](JobWindow& w) { return static_cast<g_frmCDBurner&>(w).chkOpenCDdrive; }, false},
            {"MP3 CD Maker",
             [](JobFamilyTest& t, bool failing) {
                 t.drive->insertMedium(burn::MediumKind::CdR);
                 auto& d = t.make<g_frmDataBurner3>(false);
                 // The virtual drive is the one whose entry starts with "V:"; an ASSERT inside
                 // this lambda only leaves the lambda.
                 const int v = d.cboDrv->findText(QStringLiteral("V:"), Qt::MatchStartsWith);
                 ASSERT_GE(v, 0);
                 d.setDrivePosition(v);
                 d.chkDoNotConvertSource->setChecked(true);
                 d.chkEraseTempfiles->setChecked(false);
                 d.chkOpenCDdrive->setChecked(false);
                 t.addRow(t.wav("a.wav"));
                 if (failing)
                     t.addRow(t.src + "/missing.wav");
             },
             [](JobWindow& w) { return static_cast<g_frmDataBurner3&>(w).chkOpenCDdrive; }},
        };
    }

    // Starts the run and waits for its end, answering the MP3/WMA CD Maker's
    // "Burn CD?" with burn.
    void runToEnd(bool burn = true)
    {
        // The MP3 CD Maker asks "Burn CD?" during the run, so its answer is queued before the
        // click; burn picks OK or Cancel.
        const bool dataMaker = qobject_cast<g_frmDataBurner3*>(w.get()) != nullptr;
        if (dataMaker)
            boxes.answer(burn ? MsgResult::OK : MsgResult::Cancel);
        w->cmdConvert_Click();
        // Only when burning does the log end with "Done." before the job stops, so only then is
        // that last line awaited.
        if (dataMaker && burn) {
            ASSERT_TRUE(waitFor([&] {
                const QStringList log = logMessages(w->logText());
                return !log.isEmpty() && log.last() == QLatin1String("Done.");
            })) << w->logText().toStdString();
        }
        ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); })) << w->logText().toStdString();
        // Zero pending answers proves the queued answer was really taken by a box.
        EXPECT_EQ(boxes.pendingAnswers(), 0);
    }

    // Conversions and the writer's tracks wait at their gates until aborted;
    // `gated` counts the ones that arrived.
    void holdAtTheGates()
    {
        // Runs on worker threads, hence the atomic counter; it counts its arrival, then polls the
        // abort flag every millisecond, giving up after 60 seconds so a missing abort cannot hang
        // the test.
        const auto hold = [this](const std::atomic<bool>& abort) {
            ++gated;
            QDeadlineTimer deadline(60000);
            while (!abort.load() && !deadline.hasExpired())
                QThread::msleep(1);
        };
        conv::setConversionGate(hold);
        // The track number is ignored: every track of the virtual drive is held the same way.
        burn::VirtualDrive::setTrackGate([hold](int, const std::atomic<bool>& abort) { hold(abort); });
    }

    QString src;
    QString dest;
    QString disc;
    std::atomic<int> gated{0};
    QString notice;
    burn::VirtualDrive* drive = nullptr;
    riptest::ImageDrives drives;
    riptest::CDSource cd;
    cSysTray tray;
    testsupport::ScriptedMessages boxes;
    ScriptedConverter* conv = nullptr;
    std::unique_ptr<JobWindow> w;
};

} // namespace

TEST_F(JobFamilyTest, EachWindowHasItsOwnEventCaptionsAndCountLabelWeight)
{
    struct Look {
        const char* name;
        std::function<void()> make;
        QString playSound;
        QString noticeApp;
        bool boldCount;
    };
    const QString program = QStringLiteral("Execute external program");
    // The captions are compared exactly, trailing spaces included: three windows have "Execute
    // external program " with a space, and the Joiner uses other words for both boxes.
    const QList<Look> looks = {
        {"Audio Converter", [this] { make<g_frmConverter>(false); }, "Play a sound", program + ' ', false},
        {"ACM Converter", [this] { make<g_frmACMConverter>(false); }, "Play a sound", program, true},
        {"Audio Splitter", [this] { make<g_frmSplitter>(false); }, "Play a sound", program, true},
        {"Audio Joiner", [this] { make<g_frmJoiner>(false); }, "Play sound", "Notice application ", true},
        {"Audio CD Ripper", [this] { make<g_frmCDRipper>(false); }, "Play a sound", program, false},
        {"Audio CD Maker", [this] { make<g_frmCDBurner>(false); }, "Play a sound", program + ' ', true},
        {"MP3 CD Maker", [this] { make<g_frmDataBurner3>(false); }, "Play a sound", program + ' ', false},
    };
    for (const Look& k : looks) {
        SCOPED_TRACE(k.name);
        k.make();
        EXPECT_EQ(w->chkPlaySound->text(), k.playSound);
        EXPECT_EQ(w->chkNoticeApp->text(), k.noticeApp);
        EXPECT_EQ(w->lblFilesToConvert->font().bold(), k.boldCount);
        w->Unload();
        w.reset();
    }
}

TEST_F(JobFamilyTest, ARunWithAFailedRowEndsSayingSo)
{
    // Each window gets its own clean destination, since the splitter's failing case leaves a
    // folder named like its second part.
    for (const Window& k : windows()) {
        SCOPED_TRACE(k.name);
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        k.open(*this, true);
        runToEnd();
        // The title strip and the status say how many rows failed.
        const QRegularExpression failed(QStringLiteral("Done with errors: 1 of \\d failed\\.$"));
        EXPECT_TRUE(failed.match(w->lblTitle->text()).hasMatch()) << w->lblTitle->text().toStdString();
        EXPECT_TRUE(w->run().hadErrors());
        // Checks the status line only against plain "Done.", so any other wording passes.
        EXPECT_NE(w->lblCurrentTrack->text(), "Done.") << "a failed run never ends as plain success";
        w->Unload();
        w.reset();
    }
}

TEST_F(JobFamilyTest, AnAbortedRunSaysAbortedEverywhereAndCountsTheFailedRowsInTheLog)
{
    // Each window with its first item failing and its second one held until
    // the abort; `held` tells when the abort comes.
    struct Aborted {
        const char* name;
        std::function<void()> open;
        std::function<bool()> held;
        // False only for the Joiner, whose failed run is a separate earlier run, so its abort log
        // has no "failed before the abort" line.
        bool failsFirst = true;
    };
    // The first row fails with the scripted error and the second is held, so the abort comes after
    // one of two has failed.
    const std::deque<Outcome> failThenHold = {Outcome{Outcome::Error, 3, "Cannot open the source file."},
                                              Outcome{Outcome::Hold}};
    // Reads the scripted converter through conv, so it is valid only for windows built with
    // scripted set.
    const auto scriptedHeld = [this] { return conv->holding; };
    const auto gateHeld = [this] { return gated.load() > 0; };
    const QList<Aborted> windows = {
        {"Audio Converter",
         [&] {
             make<g_frmConverter>(true, failThenHold);
             addRow(wav("a.wav"));
             addRow(wav("b.wav"));
         },
         scriptedHeld},
        {"ACM Converter",
         [&] {
             make<g_frmACMConverter>(true, failThenHold);
             addRow(wav("a.wav"));
             addRow(wav("b.wav"));
         },
         scriptedHeld},
        {"Audio Splitter",
         [this] {
             auto& s = make<g_frmSplitter>(false);
             s.g_sFileToSplit = wav("src.wav", 2.0);
             addRow(s.g_sFileToSplit);
             s.cboTargetFormat->setCurrentIndex(s.cboTargetFormat->findText(kWav));
             s.ptnSplitByParts->click();
             s.txtSplitParts->setText("2");
             s.chkOverWrite->setChecked(true);
             QDir(dest).mkdir("Part_1_src.WAV"); // the first piece cannot be written
         },
         gateHeld},
        {"Audio Joiner",
         [this] {
             // A join fails as a whole: the failed run comes first, then a
             // long join that is aborted.
             auto& j = make<g_frmJoiner>(false);
             j.cboTargetFormat->setCurrentIndex(j.cboTargetFormat->findText(kWav));
             addRow(wav("a.wav"));
             addRow(src + "/missing.wav");
             // The first run fails because of the missing file; the grid is then cleared and
             // filled with two sixty-second files for the run that gets aborted.
             runToEnd();
             ASSERT_TRUE(w->run().hadErrors());
             w->cGrid1->Clear();
             addRow(wav("long1.wav", 60.0));
             addRow(wav("long2.wav", 60.0));
         },
         [this] { return w->IsJobRunning(); }, false},
        {"Audio CD Ripper",
         [this] {
             // A second image with the data track first, so the first ripped track fails and the
             // audio track is the one held at the gate.
             const QString dataFirst =
                 drives.add("famdata", {cdimage::data(300), cdimage::audio(cdimage::makePcm(4410, 72))});
             cd.selectDrive(dataFirst);
             cd.listTracks(dataFirst, 2, 1, {1, 2});
             auto& r = make<g_frmCDRipper>(false);
             WriteCDRipperLaunch(r, cd);
             r.txtToPath->setEditText(dest + "/");
             r.cboTargetFormat->setCurrentIndex(r.cboTargetFormat->findText(kWav));
             r.cboFileName->setCurrentIndex(0);
             r.chkOpenCDdrive->setChecked(false);
             g_lWavChannels = 0; // mono: the track is decoded, past the gate
         },
         gateHeld},
        {"Audio CD Maker",
         [this] {
             drive->insertMedium(burn::MediumKind::CdR);
             auto& b = make<g_frmCDBurner>(false);
             b.chkOpenCDdrive->setChecked(false);
             QFile notes(src + "/notes.txt");
             notes.open(QIODevice::WriteOnly);
             notes.write("not audio");
             notes.close();
             addRow(notes.fileName());
             addRow(wav("a.wav"));
         },
         gateHeld},
        {"MP3 CD Maker",
         [this] {
             drive->insertMedium(burn::MediumKind::CdR);
             auto& d = make<g_frmDataBurner3>(false);
             const int v = d.cboDrv->findText(QStringLiteral("V:"), Qt::MatchStartsWith);
             ASSERT_GE(v, 0);
             d.setDrivePosition(v);
             d.chkEraseTempfiles->setChecked(false);
             d.chkOpenCDdrive->setChecked(false);
             addRow(src + "/missing.wav");
             addRow(wav("a.wav"));
         },
         gateHeld},
    };
    // Installed once before the loop; gated is reset for each window so the held check only sees
    // that window's arrivals.
    holdAtTheGates();
    QStringList balloons;
    // As the connection's context object, its destruction at the end of the test disconnects the
    // lambda, so later tray signals never reach the local list.
    QObject watching; // the balloons are heard while it lives
    QObject::connect(&tray, &cSysTray::BalloonShown, &watching,
                     [&](const QString& m, const QString&, int, int) { balloons << m; });
    for (const Aborted& k : windows) {
        SCOPED_TRACE(k.name);
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        gated = 0;
        k.open();
        ASSERT_NE(w, nullptr);
        const QString title = w->jobTitle();
        balloons.clear();
        w->cmdConvert_Click();
        ASSERT_TRUE(waitFor([&] { return k.held(); })) << w->logText().toStdString();
        // Aborting asks for confirmation, so Yes is queued before the click; the pending count
        // afterwards shows it was asked.
        boxes.answer(MsgResult::Yes);
        w->cmdAbort_Click();
        ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); })) << w->logText().toStdString();
        EXPECT_EQ(boxes.pendingAnswers(), 0);

        EXPECT_EQ(w->lblTitle->text(), title + " - Aborted.");
        EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
        EXPECT_FALSE(w->Caption().contains("Done")) << w->Caption().toStdString();
        EXPECT_FALSE(balloons.isEmpty());
        // Every balloon shown during the run must mention "Aborted.", not just one of them.
        EXPECT_EQ(balloons.filter("Aborted.").size(), balloons.size()) << balloons.join('|').toStdString();
        const QStringList log = logMessages(w->logText());
        EXPECT_TRUE(log.filter("Done").isEmpty()) << w->logText().toStdString();
        if (k.failsFirst) {
            // Exactly one log line must give the count, with the first row failed and the second
            // aborted.
            EXPECT_EQ(log.filter(QRegularExpression("^1 of 2 failed before the abort\\.$")).size(), 1)
                << w->logText().toStdString();
        }
        w->Unload();
        w.reset();
    }
}

TEST_F(JobFamilyTest, TheExternalProgramStartsOnlyWhenNamedAndGetsItsArgumentsWithoutAShell)
{
    // A real program that writes its arguments, one a line.
    const QString out = dest + "/../argv.txt";
    const QString script = src + "/argv.sh";
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each argument is printed on its own line, so an argument split by a shell would show up as
    // extra lines.
    f.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\n").toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const Window& k : windows()) {
        SCOPED_TRACE(k.name);
        for (const bool named : {false, true}) {
            QDir(dest).removeRecursively();
            QDir().mkpath(dest);
            QFile::remove(out);
            // Unnamed means an empty program string; named gives two placeholders, which become
            // kItemName and "2 MB" from the host set in make.
            g_sAppNotice = named ? script + " [FILE_RECORDED] [FILE_SIZE]" : QString();
            // Declared before the window is opened so its recorder is in place for that run, and
            // destroyed with the iteration.
            FamilyEnd end;
            k.open(*this, false);
            w->chkNoticeApp->setChecked(true);
            runToEnd();
            EXPECT_FALSE(w->run().hadErrors()) << w->logText().toStdString();
            if (!named) {
                EXPECT_FALSE(end.steps.contains("program")) << "an empty program is never started";
            } else {
                EXPECT_EQ(end.steps.count("program"), 1);
                // The program may still be writing after the run ends, so the test polls until
                // both lines are present.
                ASSERT_TRUE(waitFor([&] {
                    QFile r(out);
                    return r.open(QIODevice::ReadOnly) && r.readAll().count('\n') == 2;
                }));
                QFile r(out);
                ASSERT_TRUE(r.open(QIODevice::ReadOnly));
                // The whole item name arrives as one line with its blanks, semicolon, quotes and
                // its own "[FILE_SIZE]" untouched.
                EXPECT_EQ(QString::fromUtf8(r.readAll()), kItemName + "\n2 MB\n");
                EXPECT_FALSE(QFile::exists(dest + "/x")); // nothing ran "rm x" nor anything else
            }
            w->Unload();
            w.reset();
        }
    }
}

TEST_F(JobFamilyTest, TheDiscIsEjectedThroughTheOneRecordedStep)
{
    for (const Window& k : windows()) {
        // Only the three entries with an eject box, the ripper and both CD makers, take part.
        if (!k.eject)
            continue;
        SCOPED_TRACE(k.name);
        FamilyEnd end;
        k.open(*this, false);
        k.eject(*w)->setChecked(true);
        runToEnd();
        // Exactly one: an eject done twice, or done outside the recorded step and counted here not
        // at all, both fail.
        EXPECT_EQ(end.steps.count("eject"), 1) << end.steps.join(',').toStdString();
        w->Unload();
        w.reset();
    }
}

TEST_F(JobFamilyTest, AnOutputNameLeavingTheDestinationIsRefused)
{
    for (const Window& k : windows()) {
        if (!k.writesFiles)
            continue;
        SCOPED_TRACE(k.name);
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        // "../elsewhere" under dest resolves to a folder beside it; removing it first means any
        // later copy must have been made by this run.
        const QString outside = QFileInfo(dest + "/../elsewhere").absoluteFilePath();
        QDir(outside).removeRecursively();
        k.open(*this, false);
        w->chkCreateSubFolder->setChecked(true);
        w->txtUndeForlder->setText("../elsewhere");
        // Cancel answers the MP3 CD Maker's burn question; the refusal is expected in the log
        // whatever the window.
        runToEnd(false);
        const QStringList log = logMessages(w->logText());
        EXPECT_FALSE(log.filter("does not lie inside the destination folder").isEmpty()) << w->logText().toStdString();
        EXPECT_FALSE(QDir(outside).exists()) << "nothing is made outside the destination";
        EXPECT_TRUE(w->run().hadErrors());
        w->Unload();
        w.reset();
    }
}
