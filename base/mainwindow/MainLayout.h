#pragma once
// The main window's layout (Form_Resize) as a function on a plain record of
// the panes' placements, in twips. The window copies its panes into a
// MainPanes record, runs LayoutMainWindow and copies the record back.
//
// A pane refuses a negative width or height (a window too small for the
// fixed parts): that one assignment is skipped, the pane keeps its value and
// the following steps go on with the values as they stand.
#include <QString>

namespace app {

struct Pane {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;

    // False (and nothing changed) for a negative value.
    bool setWidth(int w);
    bool setHeight(int h);
    bool operator==(const Pane&) const = default;
};

struct MainPanes {
    Pane picTitle;         // top fixed at 120
    Pane cToolbarHost1;
    Pane picTitleProject;
    Pane cTreeView1;
    Pane froTreeControl;
    Pane picResizer;
    Pane picTitleList;
    Pane cGrid1;
    Pane picEmptyMsg;
    Pane cGridInfo;
    Pane picPlayer;
    Pane picList;
    Pane tlbrList;         // read only: its height
    Pane froControl;
    Pane cStatusBar1;      // read only: its height
    Pane cSlider1;
    Pane cAudioGraphAmp;
    Pane cAudioGraphFreq;
    bool menuXPStyle = false;
    bool operator==(const MainPanes&) const = default;
};

struct LayoutOptions {
    bool minimized = false;
    int appIncTree = 1;          // g_lAppIncTree
    bool displayTitle = true;    // g_bDisplayTitle
    bool displayPlayer = true;   // g_bDisplayPlayer
    bool displayAudioGraph = true; // g_bDisplayAudioGraph
    bool menuXPStyle = false;    // g_bMenuXPStyle
    int windowWidth = 0;         // W: outer width
    int windowHeight = 0;        // H: outer height
};

// Design sizes the layout relies on.
inline constexpr int kTreeDesignWidth = 2535;
inline constexpr int kTreeLeastWidth = 1000;
inline constexpr int kSplitterWidth = 100;
inline constexpr int kTitleHeight = 375;
inline constexpr int kPlayerWidth = 3495;

// The panes at design: sizes the layout never changes, and the start state.
MainPanes DesignPanes();

// Lays the panes out; false when nothing was laid out (minimised).
bool LayoutMainWindow(MainPanes& panes, const LayoutOptions& options);

// The new tree width after the splitter was dropped on a pane of the grid
// side (the items grid, the list strip, its caption, the tools frame, the
// tools strip, the player's slider) at X twips from that pane's left edge.
int GridSideDropWidth(int treeWidth, int treeLeft, double x);
// The same for a drop on the tree side (the tree, its caption strip, the
// caption label, the lists toolbar's strip).
int TreeSideDropWidth(int treeLeft, double x);

} // namespace app
