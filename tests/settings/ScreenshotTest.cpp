// Pictures of the settings windows: each page and tab shows its title, drawn
// in the program's colours on its title strip. With TREVANTO_SCREENSHOT_DIR set the
// pictures are also saved there for the documentation (run under a real
// display for faithful fonts: xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "WindowFixture.h"
#include "components/winctl/cTreeView.h"
#include "gui/settings/g_frmProgParameters.h"

using namespace app;
using namespace settingstest;

namespace {

using ScreenshotTest = WindowTest;

// Pixels of the area with a red part above 160: the stored title-text
// colour (white) drawn on the teal strip (no red at all).
int lightPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && qRed(image.pixel(x, y)) > 160)
                ++n;
    return n;
}

// Checks the picture of a window and keeps it when a folder was named.
// strip: the window's title strip, painted in the application colour, with
// title, the label whose text must read titleText.
void checkAndKeep(QWidget& window, QWidget* strip, QLabel* title, const char* titleText, const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    const QImage image = picture.toImage();
    EXPECT_EQ(image.size(), window.size() * picture.devicePixelRatio());
    EXPECT_EQ(title->text(), QLatin1String(titleText));
    EXPECT_TRUE(title->isVisibleTo(&window));
    if (strip) {
        const QPoint corner = strip->mapTo(&window, QPoint(strip->width() - 3, 2)) * picture.devicePixelRatio();
        EXPECT_EQ(image.pixelColor(corner), QColor(0, 128, 128)) << "the title strip in the application colour";
        const QRect text(title->mapTo(&window, QPoint(0, 0)) * picture.devicePixelRatio(),
                         title->size() * picture.devicePixelRatio());
        EXPECT_GT(lightPixels(image, text), 10) << "the title drawn in the title-text colour";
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
    const struct { const char* key; const char* title; const char* file; } pages[] = {
        {"General", "General", "options-general.png"}, {"Events", "Events", "options-events.png"},
        {"View", "View", "options-view.png"}, {"ID3 Tags", "Default ID3 Tags", "options-id3tags.png"},
        {"Advanced", "Advanced", "options-advanced.png"}};
    for (const auto& page : pages) {
        options.cTreeView1_NodeClick(options.cTreeView1->Nodes().Item(QLatin1String(page.key)));
        QCoreApplication::processEvents();
        checkAndKeep(options, options.picTitle, options.lblTitle, page.title, QLatin1String(page.file));
    }
    options.Hide();

    g_frmProgParameters help(&options);
    help.Load();
    help.cboSections->setCurrentIndex(0);
    help.Show();
    QCoreApplication::processEvents();
    checkAndKeep(help, help.picTitle, help.lblTitle, "Parameters", QStringLiteral("options-parameters.png"));
    help.Hide();

    auto& formats = g_frmAudioProp();
    formats.ToggleMP3Advanced();
    formats.Show();
    const struct { const char* key; const char* title; } tabs[] = {
        {"WAV", "WAV -"}, {"ACM", "WAV(ACM) -"}, {"MP3", "MP3 -"}, {"WMA", "WMA -"}, {"OGG", "OGG -"}, {"APE", "APE -"}};
    for (const auto& [key, title] : tabs) {
        formats.cTabControl1->SelectTab(QLatin1String(key));
        formats.cTabControl1_TabClick(0);
        QCoreApplication::processEvents();
        checkAndKeep(formats, formats.picTitle, formats.lblTitle, title,
                     QStringLiteral("audioprop-") + QString::fromLatin1(key).toLower() + QStringLiteral(".png"));
    }
    formats.Hide();
}

} // namespace
