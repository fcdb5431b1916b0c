// The popup-menu object: items by index and key, submenus, captions,
// checks, visibility, popups and clicks.
#include "components/winctl/cImageList.h"
#include "components/winctl/cMenu.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace app;

// Runs during static initialisation, before any test in this file; the value is not read.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

// The owner widget is where popups are placed; file, tools and tray hold the indices of the three
// top-level items.
struct MenuFixture : ::testing::Test {
    QWidget owner;
    cMenu menu;
    int file = 0, tools = 0, tray = 0;

    // Adds an item by caption, parent index (0 for top level) and key, with the remaining AddItem
    // arguments fixed (icon index -1, no image); returns the new item's index, or 0 when nothing
    // was added.
    int add(const QString& caption, int parent, const QString& key)
    {
        return menu.AddItem(caption, QString(), 0, parent, -1, false, true, key);
    }

    void SetUp() override
    {
        // The owner's position and size are what ShowPopupMenu measures its twips from.
        owner.setGeometry(100, 100, 400, 300);
        menu.setHWndOwner(&owner);
        // The font is set before any item exists; the submenu test expects the submenus to carry
        // it.
        StdFont font;
        font.Name = QStringLiteral("Tahoma");
        menu.setFont(font);
        // Items are numbered 1 to 12 in the order added: File 1, its three children 2 to 4, Tools
        // 5, its children 6 to 8, the tray holder 9, its children 10 to 12.
        file = add(QStringLiteral("File"), 0, QStringLiteral("mnuFileTop"));
        add(QStringLiteral("Add Files"), file, QStringLiteral("Add Files"));
        // A caption of "-" makes a separator (item 3).
        add(QStringLiteral("-"), file, QStringLiteral("mnuFile(4)"));
        // Trailing spaces in a caption are kept as given: Caption(4) returns all 22.
        add(QStringLiteral("Exit") + QString(22, QLatin1Char(' ')), file, QStringLiteral("RC Exit"));
        tools = add(QStringLiteral("Tools"), 0, QStringLiteral("Tools"));
        add(QStringLiteral("Audio CD Maker"), tools, QStringLiteral("Audio CD Maker"));
        // "st1" is used again at item 11; ItemIndex finds item 7, the first.
        add(QStringLiteral("-"), tools, QStringLiteral("st1"));
        add(QStringLiteral("On Top"), tools, QStringLiteral("On Top"));
        // The tray holder is a top-level item hidden on the next lines; its submenu is still
        // popped up on its own later.
        tray = add(QStringLiteral("mnuSysTry"), 0, QStringLiteral("mnuSysTry"));
        add(QStringLiteral("Hide"), tray, QStringLiteral("RC Open"));
        add(QStringLiteral("-"), tray, QStringLiteral("st1"));
        add(QStringLiteral("Exit"), tray, QStringLiteral("Exit"));
        menu.setVisible(menu.ItemIndex(QStringLiteral("mnuSysTry")), false);
    }
};

TEST_F(MenuFixture, ItemsAreNumberedInTheOrderOfAddingAndFoundByKey)
{
    EXPECT_EQ(file, 1);
    EXPECT_EQ(tools, 5);
    EXPECT_EQ(menu.Count(), 12);
    EXPECT_EQ(menu.ItemIndex(QStringLiteral("Add Files")), 2);
    EXPECT_EQ(menu.ItemIndex(QStringLiteral("st1")), 7); // keys may repeat: the first
    // Unknown keys and keys in the wrong case both return 0.
    EXPECT_EQ(menu.ItemIndex(QStringLiteral("Audio Analyser")), 0);
    EXPECT_EQ(menu.ItemIndex(QStringLiteral("add files")), 0);
    EXPECT_EQ(menu.ItemKey(4), QStringLiteral("RC Exit"));
    // Item 0 and indices past the last item have no key: an empty string comes back.
    EXPECT_EQ(menu.ItemKey(0), QString());
    EXPECT_EQ(menu.ItemKey(99), QString());
    EXPECT_EQ(menu.Caption(4), QStringLiteral("Exit") + QString(22, QLatin1Char(' ')));
    // Item 6 (Audio CD Maker) was added under Tools, item 5.
    EXPECT_EQ(menu.ItemParent(6), tools);
    EXPECT_TRUE(menu.IsSeparator(3));
    // A parent that names no item adds nothing.
    EXPECT_EQ(add(QStringLiteral("orphan"), 99, QStringLiteral("orphan")), 0);
    EXPECT_EQ(menu.Count(), 12);
}

TEST_F(MenuFixture, SubmenusHoldTheirItemsInOrderWithSeparators)
{
    // menuOf returns the QMenu that holds an item; both Tools children live in the same submenu.
    QMenu* sub = menu.menuOf(menu.ItemIndex(QStringLiteral("On Top")));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub, menu.menuOf(menu.ItemIndex(QStringLiteral("Audio CD Maker"))));
    const QList<QAction*> acts = sub->actions();
    // The submenu holds exactly its three items, the separator among them, in the order they were
    // added.
    ASSERT_EQ(acts.size(), 3);
    EXPECT_EQ(acts[0]->text(), QStringLiteral("Audio CD Maker"));
    EXPECT_TRUE(acts[1]->isSeparator());
    EXPECT_EQ(acts[2]->text(), QStringLiteral("On Top"));
    // The submenu hangs off the Tools item's action.
    EXPECT_EQ(menu.action(tools)->menu(), sub);
    EXPECT_EQ(sub->font().family(), StdFont(QStringLiteral("Tahoma")).toQFont().family());
}

// setCaption changes both the stored caption and the text of the item's QAction.
TEST_F(MenuFixture, CaptionCheckedAndVisibleChangeTheItems)
{
    const int open = menu.ItemIndex(QStringLiteral("RC Open"));
    menu.setCaption(open, QStringLiteral("Show"));
    EXPECT_EQ(menu.Caption(open), QStringLiteral("Show"));
    EXPECT_EQ(menu.action(open)->text(), QStringLiteral("Show"));

    const int onTop = menu.ItemIndex(QStringLiteral("On Top"));
    EXPECT_FALSE(menu.Checked(onTop));
    // setChecked is mirrored onto the QAction's check state.
    menu.setChecked(onTop, true);
    EXPECT_TRUE(menu.Checked(onTop));
    EXPECT_TRUE(menu.action(onTop)->isChecked());
    menu.setChecked(onTop, false);
    EXPECT_FALSE(menu.action(onTop)->isChecked());

    // The tray holder was hidden in SetUp; other items stay visible.
    EXPECT_FALSE(menu.Visible(tray));
    EXPECT_TRUE(menu.Visible(tools));
    // XP style puts a style sheet on the submenus, and turning it off clears it again.
    menu.setXPStyle(true);
    EXPECT_TRUE(menu.XPStyle());
    EXPECT_FALSE(menu.menuOf(onTop)->styleSheet().isEmpty());
    menu.setXPStyle(false);
    EXPECT_TRUE(menu.menuOf(onTop)->styleSheet().isEmpty());
}

TEST_F(MenuFixture, ChoosingAnItemRaisesClickAndLeavesTheCheckMarkToTheHandler)
{
    QSignalSpy clicks(&menu, &cMenu::Click);
    const int onTop = menu.ItemIndex(QStringLiteral("On Top"));
    menu.setChecked(onTop, true);
    // Triggering the action raises Click with the item's index, and the check stays as it was:
    // changing it is the handler's job.
    menu.action(onTop)->trigger();
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), onTop);
    EXPECT_TRUE(menu.Checked(onTop)); // the click itself changes nothing
    EXPECT_TRUE(menu.action(onTop)->isChecked());
    menu.action(menu.ItemIndex(QStringLiteral("Add Files")))->trigger();
    EXPECT_EQ(clicks.last()[0].toInt(), 2);
    // The index from Click leads back to the item's key, which is how the handler tells items
    // apart.
    EXPECT_EQ(menu.ItemKey(clicks.last()[0].toInt()), QStringLiteral("Add Files"));
}

TEST_F(MenuFixture, ShowPopupMenuOpensTheSubmenuOfTheItemAtTheOwnersTwips)
{
    // The owner must be on screen so the popup point can be mapped to screen coordinates.
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QSignalSpy clicks(&menu, &cMenu::Click);
    // Positions are twips from the owner's corner, 15 per pixel: 1500 and 750 become (100, 50).
    // The last argument names an item, and the popup shown is the submenu holding it, Audio CD
    // Maker's.
    menu.ShowPopupMenu(1500, 750, 0, 0, 0, 0, true, menu.ItemIndex(QStringLiteral("Audio CD Maker")));
    QMenu* open = menu.activePopup();
    ASSERT_NE(open, nullptr);
    // tools + 1 is item 6, Audio CD Maker, whose menu is the Tools submenu.
    EXPECT_EQ(open, menu.menuOf(tools + 1));
    EXPECT_EQ(menu.lastPopupPoint(), owner.mapToGlobal(QPoint(100, 50)));

    // The user picks "Audio CD Maker" with the keyboard.
    QTest::keyClick(open, Qt::Key_Down);
    QTest::keyClick(open, Qt::Key_Return);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(menu.ItemKey(clicks[0][0].toInt()), QStringLiteral("Audio CD Maker"));

    // The tray menu: a hidden holder's submenu, at a screen point.
    menu.ShowPopupMenuAt(300, 200, menu.ItemIndex(QStringLiteral("RC Open")), true);
    ASSERT_NE(menu.activePopup(), nullptr);
    EXPECT_EQ(menu.activePopup()->actions().first()->text(), QStringLiteral("Hide"));
    EXPECT_EQ(menu.lastPopupPoint(), QPoint(300, 200));
    // Closing the popup clears activePopup.
    menu.activePopup()->close();
    EXPECT_EQ(menu.activePopup(), nullptr);
}

TEST_F(MenuFixture, ItemIconsComeFromTheImageList)
{
    cImageList images;
    QPixmap p(16, 16);
    p.fill(Qt::green);
    // Only index 12 is filled; the Burn item below names it through AddItem's icon argument.
    images.SetImage(12, QIcon(p));
    menu.setImageList(&images);
    const int item = menu.AddItem(QStringLiteral("Burn"), QString(), 0, tools, 12, false, true, QStringLiteral("B"));
    EXPECT_FALSE(menu.action(item)->icon().isNull());
    // On Top was added with icon index -1, so its action has no icon.
    EXPECT_TRUE(menu.action(menu.ItemIndex(QStringLiteral("On Top")))->icon().isNull());
}

} // namespace
