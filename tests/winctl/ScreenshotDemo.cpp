// A window holding every control of the library, as the system's windows
// combine them. With TREVANTO_SCREENSHOT_DIR set the test also saves a
// picture of it there (controls-demo.png).
#include "components/platform/Form.h"
#include "components/platform/Skin.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cImageList.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cProgressBar.h"
#include "components/winctl/cReBar.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cSysTray.h"
#include "components/winctl/cTabControl.h"
#include "components/winctl/cToolbar.h"
#include "components/winctl/cToolbarHost.h"
#include "components/winctl/cTreeView.h"
#include "base/common/AppIdentity.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace app;

// Runs during static initialisation, before the test; the value is not read.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

// Small pictures drawn here: mark boxes, a note, a disc, a folder.
QIcon drawn(int kind)
{
    // Every picture is 16x16 on a transparent fill, so only the drawn shapes cover what is behind
    // them.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    // Kinds 0 and 1 share the box; only 1 adds the tick. Kind 2 and anything from 5 up fall to the
    // folder.
    case 0: // not marked
    case 1: // marked
        g.setPen(QColor(90, 100, 115));
        g.setBrush(Qt::white);
        g.drawRect(2, 2, 11, 11);
        if (kind == 1) {
            g.setPen(QPen(QColor(22, 163, 74), 2));
            g.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
        }
        break;
    case 3: // audio item
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(29, 78, 216));
        g.drawEllipse(2, 9, 6, 5);
        g.drawRect(7, 2, 2, 10);
        g.drawRect(7, 2, 6, 2);
        break;
    case 4: // data track
        g.setPen(QColor(90, 100, 115));
        g.setBrush(QColor(229, 231, 235));
        g.drawRect(3, 1, 10, 14);
        g.drawLine(5, 5, 11, 5);
        g.drawLine(5, 8, 11, 8);
        break;
    default: // folder
        g.setPen(QColor(161, 98, 7));
        g.setBrush(QColor(250, 204, 21));
        g.drawRect(1, 4, 14, 10);
        g.drawRect(1, 2, 6, 2);
        break;
    }
    return QIcon(p);
}

// The demo form builds every control as a member; those given this as parent belong to the form at
// once, while the two toolbars and the status progress bar start without a parent and are handed
// to their hosts while the window is built.
class frmDemo : public Form {
public:
    cImageList imgGrid{this}, imgMenu{this};
    QWidget* picTitle = new QWidget(this);
    QLabel* lblTitle = new QLabel(QStringLiteral("Trevanto 1.1 - window controls"), picTitle);
    cToolbarHost* cToolbarHost1 = new cToolbarHost(this);
    // No parent here: it is handed to cToolbarHost1 in buildTitleAndBars.
    cToolbar* tlbrTop = new cToolbar;
    QWidget* picList = new QWidget(this);
    cReBar* rbrList = new cReBar(this);
    // No parent here either: it becomes a band of rbrList.
    cToolbar* tlbrList = new cToolbar;
    cTreeView* cTreeView1 = new cTreeView(this);
    cGrid* cGrid1 = new cGrid(this);
    cGrid* cGridInfo = new cGrid(this);
    cSlider* cSlider1 = new cSlider(this);
    cTabControl* cTabControl1 = new cTabControl(this);
    XP_ProgressBar* prgTotal = new XP_ProgressBar(this);
    cProgressBar* prgDisc = new cProgressBar(this);
    cStatusBar* cStatusBar1 = new cStatusBar(this);
    // Given no parent; it is added to the status bar as a permanent widget in buildLowerHalf.
    XP_ProgressBar* prgStatus = new XP_ProgressBar;
    cMenu* m_cMenu = new cMenu(this);
    cSysTray* cSysTray1 = new cSysTray(this);
    // The checkbox page; created on the form, then moved in layoutWindow and placed by placePages.
    QWidget* pages = new QWidget(this);

protected:
    // The image lists are filled first, so every index the controls name already exists when they
    // are built; the title strip's colours come last, after the layout and skin.
    void Form_Load() override
    {
        setCaption(g_sAppTitle);
        SetFormIcon(this, QStringLiteral("AAA"), true);
        resize(1180, 760);
        // Indices 0, 1, 3 and 4 are the ones the grid rows use: mark 0 or 1 in column 1, type 3 or
        // 4 in column 2.
        for (int i : {0, 1, 3, 4})
            imgGrid.SetImage(i, drawn(i));
        // Indices 42 and 43 are the tree's item-list pictures, and 42 is also the Add Files
        // button.
        imgMenu.SetImage(42, drawn(5));
        imgMenu.SetImage(43, drawn(5));
        imgMenu.SetImage(17, ProgramIcon(QStringLiteral("document_music")));
        imgMenu.SetImage(25, ProgramIcon(QStringLiteral("cd_music")));
        // These become indices 50 to 56 in order, so cd_music is 51 (Burn and the menu item),
        // gears is 54 (Tools and Options) and the last is 56 (Add).
        const QStringList tools{"replace2", "cd_music", "cut", "colors", "gears", "microphone2", "aaa"};
        for (int i = 0; i < tools.size(); ++i)
            imgMenu.SetImage(50 + i, ProgramIcon(tools[i]));
        QStyle* st = style();
        // Indices 60 to 65: 61 is Pause, 63 and 64 are Move Up and Move Down, 65 is Help.
        imgMenu.SetImage(60, st->standardIcon(QStyle::SP_MediaPlay));
        imgMenu.SetImage(61, st->standardIcon(QStyle::SP_MediaPause));
        imgMenu.SetImage(62, st->standardIcon(QStyle::SP_MediaStop));
        imgMenu.SetImage(63, st->standardIcon(QStyle::SP_ArrowUp));
        imgMenu.SetImage(64, st->standardIcon(QStyle::SP_ArrowDown));
        imgMenu.SetImage(65, st->standardIcon(QStyle::SP_DialogHelpButton));

        buildTitleAndBars();
        buildTreeAndGrids();
        buildLowerHalf();
        layoutWindow();
        ApplySkin({pages});
        // The test reads this strip back at pixel (3, 3) as red 0x13, green 0x45, blue 0x8B, so
        // the colour's low byte is red.
        ApplyTitleStrip(picTitle, lblTitle, 0x8B4513u /* a blue */, 0xFFFFFFu);
    }

private:
    void buildTitleAndBars()
    {
        QFont f = lblTitle->font();
        f.setBold(true);
        f.setPointSizeF(11);
        lblTitle->setFont(f);
        auto* titleLayout = new QHBoxLayout(picTitle);
        titleLayout->setContentsMargins(12, 6, 12, 6);
        titleLayout->addWidget(lblTitle);

        // The toolbar is created, with 24-pixel pictures, before any button is added.
        tlbrTop->CreateToolbar(24, false, true, true);
        tlbrTop->SetImageList(&imgMenu);
        // Arguments are caption, image index, two unused here, tooltip, style and key; a separator
        // takes image -1 and no key.
        tlbrTop->AddButton(QStringLiteral("Add"), 56, QString(), 0, QStringLiteral("Add"), 0,
                           QStringLiteral("Add"));
        tlbrTop->AddButton(QString(), -1, QString(), 0, QString(), cToolbar::tbrSeparator);
        tlbrTop->AddButton(QStringLiteral("Burn"), 51, QString(), 0, QStringLiteral("Burn"), 0,
                           QStringLiteral("Audio CD Maker"));
        tlbrTop->AddButton(QStringLiteral("Tools"), 54, QString(), 0, QStringLiteral("Tools"), cToolbar::tbrDropDown,
                           QStringLiteral("Tools"));
        tlbrTop->AddButton(QStringLiteral("Options"), 54, QString(), 0, QStringLiteral("Options"),
                           cToolbar::tbrDropDown, QStringLiteral("Options"));
        tlbrTop->AddButton(QStringLiteral("Pause"), 61, QString(), 0, QStringLiteral("Pause"), cToolbar::tbrCheck,
                           QStringLiteral("Pause"));
        // Pause is a check button and starts pressed, found by its key.
        tlbrTop->setButtonChecked(QStringLiteral("Pause"), true);
        tlbrTop->AddButton(QStringLiteral("Help"), 65, QString(), 0, QStringLiteral("Help"), cToolbar::tbrDropDown,
                           QStringLiteral("Help"));
        // Attached only after all its buttons are in.
        cToolbarHost1->AttachToolbar(tlbrTop);
        cToolbarHost1->setBackColor(0xF3EFEAu);

        tlbrList->CreateToolbar(16, false, true, true);
        tlbrList->SetImageList(&imgMenu);
        tlbrList->AddButton(QStringLiteral("Add Files"), 42, QString(), 0, QStringLiteral("Add Files"), 0,
                            QStringLiteral("Add Files"));
        tlbrList->AddButton(QStringLiteral("Move Up"), 63, QString(), 0, QString(), 0, QStringLiteral("Move Up"));
        tlbrList->AddButton(QStringLiteral("Move Down"), 64, QString(), 0, QString(), 0, QStringLiteral("Move Down"));
        tlbrList->AddButton(QString(), -1, QString(), 0, QString(), cToolbar::tbrSeparator);
        tlbrList->AddButton(QStringLiteral("FreeDB"), 25, QString(), 0, QStringLiteral("FreeDB"), 0,
                            QStringLiteral("FreeDB"));
        // The rebar is created inside picList, and the list toolbar becomes its one band under the
        // key "Toolbar1".
        rbrList->Create(picList);
        rbrList->AddBand(tlbrList->hWnd(), QString(), false, false, QStringLiteral("Toolbar1"));

        // A one-item popup menu: Tools at top level with Audio CD Maker under it, using image 51.
        const int tools = m_cMenu->AddItem(QStringLiteral("Tools"), QString(), 0, 0, -1, false, true,
                                           QStringLiteral("Tools"));
        m_cMenu->AddItem(QStringLiteral("Audio CD Maker"), QString(), 0, tools, 51, false, true,
                         QStringLiteral("Audio CD Maker"));
        m_cMenu->setHWndOwner(this);
        m_cMenu->setImageList(&imgMenu);
        cSysTray1->setToolTipText(g_sAppTitle);
        cSysTray1->ShowIcon();
    }

    void buildTreeAndGrids()
    {
        cTreeView1->setImageList(&imgMenu);
        // Node arguments are relative node, relation, key, text, image and selected image; an
        // empty relative node puts a node at the top level.
        cTreeNode lists = cTreeView1->Nodes().Add(cTreeNode(), cTreeView::tvwFirst, QStringLiteral("##MAINITEMS/main"),
                                                  QStringLiteral("Items Lists"), 17, -1);
        for (const char* name : {"Evening Jazz", "New Items List 1", "Road Trip"})
            cTreeView1->Nodes().Add(lists, cTreeView::tvwChild, QStringLiteral("/main/%1.flst").arg(QLatin1String(name)),
                                    QLatin1String(name), 42, 43);
        // Audio CDs is added as the next top-level node after Items Lists.
        cTreeNode cds = cTreeView1->Nodes().Add(cTreeNode(), cTreeView::tvwNext, QStringLiteral("##MAINCDSAudio CDs"),
                                                QStringLiteral("Audio CDs"), 25, -1);
        cTreeView1->Nodes().Add(cds, cTreeView::tvwChild, QStringLiteral("##CD/dev/sr0"), QStringLiteral("sr0"), 25, 25);
        lists.setExpanded(true);
        cds.setExpanded(true);
        // The node is found again by the key it was added with, then made current and bold; the
        // test checks both.
        cTreeNode road = cTreeView1->Nodes().Item(QStringLiteral("/main/Road Trip.flst"));
        road.setSelected(true);
        road.setBold(true);

        cGrid1->setRowHeight(24);
        cGrid1->setImageList(&imgGrid);
        // Each entry is key, header, width and whether shown; the Time column's header differs
        // from its key, which the test checks, and Size, Time and COL_FILE are hidden.
        const struct { const char* key; const char* header; int width; bool shown; } cols[] = {
            {"Inc", "Inc", 26, true}, {"Type", "Type", 40, true}, {"Item Name", "Item Name", 260, true},
            {"Size", "Size", 80, false}, {"Time", "Time-Length", 80, false}, {"Range", "Range", 150, true},
            {"COL_FILE", "COL_FILE", -1, false}};
        for (const auto& c : cols)
            cGrid1->AddColumn(QLatin1String(c.key), QLatin1String(c.header), 0, -1, c.width, c.shown);
        // mark picks picture 0 or 1 and type picture 3 (audio) or 4 (data track); the Range column
        // is found by key, index 6.
        const struct { const char* name; const char* range; int mark; int type; } rows[] = {
            {"01 - Open Road.mp3", "All", 1, 3},        {"02 - Desert Wind.ogg", "00:00:30 - 00:03:10", 1, 3},
            {"03 - Night Drive.wav", "All", 0, 3},      {"04 - Coastline.mp3", "All", 1, 3},
            {"05 - Mile Markers.wma", "00:01:00 - 00:02:00", 1, 3}, {"Track06.cda", "All", 0, 4}};
        // Redraw is off while the rows go in, and back on once they are all there.
        cGrid1->setRedraw(false);
        for (const auto& r : rows) {
            // Each row appends at Rows()+1 and is then written by that same index.
            const int n = cGrid1->Rows() + 1;
            cGrid1->SetCell(n, 1, QString(), cGrid::kSingleLineEllipsis, r.mark);
            cGrid1->SetCell(n, 2, QString(), cGrid::kSingleLineEllipsis, r.type);
            cGrid1->SetCell(n, 3, QLatin1String(r.name));
            cGrid1->SetCell(n, cGrid1->ColumnIndex(QStringLiteral("Range")), QLatin1String(r.range));
            cGrid1->SetCell(n, cGrid1->ColumnIndex(QStringLiteral("COL_FILE")),
                            QStringLiteral("/music/%1").arg(QLatin1String(r.name)));
        }
        cGrid1->setRedraw(true);
        cGrid1->setGridLines(true);
        cGrid1->setHotTrack(true);
        // Row 2 of the grid is view row 1, which the test expects selected.
        cGrid1->setSelectedRow(2);
        // Every cell of row 4 is made bold; the test checks view row 3 bold and row 2 not.
        for (int c = 1; c <= cGrid1->Columns(); ++c)
            cGrid1->setCellFont(4, c, StdFont(QStringLiteral("Tahoma"), 8.25, true)); // the row being played

        cGridInfo->setRowHeight(20);
        cGridInfo->AddColumn(QStringLiteral("Name"), QStringLiteral("Name"), 0, -1, 70);
        cGridInfo->AddColumn(QStringLiteral("Value"), QStringLiteral("Value"), 0, -1, 130);
        const char* info[][2] = {{"Size", "6.21 MB"}, {"Time", "00:04:12"}, {"Created", "2024-03-09 14:05:07"},
                                 {"Sample rate", "44100 Hz"}, {"Bitrate", "192 kbps"}, {"Channels", "Stereo"}};
        // Each pair appends one row: name in column 1, value in column 2.
        for (const auto& row : info) {
            const int n = cGridInfo->Rows() + 1;
            cGridInfo->SetCell(n, 1, QLatin1String(row[0]));
            cGridInfo->SetCell(n, 2, QLatin1String(row[1]));
        }
        cGridInfo->setGridLines(true);
        // As the main window sets it up: names whole, values in the rest.
        cGridInfo->view()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        cGridInfo->view()->horizontalHeader()->setStretchLastSection(true);
    }

    void buildLowerHalf()
    {
        cSlider1->setMax(252);
        cSlider1->setValue(95);
        cTabControl1->AddTab(QStringLiteral("Settings"), -1, -1, QStringLiteral("Settings"));
        // The Events caption carries eight trailing spaces, but it is selected by its key.
        cTabControl1->AddTab(QStringLiteral("Events") + QString(8, QLatin1Char(' ')), -1, -1, QStringLiteral("Events"));
        cTabControl1->AddTab(QStringLiteral("Log"), -1, -1, QStringLiteral("Log"));
        cTabControl1->SelectTab(QStringLiteral("Events"));
        auto* pageLayout = new QVBoxLayout(pages);
        for (const char* text : {"Play notify sound", "Open destination folder", "Turn off the computer"})
            pageLayout->addWidget(new QCheckBox(QLatin1String(text), pages));
        // Item 1 is the second checkbox, since the three were added in order before the stretch.
        static_cast<QCheckBox*>(pageLayout->itemAt(1)->widget())->setChecked(true);
        pageLayout->addStretch(1);
        prgTotal->setMax(600);
        prgTotal->setValue(390);
        prgTotal->setShowText(true);
        prgTotal->setColor(0x8B4513u);
        // The disc bar is 62 of 80, matching the label placed under it in layoutWindow.
        prgDisc->setMax(80);
        prgDisc->setValue(62);

        cStatusBar1->setImageList(&imgGrid);
        cStatusBar1->AddPanel(0, QString(), QString(), 1, 120, false, false, 0, QStringLiteral("Main"));
        // Panels are added and later given text by their keys.
        cStatusBar1->AddPanel(0, QString(), QString(), -1, 180, false, false, 0, QStringLiteral("Items List Properties"));
        cStatusBar1->AddPanel(0, QString(), QString(), -1, 160, true, false, 0, QStringLiteral("Notes"));
        cStatusBar1->AddPanel(0, QString(), QString(), -1, 110, false, false, 0, QStringLiteral("Master Volume"));
        cStatusBar1->setPanelText(QStringLiteral("Main"), QStringLiteral("Playing"));
        cStatusBar1->setPanelText(QStringLiteral("Items List Properties"),
                                  QStringLiteral("Items: 6  Size: 31.4 MB  Time: 0:21:40"));
        cStatusBar1->setPanelText(QStringLiteral("Notes"), QStringLiteral("Notes [ Empty ]"));
        cStatusBar1->setPanelText(QStringLiteral("Master Volume"), QStringLiteral("Master Volume"));
        prgStatus->setMax(100);
        prgStatus->setValue(65);
        prgStatus->setFixedWidth(140);
        // The bar goes onto the underlying QStatusBar, which now owns it.
        cStatusBar1->statusBar()->addPermanentWidget(prgStatus);
    }

    void layoutWindow()
    {
        // Title strip, toolbars, the three-part splitter, the lower half and the status bar are
        // stacked with no margins; the splitter takes stretch 3 against the lower half's 1.
        auto* top = new QVBoxLayout(this);
        top->setContentsMargins(0, 0, 0, 0);
        top->setSpacing(0);
        top->addWidget(picTitle);
        top->addWidget(cToolbarHost1);

        auto* middle = new QSplitter(Qt::Horizontal, this);
        middle->addWidget(cTreeView1);
        auto* listSide = new QWidget(middle);
        auto* listLayout = new QVBoxLayout(listSide);
        listLayout->setContentsMargins(0, 0, 0, 0);
        // picList holds the rebar at a fixed 34 pixels, and the list grid takes the rest of its
        // side.
        picList->setFixedHeight(34);
        listLayout->addWidget(picList);
        listLayout->addWidget(cGrid1, 1);
        middle->addWidget(listSide);
        auto* infoSide = new QWidget(middle);
        auto* infoLayout = new QVBoxLayout(infoSide);
        infoLayout->setContentsMargins(0, 0, 0, 0);
        infoLayout->addWidget(cGridInfo, 1);
        auto* position = new QLabel(QStringLiteral("0:01:35 / 0:04:12"), infoSide);
        infoLayout->addWidget(position);
        infoLayout->addWidget(cSlider1);
        middle->addWidget(infoSide);
        // Starting widths of the tree, list and info sides, in pixels.
        middle->setSizes({220, 620, 240});
        top->addWidget(middle, 3);

        auto* lower = new QWidget(this);
        auto* lowerLayout = new QHBoxLayout(lower);
        lowerLayout->setContentsMargins(8, 8, 8, 8);
        cTabControl1->setMinimumSize(460, 150);
        lowerLayout->addWidget(cTabControl1);
        // Reparented without being added to lowerLayout, so no layout moves it; placePages gives
        // it its place.
        pages->setParent(lower); // a sibling laid over the tab control's page area
        auto* bars = new QVBoxLayout;
        bars->addWidget(new QLabel(QStringLiteral("Total progress"), lower));
        bars->addWidget(prgTotal);
        bars->addWidget(new QLabel(QStringLiteral("Disc: 62 of 80 minutes"), lower));
        bars->addWidget(prgDisc);
        bars->addStretch(1);
        lowerLayout->addLayout(bars, 1);
        top->addWidget(lower, 1);
        top->addWidget(cStatusBar1);
    }

public:
    // The Events page lies over the tab control's page area.
    void placePages()
    {
        // The tab control reports its client area in twips, 15 per pixel, hence each value divided
        // by 15; it must run once the window is laid out, and raise keeps the page above the tab
        // control.
        pages->setGeometry(cTabControl1->ClientLeft() / 15, cTabControl1->ClientTop() / 15,
                           cTabControl1->ClientWidth() / 15, cTabControl1->ClientHeight() / 15);
        pages->raise();
    }
};

TEST(ScreenshotDemo, AWindowShowsEveryControl)
{
    // Called before the form exists; the title checked below is set from g_sAppTitle in Form_Load.
    InitAppIdentity();
    frmDemo demo;
    demo.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&demo));
    // Lets the layout settle so the tab control's client area is final before placePages reads it;
    // the second call lets the moved page settle before the checks and the grab.
    QApplication::processEvents();
    demo.placePages();
    QApplication::processEvents();

    for (QWidget* w : std::initializer_list<QWidget*>{demo.cToolbarHost1, demo.tlbrTop, demo.rbrList, demo.tlbrList,
                                                      demo.cTreeView1, demo.cGrid1, demo.cGridInfo, demo.cSlider1,
                                                      demo.cTabControl1, demo.prgTotal, demo.prgDisc,
                                                      demo.cStatusBar1, demo.prgStatus}) {
        // The class name in the message tells which control failed.
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
        EXPECT_GT(w->width(), 10) << w->metaObject()->className();
    }
    EXPECT_EQ(demo.windowTitle(), QStringLiteral("Trevanto 1.1"));
    // What the controls put on the screen for what the demo gave them.
    const QAbstractItemModel* grid = demo.cGrid1->view()->model();
    // Model indices are 0-based: index(2, 2) is row 3's name, index(1, 5) row 2's Range, and font
    // row 3 is the bold row 4.
    EXPECT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(grid->columnCount(), 7);
    EXPECT_EQ(grid->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Time-Length"));
    EXPECT_EQ(grid->data(grid->index(2, 2)).toString(), QStringLiteral("03 - Night Drive.wav"));
    EXPECT_EQ(grid->data(grid->index(1, 5)).toString(), QStringLiteral("00:00:30 - 00:03:10"));
    EXPECT_TRUE(grid->data(grid->index(3, 2), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid->data(grid->index(2, 2), Qt::FontRole).value<QFont>().bold());
    // View column 6 is COL_FILE, the seventh column.
    EXPECT_TRUE(demo.cGrid1->view()->isColumnHidden(6));
    EXPECT_EQ(demo.cGrid1->view()->columnWidth(2), 260);
    EXPECT_TRUE(demo.cGrid1->view()->selectionModel()->isRowSelected(1, QModelIndex()));
    const QTreeWidgetItem* current = demo.cTreeView1->view()->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0), QStringLiteral("Road Trip"));
    EXPECT_TRUE(current->font(0).bold());
    EXPECT_FALSE(demo.cTreeView1->view()->visualItemRect(current).isEmpty());

    const QImage shot = demo.grab().toImage();
    // grab() renders at the device pixel ratio, so the image is the window size times that ratio.
    ASSERT_EQ(shot.size(), demo.size() * shot.devicePixelRatio());
    // The title strip shows the application colour.
    EXPECT_EQ(shot.pixelColor(3, 3), QColor(0x13, 0x45, 0x8B));

    // With the variable unset or empty no file is written; otherwise the directory is created
    // first if needed.
    const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/controls-demo.png")));
    }
    // The form is unloaded before the test ends.
    demo.Unload();
}

} // namespace
