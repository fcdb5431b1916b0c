// The shared drive registry as the three controls show it: names and
// letters, the disc state table of the virtual writer, speeds, trays.
#include "BurnerHarness.h"

#include "base/common/AppIdentity.h"
#include "base/common/UserSettings.h"

using namespace burntest;
using app::burn::MediumKind;

namespace {

class Drives : public VirtualWriterTest {};

TEST_F(Drives, EveryControlListsTheSameWritersWithTheirLetters)
{
    app::cAudioBurner audio;
    app::cAudioDataBurner data;
    app::cBurner engine2;
    const int n = audio.GetWriterCount();
    ASSERT_GE(n, 1);
    EXPECT_EQ(data.GetWriterCount(), n);
    EXPECT_EQ(engine2.DriveCount(), n);
    bool sawVirtual = false;
    QString previous;
    for (int i = 1; i <= n; ++i) {
        const QString name = audio.GetWriterName(i);
        ASSERT_GE(name.size(), 3);
        EXPECT_TRUE(name.at(0).isLetter());
        EXPECT_EQ(name.at(1), QLatin1Char(':'));
        EXPECT_EQ(data.GetWriterName(i), name);
        // Engine 2 numbers the same drives from 0, in the same (text) order.
        const QString path = engine2.GetDrivePath(i - 1);
        EXPECT_EQ(path.left(2), name.left(2));
        EXPECT_GT(path, previous);
        previous = path;
        if (name.startsWith(QLatin1String("V:"))) {
            sawVirtual = true;
            EXPECT_EQ(name, QStringLiteral("V: Trevanto Virtual Writer"));
            EXPECT_EQ(path, QStringLiteral("V: ") + burnDir);
            EXPECT_EQ(engine2.GetDriveName(i - 1), QStringLiteral("Trevanto Virtual Writer"));
        }
    }
    EXPECT_TRUE(sawVirtual);
    EXPECT_EQ(audio.GetWriterName(0), QString());
    EXPECT_EQ(audio.GetWriterName(n + 1), QString());
    EXPECT_EQ(engine2.GetDrivePath(-1), QString());
    EXPECT_EQ(engine2.GetDrivePath(n), QString());
}

TEST_F(Drives, DiscStateFollowsTheTrayAndTheMedium)
{
    app::cAudioBurner audio;
    app::cAudioDataBurner data;
    // A blank 80-minute CD-R: 80 x 60 x 75 = 360,000 sectors of 2048 bytes (the
    // Audio CD Maker shows it as "80 Min").
    EXPECT_EQ(audio.GetDiskState(QStringLiteral("V")), QString());
    EXPECT_EQ(audio.GetDiskCapacity(QStringLiteral("V")), 737280000);
    EXPECT_EQ(audio.GetDiskSize(QStringLiteral("V")), 0);
    EXPECT_TRUE(data.IsDriveReady(QStringLiteral("V")));
    EXPECT_TRUE(data.IsDiscBlank(QStringLiteral("v:")));

    audio.OpenTray(QStringLiteral("V"));
    EXPECT_EQ(audio.GetDiskState(QStringLiteral("V")), QStringLiteral("No disc in the drive."));
    EXPECT_EQ(audio.GetDiskCapacity(QStringLiteral("V")), 0);
    EXPECT_FALSE(data.IsDriveReady(QStringLiteral("V")));
    EXPECT_FALSE(data.IsDiscBlank(QStringLiteral("V")));

    audio.CloseTray(QStringLiteral("V"));
    EXPECT_EQ(audio.GetDiskState(QStringLiteral("V")), QString());
    EXPECT_EQ(audio.GetDiskCapacity(QStringLiteral("V")), 737280000);

    struct Case {
        MediumKind kind;
        bool blank;
        QString audioState;
        bool ready, isBlank;
    };
    const Case cases[] = {
        {MediumKind::CdRw, true, QString(), true, true},
        {MediumKind::CdR, false, QStringLiteral("The disc is not blank."), true, false},
        {MediumKind::DvdR, true, QStringLiteral("The disc is a DVD-R; only CD-R and CD-RW discs can be written here."), true, true},
        {MediumKind::Other, false, QStringLiteral("The disc cannot be written (read-only disc)."), true, false},
    };
    for (const Case& c : cases) {
        drive->insertMedium(c.kind, -1, c.blank);
        EXPECT_EQ(audio.GetDiskState(QStringLiteral("V")), c.audioState) << int(c.kind);
        EXPECT_EQ(data.IsDriveReady(QStringLiteral("V")), c.ready) << int(c.kind);
        EXPECT_EQ(data.IsDiscBlank(QStringLiteral("V")), c.isBlank) << int(c.kind);
    }
    // A DVD's capacity does not fit the 32-bit member: it is held at its largest value.
    drive->insertMedium(MediumKind::DvdR);
    EXPECT_EQ(audio.GetDiskCapacity(QStringLiteral("V")), 2147483647);

    // A letter no writer has.
    EXPECT_EQ(audio.GetDiskState(QStringLiteral("Q")), QStringLiteral("There is no writer Q."));
    EXPECT_EQ(audio.GetDiskCapacity(QString()), 0);
    EXPECT_FALSE(data.IsDriveReady(QString()));
    audio.OpenTray(QString()); // nothing to act on, nothing happens
}

TEST_F(Drives, TrayCallsOfEngineOneActOnEngineTwosDrives)
{
    app::cAudioDataBurner data;
    app::cBurner engine2;
    int v = -1;
    for (int i = 0; i < engine2.DriveCount(); ++i) {
        if (engine2.GetDrivePath(i).startsWith(QLatin1Char('V')))
            v = i;
    }
    ASSERT_GE(v, 0);
    const QString letter = engine2.GetDrivePath(v).left(1);
    drive->insertMedium(MediumKind::DvdRw);
    data.OpenTray(letter);
    EXPECT_TRUE(drive->medium().trayOpen);
    EXPECT_FALSE(drive->medium().present());
    data.CloseTray(letter);
    // The tray loads a fresh blank disc of the kind set for it.
    EXPECT_EQ(drive->medium().kind, MediumKind::CdR);
    EXPECT_TRUE(drive->medium().blank);
    // Closing a closed tray changes nothing.
    drive->insertMedium(MediumKind::CdR, -1, false);
    data.CloseTray(letter);
    EXPECT_FALSE(drive->medium().blank);
}

TEST_F(Drives, SpeedListBelongsToTheDriveOfTheLastCount)
{
    app::cAudioBurner audio;
    app::cAudioDataBurner data;
    ASSERT_EQ(audio.GetSpeedCount(QStringLiteral("V")), 7);
    const QList<int> cd = {8467, 7056, 5645, 4234, 2822, 1411, 706};
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(audio.GetSpeed(i), cd[i - 1]);
    EXPECT_EQ(audio.GetSpeed(0), 0);
    EXPECT_EQ(audio.GetSpeed(8), 0);
    // The "x" factor the windows show: KB/s over 176, remainder dropped.
    EXPECT_EQ(audio.GetSpeed(2) / 176, 40);
    EXPECT_EQ(audio.GetSpeed(6) / 176, 8);

    // A DVD in the drive: engine 1's control asks afresh and gets the DVD speeds;
    // the audio control still answers from its own last count.
    drive->insertMedium(MediumKind::DvdR);
    ASSERT_EQ(data.GetSpeedCount(QStringLiteral("V")), 4);
    EXPECT_EQ(data.GetSpeed(1), 22160);
    EXPECT_EQ(audio.GetSpeed(1), 8467);
    // An unknown drive empties the list.
    EXPECT_EQ(audio.GetSpeedCount(QStringLiteral("Q")), 0);
    EXPECT_EQ(audio.GetSpeed(1), 0);
}

TEST(BurnerAvailability, EngineTwoIsAvailableUnlessTheSettingSaysNo)
{
    testenv::resetInstallation();
    if (app::g_sProductName.isEmpty())
        app::g_sProductName = QStringLiteral("Trevanto");
    EXPECT_TRUE(app::cBurner::IsAvailable());
    ASSERT_TRUE(app::UserSettings::save(app::g_sProductName, QStringLiteral("BurnerEngine"),
                                        QStringLiteral("Engine2Available"), QStringLiteral("0")));
    EXPECT_FALSE(app::cBurner::IsAvailable());
    ASSERT_TRUE(app::UserSettings::save(app::g_sProductName, QStringLiteral("BurnerEngine"),
                                        QStringLiteral("Engine2Available"), QStringLiteral("1")));
    EXPECT_TRUE(app::cBurner::IsAvailable());
}

} // namespace
