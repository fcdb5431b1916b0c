// The settings keys that installation creates, and the set-up step.
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "RegistryTestUtil.h"
#include "base/common/AppPaths.h"
#include "base/common/Installation.h"
#include "base/common/RegistryImport.h"
#include "base/common/RegistryRunKey.h"
#include "base/common/SupportedFormats.h"
#include "base/settings/StoredValues.h"
#include "base/settings/TargetFormatSettings.h"
#include "support/FileSizeCap.h"
#include "support/PermissionsBind.h"

using namespace app;

namespace {

// Resolves the .reg file kept in the source tree; TREVANTO_SOURCE_DIR must expand to a string
// literal, because the compiler joins adjacent literals into one path.
QString shippedRegFile()
{
    return QStringLiteral(TREVANTO_SOURCE_DIR "/install/trevanto.reg");
}

// Every subkey that importing the shipped file must create under SettingsKeyRoot; a backslash
// separates nested levels, so Formats\WAV is WAV below Formats.
const char* const kSettingsKeys[] = {"General", "Events", "ID3 Tags", "Display", "Formats\\WAV",
                                     "Formats\\ACM", "Formats\\MP3", "Formats\\WMA", "Formats\\OGG", "Formats\\APE"};

} // namespace

// Adds to the store fixture a builder for set-up folders laid out as the installer expects them.
class InstallationTest : public StoreTest {
protected:
    // A set-up folder holding the shipped .reg file and, when asked, a share/ tree.
    QString setupFolder(bool withShare)
    {
        // The folder name matters to the process test, which passes only this name relative to its
        // parent folder.
        const QString dir = testenv::freshDir(QStringLiteral("setup"));
        EXPECT_TRUE(QFile::copy(shippedRegFile(), dir + QStringLiteral("/trevanto.reg")));
        if (withShare) {
            // RIFF-new differs from the RIFF-mine that an install test writes first, so reading
            // the file back shows whether it was copied over or kept.
            writeFile(dir + QStringLiteral("/share/sound/notify.wav"), "RIFF-new");
            writeFile(dir + QStringLiteral("/share/View/back.bmp"), "BM");
            writeFile(dir + QStringLiteral("/share/FileNameFormats.txt"), "[123].[dest_extension]\r\n");
        }
        return dir;
    }
};

TEST_F(InstallationTest, WithoutTheKeysTheCheckFailsAfterImportingItPasses)
{
    EXPECT_FALSE(CheckSettingsKey());
    QString error;
    ASSERT_TRUE(ImportRegFile(shippedRegFile(), &error)) << qPrintable(error);
    EXPECT_TRUE(CheckSettingsKey());
    for (const char* sub : kSettingsKeys)
        EXPECT_TRUE(key(HKEY_LOCAL_MACHINE, SettingsKeyRoot(), QString::fromLatin1(sub)).KeyExists()) << sub;
    // General holds only the view the installation ships (title strip, player, graphs, grid lines and
    // hot tracking shown, teal title strip with white text) and the default target format.
    QStringList general = RegistryRoutines::EnumRegistryValues(HKEY_LOCAL_MACHINE, SettingsKeyRoot() + QStringLiteral("\\General"));
    // Sorted because the test does not rely on the order in which values are enumerated.
    general.sort();
    EXPECT_EQ(general, (QStringList{"cboTargetFormat", "chkDisplayAudioGraph", "chkDisplayGridHotTrack", "chkDisplayGridLine",
                                    "chkDisplayPlayer", "chkDisplayTitle", "picColor", "picTextColor"}));
    // The shipped default target format must equal the first entry of DestinationFormatList,
    // compared as a stored value.
    EXPECT_EQ(SettingsStore(QStringLiteral("General")).GetRegistryValue(QStringLiteral("cboTargetFormat")),
              RegValue(DestinationFormatList().value(0)));
    // The import creates these keys, but they must stay without values.
    for (const char* sub : {"Events", "ID3 Tags", "Display", "Formats\\ACM", "Formats\\WMA"})
        EXPECT_TRUE(RegistryRoutines::EnumRegistryValues(HKEY_LOCAL_MACHINE, SettingsKeyRoot() + QLatin1Char('\\') + QLatin1String(sub)).isEmpty()) << sub;
}

// The target formats ship what the format window shows before anything is
// stored, so every job encodes from the first run as that window says.
TEST_F(InstallationTest, TheShippedTargetFormatsAreTheFormatWindowsDefaults)
{
    QString error;
    ASSERT_TRUE(ImportRegFile(shippedRegFile(), &error)) << qPrintable(error);
    const QStringList subs{"Formats\\WAV", "Formats\\MP3", "Formats\\OGG", "Formats\\APE"};
    // Reads every value of the four format keys as text under the name sub/name, so two snapshots
    // compare by content and any extra or missing value shows as a difference.
    auto snapshot = [&] {
        QMap<QString, QString> values;
        for (const QString& sub : subs) {
            RegistryRoutines store = SettingsStore(sub);
            for (const QString& name : RegistryRoutines::EnumRegistryValues(HKEY_LOCAL_MACHINE, SettingsKeyRoot() + QLatin1Char('\\') + sub))
                values.insert(sub + QLatin1Char('/') + name, ReadStoredText(store, name));
        }
        return values;
    };
    const QMap<QString, QString> shipped = snapshot();
    EXPECT_EQ(shipped.value("Formats\\WAV/cboChannelsWAV"), "1") << "stereo";

    // The window's defaults, stored as its OK stores them, over the shipped values.
    TargetFormatControls defaults;
    // Fills the controls with the window's defaults; storing them must then leave each shipped
    // value as it was and add none, which the map comparison checks.
    SetTargetFormatLoadDefaults(defaults);
    ASSERT_TRUE(StoreTargetFormatOptions(defaults, {}, &error)) << qPrintable(error);
    EXPECT_EQ(snapshot(), shipped);
}

TEST_F(InstallationTest, ImportMergesKeysAndValuesIntoTheStore)
{
    // Values already in the store before the import: txtMainDir is absent from the file and must
    // survive, while lWidth is in the file and must be overwritten.
    RegistryRoutines general = createdKey(SettingsKeyRoot(), QStringLiteral("General"));
    ASSERT_TRUE(general.SetRegistryValue(QStringLiteral("txtMainDir"), QStringLiteral("/mine"), REG_SZ));
    ASSERT_TRUE(general.SetRegistryValue(QStringLiteral("lWidth"), 100, REG_DWORD));
    const QString reg = testenv::freshDir() + QStringLiteral("/extra.reg");
    // One file reaches the machine store, the user store and the Run key; the Run entry must land
    // where ReadRunEntry finds it, with its escaped quotes turned into plain ones.
    writeFile(reg, "Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvarin\\Trevanto\\General]\r\n"
                   "\"lWidth\"=dword:00003354\r\n"
                   "[HKEY_CURRENT_USER\\SOFTWARE\\Trevanto\\TTS]\r\n"
                   "\"Voice\"=\"en\"\r\n"
                   "[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"
                   "\"Trevanto\"=\"\\\"/usr/bin/trevanto\\\" -st\"\r\n");
    QString error;
    ASSERT_TRUE(ImportRegFile(reg, &error)) << qPrintable(error);
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("txtMainDir")), RegValue("/mine"));
    // dword:00003354 is hexadecimal, 3*4096 + 3*256 + 5*16 + 4 = 13140, which replaces the 100
    // written above.
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("lWidth")), RegValue(13140));
    EXPECT_EQ(key(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Trevanto"), QStringLiteral("TTS")).GetRegistryValue(QStringLiteral("Voice")),
              RegValue("en"));
    EXPECT_EQ(ReadRunEntry(QStringLiteral("Trevanto")), std::optional<QString>(QStringLiteral("\"/usr/bin/trevanto\" -st")));
}

TEST_F(InstallationTest, ABadImportWritesNothing)
{
    // A key is created first, so the machine file has contents to compare against after each
    // failed import.
    createdKey(SettingsKeyRoot(), QStringLiteral("Events"));
    const QByteArray before = readFile(machineFile());
    const QString dir = testenv::freshDir();
    // Each file has a valid key section before its fault, so nothing from that section may be
    // written; says is the text the error must hold: the bad line, the refused root, or the
    // non-text Run value.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"broken.reg", "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\New]\r\nbroken\r\n", "line 3"},
        {"foreign.reg", "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\New]\r\n[HKEY_USERS\\x]\r\n", "HKEY_USERS"},
        {"runnumber.reg", "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\New]\r\n"
                          "[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n\"T\"=dword:1\r\n", "Run value"},
    };
    for (const auto& c : cases) {
        const QString path = dir + QLatin1Char('/') + QString::fromLatin1(c.name);
        writeFile(path, c.bytes);
        QString error;
        EXPECT_FALSE(ImportRegFile(path, &error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.says))) << qPrintable(error);
        EXPECT_EQ(readFile(machineFile()), before);
        // The runnumber case names the Run key under HKEY_CURRENT_USER, yet no case may create the
        // user store file.
        EXPECT_FALSE(QFileInfo::exists(userFile()));
    }
    QString error;
    // A file that cannot be read fails as well, and the error names it.
    EXPECT_FALSE(ImportRegFile(dir + QStringLiteral("/missing.reg"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.reg"))) << qPrintable(error);
}

// An import that fails while it writes puts back what it wrote before.
TEST_F(InstallationTest, AnImportThatFailsHalfWayLeavesNothingWritten)
{
    createdKey(SettingsKeyRoot(), QStringLiteral("Events"));
    const QByteArray machineBefore = readFile(machineFile());
    const QString dir = testenv::freshDir();
    // hex:00 followed by 8000 pieces of ,ab gives a value of 8001 bytes whose text is over 24000
    // characters, well above the 12000 given to the cap.
    QByteArray big = "\"Big\"=hex:00";
    for (int i = 0; i < 8000; ++i)
        big += ",ab";
    const QByteArray userPart = "[HKEY_CURRENT_USER\\SOFTWARE\\Trevanto\\TTS]\r\n\"Voice\"=\"en\"\r\n";

    // The user store (written first) fits, the machine store does not: the disk fills up.
    const QString full = dir + QStringLiteral("/full.reg");
    writeFile(full, "Windows Registry Editor Version 5.00\r\n\r\n" + userPart
                        + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvarin\\Trevanto\\General]\r\n" + big + "\r\n");
    QString error;
    {
        // The cap lives only in this block, so the checks below and the later imports run without
        // it.
        testenv::FileSizeCap cap(12000);
        EXPECT_FALSE(ImportRegFile(full, &error));
    }
    EXPECT_TRUE(error.contains(machineFile())) << qPrintable(error);
    EXPECT_TRUE(error.endsWith(QStringLiteral("nothing was imported"))) << qPrintable(error);
    // The user store, written first, did not exist before, so putting things back means it is gone
    // again.
    EXPECT_FALSE(QFileInfo::exists(userFile()));
    EXPECT_EQ(readFile(machineFile()), machineBefore);
    // Afterwards the config folder holds only machine.reg, so no temporary or backup file from
    // either store remains.
    EXPECT_EQ(QDir(config).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("machine.reg")}));

    // Both stores are written, then the autostart entry is refused.
    writeFile(userFile(), "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Old]\r\n");
    const QByteArray userBefore = readFile(userFile());
    const QString run = dir + QStringLiteral("/run.reg");
    writeFile(run, "Windows Registry Editor Version 5.00\r\n\r\n" + userPart
                       + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvarin\\Trevanto\\General]\r\n\"lWidth\"=dword:00000010\r\n"
                       + "[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"
                       + "\"Trevanto\"=\"trevanto -st\"\r\n");
    ASSERT_TRUE(QDir().mkpath(AutostartFolder()));
    {
        testenv::PermissionsBind bind;
        ASSERT_TRUE(bind.active()) << bind.why().toStdString();
        // Without owner write permission the autostart entry cannot be added, so the import fails
        // only after the stores were touched.
        ASSERT_TRUE(QFile::setPermissions(AutostartFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_FALSE(ImportRegFile(run, &error));
        // Write permission is given back inside the block, so the later successful import and the
        // cleanup of the folder are not blocked.
        QFile::setPermissions(AutostartFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_TRUE(error.contains(QStringLiteral("autostart entry \"Trevanto\""))) << qPrintable(error);
    EXPECT_EQ(readFile(userFile()), userBefore);
    EXPECT_EQ(readFile(machineFile()), machineBefore);
    // No partial autostart entry may remain in the folder.
    EXPECT_TRUE(QDir(AutostartFolder()).isEmpty());

    // The same file imports once nothing stands in the way.
    EXPECT_TRUE(ImportRegFile(run, &error)) << qPrintable(error);
    // Success shows as a changed machine file and a Run entry that reads back exactly as written.
    EXPECT_NE(readFile(machineFile()), machineBefore);
    EXPECT_EQ(ReadRunEntry(QStringLiteral("Trevanto")), std::optional<QString>(QStringLiteral("trevanto -st")));
}

TEST_F(InstallationTest, InstallCreatesKeysAndFoldersAndKeepsExistingFiles)
{
    const QString dir = setupFolder(true);
    // The program folder already holds notify.wav with other bytes, so install must keep it and
    // report it as kept.
    writeFile(ProgramFolder() + QStringLiteral("/sound/notify.wav"), "RIFF-mine");

    QStringList done;
    QString error;
    ASSERT_TRUE(InstallFromFolder(dir, done, error)) << qPrintable(error);
    EXPECT_TRUE(CheckSettingsKey());
    // Install also makes the Main folder, although the set-up folder has none.
    EXPECT_TRUE(QFileInfo(ProgramFolder() + QStringLiteral("/Main")).isDir());
    EXPECT_EQ(readFile(ProgramFolder() + QStringLiteral("/sound/notify.wav")), QByteArray("RIFF-mine"));
    EXPECT_EQ(readFile(ProgramFolder() + QStringLiteral("/View/back.bmp")), QByteArray("BM"));
    EXPECT_EQ(readFile(ProgramFolder() + QStringLiteral("/FileNameFormats.txt")), QByteArray("[123].[dest_extension]\r\n"));
    // Two of the three shipped files are new and one already exists, which gives the counts in
    // these messages.
    EXPECT_TRUE(done.join(QLatin1Char('\n')).contains(QStringLiteral("Copied 2 file(s)"))) << qPrintable(done.join(QLatin1Char('\n')));
    EXPECT_TRUE(done.join(QLatin1Char('\n')).contains(QStringLiteral("kept 1 file(s)")));

    // A second run leaves the existing keys and their values alone, even without the .reg file.
    RegistryRoutines general = key(HKEY_LOCAL_MACHINE, SettingsKeyRoot(), QStringLiteral("General"));
    // A value added after the first run; the second run must not reset it, and with trevanto.reg
    // removed it could not import one anyway.
    ASSERT_TRUE(general.SetRegistryValue(QStringLiteral("chkA"), QStringLiteral("1"), REG_SZ));
    QFile::remove(dir + QStringLiteral("/trevanto.reg"));
    done.clear();
    ASSERT_TRUE(InstallFromFolder(dir, done, error)) << qPrintable(error);
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("chkA")), RegValue("1"));
    // The done lines report the existing keys instead of an import.
    EXPECT_TRUE(done.join(QLatin1Char('\n')).contains(QStringLiteral("already exists")));
}

TEST_F(InstallationTest, InstallFailsClearlyWithoutTheRegFileOrOnACorruptStore)
{
    // An empty set-up folder and no keys in the store leave nothing to import from, so install
    // fails and names the missing file.
    const QString empty = testenv::freshDir(QStringLiteral("setup"));
    QStringList done;
    QString error;
    EXPECT_FALSE(InstallFromFolder(empty, done, error));
    EXPECT_TRUE(error.contains(QStringLiteral("trevanto.reg"))) << qPrintable(error);
    EXPECT_FALSE(CheckSettingsKey());

    const QByteArray corrupt = "not a store file\r\n";
    // The machine store is not a valid store file; install must refuse rather than overwrite it,
    // and leave its bytes as they were.
    writeFile(machineFile(), corrupt);
    error.clear();
    EXPECT_FALSE(InstallFromFolder(setupFolder(false), done, error));
    EXPECT_TRUE(error.contains(QStringLiteral("left as it is"))) << qPrintable(error);
    EXPECT_EQ(readFile(machineFile()), corrupt);
}

TEST_F(InstallationTest, TheProgramInstallsWithoutADisplay)
{
    // The build makes the program before this test (tests/CMakeLists.txt).
    const QString program = QStringLiteral(TREVANTO_PROGRAM);
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    // The display variables are removed, so the program must complete --install without a window
    // system.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // Points the program at this test's config folder and program folder, so the checks here see
    // what it writes.
    env.insert(QStringLiteral("TREVANTO_CONFIG_DIR"), config);
    env.insert(QStringLiteral("TREVANTO_HOME"), ProgramFolder());

    // The set-up folder named relative to the working folder, as a user types it.
    const QFileInfo setup(setupFolder(true));
    QProcess run;
    run.setProcessEnvironment(env);
    // The working folder is the parent of the set-up folder and only its name is passed, so the
    // program must resolve a relative path.
    run.setWorkingDirectory(setup.path());
    run.start(program, {QStringLiteral("--install"), setup.fileName()});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromLocal8Bit(run.readAllStandardOutput()).contains(QStringLiteral("Imported")));
    EXPECT_TRUE(CheckSettingsKey());
    EXPECT_TRUE(QFileInfo(ProgramFolder() + QStringLiteral("/sound/notify.wav")).isFile());
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QLatin1Char('/') + setup.fileName()))
        << "the shipped files land in the program folder itself";

    run.start(program, {QStringLiteral("--install"), testenv::freshDir() + QStringLiteral("/none")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0);  // the keys exist now; an empty set-up folder has nothing to copy
    // Without a folder argument the program prints usage to standard error and exits nonzero.
    run.start(program, {QStringLiteral("--install")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(run.readAllStandardError()).contains(QStringLiteral("usage")));

    // A fresh config folder has no keys, so the same missing folder now fails and the error names
    // trevanto.reg.
    env.insert(QStringLiteral("TREVANTO_CONFIG_DIR"), testenv::freshDir(QStringLiteral("config")));
    run.setProcessEnvironment(env);
    run.start(program, {QStringLiteral("--install"), testenv::freshDir() + QStringLiteral("/none")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(run.readAllStandardError()).contains(QStringLiteral("trevanto.reg")));
}
