// The audio CD writer on the virtual writer: tracks from any decodable file,
// the BIN/CUE image read back through libcdio, events, abort and refusals.
#include "BurnerHarness.h"

#include "support/CappedChild.h"

#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>

extern "C" {
#include <cdio/cdio.h>
#include <cdio/track.h>
}

using namespace burntest;
using app::burn::MediumKind;

namespace {

// One CD audio sector: 588 stereo frames of 16-bit samples, which is 1/75 s.
constexpr int kSector = 2352;

// The PCM of each track of a BIN/CUE image, as libcdio reads it.
QList<QByteArray> readTracks(const QString& cue)
{
    // Returns an empty list when libcdio cannot open the sheet. A track whose sectors fail to read
    // appears as an empty array, so the index positions of the tracks still line up.
    QList<QByteArray> out;
    CdIo_t* cd = cdio_open(QFile::encodeName(cue).constData(), DRIVER_BINCUE);
    if (!cd)
        return out;
    const track_t first = cdio_get_first_track_num(cd);
    const track_t n = cdio_get_num_tracks(cd);
    // The check against CDIO_INVALID_TRACK keeps the loop from running when the track count cannot
    // be read.
    for (track_t t = first; n != CDIO_INVALID_TRACK && t < first + n; ++t) {
        EXPECT_EQ(cdio_get_track_format(cd, t), TRACK_FORMAT_AUDIO);
        const lsn_t a = cdio_get_track_lsn(cd, t);
        const lsn_t b = cdio_get_track_last_lsn(cd, t);
        // The track's first and last LSN are both included, so the sector count is b - a + 1.
        QByteArray pcm(int(b - a + 1) * kSector, '\0');
        if (cdio_read_audio_sectors(cd, pcm.data(), a, uint32_t(b - a + 1)) != DRIVER_OP_SUCCESS)
            pcm.clear();
        out << pcm;
    }
    cdio_destroy(cd);
    return out;
}

// What a track must hold: the decoded samples, then silence up to whole
// sectors and at least 4 seconds.
QByteArray cdTrack(QByteArray pcm)
{
    // Rounds the length up to whole sectors with a floor of 300 sectors, which is 4 s. For
    // example, 3 s is 529200 bytes, which is 225 sectors, and that is raised to 300.
    const int sectors = std::max((int(pcm.size()) + kSector - 1) / kSector, 300);
    pcm.append(QByteArray(sectors * kSector - pcm.size(), '\0'));
    return pcm;
}

// Uses the virtual writer "V", its burn folder and the written() listing provided by
// VirtualWriterTest.
class AudioBurn : public VirtualWriterTest {
protected:
    QString wav(const QString& name, double seconds, double freq = 440.0)
    {
        fixtures::WavSpec s;
        s.seconds = seconds;
        s.frequency = freq;
        return fixtures::makeWav(work, name, s);
    }
    // Makes a 660 Hz WAV source and encodes it with the given codec options. The result is empty
    // when encoding fails, which is why the callers check it.
    QString encoded(const QString& name, double seconds, const QStringList& codec)
    {
        const QString src = wav(name + QStringLiteral(".src.wav"), seconds, 660.0);
        return fixtures::encode(src, QDir(work).filePath(name), codec);
    }
    // Burns on writer "V" at speed 65535 and waits for whichever of Finished or Error comes first.
    // An ASSERT failure here returns only from the helper.
    void burn(app::cAudioBurner& c, Recorder& r)
    {
        c.setBurnFlag(true);
        c.SetWriter(QStringLiteral("V"), 65535);
        c.StartBurn();
        ASSERT_TRUE(r.waitFor({QStringLiteral("Finished"), QStringLiteral("Error")}));
    }
};

TEST_F(AudioBurn, ThreeFormatsBecomeThreeTracksEqualToTheirDecodedSamples)
{
    const QStringList files = {
        wav(QStringLiteral("one.wav"), 3.0),
        encoded(QStringLiteral("two.mp3"), 2.0, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k")}),
        encoded(QStringLiteral("three.ogg"), 5.3, {QStringLiteral("-c:a"), QStringLiteral("libvorbis"), QStringLiteral("-q:a"), QStringLiteral("3")}),
    };
    for (const QString& f : files)
        ASSERT_FALSE(f.isEmpty());

    app::cAudioBurner c;
    Recorder r;
    r.watch(c);
    for (const QString& f : files)
        EXPECT_TRUE(c.AddTrack(f));
    EXPECT_EQ(c.GetTrackCount(), 3);
    c.setBurnFlag(true);
    // An unusual speed, so the check after the burn proves the value reached the drive unchanged.
    c.SetWriter(QStringLiteral("V"), 1411);
    c.StartBurn();
    EXPECT_TRUE(r.log.isEmpty()) << "no event before StartBurn returns";
    ASSERT_TRUE(r.waitFor({QStringLiteral("Finished"), QStringLiteral("Error")}));
    ASSERT_EQ(r.count(QStringLiteral("Error")), 0) << r.log.join(QLatin1Char('\n')).toStdString();
    // offThread false means every event arrived on the test's thread.
    EXPECT_FALSE(r.offThread);
    EXPECT_EQ(r.log.last(), QStringLiteral("Finished"));
    EXPECT_EQ(r.count(QStringLiteral("Finished")), 1);

    // Each track: WritingTrack, its progress, ClosingTrack; then the session.
    int at = 0;
    for (int t = 1; t <= 3; ++t) {
        const int w = r.indexOf(QStringLiteral("WritingTrack"), at);
        const int p = r.log.indexOf(QStringLiteral("TrackProgress:100,%1").arg(t), w);
        const int ct = r.log.indexOf(QStringLiteral("ClosingTrack:%1").arg(t), w);
        ASSERT_GE(w, 0) << t;
        EXPECT_GT(p, w) << t;
        EXPECT_GT(ct, p) << t;
        at = ct;
    }
    const int cs = r.indexOf(QStringLiteral("ClosingSession"));
    EXPECT_GT(cs, at);
    EXPECT_LT(cs, r.indexOf(QStringLiteral("Finished")));
    // The event just before Finished reports full overall progress.
    EXPECT_EQ(r.log.at(r.log.size() - 2), QStringLiteral("Progress:100"));
    EXPECT_EQ(r.count(QStringLiteral("WritingTrack")), 3);

    // The run emptied the list; the disc is full; the speed reached the writer.
    EXPECT_EQ(c.GetTrackCount(), 0);
    EXPECT_EQ(c.GetDiskState(QStringLiteral("V")), QStringLiteral("The disc is not blank."));
    EXPECT_GT(c.GetDiskSize(QStringLiteral("V")), 0);
    EXPECT_EQ(drive->lastSpeed(), 1411);

    const QString cue = drive->lastImage();
    ASSERT_TRUE(cue.endsWith(QLatin1String(".cue")));
    const QList<QByteArray> tracks = readTracks(cue);
    ASSERT_EQ(tracks.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each track must equal its own source decoded to 16-bit PCM, padded as cdTrack()
        // describes.
        const QByteArray pcm = fixtures::decodePcm16(files[i]);
        ASSERT_FALSE(pcm.isEmpty());
        const QByteArray want = cdTrack(pcm);
        ASSERT_EQ(tracks[i].size(), want.size()) << i;
        EXPECT_TRUE(tracks[i] == want) << "track " << i + 1 << " differs from its decoded source";
    }
    // The first track is exactly 3 s, padded to the 4-second minimum.
    EXPECT_EQ(tracks[0].size(), 300 * kSector);
}

TEST_F(AudioBurn, SourcesOfOtherRatesAndChannelsBecomeCdAudio)
{
    fixtures::WavSpec mono;
    mono.sampleRate = 22050;
    mono.channels = 1;
    mono.seconds = 6.0;
    const QString f = fixtures::makeWav(work, QStringLiteral("mono.wav"), mono);
    app::cAudioBurner c;
    Recorder r;
    r.watch(c);
    ASSERT_TRUE(c.AddTrack(f));
    burn(c, r);
    ASSERT_EQ(r.count(QStringLiteral("Finished")), 1) << r.log.join(QLatin1Char('\n')).toStdString();
    const QList<QByteArray> tracks = readTracks(drive->lastImage());
    ASSERT_EQ(tracks.size(), 1);
    // 6 s at 44.1 kHz stereo: 450 sectors.
    EXPECT_EQ(tracks[0].size(), 450 * kSector);
    // Both channels carry the mono signal.
    const auto* s = reinterpret_cast<const qint16*>(tracks[0].constData());
    int same = 0, loud = 0;
    // Over the first second, left and right must always match, and more than 1000 samples must
    // exceed 8000 in magnitude so the track cannot be silence.
    for (int i = 0; i < 44100; ++i) {
        same += s[2 * i] == s[2 * i + 1];
        loud += std::abs(s[2 * i]) > 8000;
    }
    EXPECT_EQ(same, 44100);
    EXPECT_GT(loud, 1000);
}

TEST_F(AudioBurn, RefusesFilesItCannotDecode)
{
    app::cAudioBurner c;
    const QString text = QDir(work).filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(writeBytes(text, 5000));
    EXPECT_FALSE(c.AddTrack(text));
    EXPECT_FALSE(c.AddTrack(QDir(work).filePath(QStringLiteral("missing.wav"))));
    // A folder and an empty path are refused just as an undecodable or missing file is.
    EXPECT_FALSE(c.AddTrack(work));
    EXPECT_FALSE(c.AddTrack(QString()));
    EXPECT_EQ(c.GetTrackCount(), 0);
}

TEST_F(AudioBurn, ASecondRunInTheSameControlWritesEachTrackOnce)
{
    app::cAudioBurner c;
    Recorder r;
    r.watch(c);
    ASSERT_TRUE(c.AddTrack(wav(QStringLiteral("a.wav"), 1.0)));
    ASSERT_TRUE(c.AddTrack(wav(QStringLiteral("b.wav"), 1.0, 880.0)));
    c.SetWriter(QStringLiteral("V"), 65535);
    c.StartBurn();
    // A start while the burn runs is refused and the burn goes on.
    c.StartBurn();
    ASSERT_TRUE(r.waitFor({QStringLiteral("Finished")}));
    EXPECT_EQ(r.log.filter(QStringLiteral("Error")), QStringList{QStringLiteral("Error:12,A burn is already running.")});
    ASSERT_EQ(r.count(QStringLiteral("Finished")), 1);
    // Two tracks: the refused start added no copy of the list.
    EXPECT_EQ(readTracks(drive->lastImage()).size(), 2);

    // The window adds every row again for the next disc.
    c.OpenTray(QStringLiteral("V"));
    c.CloseTray(QStringLiteral("V"));
    // The first run emptied the list, so the count now holds only the new track.
    ASSERT_TRUE(c.AddTrack(wav(QStringLiteral("c.wav"), 1.0, 330.0)));
    EXPECT_EQ(c.GetTrackCount(), 1);
    r.log.clear();
    burn(c, r);
    ASSERT_EQ(r.count(QStringLiteral("Finished")), 1) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(readTracks(drive->lastImage()).size(), 1);
    // written() lists the burn folder's files: the two images, each a .bin and a .cue.
    EXPECT_EQ(written().size(), 4); // two images, each a .bin and a .cue
}

TEST_F(AudioBurn, AbortMidBurnStopsWithoutALaterEvent)
{
    app::cAudioBurner c;
    Recorder r;
    r.watch(c);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c.AddTrack(wav(QStringLiteral("t%1.wav").arg(i), 2.0)));
    // Track 2 waits until the run is aborted.
    std::atomic<bool> reachedTwo{false};
    std::atomic<bool> sawAbort{false};
    // The drive calls the gate with each track's number and the run's abort flag. Here track 2
    // blocks, for at most 60 s, until the abort is set, and records whether it saw the abort.
    app::burn::VirtualDrive::setTrackGate([&](int track, const std::atomic<bool>& abort) {
        if (track != 2)
            return;
        reachedTwo = true;
        QDeadlineTimer deadline(60000);
        while (!abort.load() && !deadline.hasExpired())
            QThread::msleep(1);
        sawAbort = abort.load();
    });
    c.SetWriter(QStringLiteral("V"), 65535);
    c.StartBurn();
    // Track 1 has closed by now. The loop then pumps events until the writing thread reports that
    // it reached track 2.
    ASSERT_TRUE(r.waitFor({QStringLiteral("ClosingTrack")}));
    QDeadlineTimer deadline(60000);
    while (!reachedTwo && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(reachedTwo);
    // Abort() waits for the writing to stop, so sawAbort is already true when it returns.
    c.Abort();
    EXPECT_TRUE(sawAbort) << "Abort returns after the writing stopped";
    EXPECT_EQ(c.GetTrackCount(), 0);
    // An aborted run removes its partial image and leaves the disc state text empty.
    EXPECT_TRUE(written().isEmpty()) << written().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(c.GetDiskState(QStringLiteral("V")), QString());
    const int before = int(r.log.size());
    // The gate is static on VirtualDrive, so it must be cleared or the next run would block in it.
    app::burn::VirtualDrive::setTrackGate({});

    // A new run in the same control: the events that come are its own.
    ASSERT_TRUE(c.AddTrack(wav(QStringLiteral("next.wav"), 1.0)));
    r.log.clear();
    burn(c, r);
    EXPECT_EQ(r.count(QStringLiteral("Finished")), 1);
    EXPECT_EQ(r.count(QStringLiteral("Error")), 0);
    // The new run's log starts with its own WritingTrack, so nothing from the aborted run arrived
    // late.
    EXPECT_EQ(r.log.first(), QStringLiteral("WritingTrack"));
    EXPECT_EQ(readTracks(drive->lastImage()).size(), 1);
    EXPECT_GT(before, 0);
}

// The CUE sheet is the last file of the image: when it cannot be written
// (here a folder has taken its name meanwhile), the burn fails with the
// reason and the sheet's name, and the BIN written before it goes too.
TEST_F(AudioBurn, ACueSheetThatCannotBeWrittenFailsTheBurnAndLeavesNoImage)
{
    app::cAudioBurner c;
    Recorder r;
    r.watch(c);
    ASSERT_TRUE(c.AddTrack(wav(QStringLiteral("a.wav"), 1.0)));
    const QString cue = QDir(burnDir).filePath(QStringLiteral("disc-001.cue"));
    // While the track is written, a folder takes the name the next CUE sheet would use, so writing
    // the sheet fails after the BIN.
    app::burn::VirtualDrive::setTrackGate([cue](int, const std::atomic<bool>&) { QDir().mkdir(cue); });
    const QString lastImage = drive->lastImage();
    burn(c, r);
    const QStringList errors = r.log.filter(QStringLiteral("Error"));
    ASSERT_EQ(errors.size(), 1) << r.log.join(QLatin1Char('\n')).toStdString();
    // Error code 10, the sheet's path, and then a non-empty reason after the colon.
    const QString prefix = QStringLiteral("Error:10,Cannot write %1: ").arg(cue);
    EXPECT_TRUE(errors[0].startsWith(prefix) && errors[0].size() > prefix.size()) << errors[0].toStdString();
    EXPECT_EQ(r.count(QStringLiteral("Finished")), 0);
    // Only the folder remains; the BIN written before the sheet has been removed.
    EXPECT_EQ(QDir(burnDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("disc-001.cue")});
    EXPECT_TRUE(QFileInfo(cue).isDir());
    EXPECT_EQ(drive->lastImage(), lastImage) << "no image was finished";
    EXPECT_TRUE(drive->medium().blank);
    EXPECT_FALSE(c.IsBurning());
}

// A disk that fills up while the BIN is written (a file-size cap in a child
// process, off every block boundary, so a write is cut short rather than
// refused whole): the burn fails with the system's reason, and neither the
// BIN nor a CUE sheet is left.
TEST_F(AudioBurn, ABinCutShortByAFullDiskFailsWithTheReasonAndLeavesNoImage)
{
    // When this returns true, the test has already run in child processes capped at 100001 bytes,
    // and the parent stops here.
    if (testenv::runInCappedChildren({100001}))
        return;
    app::cAudioBurner c;
    Recorder r;
    r.watch(c);
    ASSERT_TRUE(c.AddTrack(wav(QStringLiteral("a.wav"), 1.0)));
    const QString lastImage = drive->lastImage();
    {
        // The cap holds only for this burn's scope. A write that crosses it is cut short and fails
        // with EFBIG.
        testenv::FileSizeCap full(testenv::childFileSizeCap());
        burn(c, r);
    }
    // The reported reason is the system text for EFBIG after the fixed prefix.
    EXPECT_EQ(r.log.filter(QStringLiteral("Error")),
              QStringList{"Error:10,Cannot write the image: " + QString::fromLocal8Bit(std::strerror(EFBIG))})
        << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.count(QStringLiteral("Finished")), 0);
    EXPECT_EQ(QDir(burnDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_EQ(drive->lastImage(), lastImage) << "no image was finished";
    EXPECT_FALSE(c.IsBurning());
}

TEST_F(AudioBurn, EachRefusalIsAnErrorBeforeAnythingIsWritten)
{
    // Each case names its setup, run after the two tracks are added, and the expected error code.
    // An empty message checks only the code.
    struct Case {
        const char* what;
        std::function<void(app::cAudioBurner&, AudioBurn&)> setUp;
        int code;
        QString message;
    };
    // The tracks need 19 s: 15 s for the song plus 1 s of gone.wav padded to 4 s. The "over
    // capacity" disc of 10*75 sectors of 2048 bytes holds 10 s.
    const QString song = wav(QStringLiteral("song.wav"), 15.0);
    const QList<Case> cases = {
        {"no medium", [](app::cAudioBurner& c, AudioBurn&) { c.OpenTray(QStringLiteral("V")); }, 2,
         QStringLiteral("No disc in the drive.")},
        {"written disc", [](app::cAudioBurner&, AudioBurn& t) { t.drive->insertMedium(MediumKind::CdR, -1, false); }, 3,
         QStringLiteral("The disc is not blank.")},
        {"DVD", [](app::cAudioBurner&, AudioBurn& t) { t.drive->insertMedium(MediumKind::DvdR); }, 4,
         QStringLiteral("The disc is a DVD-R; only CD-R and CD-RW discs can be written here.")},
        {"over capacity", [](app::cAudioBurner&, AudioBurn& t) { t.drive->insertMedium(MediumKind::CdR, 10 * 75 * 2048); }, 5,
         QStringLiteral("The tracks need 0:19 minutes; the disc holds 0:10.")},
        {"file gone", [](app::cAudioBurner&, AudioBurn& t) { QFile::remove(QDir(t.work).filePath(QStringLiteral("gone.wav"))); }, 6,
         QString()},
        {"no writer", [](app::cAudioBurner& c, AudioBurn&) { c.SetWriter(QStringLiteral("Q"), 65535); }, 1,
         QStringLiteral("There is no writer Q.")},
    };
    for (const Case& k : cases) {
        // A fresh blank CD-R for each case undoes the medium that the previous case changed.
        drive->insertMedium(MediumKind::CdR);
        app::cAudioBurner c;
        Recorder r;
        r.watch(c);
        c.SetWriter(QStringLiteral("V"), 65535);
        ASSERT_TRUE(c.AddTrack(song));
        ASSERT_TRUE(c.AddTrack(wav(QStringLiteral("gone.wav"), 1.0)));
        k.setUp(c, *this);
        c.StartBurn();
        // Even a refusal arrives after StartBurn() returns, as exactly one Error event.
        EXPECT_TRUE(r.log.isEmpty()) << k.what;
        ASSERT_TRUE(r.waitFor({QStringLiteral("Error"), QStringLiteral("Finished")})) << k.what;
        ASSERT_EQ(r.log.size(), 1) << k.what << ": " << r.log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.log[0].startsWith(QStringLiteral("Error:%1,").arg(k.code))) << k.what << ": " << r.log[0].toStdString();
        if (!k.message.isEmpty()) {
            EXPECT_EQ(r.log[0], QStringLiteral("Error:%1,%2").arg(k.code).arg(k.message)) << k.what;
        }
        // Nothing reaches the burn folder, and the list is emptied even though the run was
        // refused.
        EXPECT_TRUE(written().isEmpty()) << k.what;
        EXPECT_EQ(c.GetTrackCount(), 0) << k.what;
    }

    // Nothing added: "Nothing to burn."
    app::cAudioBurner c;
    Recorder r;
    r.watch(c);
    c.SetWriter(QStringLiteral("V"), 65535);
    // With an empty list the only event is Error:7.
    c.StartBurn();
    ASSERT_TRUE(r.waitFor({QStringLiteral("Error")}));
    EXPECT_EQ(r.log, QStringList{QStringLiteral("Error:7,Nothing to burn.")});
}

} // namespace

TEST_F(AudioBurn, APartOfAFileIsWrittenAsThatPartOnly)
{
    const QString mp3 = encoded(QStringLiteral("part.mp3"), 9.0,
                                {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k")});
    const QString plain = wav(QStringLiteral("plain.wav"), 8.0);
    ASSERT_FALSE(mp3.isEmpty());
    app::cAudioBurner c;
    Recorder r;
    r.watch(c);
    // Parts that start at or after the end are refused.
    EXPECT_FALSE(c.AddTrack(plain, 8, 2));
    EXPECT_FALSE(c.AddTrack(plain, -1, 2));
    EXPECT_EQ(c.GetTrackCount(), 0);
    ASSERT_TRUE(c.AddTrack(plain, 3, 4));     // seconds 3 to 7
    // A length past the end is cut there, giving 2 s from second 6.
    ASSERT_TRUE(c.AddTrack(plain, 6, 10));    // cut at the end: seconds 6 to 8
    ASSERT_TRUE(c.AddTrack(mp3, 2, 5));       // a compressed source, decoded up to its part
    burn(c, r);
    ASSERT_EQ(r.count(QStringLiteral("Error")), 0) << r.log.join(QLatin1Char('\n')).toStdString();
    const QList<QByteArray> tracks = readTracks(drive->lastImage());
    ASSERT_EQ(tracks.size(), 3);
    const QByteArray pcm = fixtures::decodePcm16(plain);
    // Bytes per second of 16-bit stereo at 44.1 kHz: 176400.
    const int second = 44100 * 4;
    // 4 s is 705600 bytes, which is exactly 300 sectors, so there is no padding.
    EXPECT_TRUE(tracks[0] == cdTrack(pcm.mid(3 * second, 4 * second)));
    // The 2 s tail is padded up to the 300-sector minimum.
    EXPECT_TRUE(tracks[1] == cdTrack(pcm.mid(6 * second, 2 * second)));
    const QByteArray mp3Pcm = fixtures::decodePcm16(mp3);
    ASSERT_GE(mp3Pcm.size(), 7 * second);
    // 5 s is 882000 bytes, which is exactly 375 sectors. Only the length of the compressed
    // source's part is checked.
    EXPECT_EQ(tracks[2].size(), 5 * second) << "exactly the part's length";
    // The writer's root is where its disc can be browsed.
    EXPECT_EQ(c.GetWriterRoot(QStringLiteral("V")), burnDir);
    EXPECT_TRUE(c.GetWriterRoot(QStringLiteral("Q")).isEmpty());
    EXPECT_FALSE(c.IsBurning());
}
