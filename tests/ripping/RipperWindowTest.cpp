// The Audio CD Ripper window on disc images: the drive check, the launch's
// writes, and ripping through the real CD ripper control.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/mainwindow/ToolWindows.h"
#include "RipFixture.h"
#include "base/ripping/DriveCheck.h"
#include "base/common/RegistryImport.h"
#include "base/settings/TargetFormatSettings.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/g_frmAudioProp.h"
#include "components/winctl/cStatusBar.h"
#include "support/AudioFixtures.h"
#include "support/WaveHeader.h"

using namespace app;
using namespace jobstest;
using namespace riptest;

namespace {

const QString kWav = QStringLiteral("WAV - Waveform Audio Format (*.wav)");
const QString kMp3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
const QString kOgg = QStringLiteral("OGG - Ogg Media Format (*.ogg)");

// Reads the colour a label paints its text with, so the tests can tell the black OK status from
// the red error status without looking at the screen.
QColor textColour(QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

TEST(DriveCheck, TheFourOutcomesWithTheirColours)
{
    const QString d = QStringLiteral("/dev/sr1");
    // Each case pairs a drive state and track count with the expected error flag and text; only
    // the Ok case carries a count, and it shows up in the text as "OK: 12 CDA tracks".
    struct Case {
        DriveState state;
        int tracks;
        bool error;
        const char* text;
    };
    const Case cases[] = {
        {DriveState::CannotSelect, 0, true, "Cannot select '/dev/sr1' as an Audio CD."},
        {DriveState::NotAudio, 0, true, "'/dev/sr1' is not an Audio CD."},
        {DriveState::NoTracks, 0, true, "'/dev/sr1' has no CDA tracks."},
        {DriveState::Ok, 12, false, "OK: 12 CDA tracks"},
    };
    for (const Case& c : cases) {
        const DriveStatus s = DriveCheckStatus(c.state, d, c.tracks);
        EXPECT_EQ(s.error, c.error) << c.text;
        EXPECT_EQ(s.text, QString::fromLatin1(c.text));
    }
}

class RipperWindowTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // A fresh folder per test keeps files ripped by one test from setting off the overwrite
        // question in another.
        dest = testenv::freshDir(QStringLiteral("ripped"));
        // CD audio as it is: 44.1 kHz, 16 bits, stereo.
        g_lWavSamples = 44100;
        g_lWavBits = 16;
        g_lWavChannels = 1;
    }
    void TearDown() override
    {
        // A running rip refuses to unload (see the abort test), so teardown waits for it to finish
        // before unloading the window.
        if (w && w->IsJobRunning())
            waitFor([&] { return !w->IsJobRunning(); });
        if (w && w->IsLoaded())
            w->Unload();
        w.reset();
        JobTest::TearDown();
    }

    // Opens the window on the source's drive as the launch does, ready to rip
    // into dest with "[file_name].[dest_extension]" and no end events but eject.
    void open(const QString& format)
    {
        w = std::make_unique<g_frmCDRipper>();
        w->Load();
        // The launch fills the grid, caption and drive choice from the source, so the settings
        // below are made after it and are not overwritten by it.
        WriteCDRipperLaunch(*w, source);
        w->txtToPath->setEditText(dest + "/");
        w->cboTargetFormat->setCurrentIndex(w->cboTargetFormat->findText(format));
        w->cboFileName->setCurrentIndex(0);
        // The end-event boxes are cleared one by one; the eject box is left as the launch sets it,
        // so eject is the only end step a plain rip records.
        for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp})
            b->setChecked(false);
    }
    void runToEnd()
    {
        w->cmdConvert_Click();
        // The rip runs in the background; the test waits until the job stops, and fails at once if
        // the wait times out.
        ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    }
    QString out(const QString& name) const { return dest + "/" + name; }

    ImageDrives drives;
    CDSource source;
    RipEndRecorder ends;
    QString dest;
    std::unique_ptr<g_frmCDRipper> w;
};

TEST_F(RipperWindowTest, DriveCheckOnEveryKindOfDrive)
{
    // Four drives are registered in this order, so the device list must show them at indexes 0 to
    // 3 in the same order.
    const QString audio = drives.add("audio", {cdimage::audio(cdimage::makePcm(4410, 1)),
                                               cdimage::audio(cdimage::makePcm(4410, 2))});
    const QString data = drives.add("data", {cdimage::data(300)});
    // An image file that does not exist reports "not an Audio CD", while an image file that exists
    // but cannot be parsed reports "Cannot select".
    const QString empty = drives.addMissing("empty");
    const QString broken = drives.addBroken("broken");
    w = std::make_unique<g_frmCDRipper>();
    w->Load();
    ASSERT_EQ(w->cboDevices->count(), 4);
    EXPECT_EQ(w->cboDevices->itemText(0), audio);
    // The load selects the first drive and checks it.
    EXPECT_EQ(w->cboDevices->currentIndex(), 0);
    EXPECT_EQ(w->lblCDStatus->text(), "OK: 2 CDA tracks");
    EXPECT_EQ(textColour(w->lblCDStatus), QColor(Qt::black));

    const struct {
        int index;
        QString text;
    } expected[] = {
        {1, "'" + data + "' is not an Audio CD."},
        {2, "'" + empty + "' is not an Audio CD."},
        {3, "Cannot select '" + broken + "' as an Audio CD."},
    };
    for (const auto& e : expected) {
        w->cboDevices->setCurrentIndex(e.index);
        // The click handler is called after the index change so that the status is worked out for
        // the newly picked drive.
        w->cboDevices_Click();
        EXPECT_EQ(w->lblCDStatus->text(), e.text);
        EXPECT_EQ(textColour(w->lblCDStatus), QColor(Qt::red)) << e.text.toStdString();
    }
    // The check only reports: the window stays usable.
    EXPECT_TRUE(w->cmdConvert->isEnabled());
    EXPECT_TRUE(w->cboDevices->isEnabled());
}

TEST_F(RipperWindowTest, NoDriveLeavesTheListEmptyAndTheStatusReady)
{
    w = std::make_unique<g_frmCDRipper>();
    w->Load();
    EXPECT_EQ(w->cboDevices->count(), 0);
    // With no image drives set, the load has nothing to check and the status keeps its "Ready."
    // text.
    EXPECT_EQ(w->lblCDStatus->text(), "Ready.");
}

TEST_F(RipperWindowTest, LaunchTakesEveryTrackWithItsMarkAndLocksTheDrive)
{
    // This drive is registered first so the launched disc lands at index 1, which shows that the
    // launch moves the choice away from the index 0 the load picked.
    drives.add("other", {cdimage::audio(cdimage::makePcm(4410, 9))});
    QList<cdimage::Track> twelve;
    for (int t = 1; t <= 12; ++t)
        twelve << cdimage::audio(cdimage::makePcm(2000, quint32(t)));
    const QString disc = drives.add("twelve", twelve);
    source.selectDrive(disc);
    source.nodeText = "The Artist - The Album";
    // Twelve one-minute rows with rows 2, 5 and 9 marked; the window counts only the marked ones,
    // giving "3 items to convert."
    source.listTracks(disc, 12, 60, {2, 5, 9});
    source.totalTime = "180";
    source.totalSize = "30.2 MB";

    w = std::make_unique<g_frmCDRipper>();
    w->Load();
    EXPECT_EQ(w->cboDevices->currentIndex(), 0); // the load's choice
    WriteCDRipperLaunch(*w, source);

    EXPECT_EQ(w->lblFilesToConvert->text(), "3 items to convert.");
    // The source reports "180" as the marked total time, which the window reads as 180 seconds and
    // shows as 0:03:00.
    EXPECT_EQ(w->run().totalSeconds(), 180);
    EXPECT_EQ(w->cStatusBar1->PanelText("Total Size"), "Total Time: 0:03:00");
    EXPECT_EQ(w->cStatusBar1->PanelText("Total Time"), "Total Size: 30.2 MB");
    // The folder name comes from the node caption with each space turned into a hyphen: "The
    // Artist - The Album" becomes "The-Artist---The-Album".
    EXPECT_EQ(w->txtUndeForlder->text(), "The-Artist---The-Album");
    ASSERT_EQ(w->cGrid1->Rows(), 12);
    const int inc = w->cGrid1->ColumnIndex("Inc");
    for (int r = 1; r <= 12; ++r) {
        // The Inc column shows icon 1 on marked rows and icon 0 on the rest, and each row keeps
        // the file path from the source grid.
        EXPECT_EQ(w->cGrid1->Cell(r, inc).IconIndex(), (r == 2 || r == 5 || r == 9) ? 1 : 0) << r;
        EXPECT_EQ(w->cellText(r, "COL_FILE"), source.grid.Cell(r, source.grid.ColumnIndex("COL_FILE")).Text());
    }
    EXPECT_EQ(w->cboDevices->currentIndex(), 1);
    EXPECT_EQ(w->lblCDStatus->text(), "OK: 12 CDA tracks");
    // After launching on a known drive, both the drive list and the open-drive button are locked
    // so the rip stays on the disc the list came from.
    EXPECT_FALSE(w->cboDevices->isEnabled());
    EXPECT_FALSE(w->cmdOpenCD->isEnabled());
}

TEST_F(RipperWindowTest, AnUnknownDriveKeepsTheListOpen)
{
    drives.add("one", {cdimage::audio(cdimage::makePcm(4410, 1))});
    source.selectDrive("/dev/no-such-drive");
    source.listTracks("/dev/no-such-drive", 1, 1, {1});
    w = std::make_unique<g_frmCDRipper>();
    w->Load();
    WriteCDRipperLaunch(*w, source);
    // No device matches the selected drive, so the load's choice of index 0 stays and the list and
    // button remain usable.
    EXPECT_EQ(w->cboDevices->currentIndex(), 0);
    EXPECT_TRUE(w->cboDevices->isEnabled());
    EXPECT_TRUE(w->cmdOpenCD->isEnabled());
}

TEST_F(RipperWindowTest, TheLaunchShowsTheWindowModallyAndEjectIsOnAtEveryOpening)
{
    const QString disc = drives.add("disc", {cdimage::audio(cdimage::makePcm(4410, 1))});
    source.selectDrive(disc);
    source.listTracks(disc, 1, 1, {1});
    // The window is launched twice so that turning eject off during the first opening can be seen
    // not to carry over into the second.
    for (int opening = 0; opening < 2; ++opening) {
        bool seen = false;
        // Queued actions run in turn as each modal form is shown; this one handles the ripper
        // window, and the next one closes the Options window that the events link opens.
        Form::queueModalAction([&](Form& f) {
            auto* r = qobject_cast<g_frmCDRipper*>(&f);
            ASSERT_NE(r, nullptr);
            seen = true;
            EXPECT_EQ(r->windowTitle(), "Audio CD Ripper");
            EXPECT_EQ(r->cmdConvert->text(), "Rip");
            EXPECT_TRUE(r->chkOpenCDdrive->isChecked());
            EXPECT_FALSE(r->cboDevices->isEnabled());
            r->chkOpenCDdrive->setChecked(false);
            r->lblEventsSettings_Click(); // Options on Events, closed at once
            EXPECT_FALSE(r->chkOpenCDdrive->isChecked());
            r->cmdExit_Click();
        });
        Form::queueModalAction([](Form& f) { f.Unload(); }); // the Options window
        LaunchTool("Audio CD Ripper", source);
        EXPECT_TRUE(seen);
    }
    // Each launch sets the main window busy before the modal window and idle after it, so two
    // launches leave two busy/idle pairs.
    EXPECT_EQ(source.calls, QStringList({"busy", "idle", "busy", "idle"}));
}

TEST_F(RipperWindowTest, RipsTheMarkedTracksToWavSampleForSample)
{
    const QByteArray one = cdimage::makePcm(44100, 11);
    const QByteArray two = cdimage::makePcm(30000, 12);
    const QByteArray three = cdimage::makePcm(50000, 13);
    const QString disc =
        drives.add("disc", {cdimage::audio(one), cdimage::audio(two), cdimage::audio(three)});
    source.selectDrive(disc);
    // Only tracks 1 and 3 are marked, so Track02 must not be ripped even though the log counts all
    // three tracks.
    source.listTracks(disc, 3, 1, {1, 3});
    open(kWav);
    runToEnd();

    // Each ripped file holds the disc's samples padded out to whole sectors, as the image stores
    // them.
    EXPECT_EQ(fixtures::waveData(out("Track01.wav")), cdimage::sectorPadded(one));
    EXPECT_EQ(fixtures::waveData(out("Track03.wav")), cdimage::sectorPadded(three));
    EXPECT_FALSE(QFile::exists(out("Track02.wav")));
    const QStringList log = logMessages(w->logText());
    ASSERT_GE(log.size(), 6) << log.join("|").toStdString();
    EXPECT_EQ(log[0], "Preparing to rip: 3 tracks.");
    EXPECT_EQ(log[1], "Destination format: WAV");
    EXPECT_EQ(log[2], "Start to rip: Track01.cda...");
    EXPECT_TRUE(log.contains("Start to rip: Track03.cda..."));
    EXPECT_FALSE(log.contains("Start to rip: Track02.cda..."));
    // Exactly one "Done." line is logged per ripped track, so two marked tracks give two.
    EXPECT_EQ(log.filter(QRegularExpression("^Done\\.$")).size(), 2);
    EXPECT_EQ(w->lblCurrentTrack->text(), "Done.");
    EXPECT_EQ(w->windowTitle(), "Done.");
    EXPECT_EQ(w->lblFilesToConvert->text(), "Files: 3/3");
    EXPECT_FALSE(w->Timer1.Enabled());
    // Eject is the only end step, because open() clears every other end event while the launch
    // leaves eject on.
    EXPECT_EQ(ends.steps, QStringList({"eject"}));
}

TEST_F(RipperWindowTest, AFreshInstallationRipsItsFirstTrackToStereoWavAsTheFormatWindowShows)
{
    // What the set-up step leaves: the shipped settings, read by the two
    // settings windows as start-up loads them.
    QString error;
    ASSERT_TRUE(ImportRegFile(QStringLiteral(TREVANTO_SOURCE_DIR "/install/trevanto.reg"), &error)) << qPrintable(error);
    // The flag is raised only while the two settings windows are unloaded and deleted, and lowered
    // again before they are reloaded.
    g_bAppExiting = true;
    for (Form* f : std::initializer_list<Form*>{&frmOptions(), &g_frmAudioProp()}) {
        f->Unload();
        delete f;
    }
    g_bAppExiting = false;
    // The sound globals and the target format are cleared so that anything the rip relies on
    // afterwards can only come from the imported settings, read back by the two reloaded windows.
    g_lWavSamples = g_lWavBits = g_lWavChannels = 0;
    g_sTargetFormat.clear();
    frmOptions().Load();
    g_frmAudioProp().Load();
    EXPECT_EQ(g_frmAudioProp().cboChannelsWAV->currentText(), "Stereo");

    const QByteArray pcm = cdimage::makePcm(44100, 31);
    const QString disc = drives.add("disc", {cdimage::audio(pcm)});
    source.selectDrive(disc);
    source.listTracks(disc, 1, 1, {1});
    w = std::make_unique<g_frmCDRipper>();
    w->Load();
    WriteCDRipperLaunch(*w, source);
    EXPECT_EQ(w->cboTargetFormat->currentText(), kWav) << "the shipped target format";
    w->txtToPath->setEditText(dest + "/");
    w->cboFileName->setCurrentIndex(0);
    for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp})
        b->setChecked(false);
    runToEnd();

    const fixtures::WaveHeader h = fixtures::readWaveHeader(out("Track01.wav"));
    ASSERT_TRUE(h.ok);
    EXPECT_EQ(h.formatTag, 1) << "PCM";
    // The file is checked as stereo because that is what the format window shows once the shipped
    // settings are loaded.
    EXPECT_EQ(h.channels, 2) << "stereo";
    EXPECT_EQ(h.sampleRate, 44100);
    EXPECT_EQ(h.bitsPerSample, 16);
    EXPECT_EQ(fixtures::waveData(out("Track01.wav")), cdimage::sectorPadded(pcm)) << "the disc's samples as they are";
}

TEST_F(RipperWindowTest, RipsToMp3AndOggWithTheRowsTags)
{
    const QByteArray pcm = cdimage::makePcm(44100, 21);
    const QString disc = drives.add("disc", {cdimage::audio(cdimage::makePcm(4410, 20)), cdimage::audio(pcm)});
    source.selectDrive(disc);
    source.listTracks(disc, 2, 1, {2});
    const int r = 2;
    // Tags are set on row 2 of the source grid; the launch copies them into the ripper, and the
    // encoder writes them into the file.
    auto set = [&](const char* key, const QString& v) { source.grid.SetCell(r, source.grid.ColumnIndex(key), v); };
    set("COL_TAG_TITLE", "Second Song");
    set("COL_TAG_ARTIST", "The Artist");
    set("COL_TAG_ALBUM", "The Album");
    set("COL_TAG_TRACK", "[TRACK_NUM]");
    for (const QString& format : {kMp3, kOgg}) {
        open(format);
        // Eject is turned off so that neither format run records an end step.
        w->chkOpenCDdrive->setChecked(false);
        runToEnd();
        const QString file = out(format == kMp3 ? "Track02.mp3" : "Track02.ogg");
        const qint64 frames = fixtures::decodedFrames(file);
        // Four bytes make one 16-bit stereo frame, so the padded byte count divided by 4 gives the
        // expected frame count; a slack of two 1152-sample MP3 frames allows for encoder padding.
        const qint64 expected = cdimage::sectorPadded(pcm).size() / 4;
        EXPECT_NEAR(double(frames), double(expected), 1152.0 * 2) << file.toStdString();
        const fixtures::Probe p = fixtures::probe(file);
        EXPECT_EQ(p.tags.value("title"), "Second Song") << file.toStdString();
        EXPECT_EQ(p.tags.value("artist"), "The Artist");
        EXPECT_EQ(p.tags.value("album"), "The Album");
        // Both track-tag names are accepted, since the MP3 and Ogg probes may report the number
        // under different keys.
        EXPECT_TRUE(p.tags.value("track") == "2" || p.tags.value("tracknumber") == "2")
            << p.tags.value("track").toStdString();
        w->Unload();
        // The window is unloaded and dropped after each format so that the next open() starts from
        // a new window.
        w.reset();
    }
    EXPECT_TRUE(ends.steps.isEmpty());
}

TEST_F(RipperWindowTest, ARangedTrackThenAWholeTrack)
{
    const QByteArray one = cdimage::makePcm(44100 * 3, 31);
    const QByteArray two = cdimage::makePcm(44100 * 2, 32);
    const QString disc = drives.add("disc", {cdimage::audio(one), cdimage::audio(two)});
    source.selectDrive(disc);
    source.listTracks(disc, 2, 3, {1, 2});
    // A lambda called on the spot looks up the COL_RANGE_ALL column index once.
    const int col = [&](const char* k) { return source.grid.ColumnIndex(k); }("COL_RANGE_ALL");
    // Setting the range flag to "0" makes row 1 rip only part of the track, starting at 1 second
    // and lasting 1 second.
    source.grid.SetCell(1, col, "0");
    source.grid.SetCell(1, source.grid.ColumnIndex("COL_RANGE_START_TIME"), "1");
    source.grid.SetCell(1, source.grid.ColumnIndex("COL_RANGE_LENGTH_TIME"), "1");
    open(kWav);
    runToEnd();
    // With 44100 frames of 4 bytes per second, a 1-second start and 1-second length pick bytes
    // 176400 to 352799 of the first track.
    EXPECT_EQ(fixtures::waveData(out("Track01.wav")), one.mid(44100 * 4, 44100 * 4));
    EXPECT_EQ(fixtures::waveData(out("Track02.wav")), cdimage::sectorPadded(two));
}

TEST_F(RipperWindowTest, OverwriteQuestionYesNoCancel)
{
    QList<cdimage::Track> tracks;
    for (int t = 1; t <= 3; ++t)
        tracks << cdimage::audio(cdimage::makePcm(4410, quint32(40 + t)));
    const QString disc = drives.add("disc", tracks);
    source.selectDrive(disc);
    source.listTracks(disc, 3, 1, {1, 2, 3});
    // Each existing file is 3 bytes ("old"), so a size other than 3 means the file was replaced.
    for (const char* name : {"Track01.wav", "Track02.wav", "Track03.wav"}) {
        QFile f(out(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    open(kWav);
    // The turn-off box is checked so the test can show that Cancel also stops the countdown.
    w->chkTurnOffComputer->setChecked(true);
    testsupport::ScriptedMessages boxes;
    // The answers are used in order: Yes replaces Track01, No skips Track02, and Cancel at Track03
    // aborts the whole rip.
    boxes.answer(MsgResult::Yes).answer(MsgResult::No).answer(MsgResult::Cancel);
    runToEnd();
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.shown()[0].text,
              "The file: '" + out("Track01.wav") + "' already exists.\r\n\r\nOverwrite it?");
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    EXPECT_NE(QFileInfo(out("Track01.wav")).size(), 3); // replaced
    EXPECT_EQ(QFileInfo(out("Track02.wav")).size(), 3);  // skipped
    EXPECT_EQ(QFileInfo(out("Track03.wav")).size(), 3);  // cancelled
    const QStringList log = logMessages(w->logText());
    EXPECT_TRUE(log.contains("Overwrite it..."));
    EXPECT_EQ(log.last(), "Aborted.");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
    EXPECT_EQ(w->windowTitle(), "Aborted.");
    EXPECT_TRUE(ends.steps.isEmpty()); // no end events after Cancel
    EXPECT_FALSE(w->Timer1.Enabled()); // stopped at this end too
}

TEST_F(RipperWindowTest, AnErrorOnTheLastTrackRunsEveryEndEventButTheCountdown)
{
    const QString disc = drives.add("disc", {cdimage::audio(cdimage::makePcm(4410, 51)),
                                             cdimage::audio(cdimage::makePcm(4410, 52)), cdimage::data(300)});
    source.selectDrive(disc);
    source.listTracks(disc, 3, 1, {1, 3});
    open(kWav);
    w->chkPlaySound->setChecked(true);
    w->chkOpenDestFolder->setChecked(true);
    w->chkTurnOffComputer->setChecked(true);
    runToEnd();
    EXPECT_TRUE(QFile::exists(out("Track01.wav")));
    EXPECT_FALSE(QFile::exists(out("Track03.wav")));
    const QStringList errors = logMessages(w->logText()).filter(QRegularExpression("^Error: "));
    ASSERT_EQ(errors.size(), 1);
    // Exactly one error line is logged, and it ends in the code the failed rip reports.
    EXPECT_TRUE(errors[0].endsWith("(23)")) << errors[0].toStdString();
    EXPECT_EQ(w->lblCurrentTrack->text(), "Done with errors: 1 of 2 failed.");
    EXPECT_EQ(w->lblTitle->text(), "Audio CD Ripper - Done with errors: 1 of 2 failed.");
    // Sound, folder and eject run in that order even after the error, and no countdown follows
    // despite the turn-off box being checked.
    ASSERT_EQ(ends.steps.size(), 3);
    EXPECT_TRUE(ends.steps[0].startsWith("sound "));
    EXPECT_EQ(ends.steps[1].toStdString(), ("folder " + dest).toStdString());
    EXPECT_EQ(ends.steps[2], "eject");
}

TEST_F(RipperWindowTest, TheCountdownComesAfterTheEject)
{
    const QString disc = drives.add("disc", {cdimage::audio(cdimage::makePcm(4410, 61))});
    source.selectDrive(disc);
    source.listTracks(disc, 1, 1, {1});
    open(kWav);
    w->chkTurnOffComputer->setChecked(true);
    runToEnd();
    // With turn-off checked and no error, the 30-second countdown is recorded after the eject.
    EXPECT_EQ(ends.steps, QStringList({"eject", "countdown 30"}));
}

TEST_F(RipperWindowTest, AbortStopsTheRipAndTheTimerAndTheWindowCannotCloseMeanwhile)
{
    // A 30-second track ripped to MP3 keeps the job running long enough for the abort clicks
    // below.
    const QString disc = drives.add("disc", {cdimage::audio(cdimage::makePcm(44100 * 30, 71))});
    source.selectDrive(disc);
    source.listTracks(disc, 1, 30, {1});
    open(kMp3);
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::No).answer(MsgResult::Yes);
    w->cmdConvert_Click();
    ASSERT_TRUE(w->IsJobRunning());
    // While the rip runs, Unload returns false and the window stays loaded.
    EXPECT_FALSE(w->Unload());
    EXPECT_TRUE(w->IsLoaded());
    // The first scripted answer is No, so the abort question leaves the rip running.
    w->cmdAbort_Click(); // No: the rip goes on
    EXPECT_TRUE(w->IsJobRunning());
    w->cmdAbort_Click(); // Yes
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, "Abort operation?" + QString(38, ' '));
    ASSERT_TRUE(waitFor([&] { return !w->IsJobRunning(); }));
    EXPECT_EQ(logMessages(w->logText()).last(), "Aborted.");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
    EXPECT_FALSE(w->Timer1.Enabled());
    // An aborted rip leaves no partial output file and runs no end events.
    EXPECT_FALSE(QFile::exists(out("Track01.mp3")));
    EXPECT_TRUE(ends.steps.isEmpty());
    EXPECT_TRUE(w->Unload());
}

} // namespace
