// Data discs through libisofs and libburn onto the virtual writer's
// "stdio:" image, read back with xorriso into an identical tree.
#include "BurnerHarness.h"

#include "base/common/AppIdentity.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace burntest;
using app::burn::MediumKind;

namespace {

// Fixture that adds, under the base fixture's work folder, one source tree that every data test
// burns and then compares with the disc it reads back.
class DataBurn : public VirtualWriterTest {
public:
    void SetUp() override
    {
        // Runs first because it sets up the burn folder, the drive with its blank CD-R, and the
        // work folder that src is placed in.
        VirtualWriterTest::SetUp();
        src = QDir(work).filePath(QStringLiteral("files"));
        // mkpath makes both nested folders in one call, so the files below can be written straight
        // into them.
        QDir().mkpath(src + QStringLiteral("/Album Folder/Disc 2"));
        // The sizes give whole and partial sectors: 4097 bytes is two 2048-byte sectors plus one
        // byte, 2048 * 3 fills exactly three, and 0 leaves writeBytes' loop unrun, so empty.txt is
        // created with no bytes.
        ASSERT_TRUE(writeBytes(src + QStringLiteral("/Long File Name With Ümlauts and Spaces.mp3"), 300000, 1));
        ASSERT_TRUE(writeBytes(src + QStringLiteral("/b.ogg"), 4097, 2));
        ASSERT_TRUE(writeBytes(src + QStringLiteral("/empty.txt"), 0, 3));
        ASSERT_TRUE(writeBytes(src + QStringLiteral("/Album Folder/01 - Intro.wma"), 70000, 4));
        ASSERT_TRUE(writeBytes(src + QStringLiteral("/Album Folder/Disc 2/02 - Outro.wma"), 2048 * 3, 5));
        // Only the four top-level entries are added; "Album Folder" brings its two nested files
        // with it, so a disc holds 5 files in 2 folders.
        top = QStringList{QStringLiteral("Long File Name With Ümlauts and Spaces.mp3"), QStringLiteral("b.ogg"),
                          QStringLiteral("empty.txt"), QStringLiteral("Album Folder")};
    }
    QString src;
    QStringList top;
};

// Engine one writes the tree as a CD image; its Joliet tree must match the source tree byte for
// byte, and a second burn on the same control must hold only what was added after the first.
TEST_F(DataBurn, EngineOneWritesAnIsoWhoseJolietTreeIsTheFiles)
{
    app::cAudioDataBurner c;
    Recorder r;
    r.watch(c);
    for (const QString& name : std::as_const(top))
        EXPECT_TRUE(c.AddFile(QDir(src).filePath(name))) << name.toStdString();
    // A name already on the disc, a missing file.
    EXPECT_FALSE(c.AddFile(QDir(src).filePath(QStringLiteral("Album Folder/Disc 2/../../b.ogg"))));
    EXPECT_FALSE(c.AddFile(QDir(src).filePath(QStringLiteral("missing.mp3"))));
    // The mixed-case name with spaces comes back from the descriptor as "MY_DISC_2026", upper case
    // with underscores.
    c.setVolumeName(QStringLiteral("My Disc 2026"));
    c.setFileSystem(QStringLiteral("CDFS"));
    c.setApplicationId(QStringLiteral("Trevanto"));
    c.setPublisherId(QStringLiteral("Trevanto"));
    c.setBurnFlag(false);
    c.StartBurn(QStringLiteral("V"), 65535);
    // No event arrives inside StartBurn; events reach the recorder only once waitFor runs the
    // event loop.
    EXPECT_TRUE(r.log.isEmpty());
    // Waiting for either name lets a failed burn end the wait as an Error rather than as a
    // 60-second timeout.
    ASSERT_TRUE(r.waitFor({QStringLiteral("Finished"), QStringLiteral("Error")}));
    // ASSERT stops the test before the image is read when the burn reported an error, and prints
    // the whole log.
    ASSERT_EQ(r.count(QStringLiteral("Error")), 0) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(r.offThread);
    EXPECT_EQ(r.log.first(), QStringLiteral("BurnStarted"));
    EXPECT_EQ(r.log.last(), QStringLiteral("Finished"));
    EXPECT_LT(r.indexOf(QStringLiteral("Progress")), r.indexOf(QStringLiteral("ClosingSession")));
    EXPECT_EQ(r.indexOf(QStringLiteral("Progress:100")) >= 0, true);

    const QString iso = drive->lastImage();
    ASSERT_TRUE(iso.endsWith(QLatin1String(".iso")));
    // Both maps are keyed by relative path and hold the bytes, so this checks the long name with
    // its umlaut and spaces, the nested folders, the empty file, and every file's content.
    EXPECT_EQ(extractJoliet(iso, testenv::freshDir(QStringLiteral("out"))), filesBelow(src));
    // The ISO 9660 descriptor holds the names in its own character set.
    EXPECT_EQ(isoField(iso, QStringLiteral("Volume Id")), QStringLiteral("MY_DISC_2026"));
    EXPECT_EQ(isoField(iso, QStringLiteral("App Id")), QStringLiteral("TREVANTO"));
    EXPECT_EQ(isoField(iso, QStringLiteral("Publisher Id")), QStringLiteral("TREVANTO"));
    // The disc is now full; a second run in the same control starts from an empty set.
    EXPECT_FALSE(c.IsDiscBlank(QStringLiteral("V")));
    // Opening and closing the tray loads a fresh blank CD-R, the kind the base fixture set for the
    // tray.
    c.OpenTray(QStringLiteral("V"));
    c.CloseTray(QStringLiteral("V"));
    // Adding b.ogg again succeeds, and the image holds b.ogg alone, so the finished run emptied
    // the control's set.
    ASSERT_TRUE(c.AddFile(QDir(src).filePath(QStringLiteral("b.ogg"))));
    // Clearing the log makes the Finished count below cover only the second run.
    r.log.clear();
    c.StartBurn(QStringLiteral("V"), 65535);
    ASSERT_TRUE(r.waitFor({QStringLiteral("Finished"), QStringLiteral("Error")}));
    ASSERT_EQ(r.count(QStringLiteral("Finished")), 1) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(extractJoliet(drive->lastImage(), testenv::freshDir(QStringLiteral("out"))).keys(), QStringList{QStringLiteral("b.ogg")});
}

TEST_F(DataBurn, EngineOneRefusesWhatItCannotWrite)
{
    // code is the expected error number; an empty message means only the number is checked.
    struct Case {
        const char* what;
        std::function<void(app::cAudioDataBurner&, DataBurn&)> setUp;
        int code;
        QString message;
    };
    // The over-capacity disc holds 100 x 2048 = 204,800 bytes, less than the 300,000-byte file
    // alone; "file gone" deletes b.ogg after it was added, so the burn finds it missing.
    const QList<Case> cases = {
        {"DVD", [](app::cAudioDataBurner&, DataBurn& t) { t.drive->insertMedium(MediumKind::DvdR); }, 4,
         QStringLiteral("The disc is a DVD-R; only CD-R and CD-RW discs can be written here.")},
        {"no medium", [](app::cAudioDataBurner& c, DataBurn&) { c.OpenTray(QStringLiteral("V")); }, 2,
         QStringLiteral("No disc in the drive.")},
        {"not blank", [](app::cAudioDataBurner&, DataBurn& t) { t.drive->insertMedium(MediumKind::CdRw, -1, false); }, 3,
         QStringLiteral("The disc is not blank.")},
        {"over capacity", [](app::cAudioDataBurner&, DataBurn& t) { t.drive->insertMedium(MediumKind::CdR, 100 * 2048); }, 5,
         QString()},
        {"file gone", [](app::cAudioDataBurner&, DataBurn& t) { QFile::remove(QDir(t.src).filePath(QStringLiteral("b.ogg"))); }, 6,
         QString()},
    };
    for (const Case& k : cases) {
        // Each case starts on a fresh blank CD-R, undoing the tray, DVD or non-blank disc an
        // earlier case left.
        drive->insertMedium(MediumKind::CdR);
        // Rewrites b.ogg because the "file gone" case deletes it.
        ASSERT_TRUE(writeBytes(src + QStringLiteral("/b.ogg"), 4097, 2));
        app::cAudioDataBurner c;
        Recorder r;
        r.watch(c);
        for (const QString& name : std::as_const(top))
            ASSERT_TRUE(c.AddFile(QDir(src).filePath(name)));
        // The case's change comes after the files are added and before StartBurn, so only the burn
        // itself can notice it.
        k.setUp(c, *this);
        c.StartBurn(QStringLiteral("V"), 65535);
        ASSERT_TRUE(r.waitFor({QStringLiteral("Error"), QStringLiteral("Finished")})) << k.what;
        // A single event means a refused burn raises no BurnStarted or Progress before its Error.
        ASSERT_EQ(r.log.size(), 1) << k.what << ": " << r.log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.log[0].startsWith(QStringLiteral("Error:%1,").arg(k.code))) << k.what << ": " << r.log[0].toStdString();
        if (!k.message.isEmpty()) {
            EXPECT_EQ(r.log[0], QStringLiteral("Error:%1,%2").arg(k.code).arg(k.message)) << k.what;
        }
        EXPECT_TRUE(written().isEmpty()) << k.what;
        // The set is empty after the failed run.
        r.log.clear();
        // A blank disc and no new files: the only error left is the empty set, proving the failed
        // run cleared it.
        drive->insertMedium(MediumKind::CdR);
        c.StartBurn(QStringLiteral("V"), 65535);
        ASSERT_TRUE(r.waitFor({QStringLiteral("Error"), QStringLiteral("Finished")})) << k.what;
        EXPECT_EQ(r.log, QStringList{QStringLiteral("Error:7,Nothing to burn.")}) << k.what;
    }
}

// Engine two writes a DVD-R, a disc engine one refuses, and reports its stages in a fixed order.
TEST_F(DataBurn, EngineTwoWritesADvdWithItsStages)
{
    // Sets the shared product name only when no earlier code gave it a value.
    if (app::g_sProductName.isEmpty())
        app::g_sProductName = QStringLiteral("Trevanto");
    drive->insertMedium(MediumKind::DvdR);
    app::cBurner c;
    Recorder r;
    r.watch(c);
    // Takes the last index whose drive path starts with V, since paths read "V: " followed by the
    // burn folder.
    int v = -1;
    for (int i = 0; i < c.DriveCount(); ++i)
        v = c.GetDrivePath(i).startsWith(QLatin1Char('V')) ? i : v;
    ASSERT_GE(v, 0);
    // Switching all three off and then two back on leaves ISO 9660 and Joliet on and UDF off.
    c.ClearFiles();
    c.setISO9660(false);
    c.setJoliet(false);
    c.setUDF(false);
    c.setISO9660(true);
    c.setJoliet(true);
    c.setVolumeName(QStringLiteral("Engine Two"));
    for (const QString& name : std::as_const(top))
        c.AddFile(QDir(src).filePath(name));
    c.StartBurn(v);
    EXPECT_TRUE(r.log.isEmpty());
    ASSERT_TRUE(r.waitFor({QStringLiteral("BurnerEnd"), QStringLiteral("Error")}));
    ASSERT_EQ(r.count(QStringLiteral("Error")), 0) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(r.offThread);

    // The stages in their order; every entry reported as it is added.
    QStringList stages;
    for (const QString& e : std::as_const(r.log)) {
        if (!e.startsWith(QLatin1String("Progress")) && !e.startsWith(QLatin1String("AddingFile")))
            stages << e;
    }
    // FileCount:5,2 counts the 5 files and the 2 folders, "Album Folder" and "Disc 2", below the
    // added entries.
    EXPECT_EQ(stages, (QStringList{QStringLiteral("BurnerInitializing"), QStringLiteral("FileCount:5,2"),
                                   QStringLiteral("StartBurning"), QStringLiteral("BurnerFinalization"),
                                   QStringLiteral("BurnerDoneBurn"), QStringLiteral("BurnerCompleted"),
                                   QStringLiteral("BurnerEnd")}));
    // One AddingFile per added top-level entry with its full path, in the order added; the
    // folder's nested files are not reported on their own.
    QStringList adding;
    for (const QString& name : std::as_const(top))
        adding << QStringLiteral("AddingFile:") + QDir(src).filePath(name);
    QStringList sawAdding;
    for (const QString& e : std::as_const(r.log)) {
        if (e.startsWith(QLatin1String("AddingFile")))
            sawAdding << e;
    }
    EXPECT_EQ(sawAdding, adding);
    EXPECT_GT(r.indexOf(QStringLiteral("AddingFile")), r.indexOf(QStringLiteral("FileCount")));
    EXPECT_LT(r.indexOf(QStringLiteral("AddingFile")), r.indexOf(QStringLiteral("StartBurning")));
    EXPECT_GT(r.indexOf(QStringLiteral("Progress:100")), r.indexOf(QStringLiteral("StartBurning")));

    const QString iso = drive->lastImage();
    EXPECT_EQ(extractJoliet(iso, testenv::freshDir(QStringLiteral("out"))), filesBelow(src));
    EXPECT_EQ(isoField(iso, QStringLiteral("Volume Id")), QStringLiteral("ENGINE_TWO"));
    // The medium's used bytes must equal the image's size on disk.
    EXPECT_EQ(drive->medium().usedBytes, QFileInfo(iso).size());
}

TEST_F(DataBurn, EngineTwoFileSystemSwitches)
{
    struct Case {
        bool iso, joliet, udf;
        QString error; // empty: the burn finishes
    };
    // No file system gives Error 7, UDF alone gives Error 13, and any set that includes ISO 9660
    // or Joliet burns.
    const Case cases[] = {
        {false, false, false, QStringLiteral("Error:7,Nothing to burn.")},
        {false, false, true, QStringLiteral("Error:13,UDF discs cannot be written by this program; choose ISO 9660 or Joliet.")},
        {false, true, true, QString()},
        {true, false, false, QString()},
    };
    for (const Case& k : cases) {
        drive->insertMedium(MediumKind::CdR);
        app::cBurner c;
        Recorder r;
        r.watch(c);
        c.setISO9660(k.iso);
        c.setJoliet(k.joliet);
        c.setUDF(k.udf);
        c.AddFile(QDir(src).filePath(QStringLiteral("b.ogg")));
        c.AddFile(QDir(src).filePath(QStringLiteral("Album Folder")));
        // The listing before the run lets an error case show that nothing new was written.
        const QStringList before = written();
        // Takes the last listed writer as the virtual writer.
        c.StartBurn(c.DriveCount() - 1);
        ASSERT_TRUE(r.waitFor({QStringLiteral("BurnerEnd"), QStringLiteral("Error")}));
        if (!k.error.isEmpty()) {
            // A refused set logs only BurnerInitializing and then the error.
            EXPECT_EQ(r.log, (QStringList{QStringLiteral("BurnerInitializing"), k.error}));
            EXPECT_EQ(written(), before);
            continue;
        }
        ASSERT_EQ(r.count(QStringLiteral("Error")), 0) << r.log.join(QLatin1Char('\n')).toStdString();
        const QString iso = drive->lastImage();
        const fixtures::ToolResult ls = fixtures::run(
            QStringLiteral("xorriso"), {QStringLiteral("-indev"), iso, QStringLiteral("-rockridge"), QStringLiteral("off"),
                                        QStringLiteral("-joliet"), QStringLiteral("on"), QStringLiteral("-ls"), QStringLiteral("/")});
        // Joliet keeps the names as they are; a plain ISO 9660 disc has its own short names.
        EXPECT_EQ(QString::fromUtf8(ls.out).contains(QLatin1String("'b.ogg'")), k.joliet) << ls.out.toStdString();
        // The content is there either way.
        QMap<QString, QByteArray> got = extractJoliet(iso, testenv::freshDir(QStringLiteral("out")));
        // Three files: b.ogg, "01 - Intro.wma" and "Disc 2/02 - Outro.wma".
        EXPECT_EQ(got.size(), 3);
    }
}

TEST_F(DataBurn, EngineTwoReportsBadRunsAsErrorsBeforeWriting)
{
    struct Case {
        const char* what;
        std::function<void(app::cBurner&, DataBurn&)> setUp;
        int index; // -1: the virtual writer
        QString error;
    };
    // The "over capacity" DVD holds 20 x 2048 = 40,960 bytes; "B.OGG" differs from the added b.ogg
    // only in letter case.
    const QList<Case> cases = {
        {"missing file", [](app::cBurner& c, DataBurn& t) { c.AddFile(QDir(t.src).filePath(QStringLiteral("nope.mp3"))); }, -1,
         QString()},
        {"no drive", [](app::cBurner&, DataBurn&) {}, 99, QStringLiteral("Error:1,There is no such writer.")},
        {"no current entry", [](app::cBurner&, DataBurn&) {}, -2, QStringLiteral("Error:1,There is no such writer.")},
        {"over capacity", [](app::cBurner&, DataBurn& t) { t.drive->insertMedium(MediumKind::DvdR, 20 * 2048); }, -1,
         QString()},
        {"same name twice", [](app::cBurner& c, DataBurn& t) { c.AddFile(QDir(t.src).filePath(QStringLiteral("B.OGG"))); }, -1,
         QStringLiteral("Error:9,Two files are named B.OGG.")},
    };
    for (const Case& k : cases) {
        drive->insertMedium(MediumKind::DvdR);
        app::cBurner c;
        Recorder r;
        r.watch(c);
        c.setISO9660(true);
        c.setJoliet(true);
        c.AddFile(QDir(src).filePath(QStringLiteral("b.ogg")));
        k.setUp(c, *this);
        // -1 becomes the last writer, -2 becomes the index -1, and 99 passes as is, past the end
        // of the list.
        const int index = k.index == -1 ? c.DriveCount() - 1 : k.index == -2 ? -1 : k.index;
        c.StartBurn(index);
        ASSERT_TRUE(r.waitFor({QStringLiteral("BurnerEnd"), QStringLiteral("Error")})) << k.what;
        // Exactly one Error and neither StartBurning nor BurnerEnd: each case is refused before
        // writing starts.
        EXPECT_EQ(r.count(QStringLiteral("Error")), 1) << k.what;
        EXPECT_EQ(r.count(QStringLiteral("StartBurning")), 0) << k.what;
        EXPECT_EQ(r.count(QStringLiteral("BurnerEnd")), 0) << k.what;
        if (!k.error.isEmpty()) {
            EXPECT_EQ(r.log.last(), k.error) << k.what;
        }
        // Prints any files found in the burn folder when the check fails.
        EXPECT_TRUE(written().isEmpty()) << k.what << written().join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
