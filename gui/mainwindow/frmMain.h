#pragma once
// The main window: the tree of items lists and CD drives, the items grid and
// the info grid, the player panel, five button bars, the status bar with its
// four keyed panels, the tray icon and the popup menus. It is loaded once at
// start-up (after the two settings windows) and lives for the whole run.
//
//   app::frmMain().Load();                       // builds everything, opens the first list
//   app::frmMain().m_cMenu_Click("GoSysTray");   // every command goes through here
//
// The window's parts are split over several files: frmMain.cpp (controls,
// accessor), frmMainLoad.cpp (the load), frmMainMenus.cpp (menus and the
// dispatcher's entry), frmMainToolbars.cpp (bars and panels, their clicks),
// frmMainLayout.cpp (Form_Resize and the splitter), frmMainTree.cpp (the tree),
// frmMainPlayer.cpp (the preview player).
#include <QPixmap>
#include <functional>
#include <memory>

#include "base/common/RegistryRoutines.h"
#include "base/lists/ItemsListFile.h"
#include "base/lists/ListFileLayout.h"
#include "base/mainwindow/MainLayout.h"
#include "base/settings/AppNotice.h"
#include "base/settings/IMainWindowLink.h"
#include "components/graph/cAudioGraph.h"
#include "components/platform/Form.h"
#include "components/winctl/cImageList.h"
#include "components/winctl/cTreeView.h"

class QLabel;
class QFrame;

namespace app {

class cAudioCDRipper;
class cAudioConverter;
class cPlayer;
class cDataObject;
class cGrid;
class cMenu;
class cTimer;
class cReBar;
class cSlider;
class cStatusBar;
class cSysTray;
class cToolbar;
class cToolbarHost;
class XP_ProgressBar;
class ListOperations;
class IJobSource;
class FrmMainCDSource;
struct ToolbarButton;

// What the list-properties window is given when "Items List Properties" runs
// on a list node.
struct ListPropertiesRequest {
    QString txtFolderName; // the node's caption
    QString lblContain;    // the text of the panel "Items List Properties"
    QString txtPath;       // the node's key: the list file's path
};

// What the info grid shows of an item's file besides its row: the player's
// facts of the file (samples per second, bit rate in kbit/s, channels).
struct ItemFileFacts {
    int samplesPerSec = 0;
    int bitrate = 0;
    int channels = 0;
};

class frmMain : public Form, public IMainWindowLink {
    Q_OBJECT
public:
    explicit frmMain(QWidget* owner = nullptr);
    ~frmMain() override;

    // --- the dispatcher (frmMainCommands.cpp) ----------------------------
    // One command run for the key of a chosen menu item: stops the preview,
    // runs the command of the key (a key without one runs nothing) and ends
    // with the tail, the info grid's refresh, unless the command ends
    // without it. Every menu item, toolbar button, status panel and the
    // command line end here.
    void m_cMenu_Click(const QString& key);
    // The list operations, the preview and the outside controls the
    // commands call (ListOperations.h); not owned, nullptr: the defaults.
    void setListOperations(ListOperations* operations);
    ListOperations& listOperations();
    // What the tool launches read of this window; they live as long as the
    // window, so a lookup still running never outlives its source.
    IJobSource& jobSource();
    // The exit's release of the outside controls: player, both graphs,
    // converter, CD control (the disc lookup's client lives in its window).
    void ReleaseControls();
    FrmMainCDSource& cdSource();
    // Moves whenever the items grid lists a disc's tracks (a drive opened,
    // the CD poll relisting it), so a disc lookup can tell its answer is stale.
    quint64 listingSerial() const { return m_listingSerial; }
    // Runs a command the way a toolbar button or panel does: through the menu
    // item carrying the key, so a command whose item was not created (its
    // tool switch is off) runs nowhere.
    void RunMenuCommand(const QString& key);

    // --- load ---------------------------------------------------------------
    void SetAppView();
    QString GetNotesToStatus() const;

    // --- tray -----------------------------------------------------------------
    // Minimises and hides the window into the tray ("Go to SysTray"); where no
    // tray is available it only minimises, so the window is never lost.
    void HideToTray();
    bool IsInTray() const { return m_bInTray; }
    void cSysTray1_TrayEvent(int code);
    // See-through (alpha 90 of 255) or opaque, with the menu's check mark.
    void SetTransparent(bool on);

    // --- command line and exit (frmMainExit.cpp) ------------------------------
    // Runs once after start-up with the whole argument text: "-addfiles"
    // runs "Add Files", "-addaudiocd" opens the first drive with a disc (any
    // case); anything else does nothing.
    void HandleCommandLine(const QString& argumentText);

    // --- services for the tool windows (frmMainServices.cpp) ------------------
    // The end-of-job program (g_sAppNotice) split into program and arguments,
    // each argument filled in once; start it with StartCommandLine.
    CommandLine GetNoticAppParameters();
    // The placeholders it fills: the product name and version, and the
    // name, size, time and created cells of the items grid's last row (left
    // in place when the grid has no row). Job windows borrow them.
    Placeholders GetNoticAppPlaceholders();
    // The speech window's default output name ("14-05-09_<date>.<ext>").
    QString CreateFileName(const QString& fallback);
    // The extension of the format chosen in the speech window.
    QString GetExt();
    // Where GetExt reads the speech window's format text (that window
    // registers itself); without one the extension is empty.
    static void setSpeechFormatSource(std::function<QString()> source);
    // Opens a folder in the desktop, offering to create a missing one.
    void OpenDestFolder(const QString& folder);
    // The end-of-job balloon on the tray icon ("Done." or "Aborted."), 30 s.
    void ShowJobBalloon(const QString& message);

    // --- tree (frmMainTree.cpp) ---------------------------------------------
    void setTree() override;
    void openFirstList() override;
    void cTreeView1_NodeClick(app::cTreeNode node);
    void cTreeView1_AfterLabelEdit(app::cTreeNode node, const QString& newText, int& cancel);
    void RemoveItemsList();
    void ShowListProperties(app::cTreeNode node);
    // The CD ripper control's Error event: its text and code in a box.
    void cAudioCDRipper1_Error(int code, const QString& text);
    cTreeNode listsRoot() const { return m_nodeListsRoot; }
    cTreeNode cdRoot() const { return m_nodeCDRoot; }

    // Where "Items List Properties" hands the list (the list-properties
    // window registers itself); without one the request is dropped.
    static void setListPropertiesWindow(std::function<void(const ListPropertiesRequest&)> window);

    // --- items lists (frmMainLists.cpp, frmMainRows.cpp, frmMainCD.cpp) ------
    // Writes the grid into the selected list's file (list nodes only), the
    // hidden records in their places among the rows. A file that cannot be
    // written keeps its old bytes: the list is read again from it and a box
    // over owner (this window when none) names the list and the reason; the
    // result is then false.
    bool SaveGridToFile(QWidget* owner = nullptr);
    void GetFileInfoToGridInfo();
    void DisplayGridInfoStatusBar();
    // Decimal seconds / size text of all rows or of the marked ones.
    QString GetTotalTime(bool markedOnly);
    QString GetTotalSize(bool markedOnly);
    // The grid's rows as plain rows.
    QVector<PlainRow> GridRows() const;
    // Asks (unless silent), then empties the selected list.
    void ClearList(bool silent = false);
    void DoClearTheList();
    void RemoveSelectedItems();
    bool IsAnyItemMarked();
    void MarkAllItems(bool mark);
    // "MarkUnmark All".
    void MarkUnmarkAll();
    int CountMarkedItems();
    // Exchanges the current row with the row move places away.
    void ReplaceRow(int move);
    // "Move Up", "Move Down", "Move To First", "Move To Last": the move, if
    // any, then SaveGridToFile; nothing on an empty grid.
    void MoveSelectedItem(const QString& command);
    // "Remove Item" ("Item") and "Clear the List" ("All"): records the
    // request and starts tmrRemove, whose tick runs it.
    void RequestRemoval(const QString& mode);
    void tmrRemove_Timer();
    // "Add Files": the Open dialog, then AddFilesToList, save, status.
    void AddFiles();
    // Hands paths to the add-files window, then saves and writes the status.
    void AddPathsToList(const QStringList& paths);
    void cGrid1_OLEDragDrop(const app::cDataObject& data, int effect, int button, int shift, float x, float y);
    void cGrid1_MouseUp(short button, int shift, float x, float y);
    void cGrid1_DblClick(int row, int col);
    void cGrid1_SelectionChange(int row, int col);
    void cGridInfo_DblClick(int row, int col);
    void lblListName_Click();
    // CD drives.
    void ListCDTracks(const QString& drive);
    // The CD control's device of the selected drive node; -1 when none matches.
    int GetCDDriveIndex(const QString& drive);
    void SelectFirstAudioCD();
    void tmrCDs_Timer();
    // The item editor (g_frmItem) for the current row; the window registers
    // itself. Without one, the double-click only checks for a data track.
    static void setItemEditor(std::function<void()> editor);
    // Where the info grid gets a file's facts (the preview player registers
    // itself); without one the converter control's probe answers.
    static void setItemFileFacts(std::function<ItemFileFacts(const QString&)> facts);
    // The text under "Empty list." on the empty-list panel.
    QString AddOrDragText() const;
    // The records of the open list that are not shown (their source cannot
    // be opened, or they are malformed), in file order; written back in place.
    QStringList KeptRecords() const { return m_listLayout.hiddenTexts(); }

    QString m_sRemoveMode;
    cTimer* tmrRemove = nullptr;
    cTimer* tmrCDs = nullptr;
    cAudioConverter* cAudioConverter1 = nullptr;
    cAudioCDRipper* cAudioCDRipper1 = nullptr;

    // --- preview player (frmMainPlayer.cpp) -------------------------------------
    // Plays the selected item (Play button, restart timer, end of playback):
    // resumes a held file, restarts while playing, or starts the selected row.
    void StartPlay();
    // Stops the preview: resumes a held file, then StopPlay when it plays.
    // The dispatcher, the exit sequence, the Stop button and the list's
    // clearing, removing and node opening stop the preview this way.
    void StopPreview();
    // The reset StopPreview runs: buttons, graphs, timers, the bold node; the
    // end-of-playback handler then returns the display to idle.
    void StopPlay();
    // Whether the preview plays (held playback included).
    bool IsPreviewPlaying() const;
    // The length of the selected item in the time label while nothing plays.
    void LoadSelectedIntoPlayer();
    void SetRowBold(int row, bool bold);
    void SetRowUnBold();
    void tlbrPlayButtons_ButtonClick(int index);
    void cPlayer1_PlayDone();
    void cSlider1_ScrollStart(int value);
    void cSlider1_ScrollEnd(int value);
    void tmSlider_Timer();
    void tmrAudioData_Timer();
    void tmrPlayer_Timer();
    // The tree node of the playback that started last (none after StopPlay).
    cTreeNode PlayingNode() const { return m_cPlayingNode; }

    cPlayer* cPlayer1 = nullptr;
    cTimer* tmSlider = nullptr;     // 200 ms: position while playing
    cTimer* tmrAudioData = nullptr; // 100 ms: graphs while playing
    cTimer* tmrPlayer = nullptr;    // 200 ms one-shot: the restart

private:
    // The player, its timers and connections (from the constructor).
    void createPlayerParts();
    void setMainPanel(const char* text, int icon);
    cTreeNode m_cPlayingNode;

public:
    // --- layout (frmMainLayout.cpp) -------------------------------------------
    void Form_Resize() override;
    void cGrid1_DragDrop(QWidget* source, float x, float y);
    void cTreeView1_DragDrop(QWidget* source, float x, float y);
    // The panes as the layout sees them (twips).
    MainPanes currentPanes() const;

    // --- toolbar and panel clicks (frmMainToolbars.cpp) -----------------------
    void tlbrTop_ButtonClick(int index);
    void tlbrTop_DropDownClick(int index);
    void tlbrProjects_ButtonClick(int index);
    void tlbrList_ButtonClick(int index);
    void tlbrRecorder_ButtonClick(int index);
    void cStatusBar1_PanelClick(int panel, int button, int x, int y);
    // Always-on-top together with the menu's check mark.
    void SetOnTop(bool on);

    // --- IMainWindowLink -------------------------------------------------------
    void setItemsGridView(bool hotTrack, bool gridLines) override;
    void setAppColor(int32_t color) override;
    void setAppTextColor(int32_t color) override;

    // --- controls ---------------------------------------------------------------
    cImageList* imgMenu;
    cImageList* imgGrid;
    cImageList* imgPlayer;
    cImageList* imgGeneral[1];

    QWidget* picTitle;
    QLabel* lblTitle;
    cToolbarHost* cToolbarHost1;
    cToolbar* tlbrTop;
    QLabel* picToolBarJPGPicHolder; // hidden: the skin's toolbar picture

    QWidget* picTitleProject;
    QLabel* lblProjects;
    cTreeView* cTreeView1;
    QWidget* froTreeControl;
    cToolbarHost* tlbrProjectsHost;
    cToolbar* tlbrProjects;
    QWidget* picResizer;

    QWidget* picTitleList;
    QLabel* lblListName;
    cGrid* cGrid1;
    // The white panel over the items grid while it has no row: "Empty list."
    // and, under it, what to do (set by each opening).
    QWidget* picEmptyMsg;
    QLabel* lblEmptylist;
    QLabel* lblAddorDrag;
    cGrid* cGridInfo;

    QWidget* picPlayer;
    cSlider* cSlider1;
    cToolbarHost* cToolbarHostPlayer;
    cToolbar* tlbrPlayButtons;
    // The time panel: position and length.
    QWidget* picPlayTime;
    QLabel* lblCurrentPositionSec;
    QLabel* lbTotalLengthSec;
    // The graphs of the player (amplitude and frequency).
    cAudioGraph* cAudioGraphAmp;
    cAudioGraph* cAudioGraphFreq;

    QWidget* picList;
    cReBar* rbrList;
    cToolbar* tlbrList;

    QWidget* froControl;
    cToolbarHost* cToolbarHostRecorder;
    cToolbar* tlbrRecorder;

    cStatusBar* cStatusBar1;
    XP_ProgressBar* prgStatus;
    cSysTray* cSysTray1;
    cMenu* m_cMenu = nullptr;

    // Set false by the analyser's launch, true by the one-file conversion
    // window when its conversion left no file (aborted, failed, or closed);
    // the load registers it with that window.
    bool g_bAbortedAudioEditor = false;

signals:
    // Every command that reaches the dispatcher, with its key (empty for a
    // menu index that names no item).
    void CommandDispatched(const QString& key);
    // A node was opened (selected and its list shown).
    void NodeOpened(app::cTreeNode node);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createPlayerPanel();
    void connectControls();
    void loadImageLists();
    // Load steps.
    void SetupItemsGrid(cGrid* grid);
    void SetupInfoGrid();
    void AddStatusPanels();
    void BuildMenus();
    void BuildToolsToolbar();
    void BuildTopToolbar();
    void BuildProjectsToolbar();
    void BuildListToolbar();
    void BuildPlayButtons();
    void openFirstNode();
    void RestoreWindowSize();
    // Adds the buttons of a table to a bar.
    static void addButtons(cToolbar* bar, const QVector<ToolbarButton>& buttons,
                           const std::function<void(const ToolbarButton&)>& afterEach = {});
    // Hands the skin's toolbar picture to a strip (steps 12 and 13 of the load).
    void applyToolbarPicture(cToolbarHost* host);

    // Items lists.
    void createListParts();
    void createCDParts();
    void openListNode(const QString& path);
    void setAddOrDrag(const QString& text);
    void writeGridRow(int row, const PlainRow& cells);
    // After the list of node could not be written: the grid shows the file
    // again (the current row kept where it can be), then a box over owner
    // says which list was not saved and why.
    void listNotSaved(const cTreeNode& node, const QString& reason, QWidget* owner);
    // The open list file's hidden records, the records the rows came from
    // and its encoding; kept in step with every removal and exchange of rows.
    ListFileLayout m_listLayout;
    bool m_bAddingFiles = false;

    // Commands this window carries out itself (frmMainCommands.cpp). Each
    // returns whether the dispatcher's tail runs.
    bool runCommand(const QString& key);
    bool passListGate(const QString& key);
    bool launchTool(const QString& key);
    bool launchSaveAs();
    bool cmdListCommand(const QString& key);
    bool cmdRowCommand(const QString& key);
    bool cmdProgramCommand(const QString& key);
    void showRefusal(const QString& text);
    void cmdNewItemsList(bool fromLoad = false);
    void cmdTrayOpen();
    void popupUnder(cToolbar* bar, int index, const QString& memberKey);
    void m_cMenu_ClickIndex(int index);

    // Layout helpers.
    void applyPanes(const MainPanes& panes);
    void placeStatusBar();
    // The player's labels when the empty-list notice shows.
    void showEmptyListLength();
    // Starts an outside program; when it cannot start, says why.
    void startProgramOrSay(const CommandLine& command);
    // The empty-list notice as large as its texts in the fonts at hand,
    // centred on the items grid.
    void fitEmptyNotice();
    void startSplitterDrag();

    // Exit (frmMainExit.cpp).
    bool unloadToolWindows();
    void storeWindowSize();

    ListOperations* m_listOperations = nullptr;
    std::unique_ptr<ListOperations> m_ownListOperations;  // the window's own list parts
    std::unique_ptr<IJobSource> m_jobSource;
    std::unique_ptr<FrmMainCDSource> m_cdSource;
    quint64 m_listingSerial = 0;
    RegistryRoutines m_reg;
    cTreeNode m_nodeListsRoot;
    cTreeNode m_nodeCDRoot;
    QPixmap m_toolbarPicture;
    bool m_bInTray = false;
    bool m_layingOut = false;
};

// The one main window of the run (created on first use, not loaded).
class frmMain& frmMain();

// Tests: deletes the main window, so the next use makes a new one.
void discardMainWindow();

} // namespace app
