// Starting at log-in through the autostart folder.
#include <QDir>
#include <QFileInfo>

#include "RegistryTestUtil.h"
#include "base/common/AppPaths.h"
#include "base/common/RegistryHive.h"
#include "base/common/RegistryRunKey.h"
#include "base/common/RunOnStart.h"

using namespace app;

// Adds the path of an autostart .desktop file and an object for the Run key under
// HKEY_CURRENT_USER. The tests below show that the store serves this key from the .desktop files
// in the autostart folder.
class RunOnStartTest : public StoreTest {
protected:
    QString entryFile(const QString& name = QStringLiteral("Trevanto")) const
    {
        return AutostartFolder() + QLatin1Char('/') + name + QStringLiteral(".desktop");
    }
    static RegistryRoutines runKey() { return key(HKEY_CURRENT_USER, kRunKeyPath); }
};

// The expected command is the program path in double quotes followed by -st. The check relies on
// the test program's own path needing no extension removed and no escaping.
TEST_F(RunOnStartTest, TheCommandIsTheQuotedProgramPathWithoutExtensionAndSt)
{
    const QString program = ProgramFilePath();
    ASSERT_FALSE(program.isEmpty());
    EXPECT_EQ(RunOnStartCommand(), QLatin1Char('"') + program + QStringLiteral("\" -st"));  // no extension, nothing to quote
}

// SetRunOnStart(true) writes a .desktop file whose Exec line is the start command. The same entry
// reads back through the Run key under the lower-case name trevanto, while enumeration gives the
// spelling of the file, Trevanto.
TEST_F(RunOnStartTest, EnablingWritesADesktopEntryThatDisablingRemoves)
{
    EXPECT_FALSE(IsRunOnStart());
    SetRunOnStart(true);
    ASSERT_TRUE(QFileInfo::exists(entryFile()));
    EXPECT_TRUE(IsRunOnStart());
    const QString entry = QString::fromUtf8(readFile(entryFile()));
    const QStringList lines = entry.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=Trevanto")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=") + RunOnStartCommand()));

    EXPECT_EQ(runKey().GetRegistryValue(QStringLiteral("trevanto")), RegValue(RunOnStartCommand()));
    EXPECT_EQ(RegistryRoutines::EnumRegistryValues(HKEY_CURRENT_USER, kRunKeyPath), QStringList{QStringLiteral("Trevanto")});

    SetRunOnStart(false);
    EXPECT_FALSE(QFileInfo::exists(entryFile()));
    EXPECT_FALSE(IsRunOnStart());
    SetRunOnStart(false);  // nothing to delete: a silent no-op
    EXPECT_FALSE(QFileInfo::exists(entryFile()));
}

// IsRunOnStart needs the stored command to match exactly, so a case change, another path or a
// trailing space each read as not set.
TEST_F(RunOnStartTest, AnEntryForAnotherPlaceOrSpellingIsNotOurs)
{
    RegistryRoutines run = runKey();
    const QString command = RunOnStartCommand();
    for (const QString& other : {command.toUpper(), QStringLiteral("\"/old/place/trevanto\" -st"), command + QLatin1Char(' ')}) {
        ASSERT_TRUE(run.SetRegistryValue(QStringLiteral("Trevanto"), other, REG_SZ));
        EXPECT_FALSE(IsRunOnStart()) << qPrintable(other);
    }
    SetRunOnStart(true);  // rewrites it for this place
    EXPECT_TRUE(IsRunOnStart());
    // The Run key takes texts only, so no number can stand in for the entry.
    EXPECT_FALSE(run.SetRegistryValue(QStringLiteral("Trevanto"), 1, REG_DWORD));
    // The failed DWORD write leaves the earlier text entry in place.
    EXPECT_TRUE(IsRunOnStart());
}

// An entry that cannot be written always says why, also when the system was
// never asked.
TEST_F(RunOnStartTest, AnEntryThatCannotBeWrittenSaysWhy)
{
    struct Case {
        QString name;
        QString command;
        QString why;
    };
    const QList<Case> cases = {
        {QString(), QStringLiteral("x"), QStringLiteral("\"\" cannot name a start-up entry")},
        {QStringLiteral("a/b"), QStringLiteral("x"), QStringLiteral("\"a/b\" cannot name a start-up entry")},
        {QStringLiteral(".hidden"), QStringLiteral("x"), QStringLiteral("\".hidden\" cannot name a start-up entry")},
        {QStringLiteral("Trevanto"), QString(), QStringLiteral("the command is empty")},
    };
    for (const Case& c : cases) {
        QString why;
        // For a refused name, why quotes the name. An empty name, a slash or a leading dot is
        // refused as a name, and an empty command gets its own message.
        EXPECT_FALSE(WriteRunEntry(c.name, c.command, &why)) << qPrintable(c.name);
        EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(RunEntryNames(), QStringList());
}

// The Run key exists in a fresh installation and cannot gain subkeys or be deleted. Names that
// could leave the autostart folder or make a hidden file are refused, and no file is written for
// them.
TEST_F(RunOnStartTest, TheRunKeyAlwaysExistsAndHoldsOnlyItsValues)
{
    RegistryRoutines run = runKey();
    EXPECT_TRUE(run.KeyExists());
    EXPECT_EQ(RegistryRoutines::EnumRegistryKeys(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion")),
              QStringList{QStringLiteral("Run")});
    EXPECT_EQ(run.CreateKey(), QStringLiteral("0"));
    EXPECT_TRUE(run.CreateKey(QStringLiteral("Sub")).isEmpty());
    EXPECT_EQ(key(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion")).DeleteKey(QStringLiteral("Run")),
              ERROR_ACCESS_DENIED);
    EXPECT_FALSE(run.SetRegistryValue(QStringLiteral("../escape"), QStringLiteral("x"), REG_SZ));
    EXPECT_FALSE(run.SetRegistryValue(QStringLiteral(".hidden"), QStringLiteral("x"), REG_SZ));
    EXPECT_TRUE(QDir(AutostartFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Deleting an entry that was never written gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(run.DeleteValue(QStringLiteral("Trevanto")), ERROR_FILE_NOT_FOUND);
}

TEST_F(RunOnStartTest, DesktopEntriesOfOtherProgramsAreReadAsRunValues)
{
    writeFile(entryFile(QStringLiteral("Other")),
              "# made by another program\n[Desktop Entry]\nType=Application\nName=Other\n"
              "Exec = /usr/bin/other --flag\\sx \\\\y\n[Desktop Action New]\nExec=/usr/bin/other --new\n");
    writeFile(entryFile(QStringLiteral("Off")), "[Desktop Entry]\nType=Application\nExec=/usr/bin/off\nHidden=true\n");
    writeFile(entryFile(QStringLiteral("NoExec")), "[Desktop Entry]\nType=Application\n");
    RegistryRoutines run = runKey();
    EXPECT_EQ(run.GetRegistryValue(QStringLiteral("OTHER")), RegValue("/usr/bin/other --flag x \\y"));
    EXPECT_TRUE(run.GetRegistryValue(QStringLiteral("Off")).isEmpty());
    EXPECT_FALSE(run.valueExists(QStringLiteral("NoExec")));
    EXPECT_EQ(RegistryRoutines::EnumRegistryValues(HKEY_CURRENT_USER, kRunKeyPath), QStringList{QStringLiteral("Other")});
    EXPECT_EQ(run.DeleteValue(QStringLiteral("Off")), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(QFileInfo::exists(entryFile(QStringLiteral("Off"))));
}

// Data with a leading space, a tab and doubled backslashes round-trips. In the Exec line the
// leading space is written as \s, each backslash is doubled and the tab becomes \t.
TEST_F(RunOnStartTest, ValueDataRoundTripsThroughTheExecLine)
{
    RegistryRoutines run = runKey();
    const QString data = QStringLiteral(" \"/opt/a\\\\b\" -st\tx");
    ASSERT_TRUE(run.SetRegistryValue(QStringLiteral("Odd"), data, REG_SZ));
    EXPECT_EQ(run.GetRegistryValue(QStringLiteral("Odd")), RegValue(data));
    EXPECT_TRUE(QString::fromUtf8(readFile(entryFile(QStringLiteral("Odd"))))
                    .contains(QStringLiteral("\nExec=\\s\"/opt/a\\\\\\\\b\" -st\\tx\n")));
}

// runOnStartCommandFor removes only the last extension of the file name, so a dot in a folder name
// stays. It wraps the path in double quotes, puts a backslash before $, `, " and \, doubles %, and
// then adds -st.
TEST(RunOnStartCommand, DropsTheLastExtensionAndQuotesForTheExecLine)
{
    const struct {
        const char* program;
        const char* command;
    } cases[] = {
        {"/usr/bin/trevanto", "\"/usr/bin/trevanto\" -st"},
        {"/opt/v1.2/trevanto", "\"/opt/v1.2/trevanto\" -st"},
        {"/opt/my tools/trevanto.bin", "\"/opt/my tools/trevanto\" -st"},
        {"/opt/a$b`c\"d\\e%f/trevanto", "\"/opt/a\\$b\\`c\\\"d\\\\e%%f/trevanto\" -st"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::runOnStartCommandFor(QString::fromUtf8(c.program)), QString::fromUtf8(c.command)) << c.program;
}
