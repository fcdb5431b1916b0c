// Window helpers: always on top, transparency, icons, twips, folders.
#include "components/platform/OleColor.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace app;

namespace {

// Renders an icon at 32x32 so two icons can be compared pixel for pixel.
QImage iconImage(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }

TEST(WindowHelpersTest, TwipsBecomePixelsRoundedHalfToEven)
{
    struct Case { double twips; int pixels; };
    // At 15 twips per pixel, halves go to the even neighbour: 7.5 → 0.5 → 0, 22.5 → 1.5 → 2, 337.5
    // → 22.5 → 22, 562.5 → 37.5 → 38, -22.5 → -1.5 → -2; 7 and 8 give 0.47 → 0 and 0.53 → 1.
    for (const Case& c : {Case{1500, 100}, Case{3000, 200}, Case{7, 0}, Case{8, 1}, Case{7.5, 0},
                          Case{22.5, 2}, Case{337.5, 22}, Case{562.5, 38}, Case{0, 0}, Case{-22.5, -2}})
        EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(PixelsToTwips(100), 1500);
}

TEST(WindowHelpersTest, TransparencyTakesAlphaFrom0To255Only)
{
    QWidget w;
    w.show();
    struct Case { int alpha; int32_t result; double opacity; };
    // Result 0 means success, 1 an alpha outside 0–255, and 2 a null widget; the order matters,
    // since the 256 and -1 cases check that the opacity set by the 90 case is left as it was.
    for (const Case& c : {Case{90, 0, 90 / 255.0}, Case{256, 1, 90 / 255.0}, Case{-1, 1, 90 / 255.0},
                          Case{0, 0, 0.0}, Case{255, 0, 1.0}}) {
        EXPECT_EQ(MakeTransparent(&w, c.alpha), c.result) << c.alpha;
        EXPECT_NEAR(w.windowOpacity(), c.opacity, 0.01) << c.alpha;
    }
    EXPECT_TRUE(w.isVisible()); // fully transparent stays on screen
    MakeTransparent(&w, 90);
    EXPECT_EQ(MakeOpaque(&w), 0);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);

    QWidget never;
    // A widget that was never shown can still be made opaque and reports success.
    EXPECT_EQ(MakeOpaque(&never), 0);
    EXPECT_EQ(MakeTransparent(nullptr, 90), 2);
    EXPECT_EQ(MakeOpaque(nullptr), 2);
}

TEST(WindowHelpersTest, TopMostShowsAHiddenWindowInPlaceWithoutActivatingIt)
{
    QWidget w;
    // 1500 twips is 100 pixels and 3000 twips is 200, so the window is 100 by 200 at (100, 100).
    w.setGeometry(TwipsToPixels(1500), TwipsToPixels(1500), TwipsToPixels(1500), TwipsToPixels(3000));
    ASSERT_FALSE(w.isVisible());
    // Showing the hidden window sets the stay-on-top flag but keeps its size and place; taking the
    // flag off again keeps it visible and the same size.
    MakeTopMost(&w, true);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.size(), QSize(100, 200));
    EXPECT_EQ(w.geometry().topLeft(), QPoint(100, 100));
    EXPECT_FALSE(w.testAttribute(Qt::WA_ShowWithoutActivating)); // restored after the show
    MakeTopMost(&w, false);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.size(), QSize(100, 200));
    EXPECT_TRUE(w.isVisible());
}

TEST(WindowHelpersTest, WindowIconsComeByNameWithoutCaseAndMissingNamesGiveTheAppIcon)
{
    const QStringList names = ProgramIconNames();
    for (const char* n : {"aaa", "cd_music", "colors", "cut", "document_music", "document_pulse", "gears",
                          "microphone2", "replace2"})
        EXPECT_TRUE(names.contains(QLatin1String(n))) << n;

    QWidget owner;
    SetFormIcon(&owner, QStringLiteral("AAA"), true);
    QWidget window(&owner, Qt::Window);
    SetFormIcon(&window, QStringLiteral("gears"), true);
    const QImage gears = iconImage(window.windowIcon());
    ASSERT_FALSE(gears.isNull());
    // Names are matched without regard to case, so GEARS gives the same picture as gears.
    SetFormIcon(&window, QStringLiteral("GEARS"), true);
    EXPECT_EQ(iconImage(window.windowIcon()), gears);
    EXPECT_NE(gears, iconImage(ApplicationIcon()));

    // No icon of that name: the application icon, never none; the owner
    // keeps its own icon in every case.
    SetFormIcon(&window, QStringLiteral("text_align_left"), true);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(iconImage(window.windowIcon()), iconImage(ApplicationIcon()));
    // Setting icons on the child window never changes the owner's icon, which matches the
    // application icon.
    EXPECT_EQ(iconImage(owner.windowIcon()), iconImage(ApplicationIcon()));
    SetFormIcon(&window, QStringLiteral("cd_music"), true);
    EXPECT_EQ(iconImage(owner.windowIcon()), iconImage(ApplicationIcon()));
    // A name with a path part is never an icon name.
    EXPECT_FALSE(HasProgramIcon(QStringLiteral("../aaa")));
}

TEST(WindowHelpersTest, FoldersHaveNoTrailingSlashAndTheCursorIsOnTheScreen)
{
    EXPECT_FALSE(GetWindowsFolder().endsWith(QLatin1Char('/')));
    EXPECT_FALSE(GetSystemFolder().endsWith(QLatin1Char('/')));
    EXPECT_FALSE(GetSystemFolder().isEmpty());
    // The cursor is moved first, then read back as screen coordinates.
    QCursor::setPos(41, 27);
    int32_t x = -99, y = -99;
    GetCursorPosition(x, y);
    EXPECT_EQ(x, 41);
    EXPECT_EQ(y, 27);
    EXPECT_GT(SystemIconSize(), SystemSmallIconSize());
}

TEST(WindowHelpersTest, ColourNumbersHaveRedInTheLowByte)
{
    // OLE colours keep red in the low byte, then green, then blue.
    EXPECT_EQ(OleToColor(255), QColor(255, 0, 0));
    EXPECT_EQ(OleToColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColorToOle(QColor(1, 2, 3)), 0x030201u);
    EXPECT_EQ(*ColorFromDecimalText(QStringLiteral(" 16777215 ")), QColor(255, 255, 255));
    EXPECT_FALSE(ColorFromDecimalText(QStringLiteral("")).has_value());
    EXPECT_FALSE(ColorFromDecimalText(QStringLiteral("white")).has_value());
    // 4294967296 does not fit in 32 bits, so it is rejected rather than wrapped.
    EXPECT_FALSE(ColorFromDecimalText(QStringLiteral("4294967296")).has_value());
    // A system colour as the signed number it is often stored as.
    EXPECT_EQ(*ColorFromDecimalText(QStringLiteral("-2147483633")), OleToColor(kSysColorButtonFace));
}

} // namespace
