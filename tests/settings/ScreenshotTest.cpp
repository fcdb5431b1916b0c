// Pictures of the settings windows: each page and tab must draw real
// content in the program's colours. With TREVANTO_SCREENSHOT_DIR set the
// pictures are also saved there for the documentation (run under a real
// display for faithful fonts: xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>

#include "WindowFixture.h"
#include "components/winctl/cTreeView.h"
#include "gui/settings/g_frmProgParameters.h"

using namespace app;
using namespace settingstest;

namespace {

using ScreenshotTest = WindowTest;

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Checks the picture of a window and keeps it when a folder was named.
// strip: the window's title strip, painted in the application colour.
void checkAndKeep(QWidget& window, QWidget* strip, const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    const QImage image = picture.toImage();
    EXPECT_EQ(image.size(), window.size() * picture.devicePixelRatio());
    EXPECT_GT(distinctColours(image), 20) << "texts, frames and controls are drawn";
    if (strip) {
        const QPoint corner = strip->mapTo(&window, QPoint(strip->width() - 3, 2)) * picture.devicePixelRatio();
        EXPECT_EQ(image.pixelColor(corner), QColor(0, 128, 128)) << "the title strip in the application colour";
    }
    const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(picture.save(dir + QLatin1Char('/') + name, "PNG"));
    }
}

TEST_F(ScreenshotTest, SettingsWindows)
{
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
        checkAndKeep(options, options.picTitle, QLatin1String(page.file));
    }
    options.Hide();

    g_frmProgParameters help(&options);
    help.Load();
    help.cboSections->setCurrentIndex(0);
    help.Show();
    QCoreApplication::processEvents();
    checkAndKeep(help, nullptr, QStringLiteral("options-parameters.png"));
    help.Hide();

    auto& formats = g_frmAudioProp();
    formats.ToggleMP3Advanced();
    formats.Show();
    for (const char* key : {"WAV", "ACM", "MP3", "WMA", "OGG", "APE"}) {
        formats.cTabControl1->SelectTab(QLatin1String(key));
        formats.cTabControl1_TabClick(0);
        QCoreApplication::processEvents();
        checkAndKeep(formats, formats.picTitle,
                     QStringLiteral("audioprop-") + QString::fromLatin1(key).toLower() + QStringLiteral(".png"));
    }
    formats.Hide();
}

} // namespace
