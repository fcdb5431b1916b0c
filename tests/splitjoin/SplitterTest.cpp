// The Audio Splitter: the part table, part names, and the window splitting
// generated files for real through its converter control.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "gui/mainwindow/ToolWindows.h"
#include "base/common/AppIdentity.h"
#include "base/settings/TargetFormatSettings.h"
#include "base/splitjoin/SplitJoinRules.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTabControl.h"
#include "components/join/cAudioJoin.h"
#include "gui/splitjoin/g_frmSplitter.h"
#include "join/JoinHarness.h"
#include "jobs/JobFixture.h"
#include "support/AudioFixtures.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

using namespace app;
using namespace jobstest;

namespace {

// Checks the Audio Splitter at two levels. PlanSplit, SourceTooSmallMessage and GetPartFileName
// are tested as plain functions over a table of cases. The SplitterTest fixture drives a loaded
// g_frmSplitter whose one selected grid row names a generated WAV source. Each window test picks
// split by parts or by seconds through the radio buttons, clicks Split and waits for the job to
// end. It then checks the part files in the destination by decoding them, joining them back with
// cAudioJoin, or probing their tags, while message boxes are scripted and end events recorded.
const QString kWav = QStringLiteral("WAV - Waveform Audio Format (*.wav)");
const QString kAcm = QStringLiteral("ACM - Waveform ACM Codecs (*.wav)");
const QString kMp3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");

// ---- The part table ----------------------------------------------------------

struct PlanCase {
    // Length of the source in milliseconds; 0 must be refused.
    int32_t sourceMs;
    // True when value is a part count, false when it is seconds per part.
    bool byParts;
    // Kept as text so bad inputs such as "abc", "" and "2.5" parts go through the same parsing the
    // window uses.
    const char* value;
    int parts;        // 0: refused
    int32_t length;   // what every part but the last asks for
    SplitPart last;   // length 0: to the end of the source
};

TEST(SplitPlan, PartsStartsLengthsAndBarMaximum)
{
    // By parts, source/N seconds is rounded, then dropped to 1 s when N-1 parts of that length
    // would reach the end. For example, 64000/6 = 10.67 rounds to 11, so the last part starts at
    // 55 with 9 s. And 9000/6 = 1.5 rounds to 2, but 5 x 2 = 10 s passes 9 s, so the length
    // becomes 1. If even 1 s is too long, as with 2500 ms in 4 parts, or the length rounds to 0,
    // as with 10000 ms in 100 parts, the split is refused.
    const PlanCase cases[] = {
        // By parts: exactly N, the last to the end of the source.
        {60000, true, "6", 6, 10, {50, 0}},
        {61500, true, "6", 6, 10, {50, 0}},   // five of 10 s, one of 11.5 s
        {25000, true, "6", 6, 4, {20, 0}},    // five of 4 s, one of 5 s
        {64000, true, "6", 6, 11, {55, 0}},   // rounded up: the last has 9 s
        {6000, true, "4", 4, 1, {3, 0}},      // 2 s would leave the last part nothing
        {6400, true, "4", 4, 2, {6, 0}},      // 2 s still leaves 0.4 s
        {9000, true, "6", 6, 1, {5, 0}},      // 1.5 rounds to 2: 5 x 2 passes the end
        {15500, true, "10", 10, 1, {9, 0}},   // 1.55 rounds to 2: 9 x 2 passes the end
        {4000, true, "4", 4, 1, {3, 0}},
        {60000, true, "1", 1, 60, {0, 0}},
        {3500, true, "4", 4, 1, {3, 0}},      // 0.875 rounds to 1; the last has 0.5 s
        {2500, true, "4", 0, 0, {}},          // 0.625 rounds to 1, but 3 x 1 passes the end
        {10000, true, "100", 0, 0, {}},       // under a second a part
        // By seconds: parts while the start lies before the end.
        {61500, false, "10", 7, 10, {60, 2}},
        {10500, false, "10", 2, 10, {10, 1}},
        {60000, false, "1.5", 30, 2, {58, 2}}, // a half rounds to even
        {10000, false, "10", 0, 0, {}},        // a part as long as the source
        // Values that give no split.
        {0, true, "6", 0, 0, {}},
        {60000, true, "0", 0, 0, {}},
        {60000, true, "-1", 0, 0, {}},
        {60000, true, "0.4", 0, 0, {}},
        {60000, true, "2.5", 0, 0, {}},
        {60000, true, "abc", 0, 0, {}},
        {60000, true, "", 0, 0, {}},
        {60000, false, "0", 0, 0, {}},
        {60000, false, "-1", 0, 0, {}},
        {60000, false, "0.4", 0, 0, {}},
        {60000, false, "abc", 0, 0, {}},
    };
    // SCOPED_TRACE names the case in any failure, so one bad row in the table can be found.
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 ms, %2 %3").arg(c.sourceMs).arg(c.byParts ? "parts" : "seconds", c.value).toStdString());
        const std::optional<SplitPlan> plan = PlanSplit(c.sourceMs, c.byParts, QLatin1String(c.value));
        // A refused case must give no plan at all, not an empty one.
        if (c.parts == 0) {
            EXPECT_FALSE(plan.has_value());
            continue;
        }
        ASSERT_TRUE(plan.has_value());
        ASSERT_EQ(plan->parts.size(), c.parts);
        EXPECT_EQ(plan->partLength, c.length);
        // The bar counts 100 per part, e.g. 6 parts give 600.
        EXPECT_EQ(plan->barMaximum, c.parts * 100);
        // Every part starts at a whole multiple of the part length in seconds, and every part but
        // the last asks for exactly that length.
        for (int i = 0; i < plan->parts.size(); ++i)
            EXPECT_EQ(plan->parts[i].start, i * c.length);
        for (int i = 0; i + 1 < plan->parts.size(); ++i)
            EXPECT_EQ(plan->parts[i].length, c.length);
        EXPECT_EQ(plan->parts.last().start, c.last.start);
        EXPECT_EQ(plan->parts.last().length, c.last.length);
        // Every part holds something of the source.
        EXPECT_LT(int64_t(plan->parts.last().start) * 1000, c.sourceMs);
    }
    // Compared exactly, with its 7 trailing spaces.
    EXPECT_EQ(SourceTooSmallMessage(), "Source file length is to small." + QString(7, ' '));
}

TEST(SplitPlan, PartNamesTakeTheRealExtensions)
{
    // The whole source extension goes, whatever its length; the target's
    // code keeps its capitals.
    EXPECT_EQ(GetPartFileName(1, "/music/song.mp3", kMp3), "Part_1_song.MP3");
    EXPECT_EQ(GetPartFileName(1, "/music/a.flac", kMp3), "Part_1_a.MP3");
    EXPECT_EQ(GetPartFileName(12, "/music/song.mp3", kAcm), "Part_12_song.ACM");
    EXPECT_EQ(GetPartFileName(2, "/music/x", kWav), "Part_2_x.WAV");
    // A line break in the source name becomes a dash.
    EXPECT_EQ(GetPartFileName(3, QStringLiteral("/m/a\nb.wav"), kWav), "Part_3_a-b.WAV");
}

// ---- The window ----------------------------------------------------------------

class SplitterTest : public JobTest {
protected:
    // The tray host is set before Load, and destination, format and checkboxes after it, as in the
    // joiner fixture.
    void SetUp() override
    {
        JobTest::SetUp();
        g_lWavSamples = 44100;
        g_lWavChannels = 1;
        g_lWavBits = 16;
        dir = testenv::freshDir(QStringLiteral("splitsrc"));
        dest = testenv::freshDir(QStringLiteral("splitout"));
        w = std::make_unique<g_frmSplitter>();
        JobWindowHost host;
        host.tray = &tray;
        w->setHost(host);
        QObject::connect(&tray, &cSysTray::BalloonShown,
                         [this](const QString& m, const QString&, int, int) { balloons << m; });
        w->Load();
        w->txtToPath->setEditText(dest + "/");
        w->cboTargetFormat->setCurrentIndex(w->cboTargetFormat->findText(kWav));
        for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp})
            b->setChecked(false);
        // Overwrite is off, so an existing part file raises the question unless a test checks the
        // box again.
        w->chkOverWrite->setChecked(false);
    }
    // A split still running is not awaited: the converter is released and the run flag cleared by
    // hand before Unload.
    void TearDown() override
    {
        if (w && w->IsJobRunning()) {
            w->cAudioConverter1->Release();
            w->run().setRunning(false);
        }
        if (w && w->IsLoaded())
            w->Unload();
        w.reset();
        JobTest::TearDown();
    }
    // Writes a noise WAV and makes it both the file to split and the grid's one selected row. The
    // row carries a title and a [TRACK_NUM] track tag, which the MP3 test reads back from each
    // part.
    QString source(double seconds, const QString& name = QStringLiteral("src.wav"))
    {
        fixtures::WavSpec s;
        s.seconds = seconds;
        s.noise = true;
        const QString f = fixtures::makeWav(dir, name, s);
        w->g_sFileToSplit = f;
        ItemSpec row;
        row.name = name;
        row.file = f;
        row.tags = {{"COL_TAG_TITLE", "Piece"}, {"COL_TAG_TRACK", "[TRACK_NUM]"}};
        addItem(*w->cGrid1, row);
        w->cGrid1->setSelectedRow(1);
        return f;
    }
    // The radio is clicked first, which enables its box and disables the other, and only then is
    // the value typed in.
    void byParts(const QString& n)
    {
        w->ptnSplitByParts->click();
        w->txtSplitParts->setText(n);
    }
    void bySeconds(const QString& n)
    {
        w->ptnSplitBySecs->click();
        w->txtSplitSecs->setText(n);
    }
    void runToEnd()
    {
        w->cmdConvert_Click();
        ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    }
    QStringList log() const { return logMessages(w->logText()); }
    // Only files are listed, sorted by name, so part names can be compared as an ordered list.
    QStringList outputs() const { return QDir(dest).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<g_frmSplitter> w;
    cSysTray tray;
    QStringList balloons;
    EndRecorder end;
    QString dir;
    QString dest;
};

TEST_F(SplitterTest, LoadStatesTheSplittersOwnControls)
{
    EXPECT_EQ(w->windowTitle(), "Audio Splitter");
    EXPECT_EQ(w->cmdConvert->text(), "Split");
    EXPECT_EQ(w->cTabControl1->TabCaption(1), "Settings        ");
    // The radio texts are compared exactly, with their runs of spaces.
    EXPECT_EQ(w->ptnSplitByParts->text(), "Split to" + QString(25, ' ') + "parts");
    EXPECT_EQ(w->ptnSplitBySecs->text(), "Split each" + QString(20, ' ') + "seconds");
    // Split by parts is chosen at load, so only the parts box is enabled.
    EXPECT_TRUE(w->ptnSplitByParts->isChecked());
    EXPECT_TRUE(w->txtSplitParts->isEnabled());
    EXPECT_FALSE(w->txtSplitSecs->isEnabled());
    EXPECT_FALSE(w->cboFileName->isVisibleTo(w->TabSettings));
    EXPECT_TRUE(w->chkOverWrite->isVisibleTo(w->TabSettings));
    EXPECT_FALSE(w->lblTimeLeft->isVisibleTo(w.get()));
    EXPECT_EQ(w->findChild<QLabel*>("Label4"), w->Label4);
    EXPECT_EQ(w->Label4->text(), "Destination:");
    EXPECT_EQ(w->findChild<QLabel*>("Label5"), w->Label5);
    EXPECT_EQ(w->Label5->text(), "Audio Format:");

    w->ptnSplitBySecs->click();
    EXPECT_FALSE(w->txtSplitParts->isEnabled());
    EXPECT_TRUE(w->txtSplitSecs->isEnabled());
    // Switching to seconds leaves the parts box at its design value 6.
    EXPECT_EQ(w->txtSplitParts->text(), "6");

    // The number boxes swallow what a file name may not hold.
    QKeyEvent slash(QEvent::KeyPress, Qt::Key_Slash, Qt::NoModifier, "/");
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    w->txtSplitSecs->setText("1");
    QCoreApplication::sendEvent(w->txtSplitSecs, &slash);
    QCoreApplication::sendEvent(w->txtSplitSecs, &letter);
    // The slash is dropped and the letter kept, so "1" becomes "1a".
    EXPECT_EQ(w->txtSplitSecs->text(), "1a");
}

TEST_F(SplitterTest, SixtyOneAndAHalfSecondsInSixPartsJoinBackToTheSource)
{
    const QString src = source(61.5);
    byParts("6");
    runToEnd();
    ASSERT_EQ(w->lblCurrentTrack->text(), "Done.") << w->logText().toStdString();
    ASSERT_EQ(outputs().size(), 6) << outputs().join(' ').toStdString();
    // Five parts of 10 s and the last to the end of the source.
    cAudioJoin joiner;
    // A fresh joiner outside the window glues the six parts back together, so the test doesn't
    // depend on the window's joiner settings.
    joiner.setDestinationFormat(1);
    joiner.SetWAVFormat(WavFormatSettings{44100, 2, 16}); // the source's own layout
    for (int n = 1; n <= 6; ++n) {
        const QString f = dest + QStringLiteral("/Part_%1_src.WAV").arg(n);
        // 61.5 s in six parts gives five of 10 s (441000 frames) and a last of 11.5 s, which is
        // 44100 x 23 / 2 = 507150 frames.
        EXPECT_EQ(fixtures::decodedFrames(f), n < 6 ? 10 * 44100 : 44100 * 23 / 2) << n;
        joiner.AddEntry(f, -1, -1);
    }
    const QString joined = dir + "/joined.wav";
    // Joined back in order, the parts must equal the source's PCM byte for byte, so no sample is
    // lost or doubled at a cut.
    ASSERT_EQ(jointest::join(joiner, joined).name, "Done");
    EXPECT_TRUE(fixtures::decodePcm16(joined) == fixtures::decodePcm16(src));

    const QStringList l = log();
    EXPECT_EQ(l[0], "Preparing to split: src.wav..");
    EXPECT_EQ(l[1], "Destination format: WAV");
    // Every part logs its own Start and Done lines, six of each.
    EXPECT_EQ(l.count("Start to split: src.wav..."), 6);
    EXPECT_EQ(l.count("Done."), 6);
    // Six parts at 100 each give a full bar of 600.
    EXPECT_EQ(w->prgTotal->Max(), 600);
    EXPECT_EQ(w->prgTotal->Value(), 600);
    EXPECT_EQ(w->windowTitle(), g_sProductName + " " + g_sVersion);
    EXPECT_EQ(balloons, QStringList({"Done."}));
    EXPECT_TRUE(w->cmdConvert->isEnabled());
    // The run state names the last part.
    EXPECT_EQ(w->m_lSourceMs, 61500);
    EXPECT_EQ(w->m_lPartLength, 10);
    EXPECT_EQ(w->m_lPartNumber, 6);
    EXPECT_EQ(w->m_lPartStart, 50);
}

TEST_F(SplitterTest, Mp3PartsDecodeBackWithTheirOwnTrackNumbers)
{
    source(61.5);
    // 30 s parts of a 61.5 s source give 30, 30 and 1.5 s. MP3 decoding is allowed 0.1 s either
    // way.
    bySeconds("30");
    w->cboTargetFormat->setCurrentIndex(w->cboTargetFormat->findText(kMp3));
    runToEnd();
    ASSERT_EQ(w->lblCurrentTrack->text(), "Done.") << w->logText().toStdString();
    ASSERT_EQ(outputs(), QStringList({"Part_1_src.MP3", "Part_2_src.MP3", "Part_3_src.MP3"}));
    const double expected[] = {30.0, 30.0, 1.5};
    for (int n = 1; n <= 3; ++n) {
        const QString f = dest + QStringLiteral("/Part_%1_src.MP3").arg(n);
        const qint64 frames = fixtures::decodedFrames(f);
        EXPECT_NEAR(double(frames) / 44100.0, expected[n - 1], 0.1) << n;
        const fixtures::Probe p = fixtures::probe(f);
        EXPECT_EQ(p.tags.value("title"), "Piece");
        // [TRACK_NUM] becomes each part's own number 1, 2 and 3, while the title is copied
        // unchanged.
        EXPECT_EQ(p.tags.value("track"), QString::number(n));
    }
}

TEST_F(SplitterTest, TooSmallAndBadValuesAreRefusedWithTheMessage)
{
    source(10.0);
    testsupport::ScriptedMessages boxes;
    // With a 10 s source, a 10 s part, 0, abc, 0.4 parts and -1 parts all give no plan. Each shows
    // the same too-small box and starts nothing.
    const QStringList refused[] = {{"secs", "10"}, {"secs", "0"}, {"secs", "abc"}, {"parts", "0.4"}, {"parts", "-1"}};
    for (const QStringList& r : refused) {
        SCOPED_TRACE(r.join(' ').toStdString());
        r[0] == "secs" ? bySeconds(r[1]) : byParts(r[1]);
        boxes.answer(MsgResult::OK);
        w->cmdConvert_Click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Source file length is to small." + QString(7, ' '));
        EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
        EXPECT_FALSE(w->IsJobRunning());
        // The shown boxes are cleared after each case, so each case checks for exactly one box.
        boxes.clearShown();
    }
    EXPECT_TRUE(outputs().isEmpty());
}

TEST_F(SplitterTest, OverwriteNoEndsAbortedWithoutTheLogLineAndCancelLogsIt)
{
    source(30.0);
    byParts("3");
    // A 3-byte Part_2 file is in the way of the second of three 10 s parts.
    QFile f(dest + "/Part_2_src.WAV");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::No);
    // No ends the whole split: part 1 is written, part 2 keeps its 3 bytes and part 3 is never
    // made. The label and balloon say Aborted, but the log's last line stays "File already
    // exists.".
    runToEnd();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The file: '" + dest + "/Part_2_src.WAV' already exists.\r\n\r\nOverwrite it?");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    EXPECT_EQ(log().last(), "File already exists.");
    EXPECT_EQ(outputs(), QStringList({"Part_1_src.WAV", "Part_2_src.WAV"}));
    EXPECT_EQ(QFileInfo(dest + "/Part_2_src.WAV").size(), 3);
    EXPECT_TRUE(end.steps.isEmpty());

    // Part 1 is now left over from the first run too, so two Cancels are queued. After Cancel the
    // log does end with Aborted, and part 2 still holds 3 bytes.
    boxes.answer(MsgResult::Cancel);
    boxes.answer(MsgResult::Cancel);
    runToEnd();
    EXPECT_EQ(log().last(), "Aborted.");
    EXPECT_EQ(QFileInfo(dest + "/Part_2_src.WAV").size(), 3);

    // Overwrite without asking.
    boxes.dropAnswers();
    w->chkOverWrite->setChecked(true);
    runToEnd();
    EXPECT_EQ(w->lblCurrentTrack->text(), "Done.");
    EXPECT_EQ(fixtures::decodedFrames(dest + "/Part_2_src.WAV"), 10 * 44100);
}

TEST_F(SplitterTest, AnErrorOnPartTwoOfThreeGoesOnWithoutTheCountdown)
{
    source(30.0);
    byParts("3");
    // A directory with part 2's name makes that write fail even with overwrite on.
    ASSERT_TRUE(QDir(dest).mkdir("Part_2_src.WAV")); // the second piece cannot be written
    w->chkOverWrite->setChecked(true);
    w->chkTurnOffComputer->setChecked(true);
    w->chkPlaySound->setChecked(true);
    runToEnd();
    const QStringList l = log();
    EXPECT_EQ(l.filter(QRegularExpression("^Error: ")).size(), 1) << w->logText().toStdString();
    // The split goes on to part 3 and ends with a count of failed parts instead of Done.
    EXPECT_EQ(w->lblCurrentTrack->text(), "Done with errors: 1 of 3 failed.");
    EXPECT_TRUE(w->run().hadErrors());
    EXPECT_EQ(fixtures::decodedFrames(dest + "/Part_3_src.WAV"), 10 * 44100);
    // Only the sound end action runs; the turn-off countdown doesn't, even though its box is
    // checked.
    EXPECT_EQ(end.steps, QStringList({"sound " + g_sPlayAtEnd}));
}

TEST_F(SplitterTest, AbortStopsThePartInWork)
{
    testsupport::ScriptedMessages boxes;
    source(120.0);
    // Two 60 s parts encoded to MP3 keep the job busy long enough to abort it.
    byParts("2");
    w->cboTargetFormat->setCurrentIndex(w->cboTargetFormat->findText(kMp3));
    w->cmdConvert_Click();
    ASSERT_TRUE(w->IsJobRunning());
    // A part is being written (its temporary file is there) when the abort comes.
    ASSERT_TRUE(waitFor([&] { return !QDir(dest).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty(); }));
    // Exit is refused while the split runs, so the window stays loaded.
    w->cmdExit->click();
    EXPECT_TRUE(w->IsLoaded());
    boxes.answer(MsgResult::Yes);
    w->cmdAbort_Click();
    ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    EXPECT_EQ(log().last(), "Aborted.");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    EXPECT_TRUE(end.steps.isEmpty());
    // The part in work is gone, its hidden temporary file too: whatever is
    // left is a whole part of 60 s.
    for (const QString& name : QDir(dest).entryList(QDir::Files | QDir::Hidden)) {
        const double seconds = double(fixtures::decodedFrames(dest + "/" + name)) / 44100;
        EXPECT_NEAR(seconds, 60.0, 0.1) << name.toStdString() << " is a partial part";
    }
}

TEST_F(SplitterTest, TheLaunchTakesTheSelectedRowMarkedOrNot)
{
    // Row 1 is marked and row 2 unmarked, with row 2 selected. The splitter takes the selected row
    // whether it is marked or not.
    GridSource main(*w);
    ItemSpec s;
    s.name = "marked.wav";
    s.file = "/m/marked.wav";
    addItem(main.grid, s);
    s.name = "chosen.flac";
    s.file = "/m/chosen.flac";
    s.marked = false;
    s.time = "00:01:01";
    s.rangeAll = "0";
    s.rangeStart = "5";
    s.rangeLength = "7";
    addItem(main.grid, s);
    // The size is set as 2048 bytes; only the leading "Total Size: 2" of the panel text is checked
    // below.
    main.grid.SetCell(2, main.grid.ColumnIndex("COL_BYTES_SIZE"), "2048");
    main.grid.setSelectedRow(2);
    main.nodeText = "My List";
    testsupport::ModalDriver modal;
    QStringList seen;
    modal.then([&](Form& f) {
        auto& sp = static_cast<g_frmSplitter&>(f);
        seen << sp.lblFilesToConvert->text() << sp.cStatusBar1->PanelText("Total Size")
             << sp.cStatusBar1->PanelText("Total Time") << sp.txtUndeForlder->text() << sp.g_sFileToSplit
             << QString::number(sp.cGrid1->Rows())
             << sp.cGrid1->Cell(1, sp.cGrid1->ColumnIndex("COL_RANGE_START_TIME")).Text()
             << (sp.cGrid1->Cell(1, 1).IconIndex() == 1 ? "marked" : "not marked");
        sp.cmdExit->click();
    });
    LaunchTool("Audio Splitter", main);
    ASSERT_EQ(seen.size(), 8);
    EXPECT_EQ(seen.mid(0, 2), QStringList({"Split: chosen.flac", "Total Time: 00:01:01"}));
    EXPECT_TRUE(seen[2].startsWith("Total Size: 2")) << seen[2].toStdString();
    // The tool's grid holds just the chosen row, with its range start of 5 and its unmarked state
    // carried over, and "My List" becomes "My-List".
    EXPECT_EQ(seen.mid(3), QStringList({"My-List", "/m/chosen.flac", "1", "5", "not marked"}));
    EXPECT_EQ(main.busy, QStringList({"busy", "idle"}));
}

} // namespace
