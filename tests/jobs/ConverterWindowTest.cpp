// The Audio Converter window on a scripted converter control: load, the run
// and its endings, overwrite questions, abort, ranges, time left, tags,
// output names and folders, end-of-job events, the launch writes.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/mainwindow/ToolWindows.h"
#include "JobFixture.h"
#include "base/common/AppPaths.h"
#include "base/settings/TargetFormatSettings.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTabControl.h"
#include "support/ModalDriver.h"
#include "gui/common/g_frmTurnOff.h"
#include "support/AudioFixtures.h"
#include "support/RecordingShell.h"
#include "support/TestEnv.h"

using namespace app;
using namespace jobstest;

namespace {

const QString kMp3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");

// Each test gets a loaded converter on a ScriptedConverter writing to a fresh out folder, with the
// MP3 target, pattern 0 and every end event off. Tests turn on what they need.
class ConverterWindowTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        dest = testenv::freshDir(QStringLiteral("out"));
        w = std::make_unique<g_frmConverter>();
        // conv is a raw pointer into the control the window owns; it stays valid until w is reset
        // in TearDown.
        conv = new ScriptedConverter;
        w->setConverter(std::unique_ptr<IAudioConverter>(conv));
        JobWindowHost host;
        host.tray = &tray;
        // Fixed placeholder values; "last item" is what the end-of-job program receives as its
        // argument.
        host.noticeAppPlaceholders = [] { return NoticeAppPlaceholders("last item", "2 MB", "00:02:00", "today"); };
        w->setHost(host);
        // Records each balloon message and checks that every balloon carries the product name and
        // version as its title, along with the values 1 and 30.
        QObject::connect(&tray, &cSysTray::BalloonShown, [this](const QString& m, const QString& t, int i, int s) {
            balloons << m;
            EXPECT_EQ(t, g_sProductName + " " + g_sVersion);
            EXPECT_EQ(i, 1);
            EXPECT_EQ(s, 30);
        });
        w->Load();
        w->txtToPath->setEditText(dest + "/");
        w->cboTargetFormat->setCurrentIndex(2);
        w->cboFileName->setCurrentIndex(0); // [file_name].[dest_extension]
        for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp})
            b->setChecked(false);
    }
    void TearDown() override
    {
        // A test that leaves a run held would make Unload refuse. Dropping the hold and emitting
        // Aborted lets the window see the control stop first.
        if (w && w->IsJobRunning()) {
            conv->holding = false;
            emit conv->Aborted();
        }
        if (w && w->IsLoaded())
            w->Unload();
        w.reset();
        JobTest::TearDown();
    }

    void addRow(const QString& name, ItemSpec spec = {})
    {
        spec.name = name;
        // Rows without a file get /src/<name>, the paths the scripted calls are checked against.
        if (spec.file.isEmpty())
            spec.file = "/src/" + name;
        addItem(*w->cGrid1, spec);
    }
    void runToEnd()
    {
        // A failed ASSERT here ends only this helper, not the calling test.
        w->cmdConvert_Click();
        ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    }
    // The messages parsed out of the window's log text.
    QStringList log() const { return logMessages(w->logText()); }

    QString dest;
    cSysTray tray;
    QStringList balloons;
    EndRecorder end;
    std::unique_ptr<g_frmConverter> w;
    ScriptedConverter* conv = nullptr;
};

} // namespace

TEST_F(ConverterWindowTest, LoadSetsUpTheFrame)
{
    EXPECT_EQ(w->Caption(), "Audio Converter");
    EXPECT_EQ(w->cGrid1->Columns(), 19);
    // Column 8 holds the file path and is hidden; the grid itself is not shown.
    EXPECT_EQ(w->cGrid1->ColumnKey(8), "COL_FILE");
    EXPECT_FALSE(w->cGrid1->ColumnVisible(8));
    EXPECT_FALSE(w->cGrid1->isVisible());
    ASSERT_EQ(w->cTabControl1->TabCount(), 3);
    // Tab captions are 1-based and padded with spaces.
    EXPECT_EQ(w->cTabControl1->TabCaption(1), "Converter        ");
    EXPECT_EQ(w->cTabControl1->TabCaption(3), "Log             ");
    EXPECT_EQ(w->cStatusBar1->PanelKey(1), "Total Size");
    EXPECT_EQ(w->cStatusBar1->PanelKey(2), "Total Time");
    // Disabled while chkCreateSubFolder is unchecked.
    EXPECT_FALSE(w->txtUndeForlder->isEnabled());

    // Tabs: one page at a time, by key.
    w->cTabControl1->SelectTab("Events");
    // The index passed is 0, yet the Events page shows: the page follows the selected key.
    w->cTabControl1_TabClick(0);
    EXPECT_FALSE(w->TabSettings->isVisibleTo(w.get()));
    EXPECT_TRUE(w->TabEvents->isVisibleTo(w.get()));
    EXPECT_FALSE(w->TabLog->isVisibleTo(w.get()));

    // A fresh window on an empty history and no stored pattern.
    g_frmConverter fresh;
    fresh.setConverter(std::make_unique<ScriptedConverter>());
    fresh.Load();
    // With no history, the destination falls back to the Main folder under the program folder.
    EXPECT_EQ(fresh.txtToPath->currentText(), ProgramFolder() + "/Main/");
    EXPECT_EQ(fresh.cboFileName->currentText(), "[file_name].[source_extension].[dest_extension]");
    fresh.Unload();
}

TEST_F(ConverterWindowTest, OneRowConvertsAndRunsTheEndEvents)
{
    addRow("a.wav");
    // All four end events are on, with a sound file and a program whose [FILE_RECORDED] receives
    // the placeholder value.
    w->chkPlaySound->setChecked(true);
    w->chkOpenDestFolder->setChecked(true);
    w->chkNoticeApp->setChecked(true);
    w->chkTurnOffComputer->setChecked(true);
    g_sPlayAtEnd = "/snd/notify.wav";
    g_sAppNotice = "/bin/true \"[FILE_RECORDED]\"";
    runToEnd();
    EXPECT_EQ(log(), QStringList({"Preparing to convert: 1 tracks.", "Destination format: MP3",
                                  "Start to convert: a.wav...", "Done."}));
    EXPECT_EQ(conv->callsStarting("DestinationFile"), QStringList({"DestinationFile " + dest + "/a.mp3"}));
    EXPECT_EQ(w->prgTotal->Value(), 100);
    EXPECT_EQ(w->prgCurrnet->Value(), 100);
    EXPECT_EQ(w->Caption(), "Done.");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Done.");
    EXPECT_EQ(balloons, QStringList({"Done."}));
    EXPECT_FALSE(w->Timer1.Enabled());
    EXPECT_TRUE(w->cmdExit->isEnabled());
    // The end steps run in this order: sound, folder, program, then the 30-second countdown.
    EXPECT_EQ(end.steps, QStringList({"sound /snd/notify.wav", "folder " + dest, "program /bin/true", "countdown 30"}));
    EXPECT_EQ(end.command.arguments, QStringList({"last item"}));
    // cboTargetFormat index 2 is sent to the control as format 3, while the WAV case in
    // SetDestination sends format 1.
    EXPECT_EQ(conv->calls.first(), "DestinationFormat 3");
}

TEST_F(ConverterWindowTest, ARowThatFailsIsLoggedAndTheRunGoesOnWithoutCountdown)
{
    addRow("a.wav");
    addRow("b.wav");
    addRow("c.wav");
    // A default Outcome is a success, so only row 2 fails, with code 3.
    conv->script = {Outcome{}, Outcome{Outcome::Error, 3, "Cannot open the source file."}, Outcome{}};
    w->chkTurnOffComputer->setChecked(true);
    w->chkPlaySound->setChecked(true);
    runToEnd();
    EXPECT_EQ(log(), QStringList({"Preparing to convert: 3 tracks.", "Destination format: MP3",
                                  "Start to convert: a.wav...", "Done.", "Start to convert: b.wav...",
                                  "Error: Cannot open the source file.(3)", "Start to convert: c.wav...", "Done."}));
    EXPECT_TRUE(w->run().hadErrors());
    EXPECT_EQ(w->run().finishedSeconds(), 120); // the failed row's seconds are not counted
    // A run with a failed row does not end as plain success.
    EXPECT_EQ(balloons, QStringList({"Done with errors: 1 of 3 failed."}));
    EXPECT_EQ(w->lblCurrentTrack->text(), "Done with errors: 1 of 3 failed.");
    EXPECT_EQ(w->Caption(), "Done with errors: 1 of 3 failed.");
    EXPECT_EQ(w->lblTitle->text(), "Audio Converter - Done with errors: 1 of 3 failed.");
    // With an error the sound still plays, but the countdown is dropped even though turn-off is
    // checked.
    EXPECT_EQ(end.steps, QStringList({"sound " + g_sPlayAtEnd}));
}

TEST_F(ConverterWindowTest, OverwriteQuestionSeesHiddenFilesAndNoSkipsTheRow)
{
    addRow("a.wav");
    addRow(".b.wav"); // its output is the hidden .b.mp3
    QFile f(dest + "/.b.mp3");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    testsupport::ScriptedMessages boxes;
    // Answering No to the overwrite question skips that row.
    boxes.answer(MsgResult::No);
    w->chkPlaySound->setChecked(true);
    runToEnd();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The file: '" + dest + "/.b.mp3' already exists.\r\n\r\nOverwrite it?");
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    // Only a.wav reached the control.
    EXPECT_EQ(conv->callsStarting("StartConvert").size(), 1);
    // Entries 0 to 3 are the two header lines plus a.wav's start and Done.
    EXPECT_EQ(log().mid(4), QStringList({"Start to convert: .b.wav...", "File already exists."}));
    // The skipped row was the last: the Done ending with its end events.
    EXPECT_EQ(w->Caption(), "Done.");
    EXPECT_EQ(end.steps.size(), 1);

    // Yes converts over it.
    boxes.answer(MsgResult::Yes);
    // Calls are not cleared between runs: 1 start from the first run plus 2 from this one makes 3.
    runToEnd();
    EXPECT_TRUE(log().contains("Overwrite it..."));
    EXPECT_EQ(conv->callsStarting("StartConvert").size(), 3);
}

TEST_F(ConverterWindowTest, OverwriteCancelEndsTheRunAsAborted)
{
    addRow("a.wav");
    addRow("b.wav");
    QFile f(dest + "/a.mp3");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::Cancel);
    w->chkPlaySound->setChecked(true);
    // The cancel comes before any row starts, so the run has already ended by the time the click
    // returns.
    w->cmdConvert_Click();
    EXPECT_FALSE(w->IsJobRunning());
    // mid(2) skips the two header lines.
    EXPECT_EQ(log().mid(2), QStringList({"Start to convert: a.wav...", "File already exists.", "Aborted."}));
    EXPECT_TRUE(conv->callsStarting("StartConvert").isEmpty());
    EXPECT_EQ(w->Caption(), "Aborted.");
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    EXPECT_TRUE(end.steps.isEmpty());
    EXPECT_TRUE(w->Timer1.Enabled()); // left running after a cancel
}

TEST_F(ConverterWindowTest, AbortAsksWhileRunningOnlyAndStopsTheControl)
{
    addRow("a.wav");
    addRow("b.wav");
    testsupport::ScriptedMessages boxes;
    w->cmdAbort_Click(); // idle: not even the question
    EXPECT_EQ(boxes.count(), 0);

    conv->script = {Outcome{Outcome::Hold}};
    w->cmdConvert_Click();
    ASSERT_TRUE(w->IsJobRunning());
    boxes.answer(MsgResult::No);
    w->cmdAbort_Click();
    // The question text is padded with 38 spaces.
    EXPECT_EQ(boxes.last().text, "Abort operation?" + QString(38, ' '));
    // With No as the answer, the control is not told to abort and the run continues.
    EXPECT_TRUE(conv->callsStarting("Abort").isEmpty());
    EXPECT_TRUE(w->IsJobRunning());

    boxes.answer(MsgResult::Yes);
    w->cmdAbort_Click();
    EXPECT_EQ(conv->callsStarting("Abort"), QStringList({"Abort"}));
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    EXPECT_FALSE(w->Timer1.Enabled());
    EXPECT_TRUE(w->IsJobRunning()); // until the control says it stopped
    ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    EXPECT_EQ(log().last(), "Aborted.");
    // The run stopped on its first row.
    EXPECT_EQ(w->run().currentItem()->row, 1);
    EXPECT_TRUE(end.steps.isEmpty());

    // The next start begins with row 1 again.
    conv->calls.clear();
    runToEnd();
    EXPECT_EQ(conv->callsStarting("SourceFile"), QStringList({"SourceFile /src/a.wav", "SourceFile /src/b.wav"}));
}

TEST_F(ConverterWindowTest, ARangedRowWritesItsRangeBeforeTheDestination)
{
    addRow("whole.wav");
    ItemSpec ranged;
    ranged.rangeAll = "0";
    ranged.rangeStart = "30";
    ranged.rangeLength = "60";
    addRow("ranged.wav", ranged);
    addRow("whole2.wav");
    runToEnd();
    const QStringList c = conv->calls;
    const int src = c.indexOf("SourceFile /src/ranged.wav");
    ASSERT_GE(src, 0);
    // After the ranged row's SourceFile come its range start and length, then the destination and
    // the start call.
    EXPECT_EQ(c.mid(src + 1, 4), QStringList({"RangeStart 30", "RangeLength 60",
                                              "DestinationFile " + dest + "/ranged.mp3", "StartConvert"}));
    EXPECT_EQ(conv->callsStarting("Range").size(), 2); // whole rows write no range
}

TEST_F(ConverterWindowTest, TimeLeftAndOverallPercent)
{
    // Row a lasts 300 seconds, and the control holds it at 10 percent, which is 30 seconds done.
    ItemSpec five;
    five.time = "00:05:00";
    addRow("a.wav", five);
    addRow("b.wav");
    addRow("c.wav");
    w->run().setTotalSeconds(300);
    conv->script = {Outcome{Outcome::Hold, 0, {}, 10}};
    w->cmdConvert_Click();
    ASSERT_TRUE(waitFor([&] { return w->run().itemSecondsDone() == 30; }));
    for (int i = 0; i < 4; ++i)
        w->Timer1.fire();
    // 270 is the 300 seconds of the held row minus the 30 already done; scaled by 5 / 30 it gives
    // 45 seconds.
    EXPECT_EQ(w->lblTimeLeft->text(), "Time Left: 00:00:45"); // 5 / 30 * 270
    w->Timer1.fire(); // the fifth tick: 6 / 30 * 270
    EXPECT_EQ(w->lblTimeLeft->text(), "Time Left: 00:00:54");

    // Half of the held row; the caption prints the overall figure at full double precision.
    emit conv->Progress(50);
    EXPECT_EQ(w->Caption(), "Converting... [ 50% / 16.6666666666667% ]");
    EXPECT_EQ(w->prgTotal->Max(), 300);
    conv->finishHeld();
    ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    EXPECT_EQ(w->lblTimeLeft->text(), "Time Left: 00:00:54"); // the Done ending keeps the estimate
}

TEST_F(ConverterWindowTest, FiveHundredRowsRunOnQueuedEventsWithoutDeepRecursion)
{
    for (int i = 1; i <= 500; ++i)
        addRow(QStringLiteral("t%1.wav").arg(i));
    runToEnd();
    ASSERT_EQ(conv->startStack.size(), 500u);
    // startStack holds one stack address per StartConvert. Rows started from a fresh turn of the
    // event loop keep the first and last addresses within 16 KiB of each other, while nested
    // starts would grow the stack row by row.
    const auto first = reinterpret_cast<std::uintptr_t>(conv->startStack.front());
    const auto last = reinterpret_cast<std::uintptr_t>(conv->startStack.back());
    const auto depth = first > last ? first - last : last - first;
    EXPECT_LT(depth, 16u * 1024u) << "each row must start on an unwound stack";
    // Two header lines, then a start line and a Done line for each row.
    EXPECT_EQ(log().size(), 2 + 500 * 2);
    EXPECT_EQ(w->lblFilesToConvert->text(), "Files: 500/500");
}

TEST_F(ConverterWindowTest, TagsAreExpandedPerRow)
{
    ItemSpec s;
    // [TRACK_NUM] is the row number, [ITEM_NAME] the row name, [SOURCE_NAME] the last part of the
    // file path, and [RANGE] gives All for a whole row.
    s.tags = {{"COL_TAG_TRACK", "[TRACK_NUM]"}, {"COL_TAG_COMMENT", "[TRACK_NUM] [ITEM_NAME]"},
              {"COL_TAG_TITLE", "[SOURCE_NAME]"}, {"COL_TAG_ALBUM", "[RANGE]"}};
    s.file = "/m/a.b.mp3";
    addRow("Intro.mp3", s);
    ItemSpec second;
    second.tags = {{"COL_TAG_TRACK", "[TRACK_NUM]"}};
    addRow("Two.mp3", second);
    runToEnd();
    EXPECT_EQ(conv->callsStarting("TagTrack"), QStringList({"TagTrack 1", "TagTrack 2"}));
    // Row 2 has no comment template, so its comment is empty.
    EXPECT_EQ(conv->callsStarting("TagComment"), QStringList({"TagComment 1 Intro.mp3", "TagComment "}));
    EXPECT_EQ(conv->callsStarting("TagTitle").first(), "TagTitle a.b.mp3");
    EXPECT_EQ(conv->callsStarting("TagAlbum").first(), "TagAlbum All");
    // The seven tags come before the source file.
    const int firstTag = conv->calls.indexOf("TagAlbum All");
    EXPECT_LT(firstTag, conv->calls.indexOf("SourceFile /m/a.b.mp3"));
}

TEST_F(ConverterWindowTest, SetDestinationFillsTheRecords)
{
    struct Mp3Case {
        bool vbrTag, abr;
        int mode;
        int16_t writeTag;
    } mp3[] = {{true, true, 3, -1}, {true, false, 4, -1}, {false, false, 0, 0}, {false, true, 3, 0}};
    for (const Mp3Case& c : mp3) {
        g_bMp3VBRTag = c.vbrTag;
        g_bMp3ABR = c.abr;
        w->SetDestination();
        EXPECT_EQ(conv->mp3.VbrMode, c.mode) << c.vbrTag << c.abr;
        EXPECT_EQ(conv->mp3.WriteVbrTag, c.writeTag) << c.vbrTag << c.abr;
    }
    w->cboTargetFormat->setCurrentIndex(4);
    g_lOggBitrate = 128;
    g_lOggQuality = 40;
    // Bitrate mode: Mode 2 with the nominal bitrate set and Quality 0.
    g_bOggBitrate = true;
    w->SetDestination();
    EXPECT_EQ(conv->ogg.Mode, 2);
    EXPECT_EQ(conv->ogg.NominalBitrate, 128);
    EXPECT_EQ(conv->ogg.Quality, 0);
    // Quality mode: Mode 0 with Quality 40 and no nominal bitrate.
    g_bOggBitrate = false;
    w->SetDestination();
    EXPECT_EQ(conv->ogg.Mode, 0);
    EXPECT_EQ(conv->ogg.NominalBitrate, 0);
    EXPECT_EQ(conv->ogg.Quality, 40);
    EXPECT_EQ(log().last(), "Destination format: OGG");

    w->cboTargetFormat->setCurrentIndex(-1); // no text: WAV
    g_lWavChannels = 1;
    w->SetDestination();
    // The WAV case sends format 1 and then the WAV record.
    EXPECT_EQ(conv->calls.mid(conv->calls.size() - 2), QStringList({"DestinationFormat 1", "SetWAVFormat"}));
    EXPECT_EQ(conv->wav.Channels, 2);
    EXPECT_EQ(log().last(), "Destination format: WAV");
}

TEST_F(ConverterWindowTest, OutputsGoIntoTheCreatedSubFolderWithSafeNames)
{
    w->chkCreateSubFolder->setChecked(true);
    w->CheckUnderFolderEna();
    w->txtUndeForlder->setText("My List");
    // Index -1 first, then an edited text: [item_name] with no extension.
    w->cboFileName->setCurrentIndex(-1);
    w->cboFileName->setEditable(true);
    w->cboFileName->setEditText("[item_name]");
    ItemSpec s;
    // Slashes in the name turn into dashes, so this row lands inside My List as ..-..-escape.
    addRow("../../escape", s);
    // A name of just .. is refused as a row error, and the run moves on to ok.mp3.
    addRow("..", s);
    addRow("ok.mp3", s);
    w->chkTurnOffComputer->setChecked(true);
    runToEnd();
    EXPECT_TRUE(QFileInfo(dest + "/My List").isDir());
    EXPECT_EQ(conv->callsStarting("DestinationFile"),
              QStringList({"DestinationFile " + dest + "/My List/..-..-escape", "DestinationFile " + dest + "/My List/ok.mp3"}));
    EXPECT_TRUE(log().contains("Error: The output file name '..' is not a file name."));
    EXPECT_TRUE(w->run().hadErrors());
    EXPECT_TRUE(end.steps.isEmpty()); // an error: no countdown
}

TEST_F(ConverterWindowTest, AFolderThatCannotBeCreatedStopsTheRunBeforeItStarts)
{
    // A plain file named file makes dest/file/sub impossible to create.
    QFile blocker(dest + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w->txtToPath->setEditText(dest + "/file/sub/");
    addRow("a.wav");
    testsupport::ScriptedMessages boxes;
    // OK for the box that reports the folder failure.
    boxes.answer(MsgResult::OK);
    w->cmdConvert_Click();
    EXPECT_FALSE(w->IsJobRunning());
    EXPECT_TRUE(conv->callsStarting("StartConvert").isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith("The folder '" + dest + "/file/sub' cannot be created: "))
        << boxes.last().text.toStdString();
    // The trailing slash is dropped from the folder in both messages.
    EXPECT_TRUE(log().last().startsWith("Error: The folder '" + dest + "/file/sub' cannot be created"));
    EXPECT_TRUE(end.steps.isEmpty());
}

TEST_F(ConverterWindowTest, UnloadIsRefusedWhileAJobRuns)
{
    addRow("a.wav");
    conv->script = {Outcome{Outcome::Hold}};
    w->cmdConvert_Click();
    ASSERT_TRUE(w->IsJobRunning());
    EXPECT_FALSE(w->cmdExit->isEnabled());
    // Unload from the control menu and close() are both refused while the job runs, and the
    // control is not released.
    EXPECT_FALSE(w->Unload(Form::FromControlMenu));
    w->close();
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_TRUE(conv->callsStarting("Release").isEmpty());
    conv->finishHeld();
    ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    // Once the run ends, the same Unload succeeds and releases the control exactly once.
    EXPECT_TRUE(w->Unload(Form::FromControlMenu));
    EXPECT_EQ(conv->callsStarting("Release").size(), 1);
}

TEST_F(ConverterWindowTest, OpenFolderLinkAsksCreatesAndStopsAfterAFailure)
{
    testenv::RecordingShell shell;
    testsupport::ScriptedMessages boxes;
    // No trailing slash here; the link adds one, as the next check shows.
    w->txtToPath->setEditText(dest + "/new");
    // Answering No to creating the folder means nothing is created or opened.
    boxes.answer(MsgResult::No);
    w->lblOpenDestinationDestinationFolder_Click();
    EXPECT_EQ(w->txtToPath->currentText(), dest + "/new/");
    EXPECT_EQ(boxes.last().text, "The folder " + dest + "/new/ does not exist." + QString(44, ' ')
                                     + "\r\n\r\nWould you like to create it?");
    EXPECT_TRUE(shell.opened().empty());

    boxes.answer(MsgResult::Yes);
    w->lblOpenDestinationDestinationFolder_Click();
    EXPECT_TRUE(QFileInfo(dest + "/new").isDir());
    EXPECT_EQ(shell.openedTargets(), QStringList({dest + "/new/"}));

    // A plain file named plain blocks the path; the answers are Yes to creating it, then OK for
    // the failure box.
    QFile blocker(dest + "/plain");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w->txtToPath->setEditText(dest + "/plain/x/");
    boxes.answer(MsgResult::Yes).answer(MsgResult::OK);
    w->lblOpenDestinationDestinationFolder_Click();
    EXPECT_EQ(boxes.last().text, "The path: " + dest + "/plain/x/ cannot be created.");
    // Still only the folder opened earlier.
    EXPECT_EQ(shell.opened().size(), 1u); // nothing opened after the failure
}

TEST_F(ConverterWindowTest, LaunchWritesTheJobAndCopiesTheMarkedRows)
{
    GridSource main(*w);
    ItemSpec a;
    a.file = "/src/a.wav";
    a.tags = {{"COL_TAG_ARTIST", "Artist"}};
    addItem(main.grid, [&] { ItemSpec s = a; s.name = "a.wav"; return s; }());
    // An unmarked row is left out of the launch, so 2 of the 3 rows reach the window.
    addItem(main.grid, [&] { ItemSpec s; s.name = "skip.wav"; s.file = "/src/skip.wav"; s.marked = false; return s; }());
    addItem(main.grid, [&] { ItemSpec s; s.name = "c.wav"; s.file = "/src/c.wav"; return s; }());
    main.totalTime = "3909";
    main.totalSize = "12.5 MB";
    WriteAudioConverterLaunch(*w, main);
    EXPECT_EQ(w->lblFilesToConvert->text(), "2 items to convert.");
    EXPECT_EQ(w->run().totalSeconds(), 3909);
    // 3909 seconds is 1 hour, 5 minutes and 9 seconds; the panels keyed Total Size and Total Time
    // carry each other's text.
    EXPECT_EQ(w->cStatusBar1->PanelText("Total Size"), "Total Time: 1:05:09");
    EXPECT_EQ(w->cStatusBar1->PanelText("Total Time"), "Total Size: 12.5 MB");
    EXPECT_EQ(w->txtUndeForlder->text(), "New-Items-List-1");
    ASSERT_EQ(w->cGrid1->Rows(), 2);
    EXPECT_EQ(w->cGrid1->SelectedRow(), 1);
    // Columns 2 to 19 of the first copied row match the source row cell by cell.
    for (int c = 2; c <= 19; ++c)
        EXPECT_EQ(w->cGrid1->Cell(1, c).Text(), main.grid.Cell(1, c).Text()) << c;
    EXPECT_EQ(w->cellText(2, "COL_FILE"), "/src/c.wav");
    EXPECT_EQ(w->cellText(1, "COL_TAG_ARTIST"), "Artist");
    EXPECT_NE(w->cGrid1->Cell(1, 1).IconIndex(), 1);

    // Every row with its mark (the ripper's job grid).
    cGrid all;
    w->SetupJobGrid(all);
    CopyGridRows(main.grid, all, false);
    ASSERT_EQ(all.Rows(), 3);
    EXPECT_EQ(all.Cell(2, all.ColumnIndex("Item Name")).Text(), "skip.wav");
    EXPECT_EQ(CountMarkedRows(all), 2);
    EXPECT_EQ(all.Cell(2, 1).IconIndex(), 0);
    EXPECT_EQ(all.Cell(1, 1).Text(), "");

    // The whole launch: a new window, shown modally, gone when closed.
    testsupport::ModalDriver modal;
    QString shownCount;
    int shownRows = 0;
    // Runs when the launched window is up modally: it notes the window's count and rows, then
    // closes it with Exit.
    modal.then([&](Form& f) {
        auto& conv2 = static_cast<g_frmConverter&>(f);
        shownCount = conv2.lblFilesToConvert->text();
        shownRows = conv2.cGrid1->Rows();
        conv2.cmdExit->click();
    });
    LaunchTool("Audio Converter", main);
    EXPECT_EQ(shownCount, "2 items to convert.");
    EXPECT_EQ(shownRows, 2);
    // The source is marked busy for the launch and idle again once the window closes.
    EXPECT_EQ(main.busy, QStringList({"busy", "idle"}));
}

TEST_F(ConverterWindowTest, TheDesktopEndStepsReachSoundShellProgramAndCountdown)
{
    // With nullptr the real end steps run, so the sound, shell, program and countdown below happen
    // for real.
    JobWindow::setEndActions(nullptr); // the production steps
    testenv::RecordingShell shell;
    testsupport::ModalDriver modal;
    const QString marks = testenv::freshDir("marks");
    const QString sound = testenv::freshDir("snd") + "/end.wav";
    fixtures::WavSpec beep;
    beep.seconds = 0.2;
    ASSERT_TRUE(fixtures::writeWav(sound, beep));
    g_sPlayAtEnd = sound;
    // touch creates a file named after the [FILE_RECORDED] value, which is "last item" from the
    // fixture host.
    g_sAppNotice = "touch \"" + marks + "/[FILE_RECORDED]\"";
    const QString played = marks + "/played.raw";
    // SDL_DISKAUDIOFILE names the file that SDL's disk audio output writes to; the old value is
    // kept and put back at the end.
    const QByteArray runFile = qgetenv("SDL_DISKAUDIOFILE");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(played));
    bool programBeforeCountdown = false;
    // Runs when the countdown window comes up: the program's mark file must already exist, and
    // then the countdown is cancelled.
    modal.then([&](Form& f) {
        programBeforeCountdown = waitFor([&] { return QFileInfo::exists(marks + "/last item"); });
        ASSERT_EQ(f.objectName(), "g_frmTurnOff");
        static_cast<g_frmTurnOff&>(f).cmdCancel_Click();
    });
    addRow("a.wav");
    for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp})
        b->setChecked(true);
    runToEnd();
    EXPECT_TRUE(programBeforeCountdown) << "the program starts before the countdown and is not waited for";
    EXPECT_EQ(shell.openedTargets(), QStringList({dest}));
    EXPECT_TRUE(QFileInfo::exists(marks + "/last item"));
    EXPECT_TRUE(waitFor([&] { return QFileInfo(played).size() > 0; })) << "the end sound was played";
    EXPECT_TRUE(w->IsLoaded()); // Cancel leaves the job window open
    qputenv("SDL_DISKAUDIOFILE", runFile);
}
