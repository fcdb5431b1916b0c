// The one-file conversion window as the analyser and Text To Speech call
// it: deferred start once shown, WAV or target-format settings, the short
// tag expansion, the three endings with the caller's flag, a close mid-run,
// and real conversions read back by ffprobe.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "JobFixture.h"
#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "components/winctl/XP_ProgressBar.h"
#include "gui/jobs/g_frmAudioEditorProc.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

using namespace app;
using namespace jobstest;

namespace {

// The target text as a caller passes it. The window picks the format from its first three letters.
const QString kMp3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");

class AudioEditorProcTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // The window reports aborts through this pointer, so each test reads its own flag, which
        // starts cleared.
        g_frmAudioEditorProc::setAbortedFlag(&aborted);
        aborted = false;
        dir = testenv::freshDir(QStringLiteral("proc"));
    }
    void TearDown() override
    {
        // The factory and the flag pointer are cleared before the shared window goes, so no later
        // test uses this fixture's members.
        g_frmAudioEditorProc::setConverterFactory(nullptr);
        g_frmAudioEditorProc::setAbortedFlag(nullptr);
        const bool exiting = g_bAppExiting;
        // g_bAppExiting is held true only across the unload and delete of the shared window, then
        // put back to its earlier value.
        g_bAppExiting = true;
        g_frmAudioEditorProc().Unload();
        delete &g_frmAudioEditorProc();
        g_bAppExiting = exiting;
        JobTest::TearDown();
    }
    // Each load gets a scripted control; `conv` is the latest.
    void useScripted(std::deque<Outcome> script = {})
    {
        // The script is captured by value, so every load gets its own copy of the same outcomes.
        // conv is moved to each new control, which the window then owns.
        g_frmAudioEditorProc::setConverterFactory([this, script] {
            auto c = std::make_unique<ScriptedConverter>();
            c->script = script;
            conv = c.get();
            return std::unique_ptr<IAudioConverter>(std::move(c));
        });
    }
    // The caller's steps: load, (target), ConvertFile, modal show; `during`
    // runs in the modal loop before the timer ticks.
    void runModal(const QString& source, const QString& destination, const QString& target = QString(),
                  std::function<void(class g_frmAudioEditorProc&)> after = nullptr)
    {
        auto& proc = g_frmAudioEditorProc();
        proc.Load();
        // Only a null QString skips this. An empty "" target still sets g_bConvertTo, which the
        // empty-text case below relies on.
        if (!target.isNull()) {
            proc.g_sConvertToTarget = target;
            proc.g_bConvertTo = true;
        }
        proc.ConvertFile(source, destination);
        Form::queueModalAction([this, after](Form& f) {
            auto& w = static_cast<class g_frmAudioEditorProc&>(f);
            // With no scripted control, conv is null and this records false. Otherwise it records
            // whether StartConvert ran before the timer fired.
            startedBeforeTick = conv && !conv->callsStarting("StartConvert").isEmpty();
            shownAtTick = w.isVisible();
            EXPECT_TRUE(w.Timer1.Enabled());
            // The timer is fired by hand once. It must disable itself so the start happens only
            // once.
            w.Timer1.fire();
            EXPECT_FALSE(w.Timer1.Enabled());
            if (after)
                after(w);
        });
        proc.ShowModal();
        // ShowModal returns only after the window has left the modal state, whichever ending
        // closed it.
        EXPECT_FALSE(proc.IsModal());
    }

    bool aborted = false;
    // This starts true, so a test that reads false knows the modal action really ran and found no
    // early start.
    bool startedBeforeTick = true;
    bool shownAtTick = false;
    QString dir;
    ScriptedConverter* conv = nullptr;
};

} // namespace

TEST_F(AudioEditorProcTest, StartsOnceShownConvertsToWavWithoutTagsAndClosesWhenDone)
{
    useScripted();
    auto& proc = g_frmAudioEditorProc();
    proc.Load();
    EXPECT_EQ(proc.Caption(), "Preparing Audio Analyzer");
    EXPECT_EQ(proc.lblCurrentTrack->text(), "Preparing...");
    EXPECT_FALSE(proc.Timer1.Enabled());
    EXPECT_EQ(proc.Timer1.Interval(), 10);
    EXPECT_FALSE(proc.g_bConvertTo);

    g_lWavSamples = 22050;
    // Channel setting 0 produces a one-channel WAV format, as the Channels check below shows.
    g_lWavChannels = 0; // "Mono"
    g_lWavBits = 8;
    const QString out = dir + "/tmpeditor.wav";
    runModal("/music/song.mp3", out);
    EXPECT_FALSE(startedBeforeTick);
    EXPECT_TRUE(shownAtTick);
    // Format, then source, then destination are all set before StartConvert, and Release follows
    // once it finishes. No Tag call is made for a plain WAV run.
    EXPECT_EQ(conv->calls, QStringList({"DestinationFormat 1", "SetWAVFormat", "SourceFile /music/song.mp3",
                                        "DestinationFile " + out, "StartConvert", "Release"}));
    EXPECT_EQ(conv->wav.SamplesPerSec, 22050);
    EXPECT_EQ(conv->wav.Channels, 1);
    EXPECT_EQ(conv->wav.BitsPerSample, 8);
    // A finished conversion unloads the window by itself and leaves the aborted flag clear.
    EXPECT_FALSE(proc.IsLoaded());
    EXPECT_EQ(proc.lblCurrentTrack->text(), "Done.");
    EXPECT_EQ(proc.prgCurrnet->Value(), 50);
    EXPECT_FALSE(aborted);
    EXPECT_FALSE(proc.g_bConvertTo);
}

TEST_F(AudioEditorProcTest, TargetTextPicksTheFormatByItsFirstThreeLetters)
{
    struct Case {
        QString target;
        QStringList formatCalls;
    } cases[] = {
        {kMp3, {"DestinationFormat 3", "SetMP3Format"}},
        {"mp3 in small letters", {"DestinationFormat 3", "SetMP3Format"}},
        {"OGG - Ogg Media Format (*.ogg)", {"DestinationFormat 5", "SetOGGFormat"}},
        {"Wav", {"DestinationFormat 1", "SetWAVFormat"}},
        {"XYZ - nothing", {}},
        {"", {}},
    };
    // Each case loads a fresh scripted control, so conv->calls holds only that run's calls.
    for (const Case& c : cases) {
        useScripted();
        runModal("/in/tmptts.wav", dir + "/out.x", c.target);
        QStringList formats;
        for (const QString& call : conv->calls)
            if (call.startsWith("DestinationFormat") || call.startsWith("Set"))
                formats << call;
        EXPECT_EQ(formats, c.formatCalls) << c.target.toStdString();
        // Seven tags are set whether or not a format was chosen: album, artist, comment, genre,
        // title, track and year.
        EXPECT_EQ(conv->callsStarting("Tag").size(), 7) << "tags are set for any target";
        EXPECT_EQ(conv->callsStarting("StartConvert").size(), 1);
        EXPECT_FALSE(g_frmAudioEditorProc().g_bConvertTo);
        // The window clears g_bConvertTo after each run but keeps the target text.
        EXPECT_EQ(g_frmAudioEditorProc().g_sConvertToTarget, c.target) << "never cleared";
    }
}

TEST_F(AudioEditorProcTest, DefaultTagsUseTheShortFormWithTrackOne)
{
    useScripted();
    g_sTagAlbum = "[ITEM_NAME] / [SOURCE_NAME] / [RANGE]";
    g_sTagArtist = "[PROG_NAME] [PROG_VERSION]";
    g_sTagComment = "c";
    g_sTagGenre = "Speech";
    g_sTagSong = "Take [TRACK_NUM] of [ITEM_NAME]";
    g_sTagTrack = "[TRACK_NUM]";
    g_sTagYear = "[YEAR]";
    // The fixed clock makes [YEAR] expand to 2031.
    setJobClock([] { return QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)); });
    runModal("/in/tmptts.wav", dir + "/speech.mp3", kMp3);
    // Only the program name, version, track number (1) and year expand. [ITEM_NAME], [SOURCE_NAME]
    // and [RANGE] pass through as written.
    EXPECT_EQ(conv->callsStarting("Tag"),
              QStringList({"TagAlbum [ITEM_NAME] / [SOURCE_NAME] / [RANGE]",
                           "TagArtist " + g_sProductName + " " + g_sVersion, "TagComment c", "TagGenre Speech",
                           "TagTitle Take 1 of [ITEM_NAME]", "TagTrack 1", "TagYear 2031"}));
}

TEST_F(AudioEditorProcTest, AnErrorStaysOpenWithItsTextAndTellsTheCaller)
{
    // An error with code 3 and text "T" shows as "T(3)" in the track label.
    useScripted({Outcome{Outcome::Error, 3, "T"}});
    QString label;
    bool openAfterError = false;
    bool convertToAfterError = true;
    runModal("/in/a.ogg", dir + "/tmpeditor.wav", kMp3, [&](class g_frmAudioEditorProc& w) {
        // The action waits for the conversion to stop, records the window's state while it is
        // still open, then closes it with the close box.
        ASSERT_TRUE(waitFor([&] { return !w.IsConverting(); }));
        label = w.lblCurrentTrack->text();
        openAfterError = w.IsLoaded() && w.isVisible();
        convertToAfterError = w.g_bConvertTo;
        EXPECT_TRUE(w.cmdAbort->isEnabled());
        w.close(); // the close box
    });
    EXPECT_EQ(label, "T(3)");
    EXPECT_TRUE(openAfterError);
    // g_bConvertTo is already cleared at the error, before the window closes.
    EXPECT_FALSE(convertToAfterError);
    EXPECT_TRUE(aborted) << "the caller must not open or add the file";
    EXPECT_FALSE(g_frmAudioEditorProc().IsLoaded());
}

TEST_F(AudioEditorProcTest, AbortClosesAndSetsTheFlagAndAFollowingRunGoesToWavWithoutTags)
{
    useScripted({Outcome{Outcome::Hold}});
    runModal("/in/tmptts.wav", dir + "/speech.mp3", kMp3, [&](class g_frmAudioEditorProc& w) {
        // Progress 10 is where the held conversion stays, so the abort lands mid-run.
        ASSERT_TRUE(waitFor([&] { return w.prgCurrnet->Value() == 10; }));
        w.cmdAbort->click();
    });
    EXPECT_EQ(conv->callsStarting("Abort"), QStringList({"Abort"}));
    EXPECT_EQ(g_frmAudioEditorProc().lblCurrentTrack->text(), "Aborted.");
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(g_frmAudioEditorProc().g_bConvertTo);

    // The analyser after a Text To Speech run: WAV, no tags, a fresh control.
    aborted = false;
    ScriptedConverter* first = conv;
    // A new factory gives the next load its own control, which is why conv differs from first.
    useScripted();
    runModal("/in/song.mp3", dir + "/tmpeditor.wav");
    EXPECT_NE(conv, first);
    EXPECT_EQ(conv->callsStarting("DestinationFormat"), QStringList({"DestinationFormat 1"}));
    EXPECT_TRUE(conv->callsStarting("Tag").isEmpty());
    EXPECT_FALSE(aborted);
}

TEST_F(AudioEditorProcTest, RealConversionsAndAnAbortOrCloseMidRunLeaveNoFile)
{
    const QString src = testenv::freshDir(QStringLiteral("src"));
    const QString tone = fixtures::makeWav(src, "tone.wav");
    fixtures::WavSpec longSpec;
    // 240 s of noise makes the conversion last long enough to be stopped part way.
    longSpec.seconds = 240;
    longSpec.noise = true;
    const QString longNoise = fixtures::makeWav(src, "long.wav", longSpec);
    ASSERT_FALSE(tone.isEmpty() || longNoise.isEmpty());

    // Text To Speech: WAV into MP3 with the default tags.
    g_sTagSong = "Spoken [TRACK_NUM]";
    const QString speech = dir + "/speech.mp3";
    runModal(tone, speech, kMp3);
    fixtures::Probe p = fixtures::probe(speech);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.codecName, "mp3");
    EXPECT_EQ(p.tags.value("title"), "Spoken 1");
    EXPECT_FALSE(aborted);

    // The analyser: that MP3 into WAV, over a stale file of an earlier run.
    QDir().mkpath(ProgramFolder());
    const QString tmp = ProgramFolder() + "/tmpeditor.wav";
    QFile stale(tmp);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    // With no target the output is WAV, which replaces the 5-byte stale file with a 1 s WAV.
    runModal(speech, tmp);
    p = fixtures::probe(tmp);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.formatName, "wav");
    EXPECT_NEAR(p.duration, 1.0, 0.1);
    EXPECT_FALSE(aborted);

    // Abort, then a close with the close box, each in the middle of a long
    // conversion over a stale file: no file at all, and the flag set.
    for (bool byClose : {false, true}) {
        aborted = false;
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        runModal(longNoise, tmp, kMp3, [&](class g_frmAudioEditorProc& w) {
            // The wait ends at the first progress or at the end. The next assertion tells a
            // conversion that finished too soon apart from a real stop.
            ASSERT_TRUE(waitFor([&] { return w.prgCurrnet->Value() >= 1 || !w.IsConverting(); }));
            ASSERT_TRUE(w.IsConverting()) << "the conversion ended before it could be stopped";
            if (byClose)
                w.close();
            else
                w.cmdAbort->click();
        });
        EXPECT_TRUE(aborted) << byClose;
        EXPECT_FALSE(g_frmAudioEditorProc().g_bConvertTo) << byClose;
        EXPECT_FALSE(g_frmAudioEditorProc().IsLoaded());
        // After an abort or close, no file is left at the program folder path, not even the stale
        // one.
        EXPECT_FALSE(QFileInfo::exists(tmp)) << byClose;
    }

    // A file the user chose outside the program folder is replaced only by a
    // finished conversion: an aborted one leaves it as it was.
    const QString chosen = dir + "/chosen.wav";
    QFile old(chosen);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    aborted = false;
    runModal(longNoise, chosen, kMp3, [&](class g_frmAudioEditorProc& w) {
        ASSERT_TRUE(waitFor([&] { return w.prgCurrnet->Value() >= 1 || !w.IsConverting(); }));
        w.cmdAbort->click();
    });
    EXPECT_TRUE(aborted);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    old.close();
    QFile::remove(chosen);
    // Pending deferred deletions are run before the folder is listed, so only speech.mp3 should
    // remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"speech.mp3"}));
}
