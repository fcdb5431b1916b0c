/*
 * Turns the window's options and outer size into pane placements, in twips, by editing a MainPanes
 * record in place. DesignPanes gives the starting record, and LayoutMainWindow recomputes it on
 * each resize. Steps 2 to 6 set visibility and the switchable sizes first, and the fixed order
 * after them relies on those values. The two drop functions turn a splitter drop position into a
 * new tree width. The caller applies that width to the record before the next layout.
 */
#include "base/mainwindow/MainLayout.h"

#include <cmath>

namespace app {

bool Pane::setWidth(int w)
{
    if (w < 0)
        return false;
    width = w;
    return true;
}

bool Pane::setHeight(int h)
{
    if (h < 0)
        return false;
    height = h;
    return true;
}

MainPanes DesignPanes()
{
    MainPanes p;
    p.picTitle = {100, 120, 12790, kTitleHeight, true};
    p.cToolbarHost1 = {100, 535, 12790, 740, true};
    p.picTitleProject = {120, 1275, kTreeDesignWidth, 255, true};
    p.cTreeView1 = {120, 1550, kTreeDesignWidth, 3000, true};
    p.froTreeControl = {120, 4500, kTreeDesignWidth, 500, true};
    p.picResizer = {2675, 1200, kSplitterWidth, 20000, true};
    p.picTitleList = {2715, 1275, 6000, 255, true};
    p.cGrid1 = {2715, 1550, 6000, 3000, true};
    p.picEmptyMsg = {4000, 2500, 3615, 1000, false};
    p.cGridInfo = {8715, 1550, kPlayerWidth, 1800, true};
    p.picPlayer = {8715, 3350, kPlayerWidth, 1215, true};
    p.picList = {2715, 4550, 9495, 400, true};
    p.tlbrList = {0, 0, 9000, 390, true};
    p.froControl = {2715, 4950, 9495, 1155, true};
    p.cStatusBar1 = {0, 0, 13000, 345, true};
    p.cSlider1 = {100, 60, 3295, 300, true};
    p.cAudioGraphAmp = {100, 840, 1600, 330, true};
    p.cAudioGraphFreq = {1795, 840, 1600, 330, true};
    return p;
}

bool LayoutMainWindow(MainPanes& p, const LayoutOptions& o)
{
    // 1. Minimised: nothing moves.
    if (o.minimized)
        return false;

    // 2, 3. The tree switch.
    if (p.cTreeView1.visible && o.appIncTree == 0) {
        // This acts only when the pane's visibility differs from the option, so an appIncTree
        // other than 0 or 1 leaves the tree as it stands. Hiding sets both widths to 0, which
        // makes TW and RW below 0 and moves the grid left.
        p.cTreeView1.setWidth(0);
        p.picResizer.setWidth(0);
        p.cTreeView1.visible = false;
        p.picResizer.visible = false;
    }
    if (!p.cTreeView1.visible && o.appIncTree == 1) {
        p.cTreeView1.setWidth(kTreeDesignWidth);
        p.picResizer.setWidth(kSplitterWidth);
        p.cTreeView1.visible = true;
        p.picResizer.visible = true;
    }

    // 4. Graphs and the menu style.
    p.cAudioGraphAmp.visible = o.displayAudioGraph;
    p.cAudioGraphFreq.visible = o.displayAudioGraph;
    p.menuXPStyle = o.menuXPStyle;

    // 5. Title strip.
    if (o.displayTitle) {
        p.picTitle.setHeight(kTitleHeight);
        p.picTitle.visible = true;
    } else {
        p.picTitle.setHeight(0);
        p.picTitle.visible = false;
    }

    // 6. Info grid and player.
    if (o.displayPlayer) {
        p.cGridInfo.setWidth(kPlayerWidth);
        p.picPlayer.setWidth(kPlayerWidth);
        p.cGridInfo.visible = true;
        p.picPlayer.visible = true;
    } else {
        p.cGridInfo.setWidth(0);
        p.picPlayer.setWidth(0);
        p.cGridInfo.visible = false;
        p.picPlayer.visible = false;
    }

    // These are read after steps 2 to 6, so a hidden title, tree or player counts as 0. For
    // example, with the title off T is 0 and the toolbar's top becomes 160 instead of 535.
    const int T = p.picTitle.height;
    const int TW = p.cTreeView1.width;
    const int RW = p.picResizer.width;
    const int PW = p.picPlayer.width;
    const int W = o.windowWidth;
    const int H = o.windowHeight;

    // 7. Vertical placement.
    p.cToolbarHost1.top = p.picTitle.top + T + 40;
    p.picTitleProject.top = p.cToolbarHost1.top + p.cToolbarHost1.height;
    p.picTitleList.top = p.picTitleProject.top;
    p.cGrid1.top = p.cToolbarHost1.top + p.cToolbarHost1.height + p.picTitleList.height + 20;
    p.cTreeView1.top = p.cGrid1.top;
    // With the design panes the fixed parts add up to 1155 + 390 + 740 + 375 + 345 + 255 + 600 =
    // 3860. So H = 9000 gives a grid height of 5140 and a tree height of 6235. Any H below 3860 is
    // refused, and the grid keeps its old height.
    p.cGrid1.setHeight(H - p.froControl.height - p.tlbrList.height - p.cToolbarHost1.height - T
                       - p.cStatusBar1.height - p.picTitleList.height - 600);
    p.cTreeView1.setHeight(p.cGrid1.height + p.froControl.height - 60);
    p.picList.top = p.cGrid1.top + p.cGrid1.height;
    p.froTreeControl.top = p.cTreeView1.top + p.cTreeView1.height - 40;
    p.froTreeControl.setWidth(TW);
    p.froControl.top = p.picList.top + p.picList.height;

    // 8. Horizontal placement.
    p.picTitle.left = 100;
    p.picTitle.setWidth(W - 350);
    p.cToolbarHost1.setWidth(W - 350);
    p.cTreeView1.left = p.picTitle.left + 20;
    // Example with W = 13000, tree and player shown: the title and toolbar get 12650, the grid's
    // left is 2535 + 120 + 100 - 40 = 2715 and the grid's width is 12650 - 2535 - 3495 - 100 =
    // 6520. With the tree hidden the grid's left is 80.
    p.cGrid1.left = TW + p.cTreeView1.left + RW - 40;
    p.picResizer.left = TW + p.cTreeView1.left + 20;
    p.picTitleProject.setWidth(TW);
    p.picTitleList.left = p.cGrid1.left;
    p.picList.left = p.cGrid1.left;
    p.froControl.left = p.cGrid1.left;
    p.cGridInfo.top = p.cGrid1.top;
    // This depends on the grid height set in step 7 and on the player's unchanged height, so it
    // must stay after the vertical placement.
    p.cGridInfo.setHeight(p.cGrid1.height - p.picPlayer.height);
    p.cGrid1.setWidth(p.cToolbarHost1.width - TW - PW - 100);
    p.cGridInfo.left = p.cGrid1.left + p.cGrid1.width;
    p.picPlayer.top = p.cGridInfo.top + p.cGridInfo.height;
    p.picPlayer.left = p.cGridInfo.left;
    p.picList.setWidth(PW + p.cGrid1.width);
    p.froControl.setWidth(PW + p.cGrid1.width);
    p.picTitleList.setWidth(PW + p.cGrid1.width);
    p.cSlider1.left = 100;
    // With the player hidden PW is 0, so this width is -200 and is refused; the slider keeps its
    // earlier width.
    p.cSlider1.setWidth(p.picPlayer.width - p.cSlider1.left - 100);
    // Centres the message over the grid using integer halves, for example 2715 + 3260 - 1807 =
    // 4168.
    p.picEmptyMsg.left = p.cGrid1.left + p.cGrid1.width / 2 - p.picEmptyMsg.width / 2;
    return true;
}

// The drop point is rounded half away from zero. For example, (2535, 120, 50.4) gives 2535 + 120 +
// 50 - 60 = 2645.
int GridSideDropWidth(int treeWidth, int treeLeft, double x)
{
    return treeWidth + treeLeft + int(std::lround(x)) - 60;
}

// An x below the least width returns that least width. For example, x = 800 gives 1000, while
// (120, 2000.6) gives 120 + 2001 - 120 = 2001.
int TreeSideDropWidth(int treeLeft, double x)
{
    if (x < kTreeLeastWidth)
        return kTreeLeastWidth;
    return treeLeft + int(std::lround(x)) - 120;
}

} // namespace app
