// The job-window frame's widgets: the title strip, bars and labels, the
// three pages with the standard Settings and Events controls, the buttons
// and the status bar, their handlers' wiring, the load steps and the tabs.
#include "gui/common/TitleStrip.h"
#include "gui/jobs/JobWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTabControl.h"
#include "base/common/SupportedFormats.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/frmOptions.h"
#include "gui/jobs/ComboLink.h"
#include "base/common/AppPaths.h"
#include "base/common/PathHistory.h"
#include "base/common/TextFiles.h"
#include "base/settings/ProgramOptions.h"
#include "components/winctl/cImageList.h"

namespace app {

void JobWindow::buildFrame()
{
    // The client width is the spec's width in pixels less 10; both the fixed size and the status
    // bar's width use w and h.
    const int w = TwipsToPixels(m_spec.widthTwips) - 10;
    const int h = TwipsToPixels(m_spec.heightTwips);
    setFixedSize(w, h);

    // MakeTitleStrip fills picTitle through its reference argument and returns the caption label
    // placed on it.
    lblTitle = MakeTitleStrip(this, m_spec.title, picTitle);
    placeTwips(picTitle, 360, 120, 7395, 375);
    placeTwips(lblTitle, 120, 60, 7000, 270);
    SetForeColor(lblTitle, Qt::white);

    // "Files: 0/15" is only the text shown before a run sets the real count.
    lblFilesToConvert = new QLabel(QStringLiteral("Files: 0/15"), this);
    if (m_spec.boldFileCount) {
        QFont bold = lblFilesToConvert->font();
        bold.setBold(true);
        lblFilesToConvert->setFont(bold);
    }
    placeTwips(lblFilesToConvert, 360, 720, 5000, 225);
    lblTimeLeft = new QLabel(QStringLiteral("Time Left: 00:00:00"), this);
    lblTimeLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lblTimeLeft, 5400, 720, 2295, 225);
    // A window without time left keeps the label but hides it; Timer1 stays its own matter.
    lblTimeLeft->setVisible(m_spec.timeLeft);
    prgTotal = new XP_ProgressBar(this);
    prgTotal->setShowText(true);
    placeTwips(prgTotal, 360, 960, 7335, 255);
    lblCurrentTrack = new QLabel(QStringLiteral("Ready."), this);
    placeTwips(lblCurrentTrack, 360, 1440, 7335, 225);
    prgCurrnet = new XP_ProgressBar(this);
    prgCurrnet->setShowText(true);
    placeTwips(prgCurrnet, 360, 1680, 7335, 255);
    // A run reports up to a hundred steps per file: the bars keep every
    // value but are drawn at most 20 times a second.
    prgTotal->setRedrawInterval(50);
    prgCurrnet->setRedrawInterval(50);

    cTabControl1 = new cTabControl(this);
    cTabControl1->Move(360, 2160, 7335, 4335);
    // The pages are children of the window, not of the tab control; Form_Load lays them over the
    // tab control's page area and the tab handler shows one at a time.
    TabSettings = new QWidget(this);
    TabEvents = new QWidget(this);
    TabLog = new QWidget(this);
    for (QWidget* page : {TabSettings, TabEvents, TabLog})
        page->setAutoFillBackground(true);
    txtLog = new QPlainTextEdit(TabLog);
    // The log box stays editable; its contents are not the source of logText, which AddLog keeps
    // separately.
    txtLog->setReadOnly(false);
    txtLog->setFrameShape(QFrame::NoFrame);
    txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The grid is never shown; it only holds the job rows that cellText and rowCells read.
    cGrid1 = new cGrid(this);
    cGrid1->hide();

    cmdConvert = new QPushButton(m_spec.startCaption, this);
    QFont bold = cmdConvert->font();
    bold.setBold(true);
    cmdConvert->setFont(bold);
    // As the default button, the start button takes the Enter key.
    cmdConvert->setDefault(true);
    placeTwips(cmdConvert, 360, 6600, 1695, 375);
    cmdAbort = new QPushButton(QStringLiteral("Abort"), this);
    placeTwips(cmdAbort, 2280, 6600, 1695, 375);
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    placeTwips(cmdExit, 6480, 6600, 1215, 375);

    cStatusBar1 = new cStatusBar(this);
    // The status bar spans the full width at the bottom, 375 twips high, placed in pixels from the
    // same w and h as the window.
    cStatusBar1->setGeometry(0, h - TwipsToPixels(375), w, TwipsToPixels(375));
}

void JobWindow::buildSettingsPage()
{
    QWidget* p = TabSettings;
    lblAudioFormat = new QLabel(QStringLiteral("Audio Format:"), p);
    placeTwips(lblAudioFormat, 360, 240);
    cboTargetFormat = new QComboBox(p);
    placeTwips(cboTargetFormat, 360, 480, 5535, 315);
    // This is the list's first fill; when targetFormatList is on, Form_Load fills it again through
    // FillDestinationFormats.
    for (const QString& f : DestinationFormatList())
        cboTargetFormat->addItem(f);
    cmdEditTargetFormat = new QPushButton(QStringLiteral("Edit"), p);
    QFont bold = cmdEditTargetFormat->font();
    bold.setBold(true);
    cmdEditTargetFormat->setFont(bold);
    cmdEditTargetFormat->setToolTip(QStringLiteral("Edit Target Audio Formats"));
    placeTwips(cmdEditTargetFormat, 6000, 465, 975, 345);
    lblSetAsDefaultFormat =
        new LinkLabel(QStringLiteral("Set as default"), p, QIcon(), QStringLiteral("Set as default format"));
    placeTwips(lblSetAsDefaultFormat, 4800, 240);

    lblDestination = new QLabel(QStringLiteral("Destination:"), p);
    placeTwips(lblDestination, 360, 1200);
    lblSetAsDefaultDestination = new LinkLabel(QStringLiteral("Set as default"), p, QIcon(),
                                               QStringLiteral("Set as default destination"));
    placeTwips(lblSetAsDefaultDestination, 1560, 1200);
    lblOpenDestinationDestinationFolder =
        new LinkLabel(QStringLiteral("Open destination folder"), p, ProgramIcon(QStringLiteral("cd_music")),
                      QStringLiteral("Open destination folder"));
    placeTwips(lblOpenDestinationDestinationFolder, 3600, 1180);
    txtToPath = new QComboBox(p);
    txtToPath->setEditable(true);
    // With NoInsert, a typed path is never added to the list by the box itself; the list changes
    // only through the path-history calls.
    txtToPath->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(txtToPath, 360, 1440, 5535, 315);
    cmdSelectPath = new QPushButton(QStringLiteral("..."), p);
    cmdSelectPath->setToolTip(QStringLiteral("Select a new directory"));
    placeTwips(cmdSelectPath, 6000, 1425, 495, 345);
    chkCreateSubFolder = new QCheckBox(QStringLiteral("Under a new directory name:"), p);
    placeTwips(chkCreateSubFolder, 360, 1820, 3500, 255);
    txtUndeForlder = new QLineEdit(p);
    placeTwips(txtUndeForlder, 360, 2085, 3105, 300);

    lblFileNameFormat = new QLabel(QStringLiteral("File Name Format:"), p);
    placeTwips(lblFileNameFormat, 360, 2640);
    lblSetAsDefaultFileName = new LinkLabel(QStringLiteral("Set as default"), p, QIcon(),
                                            QStringLiteral("Set as default file name format"));
    placeTwips(lblSetAsDefaultFileName, 2160, 2640);
    lblParameters = new LinkLabel(QStringLiteral("Parameters"), p, ProgramIcon(QStringLiteral("document_music")),
                                  QStringLiteral("Parameters"));
    placeTwips(lblParameters, 3600, 2620);
    cboFileName = new QComboBox(p);
    placeTwips(cboFileName, 360, 2880, 6465, 315);
    // These are the six built-in patterns. If the list still holds them, Form_Load's fallback
    // (index 1) picks "[file_name].[source_extension].[dest_extension]".
    for (const char* pattern :
         {"[file_name].[dest_extension]", "[file_name].[source_extension].[dest_extension]",
          "[file_name]_[123].[dest_extension]", "[file_name]_[123].[source_extension].[dest_extension]",
          "[123].[dest_extension]", "[123].[source_extension].[dest_extension]"})
        cboFileName->addItem(QLatin1String(pattern));
    chkOverWrite = new QCheckBox(QStringLiteral("Overwrite existing files"), p);
    placeTwips(chkOverWrite, 360, 3360, 3500, 255);

    // This group comes first; the targetFormatList hide below runs after it, so a hidden format
    // list stays hidden even when destinationGroup is on.
    for (QWidget* w : std::initializer_list<QWidget*>{lblAudioFormat, cboTargetFormat, cmdEditTargetFormat,
                                                       lblSetAsDefaultFormat, lblDestination,
                                                       lblSetAsDefaultDestination,
                                                       lblOpenDestinationDestinationFolder, txtToPath,
                                                       cmdSelectPath, chkCreateSubFolder, txtUndeForlder})
        w->setVisible(m_spec.destinationGroup);
    for (QWidget* w : std::initializer_list<QWidget*>{lblFileNameFormat, lblSetAsDefaultFileName, lblParameters,
                                                       cboFileName})
        w->setVisible(m_spec.fileNamePattern);
    chkOverWrite->setVisible(m_spec.overwriteBox);
    // Hiding with the format list off covers the heading, combo, Edit button and default link
    // together.
    if (!m_spec.targetFormatList)
        for (QWidget* w : std::initializer_list<QWidget*>{lblAudioFormat, cboTargetFormat, cmdEditTargetFormat,
                                                           lblSetAsDefaultFormat})
            w->hide();
}

void JobWindow::buildEventsPage()
{
    QWidget* p = TabEvents;
    lblEventsWhenDone = new QLabel(QStringLiteral("Events When Done:"), p);
    placeTwips(lblEventsWhenDone, 360, 240);
    chkPlaySound = new QCheckBox(m_spec.playSoundCaption, p);
    chkOpenDestFolder = new QCheckBox(QStringLiteral("Open the destination folder"), p);
    chkTurnOffComputer = new QCheckBox(QStringLiteral("Turn off computer"), p);
    chkNoticeApp = new QCheckBox(m_spec.noticeAppCaption, p);
    int top = 600;
    // The boxes stack 330 twips apart from 600: 600, 930, 1260 and 1590, leaving top at 1920, so
    // the settings link lands at 2070.
    for (QCheckBox* b : {chkPlaySound, chkOpenDestFolder, chkTurnOffComputer, chkNoticeApp}) {
        placeTwips(b, 600, top, 4000, 255);
        top += 330;
    }
    lblEventsSettings = new LinkLabel(QStringLiteral("Events Options..."), p,
                                      ProgramIcon(QStringLiteral("gears")), QStringLiteral("Parameters"));
    placeTwips(lblEventsSettings, 600, top + 150);
}

void JobWindow::connectHandlers()
{
    connect(&Timer1, &cTimer::Timer, this, &JobWindow::Timer1_Timer);
    connect(cTabControl1, &cTabControl::TabClick, this, &JobWindow::cTabControl1_TabClick);
    connect(cmdConvert, &QPushButton::clicked, this, &JobWindow::cmdConvert_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &JobWindow::cmdAbort_Click);
    connect(cmdExit, &QPushButton::clicked, this, &JobWindow::cmdExit_Click);
    // activated fires only on a user's choice; programmatic selections reach the handlers through
    // ComboLink instead, as in selectComboText.
    connect(cboTargetFormat, &QComboBox::activated, this, &JobWindow::cboTargetFormat_Click);
    connect(cboFileName, &QComboBox::activated, this, &JobWindow::cboFileName_Click);
    connect(txtToPath, &QComboBox::activated, this, &JobWindow::txtToPath_Click);
    connect(lblSetAsDefaultFormat, &LinkLabel::Click, this, &JobWindow::lblSetAsDefaultFormat_Click);
    connect(lblSetAsDefaultFileName, &LinkLabel::Click, this, &JobWindow::lblSetAsDefaultFileName_Click);
    connect(lblSetAsDefaultDestination, &LinkLabel::Click, this, &JobWindow::lblSetAsDefaultDestination_Click);
    connect(cmdEditTargetFormat, &QPushButton::clicked, this, &JobWindow::cmdEditTargetFormat_Click);
    connect(cmdSelectPath, &QPushButton::clicked, this, &JobWindow::cmdSelectPath_Click);
    connect(lblOpenDestinationDestinationFolder, &LinkLabel::Click, this,
            &JobWindow::lblOpenDestinationDestinationFolder_Click);
    // clicked fires on user clicks only, so setChecked calls elsewhere do not run the handler.
    connect(chkCreateSubFolder, &QCheckBox::clicked, this, &JobWindow::chkCreateSubFolder_Click);
    connect(lblParameters, &LinkLabel::Click, this, &JobWindow::lblParameters_Click);
    connect(lblEventsSettings, &LinkLabel::Click, this, &JobWindow::lblEventsSettings_Click);
}
// ============================================================================
// Load and tabs
// ============================================================================

void JobWindow::Form_Load()
{
    // 1-5: icon, title strip, skin colour and pictures, bar colours.
    SetFormIcon(this, m_spec.iconName, true);
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(g_lAppColor), uint32_t(g_lAppTextColor));
    // The skin goes over the three pages, and the check boxes get the skin's background colour
    // separately.
    ApplySkin({TabSettings, TabEvents, TabLog});
    ApplySkinBackColor({chkPlaySound, chkOpenDestFolder, chkTurnOffComputer, chkNoticeApp, chkCreateSubFolder,
                        chkOverWrite});
    prgCurrnet->setColor(uint32_t(g_lAppColor));
    prgTotal->setColor(uint32_t(g_lAppColor));

    // 6-9: tabs, pages over the tab control's page area, the log box.
    cTabControl1->setImageList(m_host.imgMenu);
    // The tab keys "Settings", "Events" and "Log" are what cTabControl1_TabClick compares against;
    // the trailing blanks in the captions only widen the tabs, and 10 and 36 are image indexes in
    // imgMenu.
    cTabControl1->AddTab(m_spec.settingsTabCaption, m_spec.settingsTabImage, -1, QStringLiteral("Settings"));
    cTabControl1->AddTab(QStringLiteral("Events") + QString(8, QLatin1Char(' ')), 10, -1, QStringLiteral("Events"));
    cTabControl1->AddTab(QStringLiteral("Log") + QString(13, QLatin1Char(' ')), 36, -1, QStringLiteral("Log"));
    const QRect area = cTabControl1->clientRect();
    for (QWidget* page : {TabSettings, TabEvents, TabLog})
        page->setGeometry(area.x() - TwipsToPixels(50), area.y(), area.width() + TwipsToPixels(50), area.height());
    HideTabPages();
    // Only the Settings page shows on opening, matching the first tab.
    TabSettings->show();
    const int margin = TwipsToPixels(100);
    // The log box is inset 100 twips on every side, so it must be placed after the page geometry
    // above.
    txtLog->setGeometry(margin, margin, TabLog->width() - 2 * margin, TabLog->height() - 2 * margin);

    // 10: the job grid.
    SetupJobGrid(*cGrid1);

    // 11: destination from the folder history.
    reloadPathHistory();
    if (txtToPath->currentText().isEmpty())
        txtToPath->setEditText(ProgramFolder() + QStringLiteral("/Main/"));

    // 12: file-name patterns.
    {
        // The block scope ends the link's life before the target formats are loaded; selections
        // made through it run cboFileName_Click.
        ComboLink patterns(cboFileName, [this] { cboFileName_Click(); });
        LoadFileNameFormats(patterns);
        // A saved pattern is looked up exactly; when it is not in the list, selectComboText leaves
        // no pattern selected rather than falling back to index 1.
        if (!g_sFileNameFormat.isEmpty())
            selectComboText(cboFileName, g_sFileNameFormat);
        else if (cboFileName->count() > 1)
            patterns.setListIndex(1);
    }

    // 13: target formats, on the Options window's default.
    if (m_spec.targetFormatList) {
        ComboLink formats(cboTargetFormat, [this] { cboTargetFormat_Click(); });
        FillDestinationFormats(formats);
        // The default comes from the Options window's own format box; a name not in this list
        // leaves the box with no selection and no handler call.
        selectComboText(cboTargetFormat, frmOptions().cboTargetFormat->currentText());
    }

    // 14-17: event boxes, status panels, sub-folder box, run state.
    loadEventBoxes();
    // Two panels, keyed "Total Size" (200 wide) and "Total Time" (64 wide), are added after the
    // status bar exists and before any run fills them.
    cStatusBar1->AddPanel(0, QString(), QString(), -1, 200, false, false, 0, QStringLiteral("Total Size"));
    cStatusBar1->AddPanel(0, QString(), QString(), -1, 64, false, false, 0, QStringLiteral("Total Time"));
    CheckUnderFolderEna();
    // The run's total time starts at zero for each opening.
    m_run.setTotalSeconds(0);

    // The subclass hook runs last, so it sees every frame control loaded and selected.
    loadExtras();
}

void JobWindow::loadEventBoxes()
{
    // BoolToCheckValue(x) == 1 equals x itself, so each box takes the program-wide flag directly.
    chkNoticeApp->setChecked(BoolToCheckValue(g_bNoticeApp) == 1);
    chkOpenDestFolder->setChecked(BoolToCheckValue(g_bOpenDestFolder) == 1);
    chkPlaySound->setChecked(BoolToCheckValue(g_bPlaySound) == 1);
    chkTurnOffComputer->setChecked(BoolToCheckValue(g_bTurnOffComputer) == 1);
}

void JobWindow::selectComboText(QComboBox* box, const QString& text)
{
    // The match is exact and case-sensitive: "mp3" does not find "MP3".
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) {
        // On a miss, signals are blocked while the index is cleared to -1, so no handler sees an
        // empty choice.
        const QSignalBlocker block(box);
        box->setCurrentIndex(-1);
        return;
    }
    // The link's callback sends the change to the click handler of whichever of the three boxes
    // this is; any other box gets no handler call.
    ComboLink link(box, [this, box] {
        if (box == cboTargetFormat)
            cboTargetFormat_Click();
        else if (box == cboFileName)
            cboFileName_Click();
        else if (box == txtToPath)
            txtToPath_Click();
    });
    link.setListIndex(i);
}

void JobWindow::nameHeadingsLabel4And5(QLabel*& label4, QLabel*& label5)
{
    // No new widgets are made; the callers receive the existing headings, renamed to Label4 and
    // Label5 for lookups by object name.
    label4 = lblDestination;
    label4->setObjectName(QStringLiteral("Label4"));
    label5 = lblAudioFormat;
    label5->setObjectName(QStringLiteral("Label5"));
}

void JobWindow::reloadPathHistory()
{
    // Loading the history through the link runs txtToPath_Click for whatever selection the loader
    // makes.
    ComboLink history(txtToPath, [this] { txtToPath_Click(); });
    LoadPathHistory(history);
}

bool JobWindow::recordDestination(QString* why)
{
    ComboLink history(txtToPath, [this] { txtToPath_Click(); });
    // On failure, the callback puts the kept destination back into the edit text, so the box does
    // not lose what the user gave.
    return RecordPathHistory(history, [this](const QString& kept) { txtToPath->setEditText(kept); }, why);
}

void JobWindow::saveDestinationHistory()
{
    QString why;
    if (!recordDestination(&why))
        AddLog(PathHistorySaveFailedText(why));
}

void JobWindow::SetupJobGrid(cGrid& grid)
{
    // The grid takes its icons from imgMenu when the host lends one; without it, no image list is
    // set.
    grid.setRowHeight(24);
    if (m_host.imgMenu)
        grid.setImageList(m_host.imgMenu);
    for (const JobGridColumn& c : JobGridColumns()) {
        // A column with a width of zero or more is added at that width; a negative width adds it
        // with width -1 and the last argument false.
        if (c.width >= 0)
            grid.AddColumn(c.key, c.header, 0, -1, c.width);
        else
            grid.AddColumn(c.key, c.header, 0, -1, -1, false);
    }
    grid.setGridLines(true);
    grid.setHotTrack(true);
}

void JobWindow::HideTabPages()
{
    TabSettings->hide();
    TabEvents->hide();
    TabLog->hide();
}

void JobWindow::cTabControl1_TabClick(int lTab)
{
    (void)lTab;
    HideTabPages();
    const QString key = cTabControl1->TabKey(cTabControl1->SelectedTab());
    if (key == QLatin1String("Settings"))
        TabSettings->show();
    else if (key == QLatin1String("Events"))
        TabEvents->show();
    else if (key == QLatin1String("Log"))
        TabLog->show();
}

} // namespace app
