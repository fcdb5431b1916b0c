// The ACM Converter: its codec lists on the real converter control (load,
// launch, narrowing to a source file), real conversions into compressed WAV
// read back by ffprobe, the overwrite box, and the run's texts on a
// scripted control.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "gui/mainwindow/ToolWindows.h"
#include "JobFixture.h"
#include "base/common/AppIdentity.h"
#include "components/converter/AcmFormats.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTabControl.h"
#include "gui/jobs/g_frmACMConverter.h"
#include "gui/settings/frmSettingsControls.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "support/WaveHeader.h"

using namespace app;
using namespace jobstest;

namespace {

// Returns the item texts of a combo box in list order, so a whole list can be checked against one
// expected QStringList. An empty box gives an empty list.
QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The codec and format lists of this build, as the lists show them: codecs
// in alphabetical order, each codec's formats as it gives them.
const QStringList kAllCodecs = {"G.711 A-Law", "G.711 u-Law", "G.722 ADPCM", "G.723.1", "G.726 ADPCM",
                                "GSM 6.10",    "IMA ADPCM",   "Microsoft ADPCM", "MPEG Layer-3", "PCM"};
// The codecs with a format of a 22050 Hz mono or a 44100 Hz stereo source.
const QStringList kSourceCodecs = {"G.711 A-Law", "G.711 u-Law", "IMA ADPCM", "Microsoft ADPCM", "MPEG Layer-3", "PCM"};

// Builds expected format texts with the rate as the outer loop, from 48000 down to 8000, and each
// bit-and-channel text in the order given. For example, {"4 Bit, Stereo", "4 Bit, Mono"} gives 14
// entries, starting "48000 Hz, 4 Bit, Stereo" and then "48000 Hz, 4 Bit, Mono".
QStringList everyRate(const QStringList& bitsAndChannels)
{
    QStringList out;
    for (const char* rate : {"48000", "44100", "32000", "22050", "16000", "11025", "8000"})
        for (const QString& rest : bitsAndChannels)
            out << QStringLiteral("%1 Hz, %2").arg(QLatin1String(rate), rest);
    return out;
}
// Seven rates times four combinations gives 28 PCM entries: at each rate, 16-bit comes before
// 8-bit and stereo before mono.
const QStringList kPcmFormats = everyRate({"16 Bit, Stereo", "16 Bit, Mono", "8 Bit, Stereo", "8 Bit, Mono"});
const QStringList kImaFormats = everyRate({"4 Bit, Stereo", "4 Bit, Mono"});

class ACMConverterTest : public JobTest {
protected:
    // Unchecks the four end-of-run actions (sound, open folder, turn off, external program), so a
    // finished run in a test starts none of them.
    void quietEvents(JobWindow& w)
    {
        for (QCheckBox* b : {w.chkPlaySound, w.chkOpenDestFolder, w.chkTurnOffComputer, w.chkNoticeApp})
            b->setChecked(false);
    }
    // Picks a codec as the user does.
    static void pickCodec(g_frmACMConverter& w, const QString& tag)
    {
        // findText gives -1 for a codec the list lacks. The ASSERT then returns only from this
        // helper, so the test goes on and its later list checks fail instead.
        const int i = w.cboTags->findText(tag);
        ASSERT_GE(i, 0) << tag.toStdString();
        w.cboTags->setCurrentIndex(i);
        // The click handler is run by hand after the index changes, as a user's pick would run it.
        // It is what refills the format list for the chosen codec.
        w.cboTags_Click();
    }
};

} // namespace

TEST_F(ACMConverterTest, LoadListsEveryCodecWithPcmAndItsFirstFormat)
{
    g_frmACMConverter w;
    w.Load();
    EXPECT_EQ(w.Caption(), "ACM Converter");
    EXPECT_EQ(w.lblTitle->text(), "ACM Converter");
    EXPECT_EQ(w.cTabControl1->TabCaption(1), "ACM Converter        ");
    EXPECT_EQ(w.chkNoticeApp->text(), "Execute external program");
    EXPECT_TRUE(w.lblFilesToConvert->font().bold());
    // No target-format list: the format is always compressed WAV.
    for (QWidget* gone : std::initializer_list<QWidget*>{w.cboTargetFormat, w.lblAudioFormat, w.cmdEditTargetFormat,
                                                          w.lblSetAsDefaultFormat})
        EXPECT_FALSE(gone->isVisibleTo(&w));
    // Though hidden, the target list still holds a selection whose text starts with "ACM", the
    // single target this window converts to.
    EXPECT_TRUE(w.cboTargetFormat->currentText().startsWith("ACM"));
    EXPECT_TRUE(w.chkOverWrite->isVisibleTo(&w));
    EXPECT_FALSE(w.chkOverWrite->isChecked());

    // Straight after Load there is no source file, so every codec is listed, PCM is chosen and the
    // source-file list is still empty.
    EXPECT_EQ(entries(w.cboTags), kAllCodecs);
    EXPECT_EQ(w.cboTags->currentText(), "PCM");
    EXPECT_EQ(entries(w.cboFormats), kPcmFormats);
    EXPECT_EQ(w.cboFormats->currentIndex(), 0);
    EXPECT_EQ(w.cboBestAccordItem->count(), 0);

    // Another codec lists its own formats, first selected; again gives the same.
    pickCodec(w, "IMA ADPCM");
    EXPECT_EQ(entries(w.cboFormats), kImaFormats);
    EXPECT_EQ(w.cboFormats->currentIndex(), 0);
    // Running the handler again for the same codec gives the same list, not a doubled one, so the
    // handler rebuilds the list rather than appending to it.
    w.cboTags_Click();
    EXPECT_EQ(entries(w.cboFormats), kImaFormats);
    w.Unload();
}

TEST_F(ACMConverterTest, LaunchListsEveryRowsFileAndNarrowsTheCodecsToTheSelectedOne)
{
    const QString src = testenv::freshDir(QStringLiteral("src"));
    fixtures::WavSpec monoSpec;
    monoSpec.sampleRate = 22050;
    monoSpec.channels = 1;
    const QString mono = fixtures::makeWav(src, "voice.wav", monoSpec);
    const QString stereo = fixtures::makeWav(src, "Band.wav");
    ASSERT_FALSE(mono.isEmpty() || stereo.isEmpty());

    g_frmACMConverter w;
    w.Load();
    GridSource main(w);
    main.totalTime = "3909";
    main.totalSize = "12.5 MB";
    ItemSpec a{.name = "voice.wav", .file = mono};
    ItemSpec b{.name = "Band.wav", .file = stereo};
    // Band.wav is left unmarked: it stays out of the window's grid, but its file still joins the
    // source-file list.
    b.marked = false;
    addItem(main.grid, a);
    addItem(main.grid, b);
    addItem(main.grid, a); // the same file twice
    // Rows count from 1 here, with 0 meaning no selection, so row 3 is the second copy of
    // voice.wav and the mono file becomes the selected source.
    main.grid.setSelectedRow(3);
    WriteACMConverterLaunch(w, main);

    // Only the two marked rows count, and they are the same file twice; the unmarked Band.wav is
    // not counted.
    EXPECT_EQ(w.lblFilesToConvert->text(), "2 items to convert.");
    // "3909" seconds is 1 h 5 min 9 s, which the status bar shows as 1:05:09.
    EXPECT_EQ(w.run().totalSeconds(), 3909);
    EXPECT_EQ(w.cStatusBar1->PanelText("Total Size"), "Total Time: 1:05:09");
    EXPECT_EQ(w.cStatusBar1->PanelText("Total Time"), "Total Size: 12.5 MB");
    EXPECT_EQ(w.txtUndeForlder->text(), "New-Items-List-1");
    EXPECT_EQ(w.cGrid1->Rows(), 2); // marked rows only

    // Every row's file, unmarked and repeated ones included, sorted without
    // regard to case (the paths, starting with "/", before "All").
    EXPECT_EQ(entries(w.cboBestAccordItem), QStringList({stereo, mono, mono, "All ACM Codecs"}));
    // The selected entry is the file of the selected grid row, here the mono source.
    EXPECT_EQ(w.cboBestAccordItem->currentText(), mono);
    // The codecs recommended for a 22050 Hz mono source, with those formats.
    EXPECT_EQ(entries(w.cboTags), kSourceCodecs);
    EXPECT_EQ(w.cboTags->currentText(), "PCM");
    // Narrowed to a 22050 Hz mono source, PCM offers only that rate and channel count, 16-bit
    // first.
    EXPECT_EQ(entries(w.cboFormats), QStringList({"22050 Hz, 16 Bit, Mono", "22050 Hz, 8 Bit, Mono"}));
    EXPECT_EQ(w.cboFormats->currentIndex(), 0);

    // Another file, then back to every codec.
    ASSERT_TRUE(w.SelectBestAccordItem(stereo));
    EXPECT_EQ(entries(w.cboTags), kSourceCodecs);
    EXPECT_EQ(entries(w.cboFormats), QStringList({"44100 Hz, 16 Bit, Stereo", "44100 Hz, 8 Bit, Stereo"}));
    // The "All ACM Codecs" entry drops the narrowing: the full codec list comes back, with PCM and
    // its 28 formats.
    ASSERT_TRUE(w.SelectBestAccordItem("All ACM Codecs"));
    EXPECT_EQ(entries(w.cboTags), kAllCodecs);
    EXPECT_EQ(w.cboTags->currentText(), "PCM");
    EXPECT_EQ(entries(w.cboFormats), kPcmFormats);

    // A text that is no entry selects nothing and changes nothing.
    EXPECT_FALSE(w.SelectBestAccordItem("ALL ACM CODECS"));
    EXPECT_EQ(w.cboBestAccordItem->currentText(), "All ACM Codecs");
    w.Unload();
}

TEST_F(ACMConverterTest, LaunchWithoutASelectedRowKeepsTheLoadedLists)
{
    g_frmACMConverter w;
    w.Load();
    GridSource main(w);
    addItem(main.grid, ItemSpec{.name = "x.wav", .file = "/nowhere/x.wav"});
    // Row 0 is no selection, so the launch does not narrow anything: the file box has no current
    // item and the lists from Load stay as they were.
    main.grid.setSelectedRow(0);
    WriteACMConverterLaunch(w, main);
    EXPECT_EQ(w.cboBestAccordItem->currentIndex(), -1);
    EXPECT_EQ(entries(w.cboTags), kAllCodecs);
    EXPECT_EQ(w.cboTags->currentText(), "PCM");
    w.Unload();
}

TEST_F(ACMConverterTest, AFileNoCodecReadsEmptiesTheListsAndTheJobFailsOnTheEmptyNames)
{
    const QString dest = testenv::freshDir(QStringLiteral("out"));
    const QString src = testenv::freshDir(QStringLiteral("src"));
    const QString good = fixtures::makeWav(src, "good.wav");
    ASSERT_FALSE(good.isEmpty());
    EndRecorder end;
    g_frmACMConverter w;
    w.Load();
    quietEvents(w);
    w.txtToPath->setEditText(dest + "/");
    GridSource main(w);
    addItem(main.grid, ItemSpec{.name = "good.wav", .file = good, .time = "00:00:01"});
    addItem(main.grid, ItemSpec{.name = "gone.wav", .file = src + "/gone.wav", .marked = false});
    // Row 2 is the unmarked, missing file. Selecting it empties the codec and format lists, since
    // no codec reports a format for it, while the job still holds good.wav as its single marked
    // row.
    main.grid.setSelectedRow(2);
    WriteACMConverterLaunch(w, main);
    EXPECT_EQ(w.cboBestAccordItem->currentText(), src + "/gone.wav");
    EXPECT_EQ(w.cboTags->count(), 0);
    EXPECT_EQ(w.cboFormats->count(), 0);

    // The run goes ahead with empty codec and format names, so its one item fails and no output
    // file is written.
    w.cmdConvert_Click();
    ASSERT_TRUE(waitFor([&] { return !w.IsJobRunning(); }));
    const QStringList log = logMessages(w.logText());
    EXPECT_TRUE(log.contains("Destination format: ACM WAV"));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) { return l.startsWith("Error: "); }))
        << w.logText().toStdString();
    EXPECT_TRUE(w.run().hadErrors());
    EXPECT_EQ(w.lblCurrentTrack->text(), "Done with errors: 1 of 1 failed.");
    EXPECT_FALSE(QFileInfo::exists(dest + "/good.wav"));
    w.Unload();
}

TEST_F(ACMConverterTest, ConvertsToImaAdpcmAndULawWithoutTagsAndHonoursTheOverwriteBox)
{
    const QString src = testenv::freshDir(QStringLiteral("src"));
    const QString dest = testenv::freshDir(QStringLiteral("out"));
    const QString tone = fixtures::makeWav(src, "tone.wav"); // 1 s, 44.1 kHz stereo
    ASSERT_FALSE(tone.isEmpty());
    // The MP3 source is made with ffmpeg's libmp3lame at 128 kbit/s from the 1 s tone.
    const QString song = fixtures::encode(tone, src + "/song.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"});
    ASSERT_FALSE(song.isEmpty());

    EndRecorder end;
    g_frmACMConverter w;
    w.Load();
    quietEvents(w);
    w.txtToPath->setEditText(dest + "/");
    // Index 0 is the pattern "[file_name].[dest_extension]", which the launch below reads when it
    // builds names.
    w.cboFileName->setCurrentIndex(0); // [file_name].[dest_extension]
    GridSource main(w);
    ItemSpec item{.name = "song.mp3", .file = song, .time = "00:00:01"};
    item.tags = {{"COL_TAG_TITLE", "A Title"}, {"COL_TAG_ARTIST", "An Artist"}};
    addItem(main.grid, item);
    main.grid.setSelectedRow(1);
    WriteACMConverterLaunch(w, main);
    // For row 1, the file song.mp3 gives song.wav with either extension placeholder, since both
    // resolve to the WAV extension of this window.
    EXPECT_EQ(w.CreateDestFileName(1), "song.wav");
    w.cboFileName->setEditable(true);
    w.cboFileName->setEditText("[file_name].[convert_extension]");
    EXPECT_EQ(w.CreateDestFileName(1), "song.wav");
    // The pattern is put back, so the conversions below use the dest_extension form.
    w.cboFileName->setEditText("[file_name].[dest_extension]");

    const QString out = dest + "/song.wav";
    struct Target {
        const char* codec;
        int formatTag;
        const char* ffmpegCodec;
    } targets[] = {{"IMA ADPCM", 0x11, "adpcm_ima_wav"}, {"G.711 u-Law", 0x07, "pcm_mulaw"}};
    for (const Target& t : targets) {
        pickCodec(w, t.codec);
        ASSERT_GT(w.cboFormats->count(), 0);
        // With song.mp3 as the selected source, each codec's first format matches the 44100 Hz
        // source.
        EXPECT_TRUE(w.cboFormats->currentText().startsWith("44100 Hz")) << w.cboFormats->currentText().toStdString();
        w.chkOverWrite->setChecked(true); // the second target replaces the first without a question
        w.cmdConvert_Click();
        ASSERT_TRUE(waitFor([&] { return !w.IsJobRunning(); })) << t.codec;
        EXPECT_FALSE(w.run().hadErrors()) << w.logText().toStdString();
        EXPECT_EQ(fixtures::readWaveHeader(out).formatTag, t.formatTag) << t.codec;
        const fixtures::Probe p = fixtures::probe(out);
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(p.codecName, t.ffmpegCodec);
        EXPECT_EQ(p.sampleRate, 44100);
        EXPECT_NEAR(p.duration, 1.0, 0.1) << t.codec;
        // The grid row's title and artist are not carried into the compressed WAV.
        EXPECT_FALSE(p.tags.contains("title"));
        EXPECT_FALSE(p.tags.contains("artist"));
    }

    // With the box unchecked an existing file is asked about; No skips it.
    testsupport::ScriptedMessages boxes;
    // The scripted message box answers the next question with No, so the existing song.wav is kept
    // and that item is skipped.
    boxes.answer(MsgResult::No);
    w.chkOverWrite->setChecked(false);
    const QDateTime before = QFileInfo(out).lastModified();
    w.cmdConvert_Click();
    ASSERT_TRUE(waitFor([&] { return !w.IsJobRunning(); }));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The file: '" + out + "' already exists.\r\n\r\nOverwrite it?");
    EXPECT_EQ(QFileInfo(out).lastModified(), before);
    // The file still has the u-Law header left by the last target of the loop, which shows it was
    // not rewritten.
    EXPECT_EQ(fixtures::readWaveHeader(out).formatTag, 0x07);
    w.Unload();
}

namespace {

// Replaces the real control with a ScriptedConverter and collects tray balloon texts. It also adds
// two marked rows whose files do not exist, which the scripted control never reads.
class ACMConverterRunTest : public ACMConverterTest {
protected:
    void SetUp() override
    {
        ACMConverterTest::SetUp();
        dest = testenv::freshDir(QStringLiteral("out"));
        w = std::make_unique<g_frmACMConverter>();
        conv = new ScriptedConverter;
        // The window takes ownership of the control. conv stays a plain pointer to it and is valid
        // only while w exists, which is why TearDown uses it before w.reset().
        w->setConverter(std::unique_ptr<IAudioConverter>(conv));
        JobWindowHost host;
        host.tray = &tray;
        w->setHost(host);
        QObject::connect(&tray, &cSysTray::BalloonShown,
                         [this](const QString& m, const QString&, int, int) { balloons << m; });
        w->Load();
        quietEvents(*w);
        w->txtToPath->setEditText(dest + "/");
        w->cboFileName->setCurrentIndex(0);
        for (const char* name : {"a.mp3", "b.mp3"}) {
            ItemSpec s{.name = QLatin1String(name), .file = "/src/" + QLatin1String(name)};
            s.tags = {{"COL_TAG_TITLE", "T"}};
            addItem(*w->cGrid1, s);
        }
    }
    void TearDown() override
    {
        // A Hold outcome keeps the job running. Releasing it and emitting Aborted ends the run
        // before Unload, so the window is not unloaded mid-job.
        if (w->IsJobRunning()) {
            conv->holding = false;
            emit conv->Aborted();
        }
        w->Unload();
        // The window, and with it the scripted control, is destroyed before the base TearDown
        // runs.
        w.reset();
        ACMConverterTest::TearDown();
    }
    QString dest;
    cSysTray tray;
    QStringList balloons;
    EndRecorder end;
    std::unique_ptr<g_frmACMConverter> w;
    ScriptedConverter* conv = nullptr;
};

} // namespace

TEST_F(ACMConverterRunTest, AnErrorIsLoggedOnlyAndTheCaptionShowsTheTitle)
{
    // The first item fails with code 3 and text "Bad", and the second finishes. This gives the log
    // line "Error: Bad(3)" and 1 of 2 failed.
    conv->script = {Outcome{Outcome::Error, 3, "Bad"}, Outcome{Outcome::Done}};
    w->chkPlaySound->setChecked(true);
    w->lblTimeLeft->setText("Time Left: 00:01:00");
    w->cmdConvert_Click();
    ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));

    // One DestinationFormat call is made for the whole run, not one per item.
    EXPECT_EQ(conv->callsStarting("DestinationFormat"), QStringList({"DestinationFormat 2"}));
    EXPECT_EQ(conv->callsStarting("SetACMFormat"), QStringList({"SetACMFormat |"})); // empty lists: empty names
    // Although each row carries a title tag, no Tag call is made for ACM WAV output.
    EXPECT_TRUE(conv->callsStarting("Tag").isEmpty());
    // Each output name comes from the pattern with the WAV extension, placed in the destination
    // folder.
    EXPECT_EQ(conv->callsStarting("DestinationFile"),
              QStringList({"DestinationFile " + dest + "/a.wav", "DestinationFile " + dest + "/b.wav"}));
    const QStringList log = logMessages(w->logText());
    // The second log line states the destination format.
    EXPECT_EQ(log.mid(1, 1), QStringList({"Destination format: ACM WAV"}));
    EXPECT_TRUE(log.contains("Error: Bad(3)"));
    EXPECT_EQ(log.last(), "Done.");
    EXPECT_EQ(w->Caption(), JobWindow::ApplicationTitle());
    EXPECT_EQ(w->lblCurrentTrack->text(), "Done with errors: 1 of 2 failed.");
    EXPECT_EQ(w->lblTitle->text(), "ACM Converter - Done with errors: 1 of 2 failed.");
    // Time Left was set to a minute before the run, and a finished run resets it to zero. An
    // aborted run, tested next, leaves it as it was.
    EXPECT_EQ(w->lblTimeLeft->text(), "Time Left: 00:00:00");
    EXPECT_EQ(w->MousePointer(), Form::vbDefault);
    EXPECT_EQ(balloons, QStringList({"Done with errors: 1 of 2 failed."}));
    EXPECT_TRUE(w->run().hadErrors());
    // Only the sound step runs, because only chkPlaySound was checked again after quietEvents.
    EXPECT_EQ(end.steps, QStringList({"sound " + g_sPlayAtEnd}));
}

TEST_F(ACMConverterRunTest, AbortButtonLeavesTheCaptionAndCancelShowsAborted)
{
    testsupport::ScriptedMessages boxes;
    // Hold keeps the first item converting until the test releases or aborts it.
    conv->script = {Outcome{Outcome::Hold}};
    w->cmdConvert_Click();
    // The caption changes from the "ACM Converter" set by Load to the application title, which
    // here marks that the run has begun.
    ASSERT_TRUE(waitFor([&] { return w->Caption() == JobWindow::ApplicationTitle(); }));
    EXPECT_EQ(w->MousePointer(), Form::vbDefault); // no hourglass in this window
    w->lblTimeLeft->setText("Time Left: 00:00:42");
    // Yes answers the abort confirmation that cmdAbort_Click asks.
    boxes.answer(MsgResult::Yes);
    w->cmdAbort_Click();
    ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
    EXPECT_EQ(w->Caption(), JobWindow::ApplicationTitle());
    EXPECT_EQ(w->lblTimeLeft->text(), "Time Left: 00:00:42");
    EXPECT_EQ(balloons, QStringList({"Aborted."}));

    // Cancel to the overwrite question: the cancelled ending.
    QFile f(dest + "/a.wav");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The empty a.wav makes the first item ask about overwriting. Cancel ends the run at once, so
    // it is not running even without a wait.
    boxes.answer(MsgResult::Cancel);
    w->cmdConvert_Click();
    EXPECT_FALSE(w->IsJobRunning());
    EXPECT_EQ(w->Caption(), "Aborted.");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
    // Unlike the abort button, this cancelled ending sets the caption to "Aborted." and resets
    // Time Left to zero.
    EXPECT_EQ(w->lblTimeLeft->text(), "Time Left: 00:00:00");
    EXPECT_EQ(balloons, QStringList({"Aborted.", "Aborted."}));
    EXPECT_TRUE(end.steps.isEmpty());
}

TEST_F(ACMConverterTest, TheWholeLaunchShowsTheFilledWindowModally)
{
    const QString src = testenv::freshDir(QStringLiteral("src"));
    const QString file = fixtures::makeWav(src, "a.wav");
    ASSERT_FALSE(file.isEmpty());
    // This window only gives GridSource a parent. LaunchTool opens its own ACM Converter window,
    // which the queued action then inspects.
    g_frmACMConverter shape;
    GridSource main(shape);
    addItem(main.grid, ItemSpec{.name = "a.wav", .file = file});
    main.grid.setSelectedRow(1);
    QString shownFile;
    QString shownCodec;
    int shownRows = 0;
    // The action runs once the launched window is shown modally. It reads what the launch filled
    // in, then clicks Exit to end the modal loop.
    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<g_frmACMConverter&>(f);
        shownFile = w.cboBestAccordItem->currentText();
        shownCodec = w.cboTags->currentText();
        shownRows = w.cGrid1->Rows();
        w.cmdExit->click();
    });
    LaunchTool("ACM Converter", main);
    EXPECT_EQ(shownFile, file);
    EXPECT_EQ(shownCodec, "PCM");
    EXPECT_EQ(shownRows, 1);
    // The caller is marked busy for the launch and idle again after the window closes.
    EXPECT_EQ(main.busy, QStringList({"busy", "idle"}));
}
