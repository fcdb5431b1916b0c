// Drives, discs and tracks as the items list and the ripper window ask for them.
#include "components/cdrip/cAudioCDRipper.h"
#include "support/CdImage.h"
#include "support/TestEnv.h"
#include "RipperHarness.h"

#include <QFile>
#include <gtest/gtest.h>

using app::cAudioCDRipper;
using riptest::indexOf;

TEST(CdRipperInventory, ImageDrivesFollowTheVariableInOrderWithStableNames)
{
    const QString dir = testenv::freshDir(QStringLiteral("inv"));
    const QString a = cdimage::writeBinCue(dir, QStringLiteral("a"), {cdimage::audio(cdimage::makePcm(44100, 1))});
    const QString b = cdimage::writeToc(dir, QStringLiteral("b"), {cdimage::audio(cdimage::makePcm(44100, 2))});
    const QString missing = dir + QStringLiteral("/later.cue");
    // A relative entry, a repeat and a file that is no image are taken as the variable means them.
    const QString home = QDir::currentPath();
    QDir::setCurrent(dir);
    riptest::useImages({b, QStringLiteral("a.cue"), dir + QStringLiteral("/notes.txt"), b, missing});

    cAudioCDRipper c;
    const int n = c.GetDeviceCount();
    QDir::setCurrent(home);
    ASSERT_GE(n, 3);
    // Real drives come first; the image drives close the list in the variable's order.
    EXPECT_EQ(c.GetDeviceName(n - 3), b);
    EXPECT_EQ(c.GetDeviceName(n - 2), a);
    EXPECT_EQ(c.GetDeviceName(n - 1), missing);
    EXPECT_EQ(c.GetDeviceName(n), QString());
    EXPECT_EQ(c.GetDeviceName(-1), QString());
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(c.GetDeviceName(i).startsWith(QLatin1Char('/'))) << i;

    // The list stays as it was for the life of the control, and a second control agrees.
    riptest::useImages({});
    EXPECT_EQ(c.GetDeviceCount(), n);
    EXPECT_EQ(c.GetDeviceName(n - 2), a);
    riptest::useImages({b, a, missing});
    cAudioCDRipper other;
    ASSERT_EQ(other.GetDeviceCount(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(other.GetDeviceName(i), c.GetDeviceName(i));
}

TEST(CdRipperInventory, TableOfContentsOfAnImage)
{
    const QString dir = testenv::freshDir(QStringLiteral("toc"));
    // Lengths that are no whole number of sectors or seconds.
    const QList<cdimage::Track> tracks = {
        cdimage::audio(cdimage::makePcm(44100 * 3 + 17, 1)),   // 3.0004 s: 226 sectors
        cdimage::data(400),                                    // 5.33 s
        cdimage::audio(cdimage::makePcm(44100 * 62 + 20000, 3)),
        cdimage::audio(cdimage::makePcm(500, 4)),              // under one sector
    };
    const QString mixed = cdimage::writeBinCue(dir, QStringLiteral("mixed"), tracks);
    const QString dataOnly = cdimage::writeBinCue(dir, QStringLiteral("data"), {cdimage::data(300)});
    const QString toc = cdimage::writeToc(dir, QStringLiteral("cdrdao"), {tracks[0], tracks[2]});
    const QString missing = dir + QStringLiteral("/absent.cue");
    riptest::useImages({mixed, dataOnly, toc, missing});

    cAudioCDRipper c;
    ASSERT_TRUE(c.SelectDevice(indexOf(c, mixed)));
    EXPECT_TRUE(c.IsAudioCD());
    ASSERT_EQ(c.GetTrackCount(), 4);
    const int seconds[] = {3, 5, 62, 0};
    const int types[] = {1, 2, 1, 1};
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(c.GetTrackSeconds(t), seconds[t - 1]) << t;
        EXPECT_EQ(c.GetTrackType(t), types[t - 1]) << t;
    }
    EXPECT_EQ(c.GetTrackSeconds(5), 0);
    EXPECT_EQ(c.GetTrackType(0), 0);
    EXPECT_EQ(c.DeviceIndex(), indexOf(c, mixed));

    ASSERT_TRUE(c.SelectDevice(indexOf(c, dataOnly)));
    EXPECT_FALSE(c.IsAudioCD());
    EXPECT_EQ(c.GetTrackCount(), 1);
    EXPECT_EQ(c.GetTrackType(1), 2);

    ASSERT_TRUE(c.SelectDevice(indexOf(c, toc)));
    EXPECT_TRUE(c.IsAudioCD());
    ASSERT_EQ(c.GetTrackCount(), 2);
    EXPECT_EQ(c.GetTrackSeconds(2), 62);

    // An image drive without its file is a drive without a disc.
    ASSERT_TRUE(c.SelectDevice(indexOf(c, missing)));
    EXPECT_FALSE(c.IsAudioCD());
    EXPECT_EQ(c.GetTrackCount(), 0);

    EXPECT_FALSE(c.SelectDevice(c.GetDeviceCount()));
    EXPECT_FALSE(c.SelectDevice(-1));
    EXPECT_EQ(c.DeviceIndex(), indexOf(c, missing));
}

TEST(CdRipperInventory, SelectingAgainSeesADiscGoAndCome)
{
    const QString dir = testenv::freshDir(QStringLiteral("poll"));
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"),
                                             {cdimage::audio(cdimage::makePcm(44100, 1)),
                                              cdimage::audio(cdimage::makePcm(44100 * 2, 2))});
    riptest::useImages({cue});
    cAudioCDRipper c;
    const int i = indexOf(c, cue);
    ASSERT_TRUE(c.SelectDevice(i));
    EXPECT_EQ(c.GetTrackCount(), 2);

    ASSERT_TRUE(QFile::rename(cue, cue + QStringLiteral(".away")));
    ASSERT_TRUE(c.SelectDevice(i));
    EXPECT_EQ(c.GetTrackCount(), 0);
    EXPECT_FALSE(c.IsAudioCD());

    ASSERT_TRUE(QFile::rename(cue + QStringLiteral(".away"), cue));
    ASSERT_TRUE(c.SelectDevice(i));
    EXPECT_EQ(c.GetTrackCount(), 2);
    EXPECT_EQ(c.GetTrackSeconds(2), 2);

    // Release forgets the disc; the control answers again after the next selection.
    c.Release();
    EXPECT_EQ(c.GetTrackCount(), 0);
    ASSERT_TRUE(c.SelectDevice(i));
    EXPECT_EQ(c.GetTrackCount(), 2);
}
