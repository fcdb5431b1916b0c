// The preview player of the real main window, with the real player on SDL's
// disk driver: play to the end, restart, pause and resume, stop, the next
// marked item, a missing file, the slider, the length of a clicked item, the
// info grid's facts and a track of a disc image. The window's timers are
// ticked by hand; the player's end of playback is waited for.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QTest>
#include <chrono>
#include <cmath>
#include <thread>

#include "MainWindowFixture.h"
#include "base/lists/ItemsListFile.h"
#include "base/lists/TreeNodeKey.h"
#include "components/graph/cAudioGraph.h"
#include "components/platform/Timer.h"
#include "components/player/PlayerSource.h"
#include "components/player/cPlayer.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cToolbar.h"
#include "player/PlayerHarness.h"
#include "support/AudioFixtures.h"
#include "support/CdImage.h"

using namespace app;
using namespace mainwintest;

namespace {

constexpr int kWaitMs = 60000;

// Builds one list-file line for a file: the item name is the file name without its folder, so
// "/x/a.wav" gives "a.wav", and `inc` becomes the record's mark, which loadList passes as 1 unless
// its marks say otherwise.
QString record(const QString& file, int inc = 1)
{
    ListRecord r;
    r.incIcon = inc;
    r.itemName = QFileInfo(file).fileName();
    r.file = file;
    r.rangeAll = QStringLiteral("1");
    return BuildListRecord(r);
}

// A mono 44.1 kHz 16-bit WAVE file of a chord (330 Hz loudest) with some noise.
bool writeChord(const QString& path, int seconds)
{
    // 44100 frames a second and two bytes a frame, so 20 seconds gives 882000 frames and 1764000
    // bytes of samples, all reserved at once.
    const int rate = 44100;
    const qint64 frames = qint64(rate) * seconds;
    QByteArray data;
    data.reserve(int(frames * 2));
    // A fixed seed makes every run write the same noise, so the spectrum the picture test checks
    // does not vary between runs.
    quint32 noise = 12345;
    for (qint64 i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // One step of a linear congruential generator; the multiply and add wrap around in
        // quint32.
        noise = noise * 1664525u + 1013904223u;
        // The peak is at most 0.40+0.15+0.10+0.06+0.015 = 0.725; the noise term is 24 random bits
        // over 2^24, in [0,1), shifted to [-0.5,0.5) and scaled by 0.03.
        const double v = 0.40 * std::sin(2 * M_PI * 330 * t) + 0.15 * std::sin(2 * M_PI * 660 * t)
            + 0.10 * std::sin(2 * M_PI * 1320 * t) + 0.06 * std::sin(2 * M_PI * 3960 * t)
            + 0.03 * (double(noise >> 8) / double(1 << 24) - 0.5);
        // Because |v| stays under 0.725, the scaled sample stays well inside the qint16 range and
        // never clips.
        const qint16 sample = qint16(std::lround(v * 32767));
        // Low byte first, as WAVE stores 16-bit samples little-endian.
        data.append(char(sample & 0xff)).append(char((sample >> 8) & 0xff));
    }
    // Packs a value into four little-endian bytes for the header fields.
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int k = 0; k < 4; ++k)
            b[k] = char((v >> (8 * k)) & 0xff);
        return b;
    };
    auto le16 = [](quint16 v) { return QByteArray(1, char(v & 0xff)) + QByteArray(1, char(v >> 8)); };
    // The RIFF size is 36 plus the data: 4 bytes for "WAVE", 8+16 for the fmt chunk and 8 for the
    // data header. The fmt fields are PCM (1), one channel, the rate, a byte rate of rate*2 and a
    // block of 2 bytes of 16 bits.
    QByteArray file = "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1)
        + le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(quint32(data.size())) + data;
    QFile f(path);
    // True only when the file opened and every byte of it was written.
    return f.open(QIODevice::WriteOnly) && f.write(file) == file.size();
}

// Runs the real main window with SDL's disk audio driver, so each test can read back the bytes the
// player sent to the "device".
class PreviewPlayerTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // With the window's timers in manual mode, they fire only when a test calls fire(), so
        // slider, graph and restart steps happen exactly where a test wants them.
        cTimer::setManualMode(true);
        // A fresh folder per test keeps one test's media and device output away from the next
        // test's.
        media = testenv::freshDir(QStringLiteral("preview"));
        output = media + QStringLiteral("/device.raw");
        // These variables are set in SetUp, before any list is loaded, so the player finds them
        // when it opens the device; played() reads the file they name.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
        // By default the device takes buffers without pausing, so short files end quickly; tests
        // that must act mid-file raise the delay.
        setDeviceDelay("0");
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        cTimer::setManualMode(false);
        // The delay is put back to "0", and the disc image variable that the disc tests set is
        // removed, so the next test does not inherit them.
        qputenv("SDL_DISKAUDIODELAY", "0");
        qunsetenv("TREVANTO_CD_IMAGES");
    }

    // The disk device's pause per buffer: "0" plays at once, "20" about in
    // real time (long enough to act while a file plays).
    static void setDeviceDelay(const char* ms) { qputenv("SDL_DISKAUDIODELAY", ms); }

    // Defaults: 44.1 kHz stereo, seed 1, noise on, 440 Hz. Tests use different seeds so that files
    // of the same length still differ.
    QString wav(const QString& name, double seconds, int rate = 44100, int channels = 2, quint32 seed = 1,
                bool noise = true, double frequency = 440)
    {
        fixtures::WavSpec spec;
        spec.seconds = seconds;
        spec.sampleRate = rate;
        spec.channels = channels;
        spec.noise = noise;
        spec.seed = seed;
        spec.frequency = frequency;
        return fixtures::makeWav(media, name, spec);
    }

    // A list "L" holding the files (marked or not), opened by the load.
    class frmMain& loadList(const QStringList& files, const QList<int>& marks = {})
    {
        // marks.value(i, 1) falls back to 1, so leaving out the marks list marks every row.
        QString text;
        for (int i = 0; i < files.size(); ++i)
            text += record(files[i], marks.value(i, 1));
        listPath = listsFolder() + QStringLiteral("L.flst");
        QDir().mkpath(listsFolder());
        QFile f(listPath);
        // EXPECT rather than ASSERT: a failed open is recorded, and the load below still runs.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((text + QStringLiteral("\r\n")).toUtf8());
        f.close();
        auto& w = loadMain();
        // These globals are reset after loadMain so that each test starts with the same options,
        // whatever the load set.
        g_bSelectTheLastItem = false;
        g_bDisplayMSGWhenErase = false;
        g_lPlayDevice = -1;
        // Row 1 is selected so that a bare "Play" plays the first file.
        w.cGrid1->setSelectedRow(1);
        return w;
    }

    static void click(class frmMain& w, const char* key)
    {
        // Finds the toolbar button by its key. The ASSERT below only leaves this helper, so the
        // test goes on and fails again at the next check.
        QToolButton* b = w.tlbrPlayButtons->button(w.tlbrPlayButtons->ButtonIndex(QLatin1String(key)));
        ASSERT_NE(b, nullptr) << key;
        b->click();
    }

    static bool rowBold(class frmMain& w, int row)
    {
        // Columns are 1-based; the row counts as bold only if every cell of it is bold.
        for (int c = 1; c <= w.cGrid1->Columns(); ++c)
            if (!w.cGrid1->CellFont(row, c).bold())
                return false;
        return true;
    }
    // Counts rows that have at least one bold cell; the break stops a row from being counted once
    // per column.
    static int boldRows(class frmMain& w)
    {
        int n = 0;
        for (int r = 1; r <= w.cGrid1->Rows(); ++r)
            for (int c = 1; c <= w.cGrid1->Columns(); ++c)
                if (w.cGrid1->CellFont(r, c).bold()) {
                    ++n;
                    break;
                }
        return n;
    }
    static QString mainPanel(class frmMain& w) { return w.cStatusBar1->PanelText(QStringLiteral("Main")); }
    static bool pauseDown(class frmMain& w) { return w.tlbrPlayButtons->ButtonChecked(QStringLiteral("Pause")); }

    // Waits for the player's end-of-playback events to reach `count`, and
    // lets the window handle the last one.
    static void waitForDone(QSignalSpy& done, int count)
    {
        // qWaitFor keeps handling events while it polls, so the player's queued ends reach the
        // spy; a timeout fails with the count that was reached.
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() >= count; }, kWaitMs))
            << "PlayDone " << done.count() << " of " << count;
        QCoreApplication::processEvents();
    }

    // The playing state the window shows for a row.
    static void expectPlaying(class frmMain& w, int row)
    {
        // Every sign of playback at once: the flag, the status panel and its icon, exactly one
        // bold row, a bold tree node that is also the selected one, and both playback timers
        // running.
        EXPECT_TRUE(w.IsPreviewPlaying());
        EXPECT_EQ(mainPanel(w), "Playing");
        EXPECT_EQ(w.cStatusBar1->PanelIcon(QStringLiteral("Main")), 38);
        EXPECT_TRUE(rowBold(w, row));
        EXPECT_EQ(boldRows(w), 1);
        EXPECT_TRUE(w.PlayingNode());
        EXPECT_TRUE(w.PlayingNode() == w.cTreeView1->SelectedNode());
        EXPECT_TRUE(w.PlayingNode().Bold());
        EXPECT_TRUE(w.tmSlider->Enabled());
        EXPECT_TRUE(w.tmrAudioData->Enabled());
    }
    // The idle state the end-of-playback handler leaves.
    static void expectIdle(class frmMain& w)
    {
        // The reverse of expectPlaying, and in addition the restart timer is off, the slider and
        // position label are at zero and Pause is up.
        EXPECT_FALSE(w.IsPreviewPlaying());
        EXPECT_EQ(mainPanel(w), "Ready.");
        EXPECT_EQ(w.cStatusBar1->PanelIcon(QStringLiteral("Main")), 47);
        EXPECT_EQ(boldRows(w), 0);
        EXPECT_FALSE(w.cTreeView1->SelectedNode().Bold());
        EXPECT_FALSE(w.tmSlider->Enabled());
        EXPECT_FALSE(w.tmrAudioData->Enabled());
        EXPECT_FALSE(w.tmrPlayer->Enabled());
        EXPECT_EQ(w.cSlider1->Value(), 0);
        EXPECT_EQ(w.lblCurrentPositionSec->text(), "0:00:00");
        EXPECT_FALSE(pauseDown(w));
    }

    // An empty array when the device file does not exist, which means nothing reached the device
    // yet.
    QByteArray played() const
    {
        QFile f(output);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // `media` holds the test's files and the device output; `listPath` is set by loadList and is
    // the key that PlayingNode is compared with.
    QString media;
    QString output;
    QString listPath;
};

TEST_F(PreviewPlayerTest, PlayRunsToTheEndAndTheWindowReturnsToIdle)
{
    // 0.4 s is short enough for the device, with no delay, to reach the end quickly.
    const QString a = wav(QStringLiteral("a.wav"), 0.4);
    auto& w = loadList({a});
    QSignalSpy done(w.cPlayer1, &cPlayer::PlayDone);
    QSignalSpy amp(w.cAudioGraphAmp, &cAudioGraph::GraphValue);
    QSignalSpy freq(w.cAudioGraphFreq, &cAudioGraph::GraphValue);

    // The graph timer draws nothing while nothing plays.
    w.tmrAudioData->setEnabled(true);
    // The timer is enabled only for this one fire and then turned off again, so the check of the
    // playing state that follows sees the timer as Play left it.
    w.tmrAudioData->fire();
    w.tmrAudioData->setEnabled(false);
    EXPECT_EQ(amp.count() + freq.count(), 0);

    click(w, "Play");
    expectPlaying(w, 1);
    // The 0.4 s file shows "0:00:00" as its length, yet the slider's maximum is 1.
    EXPECT_EQ(w.cSlider1->Max(), 1) << "a file under a second still gives the slider a range";
    EXPECT_EQ(w.lbTotalLengthSec->text(), "0:00:00");
    EXPECT_EQ(w.PlayingNode().Key(), listPath);

    // The graphs get what the device plays, once it has taken some.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls for up to 60 seconds until the player has handed some frames to its audio data, so the
    // graph timer fired below has samples to send.
    while ((!w.cPlayer1->AudioData() || w.cPlayer1->AudioData()->frames() == 0)
           && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(w.tmrAudioData->fire());
    EXPECT_EQ(amp.count(), 1);
    EXPECT_EQ(freq.count(), 1);
    // Early in the file the position tick still leaves the slider at 0.
    ASSERT_TRUE(w.tmSlider->fire());
    EXPECT_EQ(w.cSlider1->Value(), 0);

    waitForDone(done, 1);
    expectIdle(w);
    EXPECT_FALSE(w.PlayingNode().Bold());
    EXPECT_EQ(w.PlayingNode().Key(), listPath) << "after a playback that ran out the node is kept, not bold";
    // Handles events again and checks that the count is still 1, so the end of playback was
    // reported only once.
    QApplication::processEvents();
    EXPECT_EQ(done.count(), 1);
    // What the device played is the file, every sample in order.
    EXPECT_TRUE(playertest::sameFrames(playertest::withoutSilence(played(), 4), playertest::wavData(a), 4));
}

TEST_F(PreviewPlayerTest, TheNextMarkedRowBelowFollowsNeverWrapping)
{
    QStringList files;
    for (int i = 1; i <= 4; ++i)
        files << wav(QStringLiteral("f%1.wav").arg(i), 0.3, 8000, 1, quint32(i));
    auto& w = loadList(files);
    const int inc = w.cGrid1->ColumnIndex(QStringLiteral("Inc"));

    // `selected` is the row Play starts on, `marks` the Inc value of rows 1 to 4, and `played` the
    // rows expected to play, in order.
    struct Case {
        bool goToNext;
        int selected;
        QList<int> marks;
        QList<int> played;
    };
    // For example, in the first case row 1 plays although it is unmarked, because it was selected;
    // then the next marked rows below it, 3 and 4, play, and after row 4 nothing follows.
    const Case cases[] = {
        {true, 1, {0, 0, 1, 1}, {1, 3, 4}},
        {true, 1, {1, 0, 1, 0}, {1, 3}},
        {true, 2, {1, 0, 0, 0}, {2}},      // rows above are never taken
        {true, 4, {1, 1, 1, 1}, {4}},      // the last row: no wrap to the first
        {false, 1, {1, 1, 1, 1}, {1}},     // the option off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("selected %1, option %2").arg(c.selected).arg(c.goToNext).toStdString());
        g_bGoToNextItem = c.goToNext;
        for (int r = 1; r <= 4; ++r)
            w.cGrid1->SetCell(r, inc, QVariant(), cGrid::kSingleLineEllipsis, c.marks[r - 1]);
        w.cGrid1->setSelectedRow(c.selected);

        // After each end of playback: the selected row and whether it plays.
        QList<int> played{c.selected};
        bool idle = false;
        // After each end of playback: if the window is still playing, it has moved to another row,
        // so that row is recorded; otherwise the chain is over.
        QMetaObject::Connection watch = QObject::connect(w.cPlayer1, &cPlayer::PlayDone, [&] {
            if (w.IsPreviewPlaying())
                played << w.cGrid1->SelectedRow();
            else
                idle = true;
        });
        click(w, "Play");
        EXPECT_TRUE(QTest::qWaitFor([&] { return idle; }, kWaitMs));
        // Disconnecting keeps the lambda, which refers to this iteration's locals, from running
        // again in later cases.
        QObject::disconnect(watch);
        EXPECT_EQ(played, c.played);
        expectIdle(w);
    }
}

TEST_F(PreviewPlayerTest, PlayWhilePlayingRestartsOnTheSelectedRowWithoutGoingToTheNext)
{
    // 20 ms per buffer makes the 10 s files play in about real time, leaving time to act while one
    // plays.
    setDeviceDelay("20");
    auto& w = loadList({wav(QStringLiteral("a.wav"), 10, 44100, 1, 1), wav(QStringLiteral("b.wav"), 6, 44100, 1, 2),
                        wav(QStringLiteral("c.wav"), 10, 44100, 1, 3)});
    g_bGoToNextItem = true; // every row is marked
    QSignalSpy done(w.cPlayer1, &cPlayer::PlayDone);

    click(w, "Play");
    expectPlaying(w, 1);
    EXPECT_EQ(w.lbTotalLengthSec->text(), "0:00:10");
    w.cGrid1->setSelectedRow(2);
    // A second Play while playing stops the file and leaves the restart to the player timer, which
    // the test fires by hand below.
    click(w, "Play");
    EXPECT_FALSE(w.IsPreviewPlaying());
    EXPECT_TRUE(w.tmrPlayer->Enabled()) << "a restart is pending";

    // The stopped playback's end does not move on to row 3.
    waitForDone(done, 1);
    EXPECT_FALSE(w.IsPreviewPlaying());
    // The end of the stopped file leaves row 2 selected, although g_bGoToNextItem is on and row 3
    // is marked.
    EXPECT_EQ(w.cGrid1->SelectedRow(), 2);
    EXPECT_EQ(mainPanel(w), "Ready.");
    EXPECT_EQ(boldRows(w), 0);
    EXPECT_TRUE(w.tmrPlayer->Enabled());

    // The restart plays the row selected now, from its beginning.
    ASSERT_TRUE(w.tmrPlayer->fire());
    EXPECT_FALSE(w.tmrPlayer->Enabled());
    expectPlaying(w, 2);
    EXPECT_EQ(w.lbTotalLengthSec->text(), "0:00:06");
    // 6 s file; a position under 3 s shows it started again rather than going on from row 1's
    // position.
    EXPECT_LT(w.cPlayer1->PositionSeconds(), 3.0) << "from the beginning";

    // Stop: idle, and no next item either.
    click(w, "Stop");
    // Stop clears the playing node at once; the window returns to idle only when the player's end
    // arrives.
    EXPECT_FALSE(w.IsPreviewPlaying());
    EXPECT_FALSE(w.PlayingNode());
    waitForDone(done, 2);
    expectIdle(w);
    EXPECT_EQ(w.cGrid1->SelectedRow(), 2);
    // No second end and no further playback follow the stop.
    QApplication::processEvents();
    EXPECT_EQ(done.count(), 2);
}

TEST_F(PreviewPlayerTest, PauseResumeSeekAndStopWhilePaused)
{
    setDeviceDelay("20");
    auto& w = loadList({wav(QStringLiteral("a.wav"), 10, 44100, 1, 1), wav(QStringLiteral("b.wav"), 10, 44100, 1, 2)});
    QSignalSpy done(w.cPlayer1, &cPlayer::PlayDone);

    // Nothing plays: Pause pops back up, a slider move seeks nothing.
    click(w, "Pause");
    EXPECT_FALSE(pauseDown(w));
    w.cSlider1->setMax(10);
    // ScrollStart, setValue and ScrollEnd together stand for one drag of the slider by the user.
    w.cSlider1_ScrollStart(0);
    w.cSlider1->setValue(4);
    w.cSlider1_ScrollEnd(4);
    EXPECT_FALSE(w.IsPreviewPlaying());
    EXPECT_FALSE(w.tmSlider->Enabled());

    click(w, "Play");
    expectPlaying(w, 1);
    click(w, "Pause");
    EXPECT_TRUE(pauseDown(w));
    EXPECT_TRUE(w.cPlayer1->IsPaused());
    EXPECT_TRUE(w.IsPreviewPlaying());

    // Play while paused resumes the held file, whichever row is selected now.
    w.cGrid1->setSelectedRow(2);
    click(w, "Play");
    EXPECT_FALSE(w.cPlayer1->IsPaused());
    EXPECT_FALSE(pauseDown(w));
    EXPECT_TRUE(rowBold(w, 1));
    EXPECT_FALSE(rowBold(w, 2));
    EXPECT_EQ(done.count(), 0);

    // Pause released by a second click resumes.
    click(w, "Pause");
    EXPECT_TRUE(w.cPlayer1->IsPaused());
    click(w, "Pause");
    EXPECT_FALSE(w.cPlayer1->IsPaused());

    // Seeking: the drag holds the position timer; its end seeks and starts it again.
    click(w, "Pause");
    // The drag's start stops the position timer, so ticks cannot move the slider while the user
    // holds it.
    w.cSlider1_ScrollStart(w.cSlider1->Value());
    EXPECT_FALSE(w.tmSlider->Enabled());
    w.cSlider1->setValue(3);
    w.cSlider1_ScrollEnd(3);
    EXPECT_TRUE(w.tmSlider->Enabled());
    // The seek uses the slider value as seconds: 3 on the slider gives position 3.
    EXPECT_EQ(w.cPlayer1->GetPosition(), 3);
    // A tick copies the player's position into the slider and the label: 3 becomes "0:00:03".
    ASSERT_TRUE(w.tmSlider->fire());
    EXPECT_EQ(w.cSlider1->Value(), 3);
    EXPECT_EQ(w.lblCurrentPositionSec->text(), "0:00:03");

    // Stop while paused: resumed, stopped, and the end puts everything back.
    click(w, "Stop");
    EXPECT_FALSE(w.cPlayer1->IsPaused());
    EXPECT_FALSE(w.IsPreviewPlaying());
    waitForDone(done, 1);
    expectIdle(w);
}

TEST_F(PreviewPlayerTest, AMissingFileIsNamedAndTheListReloadedKeepingItsRecord)
{
    const QString a = wav(QStringLiteral("a.wav"), 0.3, 8000, 1);
    const QString b = wav(QStringLiteral("b.wav"), 0.3, 8000, 1, 2);
    auto& w = loadList({a, b});
    ASSERT_EQ(w.cGrid1->Rows(), 2);
    // The file goes away after the list is loaded, so its row is still there when Play is clicked.
    ASSERT_TRUE(QFile::remove(b));
    w.cGrid1->setSelectedRow(2);

    // Each message box is answered with OK and recorded, so the test can check its text, icon and
    // buttons.
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    click(w, "Play");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, b + " is not existed.");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::OK);
    EXPECT_FALSE(w.IsPreviewPlaying());
    // The grid is reloaded without the missing item, yet the window keeps its record, and saving
    // writes that record back to the list file.
    EXPECT_EQ(w.cGrid1->Rows(), 1) << "the reloaded list lacks the item";
    ASSERT_EQ(w.KeptRecords().size(), 1);
    EXPECT_TRUE(w.KeptRecords().first().contains(b)) << "its record stays in the list file";
    w.SaveGridToFile();
    EXPECT_TRUE(ReadListFile(listPath).contains(b));
}

TEST_F(PreviewPlayerTest, AnEmptyListPlaysNothingAndAFailingPlayChangesNothing)
{
    // An empty list: Play finds no row and leaves the panel as it was.
    auto& w = loadList({});
    ASSERT_EQ(w.cGrid1->Rows(), 0);
    click(w, "Play");
    EXPECT_FALSE(w.IsPreviewPlaying());
    EXPECT_EQ(mainPanel(w), "Ready.");

    // A device the system does not have: nothing plays and nothing changes.
    w.AddPathsToList({wav(QStringLiteral("a.wav"), 0.3, 8000, 1)});
    ASSERT_EQ(w.cGrid1->Rows(), 1);
    w.cGrid1->setSelectedRow(1);
    // A marker text in the panel shows that a failed Play writes nothing to it.
    w.cStatusBar1->setPanelText(QStringLiteral("Main"), QStringLiteral("before the play"));
    const QString length = w.lbTotalLengthSec->text();
    const int sliderMax = w.cSlider1->Max();
    g_lPlayDevice = 99;
    click(w, "Play");
    EXPECT_FALSE(w.IsPreviewPlaying());
    EXPECT_EQ(mainPanel(w), "before the play");
    // The icon, the length label and the slider maximum keep what they had, and no row or node
    // turns bold.
    EXPECT_EQ(w.cStatusBar1->PanelIcon(QStringLiteral("Main")), 47);
    EXPECT_EQ(w.lbTotalLengthSec->text(), length);
    EXPECT_EQ(w.cSlider1->Max(), sliderMax);
    EXPECT_EQ(boldRows(w), 0);
    EXPECT_FALSE(w.tmSlider->Enabled());
    EXPECT_FALSE(w.PlayingNode());
}

TEST_F(PreviewPlayerTest, AClickInTheMarkColumnShowsTheLengthOnlyWhileIdle)
{
    setDeviceDelay("20");
    const QString a = wav(QStringLiteral("a.wav"), 2.6, 8000, 1);
    const QString b = wav(QStringLiteral("b.wav"), 10, 44100, 2, 2);
    // An empty list file in the lists folder, opened at the end of this test.
    makeFile(listsFolder() + "Z Empty.flst");
    auto& w = loadList({a, b});

    // The info grid reads rate, bit rate and channels from the player.
    w.cGrid1->setSelectedRow(1);
    // The numbers fit 16-bit samples: 8000×16×1 = 128000 bit/s shows as "128", and 44100×16×2 =
    // 1411200 shows as "1411".
    EXPECT_EQ(w.cGridInfo->Cell(6, 2).Text(), "8000");
    EXPECT_EQ(w.cGridInfo->Cell(7, 2).Text(), "128");
    EXPECT_EQ(w.cGridInfo->Cell(8, 2).Text(), "MONO");
    w.cGrid1->setSelectedRow(2);
    EXPECT_EQ(w.cGridInfo->Cell(6, 2).Text(), "44100");
    EXPECT_EQ(w.cGridInfo->Cell(7, 2).Text(), "1411");
    EXPECT_EQ(w.cGridInfo->Cell(8, 2).Text(), "STEREO");
    EXPECT_EQ(w.cGridInfo->Cell(9, 2).Text(), "2");
    // No row selected: the values of no row, not those of row 1.
    w.cGrid1->setSelectedRow(0);
    w.GetFileInfoToGridInfo();
    ASSERT_EQ(w.cGridInfo->Rows(), 9);
    EXPECT_EQ(w.cGridInfo->Cell(1, 2).Text(), "");
    EXPECT_EQ(w.cGridInfo->Cell(9, 2).Text(), "0");

    // Idle: a release in the mark column shows the item's length.
    w.cGrid1->setSelectedRow(1);
    // A text no real length could give, so the next check can see that the click replaced it.
    w.lblCurrentPositionSec->setText(QStringLiteral("9:99:99"));
    // A release at 400 leaves the labels alone; one at 100 shows the length, and the 2.6 s file
    // shows as "0:00:03".
    w.cGrid1_MouseUp(1, 0, 400, 10); // right of the mark column: nothing
    EXPECT_EQ(w.lbTotalLengthSec->text(), "0:00:00");
    w.cGrid1_MouseUp(1, 0, 100, 10);
    EXPECT_EQ(w.lbTotalLengthSec->text(), "0:00:03");
    EXPECT_EQ(w.lblCurrentPositionSec->text(), "0:00:00");

    // Playing: the labels stay with the file that plays.
    w.cGrid1->setSelectedRow(2);
    click(w, "Play");
    expectPlaying(w, 2);
    EXPECT_EQ(w.lbTotalLengthSec->text(), "0:00:10");
    w.cGrid1->setSelectedRow(1);
    // While a file plays, the same click leaves the labels on the playing file.
    w.cGrid1_MouseUp(1, 0, 100, 10);
    EXPECT_EQ(w.lbTotalLengthSec->text(), "0:00:10");
    EXPECT_TRUE(w.IsPreviewPlaying());
    // The spy is created after Play, so count 1 is the end caused by StopPreview.
    QSignalSpy done(w.cPlayer1, &cPlayer::PlayDone);
    w.StopPreview();
    waitForDone(done, 1);

    // An empty list has no length to show: the previous item's goes.
    w.cGrid1_MouseUp(1, 0, 100, 10);
    ASSERT_EQ(w.lbTotalLengthSec->text(), "0:00:03");
    w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listsFolder() + "Z Empty.flst"));
    ASSERT_EQ(w.cGrid1->Rows(), 0);
    EXPECT_EQ(w.lbTotalLengthSec->text(), "0:00:00");
    EXPECT_EQ(w.lblCurrentPositionSec->text(), "0:00:00");
}

TEST_F(PreviewPlayerTest, OpeningTheNodeClearingAndRemovingStopThePreview)
{
    setDeviceDelay("20");
    auto& w = loadList({wav(QStringLiteral("a.wav"), 10, 44100, 1, 1), wav(QStringLiteral("b.wav"), 10, 44100, 1, 2),
                        wav(QStringLiteral("c.wav"), 10, 44100, 1, 3)});
    g_bGoToNextItem = true;
    QSignalSpy done(w.cPlayer1, &cPlayer::PlayDone);

    click(w, "Play");
    expectPlaying(w, 1);
    // Opening the node that is already open stops the preview and reloads the same three rows.
    w.cTreeView1_NodeClick(w.cTreeView1->SelectedNode());
    EXPECT_FALSE(w.IsPreviewPlaying());
    waitForDone(done, 1);
    expectIdle(w);
    EXPECT_EQ(w.cGrid1->Rows(), 3);

    // Opening no node at all still stops the preview first.
    click(w, "Play");
    expectPlaying(w, 1);
    // A null node too stops playback before anything else.
    w.cTreeView1_NodeClick(cTreeNode());
    EXPECT_FALSE(w.IsPreviewPlaying());
    waitForDone(done, 2);
    expectIdle(w);

    w.cGrid1->setSelectedRow(2);
    click(w, "Play");
    expectPlaying(w, 2);
    // Removing the playing row stops it at once, which leaves two rows.
    w.RemoveSelectedItems();
    EXPECT_FALSE(w.IsPreviewPlaying());
    EXPECT_EQ(boldRows(w), 0);
    waitForDone(done, 3);
    expectIdle(w);
    EXPECT_EQ(w.cGrid1->Rows(), 2);

    click(w, "Play");
    EXPECT_TRUE(w.IsPreviewPlaying());
    // Clearing the list stops playback and leaves no rows.
    w.ClearList(true);
    EXPECT_FALSE(w.IsPreviewPlaying());
    waitForDone(done, 4);
    expectIdle(w);
    EXPECT_EQ(w.cGrid1->Rows(), 0);
}

TEST_F(PreviewPlayerTest, ATrackOfADiscImagePlaysThroughTheCdControl)
{
    const QString dir = testenv::freshDir(QStringLiteral("preview-disc"));
    const QByteArray pcm = cdimage::makePcm(22050, 7);
    // One audio track and one data track, so the disc node lists two rows.
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(pcm), cdimage::data(300)});
    ASSERT_FALSE(cue.isEmpty());
    // The variable and FakeDrives make the window see the image as a drive. These are set before
    // loadList so the window finds them when it loads.
    qputenv("TREVANTO_CD_IMAGES", cue.toLocal8Bit());
    FakeDrives drives({cue});
    g_lAppIncCDRipper = 1;
    auto& w = loadList({});
    g_bGoToNextItem = true;
    ASSERT_TRUE(w.cdRoot());
    ASSERT_EQ(w.cdRoot().Children().Count(), 1);
    w.cTreeView1_NodeClick(w.cdRoot().Children().Item(1));
    ASSERT_EQ(w.cGrid1->Rows(), 2);
    w.cGrid1->setSelectedRow(1);
    // A disc track's file column is the cue path followed by "/Track01.cda".
    EXPECT_EQ(w.cGrid1->Cell(1, w.cGrid1->ColumnIndex(QStringLiteral("COL_FILE"))).Text(), cue + "/Track01.cda");
    EXPECT_EQ(w.cGridInfo->Cell(6, 2).Text(), "44100");
    EXPECT_EQ(w.cGridInfo->Cell(7, 2).Text(), "1411");
    EXPECT_EQ(w.cGridInfo->Cell(8, 2).Text(), "STEREO");

    QSignalSpy done(w.cPlayer1, &cPlayer::PlayDone);
    click(w, "Play");
    expectPlaying(w, 1);
    // While a track plays, the playing node is the drive's node, not a list file's.
    EXPECT_EQ(w.PlayingNode().Key(), DriveNodeKey(cue));
    waitForDone(done, 1);
    expectIdle(w);
    EXPECT_EQ(w.cGrid1->SelectedRow(), 1) << "the data track is not marked: nothing follows";
    // The device played the track as the disc holds it (a loaded machine may
    // leave silent gaps where the device ran ahead of the reader).
    const QByteArray disc = cdimage::sectorPadded(pcm);
    EXPECT_TRUE(playertest::sameFrames(playertest::withoutSilence(played(), 4), playertest::withoutSilence(disc, 4), 4));
}

TEST_F(PreviewPlayerTest, TheSliderSeeksInATrackOfADiscImage)
{
    const QString dir = testenv::freshDir(QStringLiteral("preview-disc"));
    // Two seconds at 44100 frames a second, so the slider below gets a maximum of 2.
    const QByteArray pcm = cdimage::makePcm(2 * 44100, 9);
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(pcm)});
    ASSERT_FALSE(cue.isEmpty());
    qputenv("TREVANTO_CD_IMAGES", cue.toLocal8Bit());
    FakeDrives drives({cue});
    g_lAppIncCDRipper = 1;
    auto& w = loadList({});
    w.cTreeView1_NodeClick(w.cdRoot().Children().Item(1));
    ASSERT_EQ(w.cGrid1->Rows(), 1);
    w.cGrid1->setSelectedRow(1);
    // The delay is raised only after the disc is loaded, so only the playback runs at the slower
    // pace.
    setDeviceDelay("5");

    QSignalSpy done(w.cPlayer1, &cPlayer::PlayDone);
    // No more than 0.3 s of the track reaches the device before the seek.
    playertest::HeldSource held(cue + "/Track01.cda", 13230);
    click(w, "Play");
    ASSERT_TRUE(w.IsPreviewPlaying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.holding(); }, kWaitMs));
    EXPECT_EQ(w.cSlider1->Max(), 2);
    // Pause, seek to 1 s, release the source, then resume, so the rest of the track plays from
    // second 1.
    click(w, "Pause");
    w.cSlider1_ScrollStart(0);
    w.cSlider1->setValue(1);
    w.cSlider1_ScrollEnd(1);
    EXPECT_EQ(w.cPlayer1->GetPosition(), 1);
    held.release();
    click(w, "Pause");
    waitForDone(done, 1);
    expectIdle(w);

    // What played: the start of the track up to the pause, then the track
    // from its first second on, to its end.
    const QByteArray out = playertest::withoutSilence(played(), 4);
    // Four bytes a frame, so 44100*4 bytes is the first second; what is left is the part played
    // after the seek.
    const QByteArray fromOne = playertest::trimmed(cdimage::sectorPadded(pcm).mid(44100 * 4), 4);
    ASSERT_GE(out.size(), fromOne.size());
    EXPECT_TRUE(playertest::sameFrames(out.right(fromOne.size()), fromOne, 4));
    // Whatever comes before the part after the seek must match the start of the track, however
    // much of it was played before the pause.
    const QByteArray before = out.left(out.size() - fromOne.size());
    EXPECT_TRUE(playertest::sameFrames(before, pcm.left(before.size()), 4));
}

TEST_F(PreviewPlayerTest, PictureOfTheWindowWhilePlaying)
{
    // The settings are stored before loadList so the window reads them when it loads.
    settingstest::store(QStringLiteral("General"), QStringLiteral("picColor"), QStringLiteral("8421376"));
    settingstest::store(QStringLiteral("General"), QStringLiteral("picTextColor"), QStringLiteral("16777215"));
    for (const char* box : {"chkDisplayTitle", "chkDisplayPlayer", "chkDisplayAudioGraph", "chkDisplayGridLine"})
        settingstest::store(QStringLiteral("General"), QLatin1String(box), QStringLiteral("1"));
    settingstest::store(QStringLiteral("General"), QStringLiteral("lWidth"), QStringLiteral("14400"));
    settingstest::store(QStringLiteral("General"), QStringLiteral("lHeight"), QStringLiteral("8100"));
    setDeviceDelay("20");
    // A chord over a little noise, 330 Hz the loudest, so the spectrum shows peaks.
    const QString song = media + QStringLiteral("/Evening Song.wav");
    ASSERT_TRUE(writeChord(song, 20));
    // Pure tones without noise on the other two rows; only row 2's chord is played and checked.
    auto& w = loadList({wav(QStringLiteral("Morning Walk.wav"), 3, 44100, 2, 1, false, 523), song,
                        wav(QStringLiteral("Night Drive.wav"), 4, 44100, 2, 3, false, 196)});
    // Shown, events handled and resized before Play, so the graphs and labels are laid out when
    // the window is grabbed.
    w.Show();
    QApplication::processEvents();
    w.Form_Resize();
    w.cGrid1->setSelectedRow(2);
    click(w, "Play");
    expectPlaying(w, 2);

    // Let the device take about a second of sound, then feed the graphs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.cPlayer1->PositionSeconds() >= 1.2; }, kWaitMs));
    // The spy is created after the wait, so it sees only the emission from the manual fire.
    QSignalSpy freq(w.cAudioGraphFreq, &cAudioGraph::GraphValue);
    ASSERT_TRUE(w.tmrAudioData->fire());
    ASSERT_TRUE(w.tmSlider->fire());
    ASSERT_EQ(freq.count(), 1);
    // The first argument of the single emission is the strongest frequency; it must be within 30
    // Hz of 330.
    EXPECT_NEAR(freq.first().first().toInt(), 330, 30) << "the spectrum's strongest tone";
    EXPECT_GE(w.cSlider1->Value(), 1);
    // The position label uses the player's own time format for the slider value.
    EXPECT_EQ(w.lblCurrentPositionSec->text(), w.cPlayer1->FormatTime(w.cSlider1->Value()));
    QApplication::processEvents();

    const QImage picture = w.grab().toImage();
    for (QWidget* graph : {static_cast<QWidget*>(w.cAudioGraphAmp), static_cast<QWidget*>(w.cAudioGraphFreq)}) {
        const QImage g = graph->grab().toImage();
        // At least three distinct colours in each graph show that something was drawn over the
        // background and border.
        QSet<QRgb> colours;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                colours.insert(g.pixel(x, y));
        EXPECT_GE(colours.size(), 3) << "background, border and a drawing";
    }
    const QString dirOut = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    // The picture is saved only when a folder is given in the environment.
    if (!dirOut.isEmpty()) {
        QDir().mkpath(dirOut);
        EXPECT_TRUE(picture.save(dirOut + QStringLiteral("/main-window-playing.png"), "PNG"));
    }
    QSignalSpy done(w.cPlayer1, &cPlayer::PlayDone);
    // Stopping here makes the test end with the window idle, after the player's end has arrived.
    w.StopPreview();
    waitForDone(done, 1);
}

} // namespace
