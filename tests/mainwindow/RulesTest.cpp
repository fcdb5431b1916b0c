// The main window's rules without widgets: menus, bars, featured tool, panels,
// window size, layout, splitter, start-up and the tree's names.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "base/common/AppIdentity.h"
#include "base/lists/ListFileNames.h"
#include "base/lists/TreeNodeKey.h"
#include "base/mainwindow/ImageTables.h"
#include "base/mainwindow/MainLayout.h"
#include "base/mainwindow/MenuModel.h"
#include "base/mainwindow/StartUpRules.h"
#include "base/mainwindow/StatusPanels.h"
#include "base/mainwindow/ToolbarModel.h"
#include "base/mainwindow/WindowSize.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// Sets up the application identity before reading ToolSwitches::current. The tests call the result
// the shipped build.
ToolSwitches shipped()
{
    InitAppIdentity();
    return ToolSwitches::current();
}

// Sets each tool switch to 1, the only value that turns a tool on (see the case with 2 below).
ToolSwitches everyToolOn()
{
    ToolSwitches s;
    s.converter = s.acmConverter = s.join = s.split = s.editor = s.micRec = s.audioBurner = s.cdRipper =
        s.mp3Burner = s.wmaBurner = s.tagsEditor = s.tts = s.itemsLists = s.tree = 1;
    return s;
}

// The caption and key that separators carry, both in menu captions and in toolbar key sequences.
const QString kSep = QStringLiteral("-");

// --- menus ---------------------------------------------------------------------

TEST(MenuModel, ToolsSubmenuFollowsTheSwitches)
{
    // Separators stay when the group between them is empty, so runs of two appear. With all tools
    // off, what is left is two separators, Master Volume, a separator and Notes.
    EXPECT_EQ(SubmenuCaptions(BuildMenuModel(shipped()), "Tools"),
              (QStringList{kSep, "Audio CD Maker", "Audio CD Ripper", kSep, "MP3 CD Maker", "WMA CD Maker", kSep,
                           kSep, "Master Volume", kSep, "Notes"}));
    EXPECT_EQ(SubmenuCaptions(BuildMenuModel(ToolSwitches::allOff()), "Tools"),
              (QStringList{kSep, kSep, "Master Volume", kSep, "Notes"}));
    EXPECT_EQ(SubmenuCaptions(BuildMenuModel(everyToolOn()), "Tools"),
              (QStringList{kSep, "Audio Converter", "ACM Converter", kSep, "Audio Joiner", "Audio Splitter", kSep,
                           "Audio Analyser", "Audio Recorder", kSep, "Audio CD Maker", "Audio CD Ripper", kSep,
                           "MP3 CD Maker", "WMA CD Maker", kSep, "MP3 Tags Editor", kSep, "Text To Speech", kSep,
                           "Master Volume", kSep, "Notes"}));
    // A switch counts only when it is exactly 1.
    ToolSwitches two = ToolSwitches::allOff();
    // A switch set to 2 gives the same Tools submenu as all-off.
    two.converter = 2;
    EXPECT_EQ(SubmenuCaptions(BuildMenuModel(two), "Tools"), SubmenuCaptions(BuildMenuModel(ToolSwitches::allOff()), "Tools"));
}

TEST(MenuModel, TheOtherSubmenusAsTheTablesGiveThem)
{
    const QVector<MenuEntry> m = BuildMenuModel(shipped());
    EXPECT_EQ(SubmenuCaptions(m, "mnuFileTop"), (QStringList{"Remove", kSep, "Exit"}));
    EXPECT_EQ(SubmenuCaptions(m, "mnuEditTop"), QStringList{});
    EXPECT_EQ(SubmenuCaptions(m, "mnuOptionsTop"), QStringList{});
    EXPECT_EQ(SubmenuCaptions(m, "Mode"),
              (QStringList{"Transparent", "On Top", kSep, "Minimize", "Go to SysTray", kSep, "Exit"}));
    EXPECT_EQ(SubmenuCaptions(m, "Options"),
              (QStringList{"General                     ", kSep, "Events", "View", kSep, "ID3 Tags", kSep, "Advanced"}));
    EXPECT_EQ(SubmenuCaptions(m, "Help"), (QStringList{"Help Topics     ", "Support", kSep, "About"}));
    EXPECT_EQ(SubmenuCaptions(m, "mnuSysTry"), (QStringList{"Exit                      ", kSep, "Hide"}));
    EXPECT_EQ(SubmenuCaptions(m, "Player"), QStringList{"System Player"});
    EXPECT_EQ(SubmenuCaptions(m, "mnuProjects"),
              (QStringList{"New Items List", "Rename Items List", "Remove Items List", kSep, "Items List Properties",
                           "Open Destination Folder"}));
    EXPECT_EQ(SubmenuCaptions(m, "mnuFilesList"),
              (QStringList{"Mark/Unmark All", kSep, "Move Up", "Move Down", kSep, "Move To First", "Move To Last",
                           kSep, "Edit", "Save As...", kSep, "Remove Item", kSep, "Remove All", kSep, "FreeDB"}));
    EXPECT_EQ(SubmenuCaptions(m, "mnuAdd"), (QStringList{"Add Files", kSep, "Add Directories"}));

    // Holders: twelve, in order, the popup-only ones hidden.
    QStringList holders;
    QStringList hidden;
    // Entries with parent 0 are the submenu holders. None of them has an icon (-1), and the hidden
    // ones are the popup-only holders.
    for (const MenuEntry& e : m) {
        if (e.parent != 0)
            continue;
        holders << e.key;
        if (e.hidden)
            hidden << e.key;
        EXPECT_EQ(e.icon, -1);
    }
    EXPECT_EQ(holders, (QStringList{"mnuFileTop", "mnuEditTop", "Tools", "mnuOptionsTop", "Mode", "Options", "Help",
                                    "mnuSysTry", "Player", "mnuProjects", "mnuFilesList", "mnuAdd"}));
    EXPECT_EQ(hidden, (QStringList{"Options", "Help", "mnuSysTry", "Player", "mnuProjects", "mnuFilesList", "mnuAdd"}));
}

TEST(MenuModel, KeysIconsAndDuplicates)
{
    const QVector<MenuEntry> m = BuildMenuModel(shipped());
    struct Row { const char* key; const char* caption; int icon; };
    const Row rows[] = {
        {"General", "General                     ", 9}, {"GoSysTray", "Go to SysTray", 77},
        {"HelpTopic", "Help Topics     ", 12}, {"RC Exit", "Exit                      ", 27},
        {"RC Open", "Hide", -1}, {"Open Default Player", "System Player", 38},
        {"MarkUnmark All", "Mark/Unmark All", 74}, {"Rename Item", "Edit", 32}, {"Save As", "Save As...", 5},
        {"Clear the List", "Remove All", 27}, {"MP3 CD Maker", "MP3 CD Maker", 72}, {"WMA CD Maker", "WMA CD Maker", 72},
        {"Audio CD Maker", "Audio CD Maker", 73}, {"Audio CD Ripper", "Audio CD Ripper", 25},
        {"FreeDB", "FreeDB", 22}, {"Support", "Support", -1}, {"Notes", "Notes", 8}, {"Master Volume", "Master Volume", 79},
        {"Add Directories", "Add Directories", 4}, {"Open Destination Folder", "Open Destination Folder", 4},
        {"New Items List", "New Items List", 48}, {"Items List Properties", "Items List Properties", 51},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        // MenuItemIndex is 1-based, which is why the entry is read at i - 1, and it returns 0 when
        // no entry has that key.
        const int i = MenuItemIndex(m, r.key);
        ASSERT_GT(i, 0);
        EXPECT_EQ(m[i - 1].caption, QString::fromLatin1(r.caption));
        EXPECT_EQ(m[i - 1].icon, r.icon);
    }
    // "Exit" twice: the File item without icon first, the Mode item with 78.
    QVector<int> exits;
    for (const MenuEntry& e : m)
        if (e.key == QLatin1String("Exit"))
            exits << e.icon;
    EXPECT_EQ(exits, (QVector<int>{-1, 78}));
    EXPECT_EQ(MenuItemIndex(m, "Audio Analyser"), 0) << "off in the shipped build";
    EXPECT_EQ(MenuItemIndex(m, "Audio Converter"), 0);

    // The analyser follows the editor switch. Turning it on adds "Audio Analyser" both to Tools
    // and to the items submenu, where it sits between separators at captions 10..12.
    ToolSwitches analyser = shipped();
    analyser.editor = 1;
    const QVector<MenuEntry> withEditor = BuildMenuModel(analyser);
    int count = 0;
    for (const MenuEntry& e : withEditor)
        count += e.key == QLatin1String("Audio Analyser");
    EXPECT_EQ(count, 2) << "Tools and the items submenu";
    EXPECT_EQ(SubmenuCaptions(withEditor, "mnuFilesList").mid(10, 3), (QStringList{kSep, "Audio Analyser", kSep}));

    // Separator keys of the items submenu.
    QStringList seps;
    // An entry's parent is the holder's 1-based index, the same number MenuItemIndex returns.
    const int filesHolder = MenuItemIndex(m, "mnuFilesList");
    for (const MenuEntry& e : m)
        if (e.parent == filesHolder && e.caption == kSep)
            seps << e.key;
    // Every separator in the items submenu has the key "st1" except the one between "Remove Item"
    // and "Remove All", whose key is "ClearLine".
    EXPECT_EQ(seps, (QStringList{"st1", "st1", "st1", "st1", "ClearLine", "st1"}));
}

// --- bars ------------------------------------------------------------------------

TEST(Toolbars, KeySequencesForTheSwitches)
{
    const ToolSwitches ship = shipped();
    ToolSwitches noLists = ship;
    noLists.itemsLists = 0;
    ToolSwitches noRipper = ship;
    noRipper.cdRipper = 0;
    struct Case { const char* name; ToolSwitches s; QString featured; QStringList top, list, tools; };
    const QStringList listTail{"MarkUnmark All", "|", "Move Up", "Move Down", "|", "Move To First", "Move To Last", "|",
                               "Rename Item", "|", "Save As", "|", "Remove Item", "Clear the List"};
    // With ItemsLists=0, "Add" and the separator after it leave the top bar, and "Add Files"
    // leaves the list bar. With CDRipper=0, the ripper button leaves the tools bar and FreeDB
    // leaves the list bar. The featured name is matched with case, so the lowercase name drops the
    // featured button but keeps the separator before "Tools".
    const Case cases[] = {
        {"shipped", ship, "lAppIncAudioBurner",
         {"Add", "|", "Items List", "|", "Audio CD Maker", "Tools", "|", "Options", "|", "Mode", "Help"},
         QStringList{"Add Files", "|"} + listTail + QStringList{"|", "FreeDB"},
         {"|", "Audio CD Ripper", "Audio CD Maker", "|", "MP3 CD Maker", "WMA CD Maker"}},
        {"all off", ToolSwitches::allOff(), "lAppIncAudioBurner",
         {"Items List", "|", "Audio CD Maker", "Tools", "|", "Options", "|", "Mode", "Help"}, listTail, {}},
        {"ItemsLists=0", noLists, "lAppIncAudioBurner",
         {"Items List", "|", "Audio CD Maker", "Tools", "|", "Options", "|", "Mode", "Help"},
         listTail + QStringList{"|", "FreeDB"},
         {"|", "Audio CD Ripper", "Audio CD Maker", "|", "MP3 CD Maker", "WMA CD Maker"}},
        {"CDRipper=0", noRipper, "lAppIncAudioBurner",
         {"Add", "|", "Items List", "|", "Audio CD Maker", "Tools", "|", "Options", "|", "Mode", "Help"},
         QStringList{"Add Files", "|"} + listTail, {"|", "Audio CD Maker", "|", "MP3 CD Maker", "WMA CD Maker"}},
        {"unknown featured tool", ship, "lappincaudioburner",
         {"Add", "|", "Items List", "|", "Tools", "|", "Options", "|", "Mode", "Help"},
         QStringList{"Add Files", "|"} + listTail + QStringList{"|", "FreeDB"},
         {"|", "Audio CD Ripper", "Audio CD Maker", "|", "MP3 CD Maker", "WMA CD Maker"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ButtonKeySequence(TopToolbarButtons(c.s, c.featured)), c.top);
        EXPECT_EQ(ButtonKeySequence(ListToolbarButtons(c.s)), c.list);
        EXPECT_EQ(ButtonKeySequence(ToolsToolbarButtons(c.s)), c.tools);
    }
    // The projects bar takes no switches, so it is the same in every build.
    EXPECT_EQ(ButtonKeySequence(ProjectsToolbarButtons()),
              (QStringList{"New Items List", "Rename Items List", "Remove Items List", "|", "Items List Properties"}));
    // With every tool on, the tools bar ends in "Text To Speech" with no separator before it. The
    // MP3 Tags Editor gets no button here, although it does have a menu entry.
    EXPECT_EQ(ButtonKeySequence(ToolsToolbarButtons(everyToolOn())),
              (QStringList{"Audio Converter", "ACM Converter", "|", "Audio Joiner", "Audio Splitter", "|",
                           "Audio Analyser", "Audio Recorder", "|", "Audio CD Ripper", "Audio CD Maker", "|",
                           "MP3 CD Maker", "WMA CD Maker", "Text To Speech"}));
}

TEST(Toolbars, ButtonsCarryTheirCaptionsTipsImagesAndStyles)
{
    const QVector<ToolbarButton> top = TopToolbarButtons(shipped(), "lAppIncAudioBurner");
    EXPECT_EQ(top[0].caption, "  Add File(s)  ");
    EXPECT_EQ(top[0].tip, "Add Files(s) to The Items List");
    EXPECT_EQ(top[0].image, 2);
    // In the shipped top bar, index 9 is Mode: Add 0, | 1, Items List 2, | 3, Audio CD Maker 4,
    // Tools 5, | 6, Options 7, | 8, Mode 9.
    const ToolbarButton& modes = top[9];
    EXPECT_EQ(modes.key, "Mode");
    EXPECT_EQ(modes.tip, "Modes");
    EXPECT_EQ(modes.style, StyleDropDown);
    // Separator buttons carry no key, caption or tip, and an image of -1.
    for (const ToolbarButton& b : top)
        if (b.isSeparator()) {
            EXPECT_TRUE(b.key.isEmpty() && b.caption.isEmpty() && b.tip.isEmpty() && b.image == -1);
        }

    const QVector<ToolbarButton> list = ListToolbarButtons(shipped());
    EXPECT_EQ(list.last().tip, "Get FreeDB Information About CD");
    EXPECT_EQ(list.last().image, 22);
    EXPECT_EQ(list[0].tip, "Add File(s)");

    ToolSwitches both = ToolSwitches::allOff();
    // Both converter buttons read "Convert", so only their keys and tips tell them apart.
    both.converter = both.acmConverter = 1;
    const QVector<ToolbarButton> tools = ToolsToolbarButtons(both);
    ASSERT_EQ(tools.size(), 2);
    EXPECT_EQ(tools[0].caption, tools[1].caption) << "both read \"Convert\"";
    EXPECT_NE(tools[0].key, tools[1].key);
    EXPECT_EQ(tools[0].tip, "Audio Converter");

    // The player's three buttons are fixed. Pause is a check-style button, and the images are 0, 1
    // and 2 in order.
    const QVector<ToolbarButton> play = PlayButtons();
    EXPECT_EQ(ButtonKeySequence(play), (QStringList{"Play", "Pause", "Stop"}));
    EXPECT_EQ(play[1].style, StyleCheck);
    EXPECT_EQ((QVector<int>{play[0].image, play[1].image, play[2].image}), (QVector<int>{0, 1, 2}));
}

TEST(Toolbars, FeaturedToolTable)
{
    struct Row { const char* sw; const char* key; const char* caption; int image; };
    const Row rows[] = {
        {"lAppIncConverter", "Audio Converter", "Convert", 7}, {"lAppIncJoin", "Audio Joiner", "Join", 64},
        {"lAppIncSplit", "Audio Splitter", "Splitter", 63}, {"lAppIncEditor", "Audio Analyser", "Editor", 62},
        {"lAppIncMicRec", "Audio Recorder", "Recorder", 70}, {"lAppIncAudioBurner", "Audio CD Maker", "Burn", 73},
        {"lAppIncCDRipper", "Audio CD Ripper", "CD Ripper", 25}, {"lAppIncACMConverter", "ACM Converter", "Converter", 61},
        {"lAppIncMP3Burner", "MP3 CD Maker", "Burn MP3", 72}, {"lAppIncWMABurner", "WMA CD Maker", "Burn WMA", 72},
        {"lAppIncTTS", "Text To Speech", "TTS", 82},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sw);
        // Each known switch name maps to one normal-style button whose tip equals its key.
        const auto b = FeaturedToolButton(r.sw);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->key, r.key);
        EXPECT_EQ(b->tip, r.key);
        EXPECT_EQ(b->caption, r.caption);
        EXPECT_EQ(b->image, r.image);
        EXPECT_EQ(b->style, StyleNormal);
    }
    // Lookup is exact: an empty name, a different case, a trailing space, a switch with no
    // featured button (the tags editor) and a button key in place of a switch name all give no
    // button.
    for (const char* other : {"", "lAppIncTagsEditor", "LAPPINCAUDIOBURNER", "lAppIncAudioBurner ", "Audio CD Maker"})
        EXPECT_FALSE(FeaturedToolButton(other)) << other;
}

TEST(Toolbars, ToolsStripWidth)
{
    // All-off leaves a base width of 30. The recorder alone adds 100 + 1000, giving 1130. Every
    // tool on gives 30 plus the six group sums, 13230.
    EXPECT_EQ(ToolsStripWidth(shipped()), 5130);
    EXPECT_EQ(ToolsStripWidth(ToolSwitches::allOff()), 30);
    ToolSwitches rec = ToolSwitches::allOff();
    rec.micRec = 1;
    EXPECT_EQ(ToolsStripWidth(rec), 30 + 100 + 1000);
    EXPECT_EQ(ToolsStripWidth(everyToolOn()), 30 + 2000 + 3000 + 2100 + 3000 + 2100 + 1000);
}

TEST(Toolbars, TopToolbarClicks)
{
    struct Row { const char* key; TopToolbarAction::Kind kind; const char* target; };
    // "Add" runs "Add Files", and the featured tools run their own key. The menu buttons pop up
    // with the key the table gives. A key the bar does not handle, such as the tags editor or an
    // empty key, does nothing.
    const Row rows[] = {
        {"Audio CD Maker", TopToolbarAction::RunCommand, "Audio CD Maker"},
        {"Text To Speech", TopToolbarAction::RunCommand, "Text To Speech"},
        {"Add", TopToolbarAction::RunCommand, "Add Files"},
        {"Items List", TopToolbarAction::PopupMenu, "Save As"},
        {"Tools", TopToolbarAction::PopupMenu, "Notes"},
        {"Mode", TopToolbarAction::PopupMenu, "Transparent"},
        {"Options", TopToolbarAction::PopupMenu, "ID3 Tags"},
        {"Help", TopToolbarAction::PopupMenu, "About"},
        {"MP3 Tags Editor", TopToolbarAction::Nothing, ""},
        {"", TopToolbarAction::Nothing, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        const TopToolbarAction a = TopToolbarClick(r.key);
        EXPECT_EQ(a.kind, r.kind);
        EXPECT_EQ(a.key, r.target);
    }
    // Only the popup buttons answer a drop-down click. Command buttons such as the featured tool
    // and "Add" give Nothing.
    EXPECT_EQ(TopToolbarDropDown("Audio CD Maker").kind, TopToolbarAction::Nothing);
    EXPECT_EQ(TopToolbarDropDown("Add").kind, TopToolbarAction::Nothing);
    EXPECT_EQ(TopToolbarDropDown("Help").key, "About");
}

TEST(StatusPanels, KeysTipsIconsAndWidths)
{
    // There are four panels in a fixed order. The second has no image (-1), and the minimum widths
    // are 120, 180, 250 and 64.
    const QVector<StatusPanelSpec> p = MainStatusPanels();
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0].key, "Main");
    EXPECT_EQ((QVector<int>{p[0].image, p[1].image, p[2].image, p[3].image}), (QVector<int>{47, -1, 8, 79}));
    EXPECT_EQ((QVector<int>{p[0].minWidth, p[1].minWidth, p[2].minWidth, p[3].minWidth}), (QVector<int>{120, 180, 250, 64}));
    EXPECT_EQ(p[1].key, "Items List Properties");
    EXPECT_EQ(p[2].tip, "Notes");
    EXPECT_EQ(p[3].key, "Master Volume");
}

TEST(ImageTables, CountsAndEveryPictureListed)
{
    // Each table's length must match its count constant.
    EXPECT_EQ(ImgMenuFiles().size(), kImgMenuCount);
    EXPECT_EQ(ImgGridFiles().size(), kImgGridCount);
    EXPECT_EQ(ImgPlayerFiles().size(), kImgPlayerCount);
    EXPECT_EQ(ImgGeneralFiles().size(), kImgGeneralCount);
    // The files are real pictures in the source tree, next to their licence.
    const QString res = QStringLiteral(TREVANTO_SOURCE_DIR) + QStringLiteral("/gui/mainwindow/resources/");
    EXPECT_TRUE(QFile::exists(res + "LICENSE"));
    EXPECT_TRUE(QFile::exists(res + "SOURCE.md"));
    // Table entries are resource paths. Stripping the ":/mainwindow/" prefix gives the file's name
    // under the source tree's resources folder.
    for (const QStringList* list : {&ImgMenuFiles(), &ImgGridFiles(), &ImgPlayerFiles(), &ImgGeneralFiles()})
        for (const QString& f : *list)
            EXPECT_TRUE(QFile::exists(res + f.mid(QStringLiteral(":/mainwindow/").size()))) << f.toStdString();
}

// --- window size --------------------------------------------------------------------

TEST(WindowSize, RestoredSizeTable)
{
    struct Row { RegValue w, h; int ew, eh; };
    // Rows whose stored width and height are unparsable, not positive, or below 3000 by 1000 get
    // 13740 by 7440. 3000 by 1000 is kept as it is. Integer values are accepted as well as text.
    const Row rows[] = {
        {RegValue("13140"), RegValue("7440"), 13140, 7440},  // what the defaults give
        {RegValue("2999"), RegValue("999"), 13740, 7440},
        {RegValue("3000"), RegValue("1000"), 3000, 1000},
        {RegValue("abc"), RegValue("12x"), 13740, 7440},
        {RegValue("-5"), RegValue("0"), 13740, 7440},
        {RegValue(int32_t(20000)), RegValue(int32_t(9000)), 20000, 9000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RestoredWindowSize(r.w, r.h), (WindowSizeTwips{r.ew, r.eh})) << r.w.toText().toStdString();
}

// --- layout ------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    LayoutOptions o;
};

// The window is 13140 by 7440 twips, the restored size that the defaults give.
TEST(Layout, PlacementTable)
{
    LayoutOptions base;
    base.windowWidth = 13140;
    base.windowHeight = 7440;
    MainPanes p = DesignPanes();
    ASSERT_TRUE(LayoutMainWindow(p, base));
    // Vertical.
    EXPECT_EQ(p.cToolbarHost1.top, 535);
    EXPECT_EQ(p.picTitleProject.top, 1275);
    EXPECT_EQ(p.picTitleList.top, 1275);
    EXPECT_EQ(p.cGrid1.top, 1550);
    EXPECT_EQ(p.cTreeView1.top, 1550);
    // 7440 less the fixed vertical parts (3860 in all) leaves 3580 for the grid. The tree, with no
    // bar beneath it, is 1155 - 60 taller, 4675.
    const int gridH = 7440 - 1155 - 390 - 740 - 375 - 345 - 255 - 600;
    EXPECT_EQ(p.cGrid1.height, gridH);
    EXPECT_EQ(p.cTreeView1.height, gridH + 1155 - 60);
    EXPECT_EQ(p.picList.top, 1550 + gridH);
    EXPECT_EQ(p.froControl.top, 1550 + gridH + 400);
    // The tree's control frame and the grid's control frame must share a bottom edge.
    EXPECT_EQ(p.froTreeControl.top + p.froTreeControl.height, p.froControl.top + p.froControl.height)
        << "the two frames end on one line";
    // Horizontal.
    EXPECT_EQ(p.picTitle.width, 13140 - 350);
    EXPECT_EQ(p.cTreeView1.left, 120);
    // The grid's left is the tree's left plus its width plus 60, 2715. Its width is 13140 - 350
    // less the tree, the player column and 100, which comes to 6660.
    EXPECT_EQ(p.cGrid1.left, 2535 + 120 + 100 - 40);
    EXPECT_EQ(p.picResizer.left, 2535 + 120 + 20);
    EXPECT_EQ(p.cGrid1.width, 12790 - 2535 - 3495 - 100);
    EXPECT_EQ(p.cGridInfo.left, p.cGrid1.left + p.cGrid1.width);
    EXPECT_EQ(p.cGridInfo.height + p.picPlayer.height, p.cGrid1.height);
    EXPECT_EQ(p.picPlayer.top, p.cGridInfo.top + p.cGridInfo.height);
    // The info grid's right edge lies 370 - 100 inside the window's width.
    EXPECT_EQ(p.cGridInfo.left + p.cGridInfo.width, 13140 - 370 + 100) << "right edge W - 370 + RW";
    EXPECT_EQ(p.picList.width, 3495 + p.cGrid1.width);
    EXPECT_EQ(p.cSlider1.width, 3495 - 200);
    // The empty-list message, 3615 wide, is centred on the grid.
    EXPECT_EQ(p.picEmptyMsg.left, p.cGrid1.left + p.cGrid1.width / 2 - 3615 / 2);
    EXPECT_EQ(p.picTitleProject.width, 2535);
    EXPECT_EQ(p.froTreeControl.width, 2535);
}

TEST(Layout, OptionsAndSwitches)
{
    LayoutOptions o;
    o.windowWidth = 13140;
    o.windowHeight = 7440;
    MainPanes shown = DesignPanes();
    LayoutMainWindow(shown, o);

    // Title strip hidden: the host moves up from 535 to 160, everything grows by 375.
    LayoutOptions noTitle = o;
    noTitle.displayTitle = false;
    MainPanes p = DesignPanes();
    LayoutMainWindow(p, noTitle);
    EXPECT_EQ(p.cToolbarHost1.top, 160);
    EXPECT_FALSE(p.picTitle.visible);
    EXPECT_EQ(p.picTitle.height, 0);
    EXPECT_EQ(p.cGrid1.height, shown.cGrid1.height + 375);
    EXPECT_EQ(p.cTreeView1.height, shown.cTreeView1.height + 375);
    EXPECT_EQ(p.cGridInfo.height, shown.cGridInfo.height + 375);

    // Player hidden: info grid and player 0 wide and hidden; the grid widens by 3495.
    LayoutOptions noPlayer = o;
    // Without the player, its 3495-wide column goes to the grid.
    noPlayer.displayPlayer = false;
    p = DesignPanes();
    LayoutMainWindow(p, noPlayer);
    EXPECT_EQ(p.cGridInfo.width, 0);
    EXPECT_EQ(p.picPlayer.width, 0);
    EXPECT_FALSE(p.cGridInfo.visible || p.picPlayer.visible);
    EXPECT_EQ(p.cGrid1.width, shown.cGrid1.width + 3495);

    // Graphs: visibility only, no width changes.
    LayoutOptions noGraph = o;
    noGraph.displayAudioGraph = false;
    noGraph.menuXPStyle = true;
    p = DesignPanes();
    LayoutMainWindow(p, noGraph);
    EXPECT_FALSE(p.cAudioGraphAmp.visible || p.cAudioGraphFreq.visible);
    EXPECT_EQ(p.cGrid1.width, shown.cGrid1.width);
    EXPECT_TRUE(p.menuXPStyle);

    // Tree switch off: tree and splitter hidden at the first layout, the grid starts at 80.
    LayoutOptions noTree = o;
    // With the tree switch at 0, the tree and the splitter are hidden and the grid starts at 80
    // instead of after the tree.
    noTree.appIncTree = 0;
    p = DesignPanes();
    LayoutMainWindow(p, noTree);
    EXPECT_FALSE(p.cTreeView1.visible || p.picResizer.visible);
    EXPECT_EQ(p.cGrid1.left, 80);
    // And back: a hidden tree with the switch on gets its design width again.
    LayoutMainWindow(p, o);
    EXPECT_TRUE(p.cTreeView1.visible);
    EXPECT_EQ(p.cTreeView1.width, 2535);
    EXPECT_EQ(p.picResizer.width, 100);

    // A visible tree keeps the width the user gave it.
    p = DesignPanes();
    // A visible tree keeps its current width. The grid follows it at 4000 + 120 + 60 = 4180.
    p.cTreeView1.width = 4000;
    LayoutMainWindow(p, o);
    EXPECT_EQ(p.cTreeView1.width, 4000);
    EXPECT_EQ(p.cGrid1.left, 4000 + 120 + 60);

    // Minimised: nothing moves.
    LayoutOptions minimised = o;
    // A minimised layout returns false and leaves the panes unchanged, even with a width as small
    // as 100.
    minimised.minimized = true;
    minimised.windowWidth = 100;
    p = DesignPanes();
    const MainPanes before = p;
    EXPECT_FALSE(LayoutMainWindow(p, minimised));
    EXPECT_EQ(p, before);
}

// A pane whose size would come out negative keeps its old size while later steps still run. The
// title strip becomes 3000 - 350 = 2650 wide.
TEST(Layout, ATooSmallWindowKeepsThePanesThatWouldGoNegative)
{
    LayoutOptions o;
    o.windowWidth = 3000;
    o.windowHeight = 1000;
    MainPanes p = DesignPanes();
    const int gridHeight = p.cGrid1.height;
    const int gridWidth = p.cGrid1.width;
    LayoutMainWindow(p, o);
    EXPECT_EQ(p.cGrid1.height, gridHeight) << "a negative height is refused";
    EXPECT_EQ(p.cGrid1.width, gridWidth) << "a negative width is refused";
    EXPECT_EQ(p.picTitle.width, 2650) << "the steps after go on";
}

TEST(Layout, SplitterDropRules)
{
    // Tree side: least 1000.
    EXPECT_EQ(TreeSideDropWidth(120, 999), 1000);
    EXPECT_EQ(TreeSideDropWidth(120, 1000), 1000);
    EXPECT_EQ(TreeSideDropWidth(120, 1500), 1500);
    EXPECT_EQ(TreeSideDropWidth(120, 0), 1000);
    // Grid side: tree width + tree left + X - 60, no upper bound.
    EXPECT_EQ(GridSideDropWidth(2535, 120, 0), 2535 + 60);
    EXPECT_EQ(GridSideDropWidth(2535, 120, 300), 2535 + 360);
    EXPECT_EQ(GridSideDropWidth(2535, 120, 50000), 2535 + 50060);
}

// --- start-up ------------------------------------------------------------------------------

TEST(StartUpRules, TrayStartIsExactlyDashSt)
{
    // Only the single argument "-st", exact in case and spacing, means a tray start. ArgumentText
    // joins the arguments with single spaces, so "-st -addfiles" does not count.
    EXPECT_TRUE(IsTrayStart(ArgumentText({"-st"})));
    for (const QStringList& args : {QStringList{"-ST"}, QStringList{"-st", "-addfiles"}, QStringList{},
                                    QStringList{" -st"}, QStringList{"-st "}, QStringList{"-addfiles"}})
        EXPECT_FALSE(IsTrayStart(ArgumentText(args))) << args.join('|').toStdString();
    EXPECT_EQ(ArgumentText({"-st", "-addfiles"}), "-st -addfiles");
}

TEST(StartUpRules, KeyMissingMessageByteForByte)
{
    // Compared as UTF-8 bytes, including both CRLF pairs, so any change to the wording fails.
    EXPECT_EQ(SettingsKeyMissingText().toUtf8(),
              QByteArray("This program cannot run, please reinstall the software or connect to the sofrware aurhor."
                         "\r\n\r\nThe main reistry key doesn't existed."));
}

// --- tree names ---------------------------------------------------------------------------

TEST(TreeNodeKey, KeyTests)
{
    // The "##MAIN" and "##CD" prefixes are case-sensitive. The CD root key starts with "##MAIN",
    // so it counts as a main node and not as a CD node. GetCDNameNode strips what DriveNodeKey
    // adds, and DriveCaption keeps the last path part.
    EXPECT_TRUE(IsMainNode("##MAINITEMS/home/a/Main/"));
    EXPECT_TRUE(IsMainNode(CDRootKey()));
    EXPECT_EQ(CDRootKey(), "##MAINCDSAudio CDs");
    EXPECT_FALSE(IsCDNode(CDRootKey()));
    EXPECT_TRUE(IsCDNode("##CD/dev/sr0"));
    EXPECT_FALSE(IsMainNode("##CD/dev/sr0"));
    EXPECT_FALSE(IsCDNode("##cd/dev/sr0"));
    EXPECT_FALSE(IsMainNode("##main"));
    EXPECT_EQ(GetCDNameNode("##CD/dev/sr0"), "/dev/sr0");
    EXPECT_EQ(GetCDNameNode(DriveNodeKey("/tmp/x/My Disc.cue")), "/tmp/x/My Disc.cue");
    EXPECT_EQ(DriveCaption("/dev/sr0"), "sr0");
    EXPECT_EQ(DriveCaption("/tmp/x/My Disc.cue"), "My Disc.cue");
    EXPECT_TRUE(IsListNode("/home/a/Main/Songs.flst"));
    EXPECT_FALSE(IsListNode(""));
    EXPECT_EQ(ListsRootKey("/home/a/Main/"), "##MAINITEMS/home/a/Main/");
}

TEST(ListFileNames, WhichFilesAndTheirCaptions)
{
    // Only the lowercase ".flst" ending counts, and ".flst.bak" counts too. The caption drops only
    // the final suffix, so "My.Songs.flst" gives "My.Songs" and "Songs.flst.bak" gives
    // "Songs.flst".
    EXPECT_TRUE(IsListFileName("Songs.flst"));
    EXPECT_TRUE(IsListFileName("Songs.flst.bak"));
    EXPECT_FALSE(IsListFileName("Songs.FLST"));
    EXPECT_FALSE(IsListFileName("notes.txt"));
    EXPECT_FALSE(IsListFileName("."));
    EXPECT_EQ(ListCaption("Songs.flst"), "Songs");
    EXPECT_EQ(ListCaption("My.Songs.flst"), "My.Songs");
    EXPECT_EQ(ListCaption("Songs.flst.bak"), "Songs.flst");
}

TEST(ListFileNames, NewListNameTakesTheFirstGap)
{
    // The name takes the lowest free number. With 1 and 3 present it gives 2, a folder with that
    // name does not take the number, and a folder that does not exist gives 1.
    const QString dir = testenv::freshDir() + QLatin1Char('/');
    EXPECT_EQ(GetNewListFileName(dir), "New Items List 1.flst");
    for (const char* name : {"New Items List 1.flst", "New Items List 3.flst"}) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(GetNewListFileName(dir), "New Items List 2.flst");
    ASSERT_TRUE(QDir().mkpath(dir + "New Items List 2.flst"));
    EXPECT_EQ(GetNewListFileName(dir), "New Items List 2.flst") << "a folder of that name does not count";
    EXPECT_EQ(GetNewListFileName(dir + "missing/"), "New Items List 1.flst");
}

TEST(ListFileNames, RenameChecks)
{
    // An empty name, or one with "/" or ":", is edited again. The list's own name is Unchanged. A
    // name that matches another list, ignoring case, gives Exists with a message quoting the typed
    // text. Any other name gives the folder plus the name plus ".flst".
    const QString dir = testenv::freshDir() + QLatin1Char('/');
    for (const char* name : {"Songs.flst", "Other.flst"}) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString key = dir + "Songs.flst";
    struct Row { const char* typed; ListRenameCheck::Outcome outcome; QString path; QString message; };
    const Row rows[] = {
        {"", ListRenameCheck::EditAgain, {}, {}},
        {"Songs", ListRenameCheck::Unchanged, {}, {}},
        {"a/b", ListRenameCheck::EditAgain, {}, {}},
        {"a:b", ListRenameCheck::EditAgain, {}, {}},
        {"Other", ListRenameCheck::Exists, {}, "The Items List 'Other' already exists. Please select a different name."},
        {"SONGS", ListRenameCheck::Exists, {}, "The Items List 'SONGS' already exists. Please select a different name."},
        {"Party", ListRenameCheck::Rename, dir + "Party.flst", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        const ListRenameCheck c = CheckListRename(key, "Songs", r.typed);
        EXPECT_EQ(c.outcome, r.outcome);
        // newPath is checked only for a Rename, since the other outcomes carry no path.
        if (r.outcome == ListRenameCheck::Rename) {
            EXPECT_EQ(c.newPath, r.path);
        }
        EXPECT_EQ(c.message, r.message);
    }
}

} // namespace
