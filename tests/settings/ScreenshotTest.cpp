// Pictures of the settings windows for the documentation, taken when
// TREVANTO_SCREENSHOT_DIR names a folder (run under a real display for
// faithful fonts: xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QDir>

#include "WindowFixture.h"
#include <QComboBox>

#include "components/winctl/cTreeView.h"
#include "settings/g_frmProgParameters.h"

using namespace app;
using namespace settingstest;

namespace {

using ScreenshotTest = WindowTest;

TEST_F(ScreenshotTest, SettingsWindows)
{
    const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "TREVANTO_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    g_lAppIncCDRipper = 1;  // as the program ships
    store(QStringLiteral("General"), QStringLiteral("picColor"), QStringLiteral("8421376"));       // teal
    store(QStringLiteral("General"), QStringLiteral("picTextColor"), QStringLiteral("16777215"));  // white
    store(QStringLiteral("Events"), QStringLiteral("chkPlaySound"), QStringLiteral("1"));
    store(QStringLiteral("Events"), QStringLiteral("txtAppNotice"), QStringLiteral("notify-send \"[PROG_NAME]\" \"[FILE_RECORDED] is ready\""));
    store(QStringLiteral("General"), QStringLiteral("cboTargetFormat"), DestinationFormatList()[2]);
    store(QStringLiteral("General"), QStringLiteral("cboFileName"), QStringLiteral("[file_name].[dest_extension]"));
    startUp();

    auto& options = frmOptions();
    options.Show();
    const struct { const char* key; const char* file; } pages[] = {
        {"General", "options-general.png"}, {"Events", "options-events.png"}, {"View", "options-view.png"},
        {"ID3 Tags", "options-id3tags.png"}, {"Advanced", "options-advanced.png"}};
    for (const auto& page : pages) {
        options.cTreeView1_NodeClick(options.cTreeView1->Nodes().Item(QLatin1String(page.key)));
        QCoreApplication::processEvents();
        EXPECT_TRUE(options.grab().save(dir + QLatin1Char('/') + QLatin1String(page.file)));
    }
    options.Hide();

    g_frmProgParameters help(&options);
    help.Load();
    help.cboSections->setCurrentIndex(0);
    help.Show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(help.grab().save(dir + QStringLiteral("/options-parameters.png")));
    help.Hide();

    auto& formats = g_frmAudioProp();
    formats.ToggleMP3Advanced();
    formats.Show();
    for (const char* key : {"WAV", "ACM", "MP3", "WMA", "OGG", "APE"}) {
        formats.cTabControl1->SelectTab(QLatin1String(key));
        formats.cTabControl1_TabClick(0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(formats.grab().save(dir + QStringLiteral("/audioprop-") + QString::fromLatin1(key).toLower()
                                        + QStringLiteral(".png")));
    }
    formats.Hide();
}

} // namespace
