// The per-user named texts.
#include <QDir>

#include "RegistryTestUtil.h"
#include "base/common/UserSettings.h"

using namespace app;

using UserSettingsTest = StoreTest;

// A key that was never saved reads as its built-in default, and any default passed to get is
// returned in its place.
TEST_F(UserSettingsTest, EntriesNeverSavedGiveTheirDefaults)
{
    const struct {
        QString app;
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {g_sProductName, "General", "chkOpenCDdrive", QStringLiteral("0")},
        {g_sProductName, "BurnerEngine", "cmbEngine", QStringLiteral("0")},
        {g_sProductName, "TTS", "Format", QStringLiteral("SAFT22kHz16BitMono")},
        {g_sProductName, "TTS", "Voice", QString()},
        {kDialogSettingsApp, "path", "last_path", QDir::homePath() + QLatin1Char('/')},
        {g_sProductName, "path", "last_path", QString()},
    };
    for (const auto& c : cases) {
        const QString section = QString::fromLatin1(c.section);
        const QString k = QString::fromLatin1(c.key);
        EXPECT_EQ(UserSettings::get(c.app, section, k), c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(UserSettings::get(c.app, section, k, QStringLiteral("given")), QStringLiteral("given"));
    }
}

TEST_F(UserSettingsTest, SavedTextsReadBackIncludingTheEmptyText)
{
    ASSERT_TRUE(UserSettings::save(g_sProductName, QStringLiteral("TTS"), QStringLiteral("Voice"), QStringLiteral("en-gb")));
    ASSERT_TRUE(UserSettings::save(g_sProductName, QStringLiteral("BurnerEngine"), QStringLiteral("cmbEngine"), QStringLiteral("1")));
    ASSERT_TRUE(UserSettings::save(kDialogSettingsApp, QStringLiteral("path"), QStringLiteral("last_path"), QStringLiteral("/srv/a b/")));
    EXPECT_EQ(UserSettings::get(g_sProductName, QStringLiteral("TTS"), QStringLiteral("Voice")), QStringLiteral("en-gb"));
    EXPECT_EQ(UserSettings::get(g_sProductName, QStringLiteral("BurnerEngine"), QStringLiteral("cmbEngine")), QStringLiteral("1"));
    EXPECT_EQ(UserSettings::get(kDialogSettingsApp, QStringLiteral("path"), QStringLiteral("last_path")), QStringLiteral("/srv/a b/"));

    // Saving an empty text must read back as empty, not as the built-in default "0".
    ASSERT_TRUE(UserSettings::save(g_sProductName, QStringLiteral("General"), QStringLiteral("chkOpenCDdrive"), QString()));
    EXPECT_EQ(UserSettings::get(g_sProductName, QStringLiteral("General"), QStringLiteral("chkOpenCDdrive")), QString());

    // Kept in user.reg, one key per application and section.
    RegistryRoutines reg = key(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Trevanto"), QStringLiteral("TTS"));
    EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("Voice")), RegValue("en-gb"));
    EXPECT_FALSE(QFileInfo::exists(machineFile()));
}

TEST_F(UserSettingsTest, ASaveThatFailsKeepsTheOldText)
{
    ASSERT_TRUE(UserSettings::save(g_sProductName, QStringLiteral("TTS"), QStringLiteral("Voice"), QStringLiteral("old")));
    // A line that is not valid store syntax is appended to the user file by hand.
    QByteArray damaged = readFile(userFile()) + "not a registry line\r\n";
    writeFile(userFile(), damaged);
    // The save must fail and leave the damaged file byte for byte unchanged.
    EXPECT_FALSE(UserSettings::save(g_sProductName, QStringLiteral("TTS"), QStringLiteral("Voice"), QStringLiteral("new")));
    EXPECT_EQ(readFile(userFile()), damaged);
    // The get returns the caller's default instead of the "old" value that was saved earlier, so a
    // file that cannot be parsed yields no values at all.
    EXPECT_EQ(UserSettings::get(g_sProductName, QStringLiteral("TTS"), QStringLiteral("Voice"), QStringLiteral("d")),
              QStringLiteral("d"));
}
