// The job-window frame's widgets: the title strip, bars and labels, the
// three pages with the standard Settings and Events controls, the buttons
// and the status bar, and their handlers' wiring.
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

namespace app {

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
} // namespace app
