// The ripper's events: one end per started track, abort, chaining from Done,
// errors with clear texts, several controls at once.
#include "components/cdrip/CdRipTypes.h"
#include "components/cdrip/cAudioCDRipper.h"
#include "support/CdImage.h"
#include "support/PermissionsBind.h"
#include "support/TestEnv.h"
#include "RipperHarness.h"

#include <QFile>
#include <gtest/gtest.h>

using app::cAudioCDRipper;
using riptest::Event;
using riptest::Recorder;
namespace cd = app::cdrip;

namespace {

constexpr int kRate = 44100;

void wav(cAudioCDRipper& c)
{
    c.setDestinationFormat(1);
    c.SetWAVFormat(app::WavFormatSettings{44100, 2, 16});
}

} // namespace

TEST(CdRipperEvents, AbortEndsWithAbortedAndNoFile)
{
    const QString dir = testenv::freshDir(QStringLiteral("abort"));
    const QString out = testenv::freshDir(QStringLiteral("abortout"));
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(cdimage::makePcm(kRate * 40, 3))});
    riptest::useImages({cue});
    cAudioCDRipper c;
    c.setDeviceIndex(riptest::indexOf(c, cue));
    // MP3 at the slowest quality takes long enough to be stopped midway.
    app::Mp3EncoderSettings mp3{};
    mp3.Bitrate = 320;
    mp3.SampleRate = 44100;
    mp3.Quality = 0;
    c.setDestinationFormat(3);
    c.SetMP3Format(mp3);

    // Stopped from the first progress, and stopped before any event came.
    for (bool early : {false, true}) {
        // Both passes reuse one control, so the second pass also shows that a control which was
        // just aborted can start a new rip.
        Recorder r(c);
        // Abort runs on every Progress event, so the rip is stopped at its first progress; in the
        // early pass Abort has already been called right after StartRip.
        r.onEvent = [&](const Event& e) {
            if (e.name == QLatin1String("Progress"))
                c.Abort();
        };
        c.setTrackNumber(1);
        c.setDestinationFile(out + QStringLiteral("/t.mp3"));
        // The 40-second track (kRate * 40 frames) is long enough that a 320 kbit/s MP3 encode at
        // quality 0 is still running when Abort arrives.
        c.StartRip();
        // This Abort comes before any event can be seen, because RipTest checks that no event
        // arrives before StartRip returns.
        if (early)
            c.Abort();
        // Abort may be called again by later Progress events, yet the rip must end with a single
        // final event, and it must be Aborted rather than Done.
        const Event e = r.finish();
        EXPECT_EQ(e.name, QStringLiteral("Aborted")) << early;
        // drain must succeed before the final count and the folder listing are checked.
        ASSERT_TRUE(Recorder::drain(c));
        EXPECT_EQ(r.finals().size(), 1);
        // Stopping must remove whatever was written, so the output folder lists no file at all.
        EXPECT_EQ(riptest::filesIn(out), QStringList()) << early;
    }
    // Abort while idle does nothing.
    Recorder idle(c);
    // No rip is running here, so Abort must have nothing to report.
    c.Abort();
    ASSERT_TRUE(Recorder::drain(c));
    // Queued events get a chance to be delivered before the idle Recorder is checked for silence.
    QCoreApplication::processEvents();
    EXPECT_TRUE(idle.events().isEmpty());
}

TEST(CdRipperEvents, TheNextTrackStartsFromInsideDone)
{
    const QString dir = testenv::freshDir(QStringLiteral("chain"));
    // 44105 frames do not fill whole sectors: at 588 frames per sector they need 76 sectors, so
    // the ripped file gets zero padding at its end.
    const QList<QByteArray> pcm = {cdimage::makePcm(kRate + 5, 1), cdimage::makePcm(kRate * 2, 2),
                                   cdimage::makePcm(kRate / 2, 3)};
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"),
                                             {cdimage::audio(pcm[0]), cdimage::audio(pcm[1]), cdimage::audio(pcm[2])});
    riptest::useImages({cue});
    cAudioCDRipper c;
    c.setDeviceIndex(riptest::indexOf(c, cue));
    wav(c);
    Recorder r(c);
    // Holds the number of the track that start() rips next; it runs from 1 to 4.
    int next = 1;
    auto start = [&] {
        c.setTrackNumber(next);
        c.setTagTitle(QStringLiteral("Track %1").arg(next));
        c.setDestinationFile(dir + QStringLiteral("/%1.wav").arg(next));
        // next is advanced before StartRip, so when the Done handler runs it already names the
        // following track, and after track 3 next is 4 and the chain stops.
        ++next;
        c.StartRip();
    };
    r.onEvent = [&](const Event& e) {
        // The next StartRip is made from inside the Done handler, which shows that a control can
        // be restarted while it is still delivering its final event.
        if (e.name == QLatin1String("Done") && next <= 3)
            start();
    };
    start();
    // All three tracks must have ended; each rip adds one final event.
    ASSERT_TRUE(r.waitFinals(3));
    ASSERT_TRUE(Recorder::drain(c));
    ASSERT_EQ(r.finals().size(), 3);
    for (int t = 1; t <= 3; ++t) {
        // Finals come in the order the tracks were started, so index t - 1 belongs to track t.
        EXPECT_EQ(r.finals()[t - 1].name, QStringLiteral("Done")) << r.finals()[t - 1].text.toStdString();
        EXPECT_TRUE(fixtures::waveData(dir + QStringLiteral("/%1.wav").arg(t)) == cdimage::sectorPadded(pcm[t - 1])) << t;
    }
}

TEST(CdRipperEvents, FailuresAreOneClearErrorAndLeaveNoFile)
{
    const QString dir = testenv::freshDir(QStringLiteral("err"));
    const QString out = testenv::freshDir(QStringLiteral("errout"));
    // Track 2 is a 200-sector data track placed between audio tracks, so the disc's audio is
    // tracks 1, 3 and 4.
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"),
                                             {cdimage::audio(cdimage::makePcm(kRate * 2, 1)), cdimage::data(200),
                                              cdimage::audio(cdimage::makePcm(kRate * 3, 2)),
                                              cdimage::audio(cdimage::makePcm(kRate * 2, 3))});
    // The same disc with its BIN cut off inside track 3, 1.5 s in.
    const QString cutCue = cdimage::writeBinCue(dir, QStringLiteral("cut"),
                                                {cdimage::audio(cdimage::makePcm(kRate * 2, 1)), cdimage::data(200),
                                                 cdimage::audio(cdimage::makePcm(kRate * 3, 2)),
                                                 cdimage::audio(cdimage::makePcm(kRate * 2, 3))});
    {
        QFile bin(dir + QStringLiteral("/cut.bin"));
        // Track 1 takes 150 sectors (2 s at 75 sectors per second) and the data track takes 200.
        // Then come 112 whole sectors of track 3 and 1000 bytes of the next, so sector 112 of
        // track 3 is the first incomplete one. 112 sectors are 1 s and 37 sectors, which the
        // expected text writes as 0:01.37.
        ASSERT_TRUE(bin.resize(qint64(150 + 200 + 112) * cdimage::kSectorBytes + 1000));
    }
    const QString gone = cdimage::writeBinCue(dir, QStringLiteral("gone"), {cdimage::audio(cdimage::makePcm(kRate, 4))});
    riptest::useImages({cue, cutCue, gone});
    cAudioCDRipper c;
    wav(c);
    // Taken once, because every case except "no disc", "no drive" and "cut-off image" rips from
    // this device.
    const int disc = riptest::indexOf(c, cue);
    ASSERT_TRUE(QFile::remove(gone));

    // One failure scenario: which device, track and destination to use, the error code expected,
    // and the substrings the error text must contain (an empty list means only the code is
    // checked).
    struct Case {
        const char* what;
        int device;
        int track;
        QString destination;
        int code;
        QStringList inText;
    };
    const Case cases[] = {
        {"data track", disc, 2, out + QStringLiteral("/a.wav"), cd::kErrDataTrack, {QStringLiteral("Track 2"), QStringLiteral("data")}},
        {"no such track", disc, 9, out + QStringLiteral("/b.wav"), cd::kErrNoTrack, {QStringLiteral("no track 9")}},
        {"track 0", disc, 0, out + QStringLiteral("/b.wav"), cd::kErrNoTrack, {QStringLiteral("no track 0")}},
        {"no disc", riptest::indexOf(c, gone), 1, out + QStringLiteral("/c.wav"), cd::kErrNoDisc, {gone}},
        {"no drive", c.GetDeviceCount(), 1, out + QStringLiteral("/d.wav"), cd::kErrNoDrive, {}},
        {"missing folder", disc, 1, out + QStringLiteral("/nofolder/e.wav"), cd::kErrDestinationUnwritable, {QStringLiteral("nofolder")}},
        {"no destination", disc, 1, QString(), cd::kErrNoDestination, {}},
        {"cut-off image", riptest::indexOf(c, cutCue), 3, out + QStringLiteral("/f.wav"), cd::kErrReadError,
         {QStringLiteral("Track 3"), cutCue, QStringLiteral("0:01.37"), QStringLiteral("sector 112")}},
    };
    // One control runs every case in turn, so each case also shows that an earlier failure leaves
    // the control ready for the next start.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Recorder r(c);
        // In the "no drive" case, GetDeviceCount() is one past the last valid index.
        c.setDeviceIndex(k.device);
        c.setTrackNumber(k.track);
        c.setDestinationFile(k.destination);
        c.StartRip();
        // Errors that can be seen at start still arrive after StartRip returns, never inside it.
        EXPECT_TRUE(r.events().isEmpty());
        const Event e = r.finish();
        ASSERT_TRUE(Recorder::drain(c));
        EXPECT_EQ(r.finals().size(), 1);
        EXPECT_EQ(e.name, QStringLiteral("Error"));
        EXPECT_EQ(e.value, k.code) << e.text.toStdString();
        for (const QString& part : k.inText)
            EXPECT_TRUE(e.text.contains(part)) << e.text.toStdString() << " lacks " << part.toStdString();
        // No case may leave a file behind, not even a partial one from the cut-off read.
        EXPECT_EQ(riptest::filesIn(out), QStringList());
    }
    // The tracks before the cut still rip whole.
    c.setDeviceIndex(riptest::indexOf(c, cutCue));
    // Track 1 ends well before the cut, so the truncated image still rips it completely.
    EXPECT_EQ(riptest::rip(c, 1, out + QStringLiteral("/ok.wav")).name, QStringLiteral("Done"));
}

TEST(CdRipperEvents, AFolderThatCannotBeWrittenIsAnError)
{
    const QString dir = testenv::freshDir(QStringLiteral("ro"));
    const QString out = testenv::freshDir(QStringLiteral("roout"));
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(cdimage::makePcm(kRate, 1))});
    riptest::useImages({cue});
    testenv::PermissionsBind bind;
    // Without an active PermissionsBind the test stops here and reports why() as the reason.
    ASSERT_TRUE(bind.active()) << bind.why().toStdString();
    // The owner can read and enter the folder but cannot create files in it.
    ASSERT_TRUE(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    cAudioCDRipper c;
    wav(c);
    c.setDeviceIndex(riptest::indexOf(c, cue));
    const Event e = riptest::rip(c, 1, out + QStringLiteral("/t.wav"));
    // Write permission is restored before the checks, so the folder is writable again whatever
    // they find.
    QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(e.name, QStringLiteral("Error"));
    EXPECT_EQ(e.value, cd::kErrDestinationUnwritable);
    EXPECT_EQ(riptest::filesIn(out), QStringList());
}

TEST(CdRipperEvents, BusyReleaseAndEject)
{
    const QString dir = testenv::freshDir(QStringLiteral("busy"));
    // A 20-second track keeps the first rip running long enough for the second StartRip to meet
    // it.
    const QByteArray pcm = cdimage::makePcm(kRate * 20, 5);
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(pcm)});
    riptest::useImages({cue});
    cAudioCDRipper c;
    wav(c);
    c.setDeviceIndex(riptest::indexOf(c, cue));

    // A second start while one runs is refused with its own Error; the first goes on.
    Recorder r(c);
    c.setTrackNumber(1);
    c.setDestinationFile(dir + QStringLiteral("/first.wav"));
    c.StartRip();
    c.setDestinationFile(dir + QStringLiteral("/second.wav"));
    // The track number is unchanged, so the only reason to refuse this start is that the control
    // is busy.
    c.StartRip();
    ASSERT_TRUE(r.waitFinals(2));
    ASSERT_TRUE(Recorder::drain(c));
    const QList<Event> f = r.finals();
    ASSERT_EQ(f.size(), 2);
    // The two finals may come in either order, so each kind is counted instead of being read by
    // position.
    EXPECT_EQ(std::count_if(f.begin(), f.end(), [](const Event& e) { return e.name == QLatin1String("Done"); }), 1);
    EXPECT_EQ(std::count_if(f.begin(), f.end(), [](const Event& e) { return e.value == cd::kErrBusy; }), 1);
    EXPECT_TRUE(fixtures::waveData(dir + QStringLiteral("/first.wav")) == cdimage::sectorPadded(pcm));
    // The refused start must not create its destination file.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/second.wav")));

    // Release stops a rip without an event and leaves no file; the control works on afterwards.
    const QString out = testenv::freshDir(QStringLiteral("release"));
    Recorder quiet(c);
    c.setDestinationFile(out + QStringLiteral("/t.wav"));
    c.StartRip();
    // Release comes straight after StartRip, while the rip is still under way.
    c.Release();
    ASSERT_TRUE(Recorder::drain(c));
    EXPECT_TRUE(quiet.finals().isEmpty());
    EXPECT_EQ(riptest::filesIn(out), QStringList());
    // Track 1 is still selected from the first part of the test, and the rip ends with Done after
    // Release.
    EXPECT_EQ(riptest::rip(c, 1, out + QStringLiteral("/t.wav")).name, QStringLiteral("Done"));

    // An image drive has no tray: ejecting succeeds and changes nothing.
    QString why;
    // On an image drive Eject returns true, and the cue file is left in place.
    EXPECT_TRUE(c.Eject(&why)) << why.toStdString();
    EXPECT_TRUE(QFile::exists(cue));
    // Index GetDeviceCount() names no drive, so Eject fails and fills in why.
    c.setDeviceIndex(c.GetDeviceCount());
    EXPECT_FALSE(c.Eject(&why));
    EXPECT_FALSE(why.isEmpty());
    ASSERT_TRUE(Recorder::drain(c));
    EXPECT_TRUE(quiet.finals().size() == 1);   // only the rip above: Eject raises no Error
}

TEST(CdRipperEvents, TwoControlsRipTwoImagesAtOnce)
{
    const QString dir = testenv::freshDir(QStringLiteral("two"));
    const QByteArray a = cdimage::makePcm(kRate * 15, 31);
    const QByteArray b = cdimage::makePcm(kRate * 12 + 99, 32);
    const QString cueA = cdimage::writeBinCue(dir, QStringLiteral("a"), {cdimage::audio(a)});
    const QString cueB = cdimage::writeBinCue(dir, QStringLiteral("b"), {cdimage::audio(cdimage::makePcm(kRate, 1)), cdimage::audio(b)});
    riptest::useImages({cueA, cueB});
    cAudioCDRipper main, ripper;
    // The inventory of one does not disturb the other.
    ASSERT_TRUE(main.SelectDevice(riptest::indexOf(main, cueA)));
    ASSERT_TRUE(ripper.SelectDevice(riptest::indexOf(ripper, cueB)));
    EXPECT_EQ(main.GetTrackCount(), 1);
    EXPECT_EQ(ripper.GetTrackCount(), 2);
    wav(main);
    // main keeps the WAVE settings from wav() but switches to format 6, which RipTest pairs with
    // the .ape extension, at APE level 2.
    main.setDestinationFormat(6);
    main.SetAPELevel(2);
    wav(ripper);
    Recorder ra(main), rb(ripper);
    main.setTrackNumber(1);
    main.setDestinationFile(dir + QStringLiteral("/a.ape"));
    ripper.setTrackNumber(2);
    ripper.setDestinationFile(dir + QStringLiteral("/b.wav"));
    main.StartRip();
    ripper.StartRip();
    // The two rips run at the same time, so the wait lasts until both controls have a final event.
    ASSERT_TRUE(Recorder::waitUntil([&] { return !ra.finals().isEmpty() && !rb.finals().isEmpty(); }));
    EXPECT_EQ(ra.finals().last().name, QStringLiteral("Done")) << ra.finals().last().text.toStdString();
    EXPECT_EQ(rb.finals().last().name, QStringLiteral("Done")) << rb.finals().last().text.toStdString();
    EXPECT_TRUE(fixtures::waveData(dir + QStringLiteral("/b.wav")) == cdimage::sectorPadded(b));
    // main still reports its own one-track disc after the other control has read and ripped its
    // two-track image.
    EXPECT_EQ(main.GetTrackCount(), 1);
}
