// The Audio Joiner window on the real join control: load and launch, joins
// of generated files of different rates, ranges, tags, the overwrite
// question, the Done, Error and Aborted endings.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/mainwindow/ToolWindows.h"
#include "base/common/AppIdentity.h"
#include "base/settings/TargetFormatSettings.h"
#include "base/splitjoin/SplitJoinRules.h"
#include "components/join/cAudioJoin.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTabControl.h"
#include "gui/splitjoin/g_frmJoiner.h"
#include "jobs/JobFixture.h"
#include "support/AudioFixtures.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

using namespace app;
using namespace jobstest;

namespace {

// Drives the Audio Joiner window end to end against generated WAV files. The JoinerTest fixture
// loads a g_frmJoiner hosted on a test tray, points it at a fresh destination, picks WAV and
// clears the end-of-job checkboxes. Each test then adds grid rows, clicks Join and waits until
// IsJobRunning turns false. Results are read from the decoded PCM of the output, the parsed log
// lines, and the window's labels, progress bar and tray balloons. Message boxes are answered by
// ScriptedMessages, the launch from a main grid is driven by ModalDriver, and GetJoinedFileName is
// also checked on its own.
const QString kWav = QStringLiteral("WAV - Waveform Audio Format (*.wav)");
const QString kMp3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
// With 4 bytes a frame, one second at 44100 Hz decodes to 44100 x 4 = 176400 bytes; the length
// checks below are built on this.
constexpr int kFrameBytes = 4; // 16-bit stereo

class JoinerTest : public JobTest {
protected:
    // The tray host is set before Load, and the destination, format and checkboxes are set after
    // it, because Load puts the design values into the controls (the Load test shows a fresh
    // window's design name).
    void SetUp() override
    {
        JobTest::SetUp();
        // These globals are reset for every test so each one starts from the same WAV settings,
        // whatever an earlier test left.
        g_lWavSamples = 44100;
        g_lWavChannels = 1;
        g_lWavBits = 16;
        dir = testenv::freshDir(QStringLiteral("joinsrc"));
        dest = testenv::freshDir(QStringLiteral("joinout"));
        w = std::make_unique<g_frmJoiner>();
        JobWindowHost host;
        host.tray = &tray;
        w->setHost(host);
        // Collects every balloon text in order, so a clean join can be checked as exactly
        // {"Done."} and an error as no balloon at all.
        QObject::connect(&tray, &cSysTray::BalloonShown,
                         [this](const QString& m, const QString&, int, int) { balloons << m; });
        w->Load();
        w->txtToPath->setEditText(dest + "/");
        w->cboTargetFormat->setCurrentIndex(w->cboTargetFormat->findText(kWav));
        // Unchecked so a finished job fires none of these end actions unless a test checks one
        // again.
        for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp})
            b->setChecked(false);
        // A fixed name with no [date] or [time], so each test finds its output at dest/joined.wav,
        // or joined.mp3 once MP3 is chosen.
        w->txtJoinedFileName->setText(QStringLiteral("joined.[dest_extension]"));
    }
    // A join still running is stopped and awaited first, so Unload and the window's destruction
    // never happen in the middle of a join.
    void TearDown() override
    {
        if (w && w->IsJobRunning()) {
            w->cAudioJoin1->StopJoin();
            waitFor([&] { return !w->IsJobRunning(); });
        }
        if (w && w->IsLoaded())
            w->Unload();
        w.reset();
        JobTest::TearDown();
    }
    // Writes a generated WAV into the source folder and returns its path; rate and length vary per
    // call, and noise is passed to the fixture as it stands.
    QString wav(const QString& name, int rate, double seconds, bool noise = false)
    {
        fixtures::WavSpec s;
        s.sampleRate = rate;
        s.seconds = seconds;
        s.noise = noise;
        return fixtures::makeWav(dir, name, s);
    }
    // The row name is the file's base name, which the log later repeats as "Add a.wav...". Other
    // fields of spec, such as a range or tags, pass through unchanged.
    void addRow(const QString& file, ItemSpec spec = {})
    {
        spec.name = QFileInfo(file).fileName();
        spec.file = file;
        addItem(*w->cGrid1, spec);
    }
    // A failing ASSERT here returns only from this helper, so callers check the end label again
    // with their own ASSERT.
    void runToEnd()
    {
        w->cmdConvert_Click();
        ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    }
    QStringList log() const { return logMessages(w->logText()); }

    std::unique_ptr<g_frmJoiner> w;
    cSysTray tray;
    QStringList balloons;
    EndRecorder end;
    QString dir;
    QString dest;
};

TEST_F(JoinerTest, LoadStatesTheJoinersOwnControls)
{
    EXPECT_EQ(w->windowTitle(), "Audio Joiner");
    EXPECT_EQ(w->cmdConvert->text(), "Join");
    // The caption is compared with its trailing spaces, exactly as the tab holds it.
    EXPECT_EQ(w->cTabControl1->TabCaption(1), "Joiner Options        ");
    // The joiner hides the file-name choice, the overwrite box and the time-left label, and shows
    // its own joined-name box instead.
    EXPECT_FALSE(w->cboFileName->isVisibleTo(w->TabSettings));
    EXPECT_FALSE(w->chkOverWrite->isVisibleTo(w->TabSettings));
    EXPECT_FALSE(w->lblTimeLeft->isVisibleTo(w.get()));
    EXPECT_TRUE(w->txtJoinedFileName->isVisibleTo(w->TabSettings));
    EXPECT_EQ(w->findChild<QLabel*>("Label4"), w->Label4);
    EXPECT_EQ(w->Label4->text(), "Destination:");
    EXPECT_EQ(w->findChild<QLabel*>("Label5"), w->Label5);
    EXPECT_EQ(w->Label5->text(), "Audio Format:");

    // A fresh window shows the design text, whatever the last one held.
    g_frmJoiner again;
    again.Load();
    EXPECT_EQ(again.txtJoinedFileName->text(), "Joined_File-[date]-[time].[dest_extension]");
    again.Unload();
}

TEST_F(JoinerTest, ThreeRatesJoinToTheSumOfTheirSamplesInOrder)
{
    const QString a = wav("a.wav", 44100, 1.0, true);
    const QString b = wav("b.wav", 22050, 2.0);
    const QString c = wav("c.wav", 48000, 1.0);
    for (const QString& f : {a, b, c})
        addRow(f);
    runToEnd();
    ASSERT_EQ(w->lblCurrentTrack->text(), "Done.") << w->logText().toStdString();
    const QString out = dest + "/joined.wav";
    const QByteArray pcm = fixtures::decodePcm16(out);
    // Rates of 44100, 22050 and 48000 Hz lasting 1 s, 2 s and 1 s join to 4 s at 44100 Hz, which
    // is 4 x 176400 = 705600 bytes. The first second must equal a.wav byte for byte, which shows
    // order is kept.
    ASSERT_EQ(pcm.size(), 4 * 44100 * kFrameBytes);
    EXPECT_TRUE(pcm.left(44100 * kFrameBytes) == fixtures::decodePcm16(a));

    const QStringList l = log();
    // Six lines: the two header lines, one Add line per track in row order, then Done.
    ASSERT_EQ(l.size(), 6) << w->logText().toStdString();
    EXPECT_EQ(l[0], "Preparing to join: 3 tracks.");
    EXPECT_EQ(l[1], "Destination format: WAV");
    EXPECT_EQ(l.mid(2), QStringList({"Add a.wav...", "Add b.wav...", "Add c.wav...", "Done."}));
    EXPECT_EQ(w->m_lLastLoggedEntry, 3);
    // The bar counts 100 per track, so 3 tracks give a maximum of 300, and the bar is full at the
    // end.
    EXPECT_EQ(w->prgTotal->Value(), 300);
    EXPECT_EQ(w->prgTotal->Max(), 300);
    EXPECT_EQ(w->lblFilesToConvert->text(), "Files: 3/3");
    // Once the job ends the title goes back to the product name and version.
    EXPECT_EQ(w->windowTitle(), g_sProductName + " " + g_sVersion);
    EXPECT_EQ(balloons, QStringList({"Done."}));
    EXPECT_TRUE(w->cmdConvert->isEnabled());
    EXPECT_TRUE(w->cmdExit->isEnabled());

    // A second run names its entries again.
    ASSERT_TRUE(QFile::remove(out));
    runToEnd();
    EXPECT_EQ(log().filter(QRegularExpression("^Add ")).size(), 6);
}

TEST_F(JoinerTest, ARangedItemGivesOnlyItsRange)
{
    const QString a = wav("a.wav", 44100, 4.0, true);
    const QString b = wav("b.wav", 44100, 1.0);
    // rangeAll "0" turns the range on for this row: start 1 s and length 2 s. Only seconds 1 to 3
    // of a.wav's 4 s are joined, so the output holds 2 s of a and 1 s of b, 3 s in all.
    ItemSpec ranged;
    ranged.rangeAll = "0";
    ranged.rangeStart = "1";
    ranged.rangeLength = "2";
    addRow(a, ranged);
    addRow(b);
    runToEnd();
    ASSERT_EQ(w->lblCurrentTrack->text(), "Done.") << w->logText().toStdString();
    const QByteArray src = fixtures::decodePcm16(a);
    const QByteArray pcm = fixtures::decodePcm16(dest + "/joined.wav");
    const qsizetype sec = 44100 * kFrameBytes;
    ASSERT_EQ(pcm.size(), 3 * sec);
    // The first two seconds of the output must match a.wav from its second second on, 176400 bytes
    // in.
    EXPECT_TRUE(pcm.left(2 * sec) == src.mid(sec, 2 * sec));
    int32_t start = 0, length = 0;
    // Entries are numbered from 1, and GetEntry gives back the file and fills in start and length.
    EXPECT_EQ(w->cAudioJoin1->GetEntry(1, start, length), a);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(w->cAudioJoin1->GetEntry(2, start, length), b);
    // A row without a range goes in as -1/-1, the whole file.
    EXPECT_EQ(start, -1);
    EXPECT_EQ(length, -1);
}

TEST_F(JoinerTest, TheOutputCarriesTheFirstRowsTagsWithTrackOne)
{
    ItemSpec first;
    // [PROG_NAME] must come out as the product name and [TRACK_NUM] as 1. The second row's tags
    // must not reach the output.
    first.tags = {{"COL_TAG_TITLE", "First Title"}, {"COL_TAG_ARTIST", "First Artist"},
                  {"COL_TAG_ALBUM", "Album [PROG_NAME]"}, {"COL_TAG_TRACK", "[TRACK_NUM]"}};
    ItemSpec second;
    second.tags = {{"COL_TAG_TITLE", "Second Title"}, {"COL_TAG_ARTIST", "Second Artist"}};
    addRow(wav("a.wav", 44100, 1.0), first);
    addRow(wav("b.wav", 44100, 1.0), second);
    w->cboTargetFormat->setCurrentIndex(w->cboTargetFormat->findText(kMp3));
    runToEnd();
    ASSERT_EQ(w->lblCurrentTrack->text(), "Done.") << w->logText().toStdString();
    // The MP3 output is probed so the tags are read from the written file, not from the grid.
    const fixtures::Probe p = fixtures::probe(dest + "/joined.mp3");
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.tags.value("title"), "First Title");
    EXPECT_EQ(p.tags.value("artist"), "First Artist");
    EXPECT_EQ(p.tags.value("album"), "Album " + g_sProductName);
    EXPECT_EQ(p.tags.value("track"), "1");
}

TEST_F(JoinerTest, OverwriteNoAndCancelStartNothing)
{
    addRow(wav("a.wav", 44100, 1.0));
    addRow(wav("b.wav", 44100, 1.0));
    const QString out = dest + "/joined.wav";
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    // The first No comes through the Join button. After that, JoinFiles is called directly to read
    // its result: 1 after No, 2 after Cancel.
    testsupport::ScriptedMessages boxes;
    // The Join button takes the answer; the procedure behind it tells which.
    boxes.answer(MsgResult::No);
    w->cmdConvert_Click();
    const std::pair<MsgResult, int32_t> answers[] = {{MsgResult::No, 1}, {MsgResult::Cancel, 2}};
    for (const auto& [answer, result] : answers) {
        boxes.answer(answer);
        EXPECT_EQ(w->JoinFiles(), result);
        EXPECT_FALSE(w->IsJobRunning());
        EXPECT_FALSE(w->cAudioJoin1->isJoining());
        EXPECT_EQ(log().last(), "File already exists.");
        EXPECT_TRUE(w->cmdExit->isEnabled());
    }
    // Three questions in all: the one from the button and the two from the direct calls.
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.last().text, "The file: '" + out + "' already exists.\r\n\r\nOverwrite it?");
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    // Still refilled once per Join, never doubled.
    EXPECT_EQ(w->cAudioJoin1->GetEntryCount(), 2);
    // The old 3-byte file is untouched.
    EXPECT_EQ(QFileInfo(out).size(), 3);

    // With Yes the join goes ahead and logs "Overwrite it...". Two 1 s files give 2 x 44100 =
    // 88200 frames.
    boxes.answer(MsgResult::Yes);
    runToEnd();
    EXPECT_TRUE(log().contains("Overwrite it..."));
    EXPECT_EQ(fixtures::decodedFrames(out), 2 * 44100);
}

TEST_F(JoinerTest, DoneRunsTheEndEventsBeforeTheDoneLogLine)
{
    addRow(wav("a.wav", 44100, 1.0));
    addRow(wav("b.wav", 44100, 1.0));
    w->chkOpenDestFolder->setChecked(true);
    w->chkTurnOffComputer->setChecked(true);
    QStringList logAtEnd;
    // Stands in for the end actions. openFolder and showCountdown both take a snapshot of the log,
    // so steps == 2 shows both ran, with the folder and turn-off boxes checked. A snapshot whose
    // last line isn't Done. shows they ran before that line was written.
    struct Probe final : JobEndActions {
        std::function<void()> atEnd;
        void playSound(const QString&) override {}
        void openFolder(const QString&) override { atEnd(); }
        void startProgram(const CommandLine&) override {}
        void showCountdown(int32_t) override { atEnd(); }
    } probe;
    int steps = 0;
    probe.atEnd = [&] {
        ++steps;
        logAtEnd = log();
    };
    JobWindow::setEndActions(&probe);
    runToEnd();
    // The recorder is put back right after the run, because the probe is a local that goes away at
    // the end of the test.
    JobWindow::setEndActions(&end);
    EXPECT_EQ(steps, 2);
    ASSERT_FALSE(logAtEnd.isEmpty());
    EXPECT_NE(logAtEnd.last(), "Done.");
    EXPECT_EQ(log().last(), "Done.");
}

TEST_F(JoinerTest, AnErrorShowsOnTheLabelAndRunsNoEndEvents)
{
    addRow(wav("a.wav", 44100, 1.0));
    // A row naming a file that doesn't exist makes the join end in Error.
    addRow(dir + "/missing.wav");
    w->chkPlaySound->setChecked(true);
    runToEnd();
    EXPECT_TRUE(log().last().startsWith("Error: ")) << w->logText().toStdString();
    EXPECT_EQ(w->lblCurrentTrack->text(), log().last());
    EXPECT_TRUE(w->run().hadErrors());
    // chkPlaySound is checked, yet an error leaves the recorded end steps and the balloons empty,
    // and writes no output file.
    EXPECT_TRUE(end.steps.isEmpty());
    EXPECT_TRUE(balloons.isEmpty());
    EXPECT_TRUE(w->cmdConvert->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(dest + "/joined.wav"));
}

TEST_F(JoinerTest, AbortAsksThenStopsTheJoin)
{
    testsupport::ScriptedMessages boxes;
    w->cmdAbort_Click(); // nothing runs: no question
    EXPECT_EQ(boxes.count(), 0);

    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        addRow(wav(name, 44100, 60.0, true));
    w->cboTargetFormat->setCurrentIndex(w->cboTargetFormat->findText(kMp3));
    w->cmdConvert_Click();
    ASSERT_TRUE(w->IsJobRunning());
    EXPECT_EQ(w->lblCurrentTrack->text(), "Processing...");
    w->cmdExit->click(); // refused while joining
    EXPECT_TRUE(w->IsLoaded());
    boxes.answer(MsgResult::Yes);
    w->cmdAbort_Click();
    ASSERT_EQ(boxes.count(), 1);
    // The question text is compared exactly, 38 trailing spaces included.
    EXPECT_EQ(boxes.last().text, "Abort operation?" + QString(38, ' '));
    // The Aborted balloon is already there when cmdAbort_Click returns, before waitFor sees the
    // job stop.
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    EXPECT_EQ(log().last(), "Aborted.");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
    EXPECT_TRUE(end.steps.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dest + "/joined.mp3"));
}

TEST_F(JoinerTest, TheLaunchWritesCountPanelsFolderAndTheMarkedRows)
{
    // Four rows with skip.wav unmarked: only the three marked rows reach the joiner's grid, in
    // order, with row 1 selected.
    GridSource main(*w);
    ItemSpec s;
    for (const char* name : {"one.wav", "skip.wav", "two.wav", "three.wav"}) {
        s.name = name;
        s.file = dir + "/" + name;
        s.marked = QLatin1String(name) != QLatin1String("skip.wav");
        addItem(main.grid, s);
    }
    // 185 s shows as 0:03:05, and the node text "My List" becomes the subfolder name "My-List".
    main.totalTime = "185";
    main.totalSize = "3 MB";
    main.nodeText = "My List";
    testsupport::ModalDriver modal;
    QStringList seen;
    modal.then([&](Form& f) {
        auto& j = static_cast<g_frmJoiner&>(f);
        seen << j.lblFilesToConvert->text() << j.cStatusBar1->PanelText("Total Size")
             << j.cStatusBar1->PanelText("Total Time") << j.txtUndeForlder->text();
        for (int r = 1; r <= j.cGrid1->Rows(); ++r)
            seen << j.cGrid1->Cell(r, j.cGrid1->ColumnIndex("Item Name")).Text();
        seen << QString::number(j.cGrid1->SelectedRow());
        j.cmdExit->click();
    });
    LaunchTool("Audio Joiner", main);
    EXPECT_EQ(seen, QStringList({"3 items to join.", "Total Time: 0:03:05", "Total Size: 3 MB", "My-List",
                                 "one.wav", "two.wav", "three.wav", "1"}));
    // The main window is set busy while the tool is shown and idle after it closes, each exactly
    // once.
    EXPECT_EQ(main.busy, QStringList({"busy", "idle"}));
}

TEST(JoinedFileName, PlaceholdersAndTheTargetsRealExtension)
{
    const QDateTime at(QDate(2010, 12, 31), QTime(14, 5, 9));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // In the US locale, [date] gives MM-DD-YY and [time] gives HH-MM-SS, so 31 Dec 2010 14:05:09
    // gives 12-31-10-14-05-09.
    EXPECT_EQ(GetJoinedFileName("Joined_File-[date]-[time].[dest_extension]", kMp3, at, us),
              "Joined_File-12-31-10-14-05-09.mp3");
    // The extension is taken from the format's "(*.wav)" pattern, not from its code, so the ACM
    // entry gives wav.
    EXPECT_EQ(GetJoinedFileName("j.[dest_extension]", "ACM - Waveform ACM Codecs (*.wav)", at, us), "j.wav");
    EXPECT_EQ(GetJoinedFileName("Joined-[source_extension].[dest_extension]", kMp3, at, us), "Joined-mp3.mp3");
    // Alone, without [dest_extension], the [source_extension] tag is left as it stands; in the
    // check above it became the target's extension.
    EXPECT_EQ(GetJoinedFileName("x.[source_extension]", kMp3, at, us), "x.[source_extension]");
}

} // namespace
