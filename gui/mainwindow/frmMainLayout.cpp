// Form_Resize and the tree splitter: the panes are copied into the layout
// record (base/mainwindow/MainLayout.h), laid out there and copied back.
#include <QFrame>
#include <QLabel>

#include "base/common/AppIdentity.h"
#include "base/settings/ProgramOptions.h"
#include "components/platform/Twips.h"
#include "components/winctl/ControlDrag.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cToolbar.h"
#include "components/winctl/cToolbarHost.h"
#include "components/winctl/cTreeView.h"
#include "gui/mainwindow/frmMain.h"

namespace app {
namespace {

// Turns a widget's geometry into a pane in twips; the pane counts as visible when the widget is
// not hidden, so a shown widget inside a hidden parent still reads as visible.
Pane read(const QWidget* w)
{
    const QRect g = w->geometry();
    return {PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()), PixelsToTwips(g.height()),
            !w->isHidden()};
}

// Only what differs is touched. Geometry is set only when it changed. Visibility changes only on a
// mismatch: a hidden widget (isHidden() true) whose pane says visible (true) gets shown, and the
// reverse.
void write(QWidget* w, const Pane& p)
{
    const QRect g(TwipsToPixels(p.left), TwipsToPixels(p.top), TwipsToPixels(p.width), TwipsToPixels(p.height));
    if (w->geometry() != g)
        w->setGeometry(g);
    if (w->isHidden() == p.visible)
        w->setVisible(p.visible);
}

} // namespace

// With no menu object the menu style reads false.
MainPanes frmMain::currentPanes() const
{
    MainPanes p;
    p.picTitle = read(picTitle);
    p.cToolbarHost1 = read(cToolbarHost1);
    p.picTitleProject = read(picTitleProject);
    p.cTreeView1 = read(cTreeView1);
    p.froTreeControl = read(froTreeControl);
    p.picResizer = read(picResizer);
    p.picTitleList = read(picTitleList);
    p.cGrid1 = read(cGrid1);
    p.picEmptyMsg = read(picEmptyMsg);
    p.cGridInfo = read(cGridInfo);
    p.picPlayer = read(picPlayer);
    p.picList = read(picList);
    p.tlbrList = read(tlbrList);
    p.froControl = read(froControl);
    p.cStatusBar1 = read(cStatusBar1);
    p.cSlider1 = read(cSlider1);
    p.cAudioGraphAmp = read(cAudioGraphAmp);
    p.cAudioGraphFreq = read(cAudioGraphFreq);
    p.menuXPStyle = m_cMenu && m_cMenu->XPStyle();
    return p;
}

// tlbrList and cStatusBar1 are read into the record but not written back here; the status bar is
// placed by placeStatusBar alone.
void frmMain::applyPanes(const MainPanes& p)
{
    write(picTitle, p.picTitle);
    write(cToolbarHost1, p.cToolbarHost1);
    write(picTitleProject, p.picTitleProject);
    write(cTreeView1, p.cTreeView1);
    write(froTreeControl, p.froTreeControl);
    write(picResizer, p.picResizer);
    write(picTitleList, p.picTitleList);
    write(cGrid1, p.cGrid1);
    write(cGridInfo, p.cGridInfo);
    write(picPlayer, p.picPlayer);
    write(picList, p.picList);
    write(froControl, p.froControl);
    write(cSlider1, p.cSlider1);
    write(cAudioGraphAmp, p.cAudioGraphAmp);
    write(cAudioGraphFreq, p.cAudioGraphFreq);
    // The empty-list notice: only its left edge.
    picEmptyMsg->move(TwipsToPixels(p.picEmptyMsg.left), picEmptyMsg->y());
    if (m_cMenu)
        m_cMenu->setXPStyle(p.menuXPStyle);
    // The strips inside the frames follow their frames' widths.
    tlbrProjectsHost->setGeometry(0, 0, froTreeControl->width(), froTreeControl->height());
    lblTitle->resize(picTitle->width() - lblTitle->x(), picTitle->height());
    // Clamped at zero, so a title strip narrower than the label's left offset gives the label no
    // width rather than a negative one.
    lblListName->resize(qMax(0, picTitleList->width() - lblListName->x()), picTitleList->height());
    // Runs last, because it centres the notice on the grid's final geometry.
    fitEmptyNotice();
}

// The notice is at least its design size and at least its text plus 24 by 12 pixels of padding.
// Its width is capped at the grid's width less 4. For example, with a design width of 200, text of
// 150 (174 padded) and a grid 180 wide, the cap of 176 wins and the notice sits 2 pixels in from
// the grid's left. Its top stays where it was.
void frmMain::fitEmptyNotice()
{
    const MainPanes design = DesignPanes();
    const QSize text = picEmptyMsg->sizeHint() + QSize(24, 12);
    const int w = qMin(qMax(TwipsToPixels(design.picEmptyMsg.width), text.width()), qMax(0, cGrid1->width() - 4));
    const int h = qMax(TwipsToPixels(design.picEmptyMsg.height), text.height());
    const int left = cGrid1->x() + (cGrid1->width() - w) / 2;
    picEmptyMsg->setGeometry(left, picEmptyMsg->y(), w, h);
}

void frmMain::placeStatusBar()
{
    // Docked to the lower edge by itself.
    const int h = cStatusBar1->sizeHint().height();
    cStatusBar1->setGeometry(0, height() - h, width(), h);
}

void frmMain::Form_Resize()
{
    // A resize that arrives while a layout is being applied returns at once instead of nesting.
    if (m_layingOut)
        return;
    m_layingOut = true;
    // Placed before the panes are read, so the record sees the status bar where it now sits.
    placeStatusBar();
    LayoutOptions o;
    o.minimized = WindowState() == vbMinimized;
    o.appIncTree = g_lAppIncTree;
    o.displayTitle = g_bDisplayTitle;
    o.displayPlayer = g_bDisplayPlayer;
    o.displayAudioGraph = g_bDisplayAudioGraph;
    o.menuXPStyle = g_bMenuXPStyle;
    o.windowWidth = Width();
    o.windowHeight = Height();
    MainPanes panes = currentPanes();
    // The panes are copied back only when the layout reports that it produced a result.
    if (LayoutMainWindow(panes, o))
        applyPanes(panes);
    m_layingOut = false;
}

void frmMain::startSplitterDrag()
{
    StartControlDrag(picResizer);
}

void frmMain::cGrid1_DragDrop(QWidget* source, float x, float y)
{
    (void)y;
    if (source != picResizer)
        return;
    // Only a drop of the splitter counts. A negative width from the calculation leaves the tree as
    // it is, but the window is laid out again either way.
    const int width = GridSideDropWidth(read(cTreeView1).width, read(cTreeView1).left, x);
    if (width >= 0)
        cTreeView1->setWidth(width);
    Form_Resize();
}

void frmMain::cTreeView1_DragDrop(QWidget* source, float x, float y)
{
    (void)y;
    if (source != picResizer)
        return;
    // Unlike a drop on the grid, a drop on the tree always sets a new width.
    cTreeView1->setWidth(TreeSideDropWidth(read(cTreeView1).left, x));
    Form_Resize();
}

} // namespace app
