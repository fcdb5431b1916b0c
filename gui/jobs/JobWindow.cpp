#include "gui/jobs/JobWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <cstring>

#include "components/dialogs/CommonDialogs.h"
#include "components/platform/Messages.h"
#include "components/platform/ShellOpen.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/sound/SoundPlayer.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cImageList.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cSysTray.h"
#include "components/winctl/cTabControl.h"
#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/FileHelpers.h"
#include "base/common/PathHelpers.h"
#include "base/common/PathHistory.h"
#include "base/common/SupportedFormats.h"
#include "base/common/TextFiles.h"
#include "base/settings/ProgramOptions.h"
#include "base/settings/TargetFormatSettings.h"
#include "gui/common/g_frmTurnOff.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/g_frmAudioProp.h"
#include "gui/settings/g_frmProgParameters.h"

namespace app {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A combo box as the core's helpers see it; choosing an entry from code
// runs the box's Click handler, as the user's choice does.
class ComboLink final : public IComboBox {
public:
    ComboLink(QComboBox* box, std::function<void()> click) : m_box(box), m_click(std::move(click)) {}
    void clear() override
    {
        const QSignalBlocker block(m_box);
        m_box->clear();
        if (m_box->isEditable())
            m_box->setEditText(QString());
    }
    void addItem(const QString& text) override
    {
        const QSignalBlocker block(m_box);
        m_box->addItem(text);
        if (m_box->count() == 1 && !m_box->isEditable())
            m_box->setCurrentIndex(-1); // adding selects nothing
        else if (m_box->count() == 1)
            m_box->setEditText(QString());
    }
    int count() const override { return m_box->count(); }
    void setListIndex(int i) override
    {
        {
            const QSignalBlocker block(m_box);
            m_box->setCurrentIndex(i);
            if (m_box->isEditable())
                m_box->setEditText(m_box->itemText(i));
        }
        if (m_click)
            m_click();
    }
    QString text() const override { return m_box->currentText(); }

private:
    QComboBox* m_box;
    std::function<void()> m_click;
};

// The log box: the text is kept as written (CR LF line ends) and the widget
// only gets what was added, so a long run never re-lays out the whole log.
class LogLink final : public ILogBox {
public:
    LogLink(QPlainTextEdit* box, QString& text) : m_box(box), m_text(text) {}
    QString text() const override { return m_text; }
    void setText(const QString& text) override
    {
        if (text.startsWith(m_text)) {
            QString tail = text.mid(m_text.size());
            tail.replace(kCrLf, QStringLiteral("\n"));
            QTextCursor c(m_box->document());
            c.movePosition(QTextCursor::End);
            c.insertText(tail);
        } else {
            QString shown = text;
            m_box->setPlainText(shown.replace(kCrLf, QStringLiteral("\n")));
        }
        m_text = text;
    }
    void moveCaretToEnd() override
    {
        m_box->moveCursor(QTextCursor::End);
        m_box->ensureCursorVisible();
    }

private:
    QPlainTextEdit* m_box;
    QString& m_text;
};

// The production end-of-job steps.
class DesktopEndActions final : public JobEndActions {
public:
    void playSound(const QString& file) override
    {
        if (!m_player.play(file))
            QApplication::beep(); // the desktop's default sound
    }
    void openFolder(const QString& folder) override { ShellOpen(nullptr, folder); }
    void startProgram(const CommandLine& command) override { StartCommandLine(command); }
    void showCountdown(int32_t seconds) override { ShowShutDownCountdown(seconds); }

private:
    SoundPlayer m_player;
};

JobEndActions* g_endActions = nullptr;

const QString kAbortQuestion = QStringLiteral("Abort operation?") + QString(38, QLatin1Char(' '));

QString destinationFormatLogName(int32_t index)
{
    static const char* const names[] = {"WAV", "ACM WAV", "MP3", "WMA", "OGG", "APE"};
    return QLatin1String(names[(index >= 0 && index < 6) ? index : 0]);
}

} // namespace

// ============================================================================
// Construction
// ============================================================================

JobWindow::JobWindow(JobWindowSpec spec, QWidget* owner) : Form(owner), m_spec(std::move(spec))
{
    setObjectName(m_spec.title);
    setCaption(m_spec.title);
    setFont(settingsFont());
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    buildFrame();
    buildSettingsPage();
    buildEventsPage();
    connectHandlers();
}

JobWindow::~JobWindow() = default;

void JobWindow::setConverter(std::unique_ptr<IAudioConverter> converter)
{
    m_converter = std::move(converter);
    cAudioConverter1 = m_converter.get();
    if (!cAudioConverter1)
        return;
    connect(cAudioConverter1, &IAudioConverter::Progress, this, &JobWindow::cAudioConverter1_Progress);
    connect(cAudioConverter1, &IAudioConverter::Done, this, &JobWindow::cAudioConverter1_Done);
    connect(cAudioConverter1, &IAudioConverter::Aborted, this, &JobWindow::cAudioConverter1_Aborted);
    connect(cAudioConverter1, &IAudioConverter::Error, this, &JobWindow::cAudioConverter1_Error);
}

void JobWindow::setEndActions(JobEndActions* actions)
{
    g_endActions = actions;
}

JobEndActions& JobWindow::endActions()
{
    // Never destroyed: the sound player must not go down with the statics.
    static auto* desktop = new DesktopEndActions;
    return g_endActions ? *g_endActions : *desktop;
}

void JobWindow::buildFrame()
{
    const int w = TwipsToPixels(m_spec.widthTwips) - 10;
    const int h = TwipsToPixels(m_spec.heightTwips);
    setFixedSize(w, h);

    picTitle = new QWidget(this);
    picTitle->setAutoFillBackground(true);
    placeTwips(picTitle, 360, 120, 7395, 375);
    lblTitle = new QLabel(m_spec.title, picTitle);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    placeTwips(lblTitle, 120, 60, 7000, 270);
    SetForeColor(lblTitle, Qt::white);

    lblFilesToConvert = new QLabel(QStringLiteral("Files: 0/15"), this);
    placeTwips(lblFilesToConvert, 360, 720, 5000, 225);
    lblTimeLeft = new QLabel(QStringLiteral("Time Left: 00:00:00"), this);
    lblTimeLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lblTimeLeft, 5400, 720, 2295, 225);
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
    TabSettings = new QWidget(this);
    TabEvents = new QWidget(this);
    TabLog = new QWidget(this);
    for (QWidget* page : {TabSettings, TabEvents, TabLog})
        page->setAutoFillBackground(true);
    txtLog = new QPlainTextEdit(TabLog);
    txtLog->setReadOnly(false);
    txtLog->setFrameShape(QFrame::NoFrame);
    txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cGrid1 = new cGrid(this);
    cGrid1->hide();

    cmdConvert = new QPushButton(m_spec.startCaption, this);
    QFont bold = cmdConvert->font();
    bold.setBold(true);
    cmdConvert->setFont(bold);
    cmdConvert->setDefault(true);
    placeTwips(cmdConvert, 360, 6600, 1695, 375);
    cmdAbort = new QPushButton(QStringLiteral("Abort"), this);
    placeTwips(cmdAbort, 2280, 6600, 1695, 375);
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    placeTwips(cmdExit, 6480, 6600, 1215, 375);

    cStatusBar1 = new cStatusBar(this);
    cStatusBar1->setGeometry(0, h - TwipsToPixels(375), w, TwipsToPixels(375));
}

void JobWindow::buildSettingsPage()
{
    QWidget* p = TabSettings;
    lblAudioFormat = new QLabel(QStringLiteral("Audio Format:"), p);
    placeTwips(lblAudioFormat, 360, 240);
    cboTargetFormat = new QComboBox(p);
    placeTwips(cboTargetFormat, 360, 480, 5535, 315);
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
    for (const char* pattern :
         {"[file_name].[dest_extension]", "[file_name].[source_extension].[dest_extension]",
          "[file_name]_[123].[dest_extension]", "[file_name]_[123].[source_extension].[dest_extension]",
          "[123].[dest_extension]", "[123].[source_extension].[dest_extension]"})
        cboFileName->addItem(QLatin1String(pattern));
    chkOverWrite = new QCheckBox(QStringLiteral("Overwrite existing files"), p);
    placeTwips(chkOverWrite, 360, 3360, 3500, 255);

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
    chkPlaySound = new QCheckBox(QStringLiteral("Play a sound"), p);
    chkOpenDestFolder = new QCheckBox(QStringLiteral("Open the destination folder"), p);
    chkTurnOffComputer = new QCheckBox(QStringLiteral("Turn off computer"), p);
    chkNoticeApp = new QCheckBox(QStringLiteral("Execute external program "), p);
    int top = 600;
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
    connect(chkCreateSubFolder, &QCheckBox::clicked, this, &JobWindow::chkCreateSubFolder_Click);
    connect(lblParameters, &LinkLabel::Click, this, &JobWindow::lblParameters_Click);
    connect(lblEventsSettings, &LinkLabel::Click, this, &JobWindow::lblEventsSettings_Click);
}

// ============================================================================
// Load, tabs, unload
// ============================================================================

void JobWindow::Form_Load()
{
    // 1-5: icon, title strip, skin colour and pictures, bar colours.
    SetFormIcon(this, m_spec.iconName, true);
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(g_lAppColor), uint32_t(g_lAppTextColor));
    ApplySkin({TabSettings, TabEvents, TabLog});
    ApplySkinBackColor({chkPlaySound, chkOpenDestFolder, chkTurnOffComputer, chkNoticeApp, chkCreateSubFolder,
                        chkOverWrite});
    prgCurrnet->setColor(uint32_t(g_lAppColor));
    prgTotal->setColor(uint32_t(g_lAppColor));

    // 6-9: tabs, pages over the tab control's page area, the log box.
    cTabControl1->setImageList(m_host.imgMenu);
    cTabControl1->AddTab(m_spec.settingsTabCaption, m_spec.settingsTabImage, -1, QStringLiteral("Settings"));
    cTabControl1->AddTab(QStringLiteral("Events") + QString(8, QLatin1Char(' ')), 10, -1, QStringLiteral("Events"));
    cTabControl1->AddTab(QStringLiteral("Log") + QString(13, QLatin1Char(' ')), 36, -1, QStringLiteral("Log"));
    const QRect area = cTabControl1->clientRect();
    for (QWidget* page : {TabSettings, TabEvents, TabLog})
        page->setGeometry(area.x() - TwipsToPixels(50), area.y(), area.width() + TwipsToPixels(50), area.height());
    HideTabPages();
    TabSettings->show();
    const int margin = TwipsToPixels(100);
    txtLog->setGeometry(margin, margin, TabLog->width() - 2 * margin, TabLog->height() - 2 * margin);

    // 10: the job grid.
    SetupJobGrid(*cGrid1);

    // 11: destination from the folder history.
    reloadPathHistory();
    if (txtToPath->currentText().isEmpty())
        txtToPath->setEditText(ProgramFolder() + QStringLiteral("/Main/"));

    // 12: file-name patterns.
    {
        ComboLink patterns(cboFileName, [this] { cboFileName_Click(); });
        LoadFileNameFormats(patterns);
        if (!g_sFileNameFormat.isEmpty())
            selectComboText(cboFileName, g_sFileNameFormat);
        else if (cboFileName->count() > 1)
            patterns.setListIndex(1);
    }

    // 13: target formats, on the Options window's default.
    if (m_spec.targetFormatList) {
        ComboLink formats(cboTargetFormat, [this] { cboTargetFormat_Click(); });
        FillDestinationFormats(formats);
        QString preset = frmOptions().cboTargetFormat->currentText();
        if (preset.isEmpty())
            preset = g_sTargetFormat;
        selectComboText(cboTargetFormat, preset);
    }

    // 14-17: event boxes, status panels, sub-folder box, run state.
    loadEventBoxes();
    cStatusBar1->AddPanel(0, QString(), QString(), -1, 200, false, false, 0, QStringLiteral("Total Size"));
    cStatusBar1->AddPanel(0, QString(), QString(), -1, 64, false, false, 0, QStringLiteral("Total Time"));
    CheckUnderFolderEna();
    g_ltmrItemSecsTotal = 0;
    l_ltmrItemSecsDone = 0;
    l_ltmrElapsedSecs = 0;
    l_ltmrItemSecs = 0;
    l_ltmrFinishedSecs = 0;

    loadExtras();
}

void JobWindow::loadEventBoxes()
{
    chkNoticeApp->setChecked(BoolToCheckValue(g_bNoticeApp) == 1);
    chkOpenDestFolder->setChecked(BoolToCheckValue(g_bOpenDestFolder) == 1);
    chkPlaySound->setChecked(BoolToCheckValue(g_bPlaySound) == 1);
    chkTurnOffComputer->setChecked(BoolToCheckValue(g_bTurnOffComputer) == 1);
}

void JobWindow::selectComboText(QComboBox* box, const QString& text)
{
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(-1);
        return;
    }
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

void JobWindow::reloadPathHistory()
{
    ComboLink history(txtToPath, [this] { txtToPath_Click(); });
    LoadPathHistory(history);
}

void JobWindow::SetupJobGrid(cGrid& grid)
{
    grid.setRowHeight(24);
    if (m_host.imgMenu)
        grid.setImageList(m_host.imgMenu);
    for (const JobGridColumn& c : JobGridColumns()) {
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

void JobWindow::cmdExit_Click()
{
    Unload();
}

bool JobWindow::IsJobRunning() const
{
    return !cmdConvert->isEnabled();
}

void JobWindow::Form_QueryUnload(int& cancel, int unloadMode)
{
    (void)unloadMode;
    if (IsJobRunning())
        cancel = 1;
}

void JobWindow::Form_Unload(int& cancel)
{
    if (IsJobRunning()) {
        cancel = 1;
        return;
    }
    Timer1.setEnabled(false);
    releaseControl();
}

void JobWindow::releaseControl()
{
    if (cAudioConverter1)
        cAudioConverter1->Release();
}

// ============================================================================
// The run
// ============================================================================

void JobWindow::AddLog(const QString& message)
{
    LogLink log(txtLog, m_logText);
    AddToLog(message, log);
}

void JobWindow::appendToLogText(const QString& text)
{
    LogLink log(txtLog, m_logText);
    log.setText(m_logText + text);
}

QString JobWindow::cellText(int row, const QString& key) const
{
    const int col = cGrid1->ColumnIndex(key);
    if (col <= 0 || row < 1 || row > cGrid1->Rows())
        return QString();
    return cGrid1->Cell(row, col).Text();
}

JobRowCells JobWindow::rowCells(int row) const
{
    JobRowCells c;
    c.itemName = cellText(row, QStringLiteral("Item Name"));
    c.time = cellText(row, QStringLiteral("Time"));
    c.range = cellText(row, QStringLiteral("Range"));
    c.file = cellText(row, QStringLiteral("COL_FILE"));
    c.rangeAll = cellText(row, QStringLiteral("COL_RANGE_ALL"));
    c.rangeStart = cellText(row, QStringLiteral("COL_RANGE_START_TIME"));
    c.rangeLength = cellText(row, QStringLiteral("COL_RANGE_LENGTH_TIME"));
    return c;
}

int JobWindow::lastRow() const
{
    return cGrid1->Rows();
}

void JobWindow::setRunning(bool running)
{
    cmdConvert->setEnabled(!running);
    if (m_spec.disableExitWhileRunning)
        cmdExit->setEnabled(!running);
    if (running && m_spec.timeLeft)
        Timer1.setEnabled(true);
}

QString JobWindow::ApplicationTitle()
{
    return g_sProductName + QLatin1Char(' ') + g_sVersion;
}

void JobWindow::loopEndTexts()
{
    if (!m_spec.titleCaptionDuringRun)
        return;
    setCaption(ApplicationTitle());
    lblTimeLeft->setText(QStringLiteral("Time Left: 00:00:00"));
}

void JobWindow::ShowBalloon(const QString& message)
{
    if (m_host.tray)
        m_host.tray->ShowBalloonTip(message, ApplicationTitle(), 1, 30);
}

void JobWindow::cmdConvert_Click()
{
    if (!m_logText.isEmpty())
        appendToLogText(kCrLf);
    {
        ComboLink history(txtToPath, [this] { txtToPath_Click(); });
        SavePathHistory(history);
    }
    reloadPathHistory();
    AddLog(preparingLogLine());
    SetDestination();
    if (!prepareOutputFolder())
        return;
    l_lCurrentRow = 1;
    l_bRunError = false;
    l_ltmrFinishedSecs = 0;
    cTabControl1->SelectTab(QStringLiteral("Log"));
    cTabControl1_TabClick(cTabControl1->TabIndex(QStringLiteral("Log")));
    startJob();
}

QString JobWindow::preparingLogLine()
{
    return QStringLiteral("Preparing to ") + m_spec.jobVerb + QStringLiteral(": ") + QString::number(lastRow())
           + QStringLiteral(" tracks.");
}

void JobWindow::startJob()
{
    l_ltmrElapsedSecs = 1;
    beforeFirstRow();
    ConvertTracks();
}

bool JobWindow::prepareOutputFolder()
{
    const QString destination = txtToPath->currentText();
    const QString folder = OutputFolder(destination, GetSubFolder());
    QString reason;
    if (destination.isEmpty() || !QFileInfo(destination).isAbsolute()) {
        reason = QStringLiteral("The destination '%1' is not a full folder path.").arg(destination);
    } else {
        const int32_t err = CreateFolderPath(folder);
        if (err != 0)
            reason = QStringLiteral("The folder '%1' cannot be created: %2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(err)));
    }
    if (reason.isEmpty())
        return true;
    AddLog(QStringLiteral("Error: ") + reason);
    lblCurrentTrack->setText(QStringLiteral("Error: ") + reason);
    MsgBox(reason, MsgButtons::OK, MsgIcon::Exclamation, QString(), this);
    return false;
}

void JobWindow::ConvertTracks()
{
    const int rows = lastRow();
    prgTotal->setMax(rows * 100);
    setRunning(true);
    for (int r = l_lCurrentRow; r <= rows; ++r) {
        l_lCurrentRow = r;
        if (m_spec.busyPointer)
            setMousePointer(vbHourglass);
        if (!rowIncluded(r))
            continue;
        const int result = ConvertTask(l_lCurrentRow);
        if (result == 0)
            return;
        if (result == 2) {
            AddLog(QStringLiteral("Aborted."));
            AbortedEnding();
            return;
        }
    }
    DoneEnding();
}

void JobWindow::DoneEnding()
{
    setRunning(false);
    loopEndTexts();
    ShowBalloon(QStringLiteral("Done."));
    lblCurrentTrack->setText(QStringLiteral("Done."));
    if (!m_spec.titleCaptionDuringRun)
        setCaption(lblCurrentTrack->text());
    prgTotal->setValue(lastRow() * 100);
    prgCurrnet->setValue(100);
    Timer1.setEnabled(false);
    setMousePointer(vbDefault);
    DoEndEvents();
}

void JobWindow::AbortedEnding()
{
    setRunning(false);
    loopEndTexts();
    setMousePointer(vbDefault);
    lblCurrentTrack->setText(QStringLiteral("Aborted."));
    setCaption(lblCurrentTrack->text());
    ShowBalloon(QStringLiteral("Aborted."));
}

int JobWindow::ConvertTask(int row)
{
    const QString name = CreateDestFileName(row);
    cGrid1->setSelectedRow(row);
    const JobRowCells cells = rowCells(row);
    l_ltmrItemSecs = JobRowSeconds(cells);
    l_ltmrItemSecsDone = 0;
    prepareRow(row);
    SetID3Tags(row);
    lblCurrentTrack->setText(GetFileName(cells.file));
    lblFilesToConvert->setText(QStringLiteral("Files: ") + QString::number(row) + QLatin1Char('/')
                               + QString::number(lastRow()));
    AddLog(QStringLiteral("Start to ") + m_spec.jobVerb + QStringLiteral(": ") + lblCurrentTrack->text()
           + QStringLiteral("..."));
    setRowSource(row, cells.file);

    const QString path = OutputPath(name);
    const QString refusal = CheckOutputPath(runDestination(), name, path);
    if (!refusal.isEmpty()) {
        l_bRunError = true;
        const QString line = QStringLiteral("Error: ") + refusal;
        AddLog(line);
        lblCurrentTrack->setText(line);
        setCaption(line);
        return 1;
    }
    if (!(m_spec.overwriteBox && chkOverWrite->isChecked()) && QFileInfo(path).exists()) {
        AddLog(QStringLiteral("File already exists."));
        const MsgResult answer = MsgBox(QStringLiteral("The file: '") + path + QStringLiteral("' already exists.")
                                            + kCrLf + kCrLf + QStringLiteral("Overwrite it?"),
                                        MsgButtons::YesNoCancel, MsgIcon::Information, QString(), this);
        if (answer == MsgResult::No)
            return 1;
        if (answer != MsgResult::Yes)
            return 2;
        AddLog(QStringLiteral("Overwrite it..."));
    }
    startRow(row, path);
    return 0;
}

void JobWindow::setRowSource(int row, const QString& sourceFile)
{
    (void)row;
    if (cAudioConverter1)
        cAudioConverter1->setSourceFile(sourceFile);
}

void JobWindow::startRow(int row, const QString& outputPath)
{
    if (!cAudioConverter1)
        return;
    const JobRowCells cells = rowCells(row);
    if (!IsWholeItem(cells)) {
        if (const auto start = WholeSeconds(cells.rangeStart))
            cAudioConverter1->setRangeStart(*start);
        if (const auto length = WholeSeconds(cells.rangeLength))
            cAudioConverter1->setRangeLength(*length);
    }
    cAudioConverter1->setDestinationFile(outputPath);
    cAudioConverter1->StartConvert();
}

void JobWindow::cAudioConverter1_Progress(int percent)
{
    if (percent < 1)
        return;
    if (m_spec.busyPointer)
        setMousePointer(vbDefault);
    prgCurrnet->setValue(percent);
    prgTotal->setValue((l_lCurrentRow - 1) * 100 + percent);
    if (m_spec.titleCaptionDuringRun)
        setCaption(ApplicationTitle());
    else
        setCaption(ProgressCaption(prgCurrnet->Value(), prgTotal->Value(), prgTotal->Max(), QLocale()));
    l_ltmrItemSecsDone = ItemSecondsDone(percent, l_ltmrItemSecs);
}

void JobWindow::cAudioConverter1_Done()
{
    AddLog(QStringLiteral("Done."));
    lblCurrentTrack->setText(QStringLiteral("Done."));
    l_ltmrFinishedSecs += l_ltmrItemSecs;
    l_lCurrentRow += 1;
    ConvertTracks();
}

void JobWindow::cAudioConverter1_Error(int code, const QString& text)
{
    l_bRunError = true;
    const QString line = QStringLiteral("Error: ") + text + QLatin1Char('(') + QString::number(code) + QLatin1Char(')');
    AddLog(line);
    if (!m_spec.titleCaptionDuringRun) {
        lblCurrentTrack->setText(line);
        setCaption(lblCurrentTrack->text());
    }
    setRunning(false);
    l_lCurrentRow += 1;
    ConvertTracks();
    if (m_spec.busyPointer)
        setMousePointer(vbDefault);
}

void JobWindow::cAudioConverter1_Aborted()
{
    setRunning(false);
    AddLog(QStringLiteral("Aborted."));
    lblCurrentTrack->setText(QStringLiteral("Aborted."));
    if (m_spec.busyPointer)
        setMousePointer(vbDefault);
    if (!m_spec.titleCaptionDuringRun)
        setCaption(lblCurrentTrack->text());
}

void JobWindow::cmdAbort_Click()
{
    if (!IsJobRunning())
        return;
    if (MsgBox(kAbortQuestion, MsgButtons::YesNo, MsgIcon::Information, QString(), this) != MsgResult::Yes)
        return;
    abortControl();
    ShowBalloon(QStringLiteral("Aborted."));
    Timer1.setEnabled(false);
}

void JobWindow::abortControl()
{
    if (cAudioConverter1)
        cAudioConverter1->Abort();
}

void JobWindow::Timer1_Timer()
{
    l_ltmrElapsedSecs += 1;
    const int32_t left = TimeLeftSeconds(l_ltmrElapsedSecs, l_ltmrItemSecsDone, l_ltmrFinishedSecs, g_ltmrItemSecsTotal);
    if (left == 0)
        return;
    lblTimeLeft->setText(TimeLeftText(left));
    if (!IsJobRunning()) {
        Timer1.setEnabled(false);
        lblTimeLeft->setText(QStringLiteral("Time Left: 00:00:00"));
    }
}

// ============================================================================
// Destination, target format and output names
// ============================================================================

int JobWindow::SetDestination()
{
    const QString format = cboTargetFormat->currentText();
    applyTargetFormat(format);
    AddLog(QStringLiteral("Destination format: ") + destinationFormatLogName(GetDestinationFormatIndex(format)));
    return 0;
}

void JobWindow::applyTargetFormat(const QString& formatText)
{
    if (cAudioConverter1)
        ApplyTargetFormat(*cAudioConverter1, formatText);
}

QString JobWindow::CreateDestFileName(int row)
{
    DestNameInput in;
    in.pattern = cboFileName->currentText();
    in.row = row;
    in.sourceFile = cellText(row, QStringLiteral("COL_FILE"));
    in.itemName = cellText(row, QStringLiteral("Item Name"));
    in.targetFormat = cboTargetFormat->currentText();
    in.now = JobNow();
    in.locale = QLocale();
    return app::CreateDestFileName(in);
}

QString JobWindow::GetSubFolder()
{
    return app::GetSubFolder(chkCreateSubFolder->isChecked(), txtUndeForlder->text());
}

QString JobWindow::OutputPath(const QString& name)
{
    return JoinOutputPath(runDestination(), GetSubFolder(), name);
}

QString JobWindow::runDestination() const
{
    return txtToPath->currentText();
}

void JobWindow::CheckUnderFolderEna()
{
    if (chkCreateSubFolder->isChecked()) {
        txtUndeForlder->setEnabled(true);
        if (isVisible()) {
            txtUndeForlder->setFocus();
            txtUndeForlder->selectAll();
        }
    } else {
        txtUndeForlder->setEnabled(false);
    }
}

void JobWindow::chkCreateSubFolder_Click()
{
    CheckUnderFolderEna();
}

void JobWindow::cboTargetFormat_Click()
{
    lblSetAsDefaultFormat->setEnabled(cboTargetFormat->currentText() != g_sTargetFormat);
}

void JobWindow::cboFileName_Click()
{
    lblSetAsDefaultFileName->setEnabled(cboFileName->currentText() != g_sFileNameFormat);
}

void JobWindow::txtToPath_Click()
{
    lblSetAsDefaultDestination->setEnabled(txtToPath->currentIndex() > 0);
}

void JobWindow::lblSetAsDefaultFormat_Click()
{
    frmOptions().SetDefaultTargetFormat(cboTargetFormat->currentText());
    lblSetAsDefaultFormat->setEnabled(false);
}

void JobWindow::lblSetAsDefaultFileName_Click()
{
    frmOptions().SetDefaultFileName(cboFileName->currentText());
    lblSetAsDefaultFileName->setEnabled(false);
}

void JobWindow::lblSetAsDefaultDestination_Click()
{
    {
        ComboLink history(txtToPath, [this] { txtToPath_Click(); });
        SavePathHistory(history);
    }
    reloadPathHistory();
    lblSetAsDefaultDestination->setEnabled(false);
}

void JobWindow::cmdEditTargetFormat_Click()
{
    g_frmAudioProp().ShowFormat(cboTargetFormat->currentText());
    ComboLink formats(cboTargetFormat, [this] { cboTargetFormat_Click(); });
    const int i = frmOptions().cboTargetFormat->currentIndex();
    if (i >= 0 && i < cboTargetFormat->count())
        formats.setListIndex(i);
    lblSetAsDefaultFormat_Click();
}

void JobWindow::cmdSelectPath_Click()
{
    QString folder = BrowseForFolder(QStringLiteral("Select a new directory"), txtToPath->currentText(), this, true,
                                     QString(), true, false);
    if (folder.isEmpty())
        return;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    txtToPath->setEditText(folder);
    {
        ComboLink history(txtToPath, [this] { txtToPath_Click(); });
        SavePathHistory(history);
    }
    reloadPathHistory();
}

void JobWindow::lblOpenDestinationDestinationFolder_Click()
{
    if (!txtToPath->currentText().endsWith(QLatin1Char('/')))
        txtToPath->setEditText(txtToPath->currentText() + QLatin1Char('/'));
    const QString path = txtToPath->currentText() + GetSubFolder();
    if (!QFileInfo(path).isDir()) {
        const QString question = QStringLiteral("The folder ") + path + QStringLiteral(" does not exist.")
                                 + QString(44, QLatin1Char(' ')) + kCrLf + kCrLf
                                 + QStringLiteral("Would you like to create it?");
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Information, QString(), this) != MsgResult::Yes)
            return;
        if (CreateFolderPath(path) != 0) {
            MsgBox(QStringLiteral("The path: ") + path + QStringLiteral(" cannot be created."), MsgButtons::OK,
                   MsgIcon::None, QString(), this);
            return; // nothing to open
        }
        {
            ComboLink history(txtToPath, [this] { txtToPath_Click(); });
            SavePathHistory(history);
        }
        reloadPathHistory();
    }
    ShellOpen(this, path);
}

void JobWindow::lblParameters_Click()
{
    g_frmProgParameters::ShowSection(2, this);
}

// ============================================================================
// Tags
// ============================================================================

void JobWindow::SetID3Tags(int row)
{
    auto tag = [&](const char* key) { return CreateID3TagsString(cellText(row, QLatin1String(key))); };
    const QString album = tag("COL_TAG_ALBUM");
    const QString artist = tag("COL_TAG_ARTIST");
    const QString comment = tag("COL_TAG_COMMENT");
    const QString genre = tag("COL_TAG_GEN");
    const QString title = tag("COL_TAG_TITLE");
    const QString track = tag("COL_TAG_TRACK");
    const QString year = tag("COL_TAG_YEAR");
    applyTags(album, artist, comment, genre, title, track, year);
}

void JobWindow::applyTags(const QString& album, const QString& artist, const QString& comment, const QString& genre,
                          const QString& title, const QString& track, const QString& year)
{
    if (!cAudioConverter1)
        return;
    cAudioConverter1->setTagAlbum(album);
    cAudioConverter1->setTagArtist(artist);
    cAudioConverter1->setTagComment(comment);
    cAudioConverter1->setTagGenre(genre);
    cAudioConverter1->setTagTitle(title);
    cAudioConverter1->setTagTrack(track);
    cAudioConverter1->setTagYear(year);
}

int32_t JobWindow::tagTrackNumber()
{
    return cGrid1->SelectedRow();
}

QString JobWindow::CreateID3TagsString(const QString& tagTemplate)
{
    TagTemplateInput in;
    in.trackNumber = tagTrackNumber();
    in.sourceName = GetFileName(cellText(l_lCurrentRow, QStringLiteral("COL_FILE")));
    in.itemName = cellText(l_lCurrentRow, QStringLiteral("Item Name"));
    in.range = cellText(l_lCurrentRow, QStringLiteral("Range"));
    in.now = JobNow();
    in.locale = QLocale();
    in.productName = g_sProductName;
    in.version = g_sVersion;
    return app::CreateID3TagsString(tagTemplate, in, m_spec.fullTagForm);
}

// ============================================================================
// End of job
// ============================================================================

void JobWindow::DoEndEvents()
{
    EndEventChoices c;
    c.playSound = chkPlaySound->isChecked();
    c.openFolder = chkOpenDestFolder->isChecked();
    c.noticeApp = chkNoticeApp->isChecked();
    c.turnOff = chkTurnOffComputer->isChecked();
    c.runError = l_bRunError;
    c.soundFile = g_sPlayAtEnd;
    c.folder = OutputFolder(txtToPath->currentText(), GetSubFolder());
    if (c.noticeApp) {
        const Placeholders fill = m_host.noticeAppPlaceholders
                                      ? m_host.noticeAppPlaceholders()
                                      : NoticeAppPlaceholders(QString(), QString(), QString(), QString());
        c.command = PrepareCommandLine(g_sAppNotice, fill);
    }
    // The window's own steps stand between the external program and the
    // countdown, which comes last.
    const bool turnOff = c.turnOff;
    c.turnOff = false;
    app::DoEndEvents(c, endActions());
    endStepsBeforeTurnOff();
    if (turnOff && !c.runError)
        endActions().showCountdown(kEndCountdownSeconds);
}

void JobWindow::lblEventsSettings_Click()
{
    frmOptions().ShowPage(QStringLiteral("Events"));
    loadEventBoxes();
}

} // namespace app
