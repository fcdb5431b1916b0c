// Pictures of the main window, its Tools drop-down and the items popup menu:
// each must draw real content. With TREVANTO_SCREENSHOT_DIR set they are also
// saved there for the documentation (run under a real display for faithful
// fonts: xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSet>

#include "support/Screenshots.h"
#include "MainWindowFixture.h"
#include "base/settings/StoredValues.h"
#include "components/platform/Twips.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cToolbar.h"

using namespace app;
using namespace mainwintest;

namespace {

using ScreenshotTest = MainWindowTest;

using testsupport::distinctColours;
void settle() { testsupport::settlePaints(); }
void keep(const QImage& image, const QString& name) { testsupport::keepScreenshot(image, name); }

// The window with an open popup drawn where it stands on the screen.
QImage windowWithPopup(QWidget& window, QMenu* popup)
{
    QImage picture = window.grab().toImage();
    if (!popup)
        return picture;
    const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0));
    const QImage menu = popup->grab().toImage();
    QRect area = picture.rect().united(QRect(at, menu.size()));
    QImage out(area.size(), QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(-area.topLeft(), picture);
    p.drawImage(at - area.topLeft(), menu);
    return out;
}

TEST_F(ScreenshotTest, MainWindowToolsDropDownAndPopupMenu)
{
    settingstest::store(QStringLiteral("General"), QStringLiteral("picColor"), QStringLiteral("8421376"));       // teal
    settingstest::store(QStringLiteral("General"), QStringLiteral("picTextColor"), QStringLiteral("16777215"));  // white
    for (const char* box : {"chkDisplayTitle", "chkDisplayPlayer", "chkDisplayAudioGraph", "chkDisplayGridLine"})
        settingstest::store(QStringLiteral("General"), QLatin1String(box), QStringLiteral("1"));
    settingstest::store(QStringLiteral("General"), QStringLiteral("lWidth"), QStringLiteral("14400"));
    settingstest::store(QStringLiteral("General"), QStringLiteral("lHeight"), QStringLiteral("8100"));
    for (const char* name : {"Party.flst", "Road Trip.flst"})
        makeFile(listsFolder() + name);
    FakeDrives drives({"/dev/sr0"});
    auto& w = loadMain();
    w.Show();
    settle();
    w.Form_Resize();
    settle();

    const QImage main = w.grab().toImage();
    EXPECT_GT(distinctColours(main), 40) << "bars, tree, grids, player and panels are drawn";
    const QPoint strip = w.picTitle->mapTo(&w, QPoint(w.picTitle->width() - 3, 2));
    EXPECT_EQ(main.pixelColor(strip), QColor(0, 128, 128)) << "the title strip in the application colour";
    keep(main, QStringLiteral("main-window.png"));

    // The Tools drop-down of the top toolbar.
    w.tlbrTop_ButtonClick(w.tlbrTop->ButtonIndex(QStringLiteral("Tools")));
    settle();
    QMenu* tools = w.m_cMenu->activePopup();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools, w.m_cMenu->menuOf(w.m_cMenu->ItemIndex(QStringLiteral("Notes"))));
    const QImage toolsPicture = windowWithPopup(w, tools);
    EXPECT_GT(distinctColours(tools->grab().toImage()), 20);
    keep(toolsPicture, QStringLiteral("main-window-tools.png"));
    tools->close();
    settle();

    // The items popup menu, as the items grid's right-click opens it.
    const int x = PixelsToTwips(w.cGrid1->x()) + 600;
    const int y = PixelsToTwips(w.cGrid1->y()) + 450;
    w.m_cMenu->ShowPopupMenu(x, y, 600, 450, 0, 0, true, w.m_cMenu->ItemIndex(QStringLiteral("MarkUnmark All")));
    settle();
    QMenu* items = w.m_cMenu->activePopup();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items, w.m_cMenu->menuOf(w.m_cMenu->ItemIndex(QStringLiteral("FreeDB"))));
    keep(windowWithPopup(w, items), QStringLiteral("main-window-popup.png"));
    items->close();
}

} // namespace
