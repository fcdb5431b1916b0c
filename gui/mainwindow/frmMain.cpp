// The main window's controls, its accessor and what the settings windows ask
// of it.
#include "gui/mainwindow/frmMain.h"
#include "gui/mainwindow/ListOperations.h"
#include "gui/jobs/JobLaunch.h"
#include "gui/mainwindow/MainWindowCDSource.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/common/MainWindowExit.h"
#include "base/settings/AppState.h"
#include "gui/jobs/g_frmAudioEditorProc.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/g_frmAudioProp.h"
#include "base/mainwindow/ImageTables.h"
#include "base/mainwindow/ToolbarModel.h"
#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"
#include "components/graph/cAudioGraph.h"
#include "components/platform/Twips.h"
#include "components/winctl/ControlDrag.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cReBar.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cSysTray.h"
#include "components/winctl/cToolbar.h"
#include "components/winctl/cToolbarHost.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so the call stays at file scope.
// loadImageLists calls it before any image file is read.
static void initMainWindowResources()
{
    // The pictures live in a static library; make sure they are registered.
    Q_INIT_RESOURCE(mainwindow);
}

namespace app {
namespace {

QPointer<class frmMain>& instance()
{
    // The QPointer becomes null when the window is deleted, so frmMain() then builds a new window
    // instead of returning a dangling reference.
    static QPointer<class frmMain> window;
    return window;
}

// A plain panel of the window, placed in twips.
QWidget* panel(QWidget* parent, int left, int top, int width, int height)
{
    auto* w = new QWidget(parent);
    // Each twips value is divided by kTwipsPerPixel with integer division, so positions and sizes
    // round down to whole pixels.
    w->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
    return w;
}

} // namespace

frmMain::frmMain(QWidget* owner)
    : Form(owner)
{
    setObjectName(QStringLiteral("frmMain"));
    createControls();
    // connectControls connects signals of the controls createControls made, so the two must run in
    // this order.
    connectControls();
    createListParts();
    createPlayerParts();
}

frmMain::~frmMain()
{
    // Each registration is cleared only while it still points at this window (or its flag), so one
    // made by a newer window is left in place.
    if (mainWindowLink() == this)
        setMainWindowLink(nullptr);
    if (&g_frmAudioEditorProc::abortedFlag() == &g_bAbortedAudioEditor)
        g_frmAudioEditorProc::setAbortedFlag(nullptr);
}

void frmMain::loadImageLists()
{
    initMainWindowResources();
    // The lambda takes the member pointer by reference so the new list is stored in that member.
    // Each list has this window as its parent.
    auto fill = [this](cImageList*& list, const QStringList& files, int size) {
        list = new cImageList(this);
        list->setIconSize(size, size);
        for (const QString& file : files)
            list->AddFromFile(file);
    };
    fill(imgMenu, ImgMenuFiles(), 16);
    fill(imgGrid, ImgGridFiles(), 16);
    fill(imgPlayer, ImgPlayerFiles(), 24);
    fill(imgGeneral[0], ImgGeneralFiles(), 24);
}

void frmMain::createControls()
{
    loadImageLists();
    // Every pane's first geometry comes from DesignPanes in twips, converted to pixels by place.
    const MainPanes d = DesignPanes();
    auto place = [](QWidget* w, const Pane& p) {
        w->setGeometry(p.left / kTwipsPerPixel, p.top / kTwipsPerPixel, p.width / kTwipsPerPixel,
                       p.height / kTwipsPerPixel);
    };

    // Title strip.
    picTitle = panel(this, 0, 0, 0, 0);
    // Each panel is made with zero size and then given its design pane.
    place(picTitle, d.picTitle);
    picTitle->setAutoFillBackground(true);
    lblTitle = new QLabel(picTitle);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    // The title label starts 8 pixels in, is 800 pixels wide, and spans the strip's full height.
    lblTitle->setGeometry(8, 0, 800, d.picTitle.height / kTwipsPerPixel);
    lblTitle->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    // Top toolbar in its strip.
    cToolbarHost1 = new cToolbarHost(this);
    place(cToolbarHost1, d.cToolbarHost1);
    tlbrTop = new cToolbar(cToolbarHost1);
    picToolBarJPGPicHolder = new QLabel(this);
    picToolBarJPGPicHolder->hide();

    // Tree side: caption strip, tree, lists toolbar frame, splitter.
    picTitleProject = panel(this, 0, 0, 0, 0);
    place(picTitleProject, d.picTitleProject);
    lblProjects = new QLabel(QStringLiteral("Items Lists"), picTitleProject);
    lblProjects->setGeometry(4, 0, 300, d.picTitleProject.height / kTwipsPerPixel);
    cTreeView1 = new cTreeView(this);
    place(cTreeView1, d.cTreeView1);
    froTreeControl = panel(this, 0, 0, 0, 0);
    place(froTreeControl, d.froTreeControl);
    tlbrProjectsHost = new cToolbarHost(froTreeControl);
    // The projects toolbar host is as wide as the tree and as tall as the tree-control frame.
    tlbrProjectsHost->setGeometry(0, 0, d.cTreeView1.width / kTwipsPerPixel, d.froTreeControl.height / kTwipsPerPixel);
    tlbrProjects = new cToolbar(tlbrProjectsHost);
    picResizer = panel(this, 0, 0, 0, 0);
    place(picResizer, d.picResizer);
    picResizer->setAutoFillBackground(true);
    picResizer->setCursor(Qt::SizeHorCursor);
    // The filter sends the splitter's mouse events to eventFilter, where a left press starts the
    // drag.
    picResizer->installEventFilter(this);

    // Grid side: list-name strip, items grid, empty-list notice, info grid.
    picTitleList = panel(this, 0, 0, 0, 0);
    place(picTitleList, d.picTitleList);
    lblListName = new QLabel(picTitleList);
    lblListName->setGeometry(4, 0, 600, d.picTitleList.height / kTwipsPerPixel);
    cGrid1 = new cGrid(this);
    place(cGrid1, d.cGrid1);
    picEmptyMsg = panel(this, 0, 0, 0, 0);
    picEmptyMsg->setObjectName(QStringLiteral("picEmptyMsg"));
    place(picEmptyMsg, d.picEmptyMsg);
    SetBackColor(picEmptyMsg, QColor(Qt::white));
    lblEmptylist = new QLabel(QStringLiteral("Empty list."), picEmptyMsg);
    lblEmptylist->setObjectName(QStringLiteral("lblEmptylist"));
    lblAddorDrag = new QLabel(QStringLiteral("Add or Drag and Drop audio items to here."), picEmptyMsg);
    lblAddorDrag->setObjectName(QStringLiteral("lblAddorDrag"));
    auto* notice = new QVBoxLayout(picEmptyMsg);
    notice->setContentsMargins(12, 6, 12, 6);
    // The gap between the notice's two lines is 120 twips, converted to pixels.
    notice->setSpacing(TwipsToPixels(120));
    for (QLabel* l : {lblEmptylist, lblAddorDrag}) {
        l->setAlignment(Qt::AlignCenter);
        notice->addWidget(l);
    }
    // The notice starts hidden. Its event filter lets eventFilter update the player's labels each
    // time it is shown.
    picEmptyMsg->hide();
    picEmptyMsg->installEventFilter(this);
    cGridInfo = new cGrid(this);
    place(cGridInfo, d.cGridInfo);

    createPlayerPanel();

    // Under the items grid: the list toolbar in its band, the tools frame.
    picList = panel(this, 0, 0, 0, 0);
    place(picList, d.picList);
    rbrList = new cReBar(picList);
    tlbrList = new cToolbar(picList);
    froControl = panel(this, 0, 0, 0, 0);
    place(froControl, d.froControl);
    cToolbarHostRecorder = new cToolbarHost(froControl);
    // The recorder host is sized from design twips: kToolsStripDesignWidth wide and 760 twips
    // tall.
    cToolbarHostRecorder->setGeometry(0, 0, kToolsStripDesignWidth / kTwipsPerPixel, 760 / kTwipsPerPixel);
    tlbrRecorder = new cToolbar(cToolbarHostRecorder);

    // Status bar with its progress bar, tray icon.
    cStatusBar1 = new cStatusBar(this);
    prgStatus = new XP_ProgressBar(cStatusBar1);
    // A stretch factor of 1 lets the progress bar fill the status bar's free width; it starts
    // hidden.
    cStatusBar1->statusBar()->addPermanentWidget(prgStatus, 1);
    prgStatus->hide();
    cSysTray1 = new cSysTray(this);

    // Raised last, so the empty-list notice sits above the items grid and every control created
    // after it.
    picEmptyMsg->raise();
}

void frmMain::createPlayerPanel()
{
    const MainPanes d = DesignPanes();
    // The player panel passes its design twips straight to panel, which converts them, instead of
    // going through place.
    picPlayer = panel(this, d.picPlayer.left, d.picPlayer.top, d.picPlayer.width, d.picPlayer.height);
    cSlider1 = new cSlider(picPlayer);
    cSlider1->Move(d.cSlider1.left, d.cSlider1.top, d.cSlider1.width, d.cSlider1.height);
    cToolbarHostPlayer = new cToolbarHost(picPlayer);
    cToolbarHostPlayer->Move(100, 375, 1800, 500);
    tlbrPlayButtons = new cToolbar(cToolbarHostPlayer);
    picPlayTime = panel(picPlayer, 1900, 450, 1550, 300);
    picPlayTime->setObjectName(QStringLiteral("picPlayTime"));
    lblCurrentPositionSec = new QLabel(QStringLiteral("0:00:00"), picPlayTime);
    // Both time labels take picPlayTime's height in pixels, so picPlayTime must already have its
    // geometry.
    lblCurrentPositionSec->setGeometry(0, 0, 780 / kTwipsPerPixel, picPlayTime->height());
    lbTotalLengthSec = new QLabel(QStringLiteral("0:00:00"), picPlayTime);
    lbTotalLengthSec->setGeometry(800 / kTwipsPerPixel, 0, 750 / kTwipsPerPixel, picPlayTime->height());
    // Both graphs share every setting except their style: 0 for the amplitude graph, 1 for the
    // frequency graph.
    auto graph = [this](const Pane& p, int style) {
        auto* g = new cAudioGraph(picPlayer);
        g->setGraphStyle(style);
        g->setBackgroundColor(16576);
        g->setBorderStyle(1);
        g->setGeometry(p.left / kTwipsPerPixel, p.top / kTwipsPerPixel, p.width / kTwipsPerPixel,
                       p.height / kTwipsPerPixel);
        return g;
    };
    cAudioGraphAmp = graph(d.cAudioGraphAmp, 0);
    cAudioGraphFreq = graph(d.cAudioGraphFreq, 1);
}

void frmMain::connectControls()
{
    connect(cTreeView1, &cTreeView::NodeClick, this, &frmMain::cTreeView1_NodeClick);
    connect(cTreeView1, &cTreeView::AfterLabelEdit, this, &frmMain::cTreeView1_AfterLabelEdit);
    connect(tlbrTop, &cToolbar::ButtonClick, this, &frmMain::tlbrTop_ButtonClick);
    connect(tlbrTop, &cToolbar::DropDownClick, this, &frmMain::tlbrTop_DropDownClick);
    connect(tlbrProjects, &cToolbar::ButtonClick, this, &frmMain::tlbrProjects_ButtonClick);
    connect(tlbrList, &cToolbar::ButtonClick, this, &frmMain::tlbrList_ButtonClick);
    connect(tlbrRecorder, &cToolbar::ButtonClick, this, &frmMain::tlbrRecorder_ButtonClick);
    connect(cStatusBar1, &cStatusBar::PanelClick, this, &frmMain::cStatusBar1_PanelClick);
    connect(cSysTray1, &cSysTray::TrayEvent, this, &frmMain::cSysTray1_TrayEvent);

    // The splitter's drop rules: the grid side and the tree side.
    for (WinControl* c : std::initializer_list<WinControl*>{cGrid1, cToolbarHostRecorder, cSlider1})
        connect(c, &WinControl::DragDrop, this, &frmMain::cGrid1_DragDrop);
    for (QWidget* w : std::initializer_list<QWidget*>{picList, picTitleList, lblListName, froControl}) {
        auto* target = new ControlDropTarget(w);
        connect(target, &ControlDropTarget::DragDrop, this, &frmMain::cGrid1_DragDrop);
    }
    // The tree side works the same way: the tree and its toolbar host connect directly, and the
    // caption strip and its label get drop targets.
    connect(cTreeView1, &WinControl::DragDrop, this, &frmMain::cTreeView1_DragDrop);
    connect(tlbrProjectsHost, &WinControl::DragDrop, this, &frmMain::cTreeView1_DragDrop);
    for (QWidget* w : std::initializer_list<QWidget*>{picTitleProject, lblProjects}) {
        auto* target = new ControlDropTarget(w);
        connect(target, &ControlDropTarget::DragDrop, this, &frmMain::cTreeView1_DragDrop);
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // ShowToParent arrives each time the notice is shown, so the player's labels are refreshed
    // whenever the list turns empty.
    if (watched == picEmptyMsg && event->type() == QEvent::ShowToParent)
        showEmptyListLength();
    if (watched == picResizer) {
        if (event->type() == QEvent::MouseMove) {
            // picResizer_MouseMove: the west-east sizing pointer.
            picResizer->setCursor(Qt::SizeHorCursor);
        } else if (event->type() == QEvent::MouseButtonPress
                   && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // A left press starts the drag and is consumed, so Form's own filter never sees it.
            // Other buttons and events pass on.
            startSplitterDrag();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmMain::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    // The IsLoaded check keeps a window-state change before the window has loaded from running
    // Form_Resize.
    if (event->type() == QEvent::WindowStateChange && IsLoaded())
        Form_Resize();
}

// --- what the settings windows ask --------------------------------------------

void frmMain::setItemsGridView(bool hotTrack, bool gridLines)
{
    cGrid1->setHotTrack(hotTrack);
    cGrid1->setGridLines(gridLines);
}

void frmMain::setAppColor(int32_t color)
{
    // The title strip gets the colour as a QColor, while the graphs take the raw value cast to
    // unsigned. A negative value keeps its bit pattern.
    const QColor c = OleToColor(uint32_t(color));
    SetBackColor(picTitle, c);
    cAudioGraphAmp->setBackgroundColor(uint32_t(color));
    cAudioGraphFreq->setBackgroundColor(uint32_t(color));
}

void frmMain::setAppTextColor(int32_t color)
{
    const QColor c = OleToColor(uint32_t(color));
    SetForeColor(lblTitle, c);
    cAudioGraphAmp->setForeColor(uint32_t(color));
    cAudioGraphFreq->setForeColor(uint32_t(color));
}

// --- accessor ---------------------------------------------------------------------

class frmMain& frmMain()
{
    QPointer<class frmMain>& window = instance();
    // Created on first use but not loaded. The caller must call Load, as start-up does.
    if (!window)
        window = new class frmMain();
    return *window;
}

void discardMainWindow()
{
    QPointer<class frmMain>& window = instance();
    if (window) {
        // Unload runs before the delete, so the window's unload steps see a live object. The
        // pointer is then cleared either way, so the next frmMain() builds a fresh window.
        window->Unload();
        delete window.data();
    }
    window = nullptr;
}

} // namespace app
