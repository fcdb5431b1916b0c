// The read-back checks that stand between a written image and Finished:
// they must catch a changed byte, a missing or extra track or file, and a
// wrong name.
#include "BurnerHarness.h"

#include "components/burner/CdAudio.h"
#include "components/burner/IsoImage.h"

#include <QFileInfo>

using namespace burntest;

namespace {

// Every test here runs on VirtualWriterTest's setup and uses its `work` folder and its `drive`.
class Verify : public VirtualWriterTest {};

// Changes one byte at offset `at` by XOR with 0x5a, so the byte always differs afterwards, and a
// second call at the same offset restores it. Returns false if the file cannot be opened, the
// offset cannot be reached, or the read or write does not move exactly one byte.
bool flipByte(const QString& path, qint64 at)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(at))
        return false;
    char c = 0;
    // The read has moved the position one byte on, so the second seek is needed; without it the
    // changed byte would be written over the next one.
    if (f.read(&c, 1) != 1 || !f.seek(at))
        return false;
    c = char(c ^ 0x5a);
    return f.write(&c, 1) == 1;
}

TEST_F(Verify, BinCueCheckCatchesChangedAndMissingTracks)
{
    fixtures::WavSpec s;
    s.seconds = 4.5;
    app::cAudioBurner c;
    Recorder r;
    r.watch(c);
    ASSERT_TRUE(c.AddTrack(fixtures::makeWav(work, QStringLiteral("a.wav"), s)));
    ASSERT_TRUE(c.AddTrack(fixtures::makeWav(work, QStringLiteral("b.wav"), s)));
    c.SetWriter(QStringLiteral("V"), 65535);
    c.StartBurn();
    ASSERT_TRUE(r.waitFor({QStringLiteral("Finished"), QStringLiteral("Error")}));
    ASSERT_EQ(r.count(QStringLiteral("Finished")), 1);
    const QString cue = drive->lastImage();
    QString bin = cue;
    bin.replace(QLatin1String(".cue"), QLatin1String(".bin"));

    // What the image must hold, from its own bytes.
    QFile f(bin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    f.close();
    // Each track takes 338 sectors of 2352 bytes, which is 794,976 bytes, so two tracks give
    // 1,589,952 bytes.
    const qint64 sectors = 338; // 4.5 s = 337.5 sectors, rounded up
    ASSERT_EQ(all.size(), 2 * sectors * 2352);
    QList<app::burn::TrackCheck> want;
    // The expected checks are built from the image's own bytes, so the first verify has to pass.
    // Track t is hashed over the slice that starts at t × 338 × 2352.
    for (int t = 0; t < 2; ++t) {
        app::burn::StreamHash h;
        h.add(reinterpret_cast<const uint8_t*>(all.constData()) + t * sectors * 2352, size_t(sectors * 2352));
        want << app::burn::TrackCheck{sectors, h.value()};
    }
    QString error;
    EXPECT_TRUE(app::burn::verifyBinCue(cue, want, nullptr, &error)) << error.toStdString();
    // With only one check given, the message puts the image's count (2) first and the expected
    // count (1) second.
    EXPECT_FALSE(app::burn::verifyBinCue(cue, want.mid(0, 1), nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("The written image holds 2 tracks instead of 1."));
    QList<app::burn::TrackCheck> longer = want;
    // One extra sector expected on track 2 is reported against the 1-based track number.
    longer[1].sectors += 1;
    EXPECT_FALSE(app::burn::verifyBinCue(cue, longer, nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("Track 2 of the written image has the wrong length."));

    // Track 2 starts at byte 794,976, so offset 795,976 lies inside it. The lengths still match
    // and only the hash of track 2 changes.
    ASSERT_TRUE(flipByte(bin, sectors * 2352 + 1000));
    EXPECT_FALSE(app::burn::verifyBinCue(cue, want, nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("Track 2 of the written image differs from its source."));
}

TEST_F(Verify, StreamHashDoesNotDependOnHowTheBytesArrive)
{
    QByteArray data(10007, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 31 + 7);
    app::burn::StreamHash whole;
    whole.add(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    app::burn::StreamHash pieces;
    // The chunk sizes run 1, 2, …, 13 and then start again at 1. Each cycle covers 91 bytes, so
    // 109 cycles reach byte 9919. The remaining 88 bytes take steps 1 to 12 (78 bytes), and
    // std::min clips the final 13 to 10.
    for (int at = 0, step = 1; at < data.size(); at += step, step = step % 13 + 1)
        pieces.add(reinterpret_cast<const uint8_t*>(data.constData()) + at, size_t(std::min(step, int(data.size()) - at)));
    EXPECT_EQ(whole.value(), pieces.value());
    // One more zero byte is a different stream.
    app::burn::StreamHash longer = whole;
    const uint8_t zero = 0;
    longer.add(&zero, 1);
    EXPECT_NE(whole.value(), longer.value());
}

TEST_F(Verify, IsoCheckCatchesChangedContentNamesAndFiles)
{
    const QString src = QDir(work).filePath(QStringLiteral("d"));
    QDir().mkpath(src + QStringLiteral("/sub"));
    ASSERT_TRUE(writeBytes(src + QStringLiteral("/Song One.mp3"), 100000, 1));
    ASSERT_TRUE(writeBytes(src + QStringLiteral("/sub/two.ogg"), 5000, 2));
    // The plan mirrors what the burner is given below, with the third field true only for the
    // folder entry.
    app::burn::DataPlan plan;
    plan.entries << app::burn::DataEntry{src + QStringLiteral("/Song One.mp3"), QStringLiteral("Song One.mp3"), false}
                 << app::burn::DataEntry{src + QStringLiteral("/sub"), QStringLiteral("sub"), true};
    plan.volumeName = QStringLiteral("V1");

    app::cBurner c;
    Recorder r;
    r.watch(c);
    c.setJoliet(true);
    c.setVolumeName(QStringLiteral("V1"));
    c.AddFile(src + QStringLiteral("/Song One.mp3"));
    c.AddFile(src + QStringLiteral("/sub"));
    // StartBurn is given the index of the last drive in the list.
    c.StartBurn(c.DriveCount() - 1);
    ASSERT_TRUE(r.waitFor({QStringLiteral("BurnerEnd"), QStringLiteral("Error")}));
    ASSERT_EQ(r.count(QStringLiteral("BurnerEnd")), 1) << r.log.join(QLatin1Char('\n')).toStdString();
    const QString iso = drive->lastImage();

    QString error;
    EXPECT_TRUE(app::burn::verifyIsoImage(iso, plan, nullptr, &error)) << error.toStdString();
    app::burn::DataPlan renamed = plan;
    // The same rename passes once joliet is false below, so this failure comes from the name
    // alone.
    renamed.entries[0].name = QStringLiteral("Song 1.mp3");
    EXPECT_FALSE(app::burn::verifyIsoImage(iso, renamed, nullptr, &error));
    app::burn::DataPlan fewer = plan;
    // Dropping the folder entry leaves sub/two.ogg in the image with nothing in the plan to match
    // it.
    fewer.entries.removeLast();
    EXPECT_FALSE(app::burn::verifyIsoImage(iso, fewer, nullptr, &error));
    // Without Joliet names the check goes by content alone.
    app::burn::DataPlan plain = renamed;
    plain.joliet = false;
    EXPECT_TRUE(app::burn::verifyIsoImage(iso, plain, nullptr, &error)) << error.toStdString();
    // This flips the last of the 5000 source bytes, not the image. The check compares the image
    // against the files as they are at call time, so it fails now and passes again after the
    // second flip restores the byte.
    ASSERT_TRUE(flipByte(src + QStringLiteral("/sub/two.ogg"), 4999));
    EXPECT_FALSE(app::burn::verifyIsoImage(iso, plan, nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("The written disc image differs from the files."));
    ASSERT_TRUE(flipByte(src + QStringLiteral("/sub/two.ogg"), 4999));
    EXPECT_TRUE(app::burn::verifyIsoImage(iso, plan, nullptr, &error)) << error.toStdString();
}

} // namespace
