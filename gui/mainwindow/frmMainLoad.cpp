// The main window's load: the whole user interface in one pass, in a fixed
// order. Every step stands on its own; one that fails leaves its part as it
// was and the next one runs.
#include <QHeaderView>
#include <QTableView>
#include <QFrame>
#include <QLabel>

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/MainWindowExit.h"
#include "base/common/NotesFile.h"
#include "base/lists/ItemRow.h"
#include "base/mainwindow/StatusPanels.h"
#include "base/mainwindow/WindowSize.h"
#include "base/settings/ProgramOptions.h"
#include "components/graph/cAudioGraph.h"
#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cSysTray.h"
#include "components/winctl/cToolbar.h"
#include "components/winctl/cToolbarHost.h"
#include "gui/jobs/g_frmAudioEditorProc.h"
#include "gui/mainwindow/frmMain.h"

namespace app {

void frmMain::Form_Load()
{
    // 1. The window's settings store.
    m_reg.setHkey(HKEY_LOCAL_MACHINE);
    m_reg.setKeyRoot(SettingsKeyRoot());

    // 2. Title strip colours.
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(g_lAppColor), uint32_t(g_lAppTextColor));

    // 3. Graph colours: back colour the application colour; the amplitude
    // graph draws in the title-text colour, the frequency graph's curve too.
    setAppColor(g_lAppColor);
    setAppTextColor(g_lAppTextColor);
    cAudioGraphFreq->setGraphColor(uint32_t(g_lAppTextColor));

    // 4. The status bar's progress bar.
    prgStatus->setColor(uint32_t(g_lAppColor));

    // 5. Tray icon.
    cSysTray1->ShowIcon();
    cSysTray1->setToolTipText(g_sProductName + QLatin1Char(' ') + g_sVersion);
    cSysTray1->setIconFile(ProgramFolder() + QStringLiteral("/SysIcon/systrayicon.ico"));

    // 6. Window icon.
    SetFormIcon(this, QStringLiteral("AAA"), true);

    // 7. Grids.
    SetupItemsGrid(cGrid1);
    SetupInfoGrid();

    // 8. Status bar and its four panels.
    AddStatusPanels();

    // 9. Menus: before anything looks a command up by key.
    BuildMenus();

    // 10. Skin.
    SetAppView();

    // 11 - 15. The five bars.
    BuildToolsToolbar();
    BuildTopToolbar();
    BuildProjectsToolbar();
    BuildListToolbar();
    BuildPlayButtons();

    // 16. Caption.
    setCaption(g_sProductName + QLatin1Char(' ') + g_sVersion);
    lblTitle->setText(g_sProductName + QLatin1Char(' ') + g_sVersion);

    // What the settings windows and the turn-off countdown ask of this window.
    setMainWindowLink(this);
    setMainWindowExit([this] { return Unload(); });
    // The one-file conversion window reports a conversion that left no file here.
    g_frmAudioEditorProc::setAbortedFlag(&g_bAbortedAudioEditor);

    // 17. Tree.
    setTree();

    // 18. First list, or a new one.
    openFirstNode();

    // 19. Window size.
    m_reg.setSubkey(QStringLiteral("General"));
    RestoreWindowSize();
    Form_Resize();
}

void frmMain::SetupItemsGrid(cGrid* grid)
{
    grid->setRowHeight(kItemsGridRowHeight);
    grid->setImageList(imgGrid);
    for (const ItemColumn& c : ItemColumns())
        grid->AddColumn(c.key, c.header, 0, -1, c.itemsGridWidth, c.itemsGridVisible);
    grid->setGridLines(true);
    grid->setHotTrack(true);
    // The last column takes the room a wider window gives.
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    grid->setFont(StdFont(QStringLiteral("Tahoma"), 8.25).toQFont());
}

void frmMain::SetupInfoGrid()
{
    cGridInfo->setRowHeight(kInfoGridRowHeight);
    cGridInfo->AddColumn(QStringLiteral("Name"), QStringLiteral("Name"), 0, -1, 70);
    cGridInfo->AddColumn(QStringLiteral("Value"), QStringLiteral("Value"), 0, -1, 130);
    cGridInfo->setGridLines(true);
    cGridInfo->setHotTrack(false);
}

void frmMain::AddStatusPanels()
{
    cStatusBar1->setImageList(imgMenu);
    for (const StatusPanelSpec& p : MainStatusPanels()) {
        QString text;
        if (p.key == QLatin1String("Notes"))
            text = GetNotesToStatus();
        else if (p.key == QLatin1String("Master Volume"))
            text = QStringLiteral("Master Volume");
        cStatusBar1->AddPanel(0, text, p.tip, p.image, p.minWidth, false, false, 0, p.key);
    }
    cStatusBar1->setPanelText(QStringLiteral("Main"), QStringLiteral("Ready."));
}

QString frmMain::GetNotesToStatus() const { return app::GetNotesToStatus(); }

void frmMain::SetAppView()
{
    // 1. The back colour of the window and its panels.
    if (!g_sAppBackColor.isEmpty()) {
        if (const auto colour = ColorFromDecimalText(g_sAppBackColor)) {
            const uint32_t ole = ColorToOle(*colour);
            for (QWidget* w : std::initializer_list<QWidget*>{this, froControl, picResizer, froTreeControl})
                SetBackColor(w, *colour);
            cToolbarHostRecorder->setBackColor(ole);
            cToolbarHost1->setBackColor(ole);
            tlbrProjectsHost->setBackColor(ole);
            cStatusBar1->setBackColor(ole);
            cGridInfo->setBackColor(ole);
            cSlider1->setBackColor(ole);
        }
    }
    // 2. Background picture of the window and the splitter; the toolbar
    // picture behind the info grid.
    if (!g_sSkinBackPicture.isEmpty()) {
        const QPixmap back = SkinPicture(g_sSkinBackPicture);
        if (!back.isNull()) {
            SetBackPicture(this, back);
            SetBackPicture(picResizer, back);
        }
        const QPixmap bar = SkinPicture(g_sSkinToolbarPicture);
        if (!bar.isNull())
            m_toolbarPicture = bar;
        if (!m_toolbarPicture.isNull())
            cGridInfo->setBackgroundPicture(m_toolbarPicture);
    }
    // 3. Title-strip picture.
    if (!g_sSkinTitlePicture.isEmpty()) {
        const QPixmap title = SkinPicture(g_sSkinTitlePicture);
        if (!title.isNull())
            SetBackPicture(picTitle, title);
    }
    // 4. The toolbar picture, handed to the strips by the load.
    if (!g_sSkinToolbarPicture.isEmpty()) {
        const QPixmap bar = SkinPicture(g_sSkinToolbarPicture);
        if (!bar.isNull())
            m_toolbarPicture = bar;
    }
    picToolBarJPGPicHolder->setPixmap(m_toolbarPicture);
}

void frmMain::applyToolbarPicture(cToolbarHost* host)
{
    if (m_toolbarPicture.isNull() || m_toolbarPicture.height() <= 0)
        return;
    // The strip reads its picture from a file: "tbbg.bmp" in the program
    // folder, replaced each time. A file that cannot be written still leaves
    // the strip the path.
    const QString path = ProgramFolder() + QStringLiteral("/tbbg.bmp");
    m_toolbarPicture.save(path, "BMP");
    host->setBackgroundPictureFile(path);
}

void frmMain::RestoreWindowSize()
{
    const WindowSizeTwips size = ReadWindowSize(m_reg);
    setWidth(size.width);
    setHeight(size.height);
}

} // namespace app
