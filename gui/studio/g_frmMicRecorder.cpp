/*
 * Records from an input device into a WAV file, plays a file back with a position slider, keeps a
 * time-stamped log in a text box placed below the visible area, and hands the finished file to the
 * main window's open items list. The cWave1 control records and plays; before each recording the
 * window builds a wave format record from the three format lists. cWave1's MeterLevel, DoneRecord
 * and DonePlay events and two timers keep the meter, the clock and the slider current.
 * m_confirmedPath carries an overwrite answer from the path dialog to Record, m_recordingPath and
 * m_stoppedByUser let DoneRecord word its message, and Form_Unload stops both timers and the
 * control.
 */
#include "gui/studio/g_frmMicRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <cmath>

#include "base/common/AppIdentity.h"
#include "base/common/TextFiles.h"
#include "base/lists/TreeNodeKey.h"
#include "base/settings/ProgramOptions.h"
#include "components/dialogs/CommonDialogs.h"
#include "components/platform/Messages.h"
#include "components/platform/Skin.h"
#include "components/platform/Timer.h"
#include "components/platform/Twips.h"
#include "components/wave/cWave.h"
#include "components/winctl/cProgressBar.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTreeView.h"
#include "gui/common/MainWindowHost.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

namespace {


// The device kind the window lists and records from (input devices).
constexpr qint32 kDeviceKind = 2;
// Buffer sizes passed unchanged to RecordStart and to PlayStart.
constexpr qint16 kRecordBuffer = 1600;
constexpr qint16 kPlayBuffer = 8000;
// Window width in twips; every control is placed against it, and the status bar spans all of it.
constexpr int kWindowWidth = 6600;
// The buttons' row, then the status bar: the log lies below what shows.
constexpr int kWindowHeight = 6270;

// A file the window can read, play or add (hidden names included: the user
// typed or chose the path).
bool isFile(const QString& path)
{
    // Empty text is refused before the file test, so a blank path box never counts as a file.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QPushButton* pictureButton(const QString& name, const QString& icon, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    // Icons come from the program's resources under ":/mainwindow/tango/" and are drawn 22 pixels
    // square.
    b->setIcon(QIcon(QStringLiteral(":/mainwindow/tango/") + icon + QStringLiteral(".png")));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tip);
    return b;
}

QPushButton* textButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QComboBox* dropDownList(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    return c;
}

QCheckBox* hiddenBox(const QString& name, const QString& caption, QWidget* parent)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    // These boxes never show, but the handlers still read their state: Form_Load checks the meter
    // box, and the other two stay unchecked unless code checks them.
    c->hide();
    return c;
}

} // namespace

// When no owner is given, the window is owned by the main window's widget, or has no owner when
// there is no main window either; m_main may be null, and mainWindow() covers that case.
g_frmMicRecorder::g_frmMicRecorder(IMainWindowHost* mainWindow, QWidget* owner)
    : Form(owner ? owner : mainWindow ? mainWindow->window() : nullptr)
    , m_main(mainWindow)
{
    setObjectName(QStringLiteral("g_frmMicRecorder"));
    // Fixed single border, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Audio Recorder"));
    setFont(settingsFont());
    setStartCentredOnScreen(true);

    picTitle = new QWidget(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setAutoFillBackground(true);
    placeTwips(picTitle, 0, 0, kWindowWidth, 375);
    lblTitle = label(QStringLiteral("lblTitle"), QStringLiteral("Audio Recorder"), picTitle);
    QFont titleFont = font();
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    placeTwips(lblTitle, 120, 60, 5000, 255);

    lblDevices = label(QStringLiteral("lblDevices"), QStringLiteral("Devices:"), this);
    placeTwips(lblDevices, 120, 540, 1000, 255);
    cboDevices = dropDownList(QStringLiteral("cboDevices"), this);
    placeTwips(cboDevices, 1200, 495, 5280, 315);

    lblWaveFile = label(QStringLiteral("lblWaveFile"), QStringLiteral("Destination Wave File:"), this);
    placeTwips(lblWaveFile, 120, 960, 3000, 255);
    txtAudioFile = new QLineEdit(this);
    txtAudioFile->setObjectName(QStringLiteral("txtAudioFile"));
    // The drive-letter default of the desktop this was designed on has no
    // meaning here: the file goes into the user's home folder.
    txtAudioFile->setText(QDir::homePath() + QStringLiteral("/wave_file.wav"));
    placeTwips(txtAudioFile, 120, 1215, 5820, 315);
    cmdPath = textButton(QStringLiteral("cmdPath"), QStringLiteral("..."), this);
    placeTwips(cmdPath, 6000, 1200, 480, 345);

    QFont bold = font();
    bold.setBold(true);
    lblRecorder = label(QStringLiteral("lblRecorder"), QStringLiteral("Recorder:"), this);
    lblRecorder->setFont(bold);
    placeTwips(lblRecorder, 120, 1680, 2000, 255);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Bits per sample:"), this);
    placeTwips(Label1, 120, 1980, 2000, 255);
    cboBitPerSample = dropDownList(QStringLiteral("cboBitPerSample"), this);
    placeTwips(cboBitPerSample, 120, 2235, 1950, 315);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Samples per second:"), this);
    placeTwips(Label2, 2280, 1980, 2100, 255);
    cboSamplesPerSec = dropDownList(QStringLiteral("cboSamplesPerSec"), this);
    placeTwips(cboSamplesPerSec, 2280, 2235, 1950, 315);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Channels:"), this);
    placeTwips(Label3, 4440, 1980, 2000, 255);
    cboChannels = dropDownList(QStringLiteral("cboChannels"), this);
    placeTwips(cboChannels, 4440, 2235, 2040, 315);

    cmdRecord = pictureButton(QStringLiteral("cmdRecord"), QStringLiteral("media-record"), QStringLiteral("Record"), this);
    placeTwips(cmdRecord, 120, 2700, 540, 420);
    cmdStopRec = pictureButton(QStringLiteral("cmdStopRec"), QStringLiteral("media-playback-stop"),
                               QStringLiteral("Stop"), this);
    placeTwips(cmdStopRec, 720, 2700, 540, 420);
    cmdPauseIn = textButton(QStringLiteral("cmdPauseIn"), QStringLiteral("Pause Record"), this);
    placeTwips(cmdPauseIn, 1380, 2700, 1500, 420);
    cmdUnPauseIn = textButton(QStringLiteral("cmdUnPauseIn"), QStringLiteral("Unpause Record"), this);
    placeTwips(cmdUnPauseIn, 2940, 2700, 1620, 420);
    lblRecTime = label(QStringLiteral("lblRecTime"), QStringLiteral("0:00:00"), this);
    QFont clockFont = font();
    clockFont.setPointSizeF(12);
    clockFont.setBold(true);
    lblRecTime->setFont(clockFont);
    lblRecTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lblRecTime, 4680, 2700, 1800, 420);

    prgMeter = new cProgressBar(this);
    prgMeter->setObjectName(QStringLiteral("prgMeter"));
    // cWave1's meter levels go into this bar unchanged, against a maximum of 120.
    prgMeter->setMax(120);
    prgMeter->setBackColor(0xFFFFFF);
    prgMeter->setBarColor(0x000000);
    placeTwips(prgMeter, 120, 3240, 6360, 255);

    chkMeterIn = hiddenBox(QStringLiteral("chkMeterIn"), QStringLiteral("Display meter"), this);
    placeTwips(chkMeterIn, 120, 3540, 6360, 255);
    chkPreScreen = hiddenBox(
        QStringLiteral("chkPreScreen"),
        QStringLiteral("Play the recorded audio buffers to a diferent sound device (for pre-screen)"), this);
    // The three hidden boxes share one place, which is harmless because none of them shows.
    placeTwips(chkPreScreen, 120, 3540, 6360, 255);
    chkCutSilence = hiddenBox(QStringLiteral("chkCutSilence"),
                              QStringLiteral("Cut the silence section from the end of recorded audio file"), this);
    placeTwips(chkCutSilence, 120, 3540, 6360, 255);

    lblPlayer = label(QStringLiteral("lblPlayer"), QStringLiteral("Player:"), this);
    lblPlayer->setFont(bold);
    placeTwips(lblPlayer, 120, 3660, 2000, 255);
    cmdPlay = pictureButton(QStringLiteral("cmdPlay"), QStringLiteral("media-playback-start"), QStringLiteral("Play"), this);
    placeTwips(cmdPlay, 120, 3960, 540, 420);
    cmdStop = pictureButton(QStringLiteral("cmdStop"), QStringLiteral("media-playback-stop"), QStringLiteral("Stop"), this);
    placeTwips(cmdStop, 720, 3960, 540, 420);
    cmdPauseOut = textButton(QStringLiteral("cmdPauseOut"), QStringLiteral("Pause Play"), this);
    placeTwips(cmdPauseOut, 1380, 3960, 1500, 420);
    cmdUnPauseOut = textButton(QStringLiteral("cmdUnPauseOut"), QStringLiteral("Unpause Play"), this);
    placeTwips(cmdUnPauseOut, 2940, 3960, 1620, 420);
    cSlider1 = new cSlider(this);
    cSlider1->setObjectName(QStringLiteral("cSlider1"));
    cSlider1->setMin(0);
    cSlider1->setMax(100);
    placeTwips(cSlider1, 120, 4500, 6360, 375);
    lblCurrentPositionSec = label(QStringLiteral("lblCurrentPositionSec"), QStringLiteral("0:00:00"), this);
    placeTwips(lblCurrentPositionSec, 120, 4920, 1500, 255);
    lbTotalLengthSec = label(QStringLiteral("lbTotalLengthSec"), QStringLiteral("0:00:00"), this);
    lbTotalLengthSec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lbTotalLengthSec, 4980, 4920, 1500, 255);

    cmdFileDetails = textButton(QStringLiteral("cmdFileDetails"), QStringLiteral("File Details"), this);
    cmdFileDetails->hide();
    placeTwips(cmdFileDetails, 120, 5400, 1500, 375);
    cmdAdd = textButton(QStringLiteral("cmdAdd"), QStringLiteral("Add"), this);
    cmdAdd->setFont(bold);
    placeTwips(cmdAdd, 3780, 5400, 1275, 375);
    cmdExit = textButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    placeTwips(cmdExit, 5205, 5400, 1275, 375);

    // The log lies below the visible area of the window.
    txtResults = new QPlainTextEdit(this);
    txtResults->setObjectName(QStringLiteral("txtResults"));
    txtResults->setReadOnly(true);
    txtResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtResults->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log's top is at the window's height, so it lies outside the fixed visible area but still
    // receives every line.
    placeTwips(txtResults, 120, kWindowHeight, 6360, 1800);

    cStatusBar1 = new cStatusBar(this);
    cStatusBar1->setObjectName(QStringLiteral("cStatusBar1"));
    // The status bar takes the bottom 375 twips: its top is at 6270 - 375 = 5895 twips.
    cStatusBar1->setGeometry(0, TwipsToPixels(kWindowHeight - 375), TwipsToPixels(kWindowWidth), TwipsToPixels(375));

    setFixedSize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));

    // The record timer adds one second to the clock per tick and the slider timer polls the play
    // position; each is switched on only when recording or playback has started.
    tmrRec = new cTimer(1000, false, this);
    tmSlider = new cTimer(100, false, this);
    cWave1 = new cWave(this);

    connect(cmdPath, &QPushButton::clicked, this, &g_frmMicRecorder::cmdPath_Click);
    connect(cmdRecord, &QPushButton::clicked, this, &g_frmMicRecorder::cmdRecord_Click);
    connect(cmdStopRec, &QPushButton::clicked, this, &g_frmMicRecorder::cmdStopRec_Click);
    connect(cmdPauseIn, &QPushButton::clicked, this, &g_frmMicRecorder::cmdPauseIn_Click);
    connect(cmdUnPauseIn, &QPushButton::clicked, this, &g_frmMicRecorder::cmdUnPauseIn_Click);
    // A box whose value changes, by the user or from code, runs its click handler.
    connect(chkMeterIn, &QCheckBox::toggled, this, &g_frmMicRecorder::chkMeterIn_Click);
    connect(chkPreScreen, &QCheckBox::toggled, this, &g_frmMicRecorder::chkPreScreen_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &g_frmMicRecorder::cmdPlay_Click);
    connect(cmdStop, &QPushButton::clicked, this, &g_frmMicRecorder::cmdStop_Click);
    connect(cmdPauseOut, &QPushButton::clicked, this, &g_frmMicRecorder::cmdPauseOut_Click);
    connect(cmdUnPauseOut, &QPushButton::clicked, this, &g_frmMicRecorder::cmdUnPauseOut_Click);
    connect(cmdFileDetails, &QPushButton::clicked, this, &g_frmMicRecorder::cmdFileDetails_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &g_frmMicRecorder::cmdAdd_Click);
    connect(cmdExit, &QPushButton::clicked, this, &g_frmMicRecorder::cmdExit_Click);
    connect(tmrRec, &cTimer::Timer, this, &g_frmMicRecorder::tmrRec_Timer);
    connect(tmSlider, &cTimer::Timer, this, &g_frmMicRecorder::tmSlider_Timer);
    connect(cWave1, &cWave::MeterLevel, this, &g_frmMicRecorder::cWave1_MeterLevel);
    connect(cWave1, &cWave::DoneRecord, this, &g_frmMicRecorder::cWave1_DoneRecord);
    connect(cWave1, &cWave::DonePlay, this, &g_frmMicRecorder::cWave1_DonePlay);
}

g_frmMicRecorder::~g_frmMicRecorder() = default;

IMainWindowHost& g_frmMicRecorder::mainWindow() const
{
    // Uses the host given at construction, or else the program's main window host.
    return m_main ? *m_main : mainWindowHost();
}

// ============================================================================
// Load, log, format record
// ============================================================================

void g_frmMicRecorder::Form_Load()
{
    // 1. Skin: title strip, window, slider and meter colours, pictures.
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(g_lAppColor), uint32_t(g_lAppTextColor));
    ApplySkin();
    bool backIsNumber = false;
    // The back colour setting is text and is applied only when it parses as a whole number after
    // trimming; " 16777215" is applied, while "abc" leaves the slider and meter colours as they
    // were.
    const qint64 back = g_sAppBackColor.trimmed().toLongLong(&backIsNumber);
    if (backIsNumber) {
        cSlider1->setBackColor(uint32_t(back));
        prgMeter->setBackColor(uint32_t(back));
    }
    prgMeter->setBarColor(uint32_t(g_lAppColor));
    // A skin back picture, when one exists, is drawn on the meter.
    const QPixmap backPicture = SkinPicture(g_sSkinBackPicture);
    if (!backPicture.isNull())
        prgMeter->setPicture(backPicture);

    // 2-4. The format lists and their defaults.
    cboBitPerSample->clear();
    cboBitPerSample->addItems({QStringLiteral("8"), QStringLiteral("16")});
    // Defaults are 16 bits, 44100 samples per second and Stereo, which the first BuildWaveFormat
    // below reads.
    cboBitPerSample->setCurrentIndex(1);
    cboSamplesPerSec->clear();
    cboSamplesPerSec->addItems({QStringLiteral("8000"), QStringLiteral("11025"), QStringLiteral("22050"),
                                QStringLiteral("44100")});
    cboSamplesPerSec->setCurrentIndex(3);
    cboChannels->clear();
    cboChannels->addItems({QStringLiteral("Mono"), QStringLiteral("Stereo")});
    cboChannels->setCurrentIndex(1);

    // 5. The meter on; its click handler writes the log's first line.
    chkMeterIn->setChecked(true);

    // 6. The wave format record.
    BuildWaveFormat();

    // 7-8. The input devices, the first one selected.
    cboDevices->clear();
    // Each entry reads "index - name - channels", and the list index is the device number that
    // Record and Play pass straight to cWave1.
    const qint32 count = cWave1->GetDeviceCount(kDeviceKind);
    for (qint32 i = 0; i < count; ++i) {
        WaveDeviceInfo info;
        cWave1->GetDeviceInfo(i, info, kDeviceKind);
        cboDevices->addItem(QString::number(i) + QStringLiteral(" - ") + info.Name + QStringLiteral(" - ") +
                            QString::number(info.Channels));
    }
    // With no input device the list stays empty and nothing is selected.
    if (cboDevices->count() > 0)
        cboDevices->setCurrentIndex(0);
}

WAVEFORMATEX g_frmMicRecorder::MakeWaveFormat(const QString& bitsText, const QString& rateText,
                                              const QString& channelsText)
{
    WAVEFORMATEX f;
    f.wFormatTag = 1;
    // Any text other than "Stereo" gives one channel.
    f.nChannels = channelsText == QLatin1String("Stereo") ? 2 : 1;
    // Text that is not a number parses to 0 here, leaving 0 bits or a rate of 0.
    f.wBitsPerSample = quint16(bitsText.trimmed().toUInt());
    f.nSamplesPerSec = rateText.trimmed().toUInt();
    // Worked out in floating point, then the nearest whole number.
    f.nBlockAlign = quint16(std::nearbyint(double(f.wBitsPerSample) / 8.0 * f.nChannels));
    f.nAvgBytesPerSec = quint32(f.nBlockAlign) * f.nSamplesPerSec;
    f.cbSize = 0;
    return f;
}

void g_frmMicRecorder::BuildWaveFormat()
{
    // m_format is rebuilt from the lists each time, so a change in the lists counts only at the
    // next Record or pre-screen open.
    m_format = MakeWaveFormat(cboBitPerSample->currentText(), cboSamplesPerSec->currentText(),
                              cboChannels->currentText());
}

void g_frmMicRecorder::AddToLog(const QString& message)
{
    // Each entry is the log time text, then the message, then CR LF.
    appendLog(LogTimeText() + message + kCrLf);
}

void g_frmMicRecorder::appendLog(const QString& text)
{
    // The box gets only what is added, so a long session never lays out
    // the whole log again; the caret goes to the end, showing the last line.
    m_log += text;
    QString shown = text;
    // m_log keeps CR LF, while the box is given plain newlines.
    shown.replace(kCrLf, QStringLiteral("\n"));
    QTextCursor c(txtResults->document());
    c.movePosition(QTextCursor::End);
    c.insertText(shown);
    txtResults->moveCursor(QTextCursor::End);
    txtResults->ensureCursorVisible();
}

bool g_frmMicRecorder::askOverwrite(const QString& path)
{
    // Only Yes counts as agreement; any other answer leaves the file alone.
    return MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" is already exists, overwrite it?"),
                  MsgButtons::YesNo, MsgIcon::Information, QString(), this) == MsgResult::Yes;
}

void g_frmMicRecorder::showMissingAudioFile(const QString& path)
{
    MsgBox(QStringLiteral("The audio file ") + path + QStringLiteral(" doesn't exists"), MsgButtons::OK,
           MsgIcon::Information, QString(), this);
}

// ============================================================================
// Recording
// ============================================================================

void g_frmMicRecorder::cmdPath_Click()
{
    FileDialogSettings.Filter = QStringLiteral("Audio Wav File (*.wav)") + QChar(0) + QStringLiteral("*.wav");
    FileDialogSettings.Title = QStringLiteral("Save as WAV file");
    FileDialogSettings.DefaultExtension = QStringLiteral("wav");
    QString initialName;
    const SelectedFiles chosen = ShowSave(this, initialName, true);
    // A cancelled dialog or an empty choice leaves the path box as it was.
    if (chosen.Cancelled)
        return;
    const QString path = chosen.file(1);
    if (path.isEmpty())
        return;
    if (isFile(path)) {
        if (!askOverwrite(path))
            return;
        // The answer is remembered for this exact path so that Record does not ask again; a chosen
        // path with no file there leaves m_confirmedPath as it was.
        m_confirmedPath = path;
    }
    txtAudioFile->setText(path);
}

void g_frmMicRecorder::cmdRecord_Click()
{
    // An existing file is replaced only when the user agrees (already done
    // when it was just chosen with "...").
    const QString path = txtAudioFile->text();
    // Record asks unless this exact path was confirmed in the dialog. If X was chosen and agreed
    // to, Record on X does not ask again; a path typed into the box with a file already there is
    // asked about.
    if (isFile(path) && path != m_confirmedPath && !askOverwrite(path))
        return;
    // A confirmation is used once, and it is cleared even if the start below fails, so the next
    // Record over that file asks again.
    m_confirmedPath.clear();

    // The user's format choice is the one recorded.
    BuildWaveFormat();
    // Cut silence, the meter and the pre-screen follow their boxes; with the pre-screen box
    // unchecked, PreScreenClose runs before every recording.
    if (chkCutSilence->isChecked()) {
        cWave1->setCutSilence(true);
        cWave1->setCutSilenceVal(20);
        AddToLog(QStringLiteral(": CutSilence=True, Val=20."));
    }
    if (chkMeterIn->isChecked()) {
        cWave1->setMeterIn(true);
        AddToLog(QStringLiteral(": MeterIn=True."));
    }
    if (chkPreScreen->isChecked()) {
        cWave1->PreScreenOpen(m_format, 0);
        AddToLog(QStringLiteral(": PreScreenOpen."));
    } else {
        cWave1->PreScreenClose();
        AddToLog(QStringLiteral(": PreScreenClose."));
    }
    const qint32 device = cboDevices->currentIndex();
    const qint32 code = cWave1->RecordStart(device, path, m_format, kRecordBuffer);
    // When the start fails, none of the run state changes: the clock stays off and Record stays
    // enabled.
    if (code != 0) {
        const QString why = cWave1->GetErrorText(code);
        AddToLog(QStringLiteral(": Error RecordStart .") + why);
        MsgBox(QStringLiteral("The recording could not be started.") + kCrLf + kCrLf + why, MsgButtons::OK,
               MsgIcon::Information, QString(), this);
        return;
    }
    // Run state for DoneRecord's message: the file being written, and that the user has not yet
    // stopped it. The clock starts again from zero.
    m_recordingPath = path;
    m_stoppedByUser = false;
    m_recSeconds = 0;
    tmrRec->setEnabled(true);
    cmdRecord->setEnabled(false);
    AddToLog(QStringLiteral(": RecordStart Success."));
    cmdFileDetails->setEnabled(false);
    // File Details and cut silence stay off while recording; DoneRecord turns them back on.
    chkCutSilence->setEnabled(false);
}

void g_frmMicRecorder::cmdStopRec_Click()
{
    const qint32 code = cWave1->RecordStop();
    if (code == 0) {
        // Only a successful stop marks the run as stopped by the user, which changes DoneRecord's
        // wording when the recording ends with an error.
        m_stoppedByUser = true;
        AddToLog(QStringLiteral(": RecordStop Success."));
    } else {
        AddToLog(QStringLiteral(": Error RecordStop .") + cWave1->GetErrorText(code));
    }
}

void g_frmMicRecorder::cmdPauseIn_Click()
{
    cWave1->RecordPause();
    AddToLog(QStringLiteral(": RecordPause."));
}

void g_frmMicRecorder::cmdUnPauseIn_Click()
{
    // Unpause does nothing unless the recording is paused, so a stray click logs nothing.
    if (!cWave1->IsRecordPaused())
        return;
    cWave1->RecordUnPause();
    AddToLog(QStringLiteral(": RecordUnPause."));
}

void g_frmMicRecorder::chkMeterIn_Click()
{
    if (chkMeterIn->isChecked()) {
        cWave1->setMeterIn(true);
        AddToLog(QStringLiteral(": MeterIn=True."));
    } else {
        cWave1->setMeterIn(false);
        AddToLog(QStringLiteral(": MeterIn=False."));
    }
}

void g_frmMicRecorder::chkPreScreen_Click()
{
    if (chkPreScreen->isChecked()) {
        // The format is rebuilt before the pre-screen opens so that it matches the lists as they
        // are now; checking the box from code runs this too.
        BuildWaveFormat();
        cWave1->PreScreenOpen(m_format, 0);
        AddToLog(QStringLiteral(": PreScreenOpen."));
    } else {
        cWave1->PreScreenClose();
        AddToLog(QStringLiteral(": PreScreenClose."));
    }
}

void g_frmMicRecorder::cWave1_MeterLevel(qint16 level)
{
    // Each level is shown as it arrives, on the bar whose maximum is 120.
    prgMeter->setValue(level);
}

void g_frmMicRecorder::cWave1_DoneRecord()
{
    AddToLog(QStringLiteral(": DoneRecord Event."));
    cmdRecord->setEnabled(true);
    chkCutSilence->setEnabled(true);
    cmdFileDetails->setEnabled(true);
    // The clock stops, and lblRecTime keeps the last count.
    tmrRec->setEnabled(false);
    // A recording whose file could not be written in full is not taken for
    // one that ended well: one the user stopped could not be finished (its
    // last steps failed), any other was cut short by a failed write.
    const qint32 code = cWave1->RecordEndError();
    // A recording that ended with no error needs no message.
    if (code == 0)
        return;
    // If the user pressed Stop and the end then failed, the message says "could not be finished";
    // if the control ended on its own with an error, it says "stopped early".
    const QString said = m_stoppedByUser
                             ? QStringLiteral("The recording could not be finished. The file ") + m_recordingPath
                                   + QStringLiteral(" may not hold all that was recorded.")
                             : QStringLiteral("The recording stopped early. The file ") + m_recordingPath
                                   + QStringLiteral(" holds what was recorded up to then.");
    MsgBox(said + kCrLf + kCrLf + cWave1->GetErrorText(code), MsgButtons::OK, MsgIcon::Information, QString(), this);
}

void g_frmMicRecorder::tmrRec_Timer()
{
    // Record is disabled again on every tick while the clock runs.
    cmdRecord->setEnabled(false);
    ++m_recSeconds;
    // The count goes up one per tick and cWave1 formats it as clock text; after 75 ticks, for
    // example, FormatTime receives 75.
    lblRecTime->setText(cWave1->FormatTime(m_recSeconds));
}

// ============================================================================
// Playback and file details
// ============================================================================

void g_frmMicRecorder::cmdPlay_Click()
{
    const QString path = txtAudioFile->text();
    if (!isFile(path)) {
        showMissingAudioFile(path);
        return;
    }
    // A file that is already playing is not restarted, and the click does nothing.
    if (cWave1->IsPlaying())
        return;
    WaveFileInfo info;
    // The file's info is read before playback starts, so its total length can be shown once
    // PlayStart succeeds.
    cWave1->GetWaveInfo(path, info);
    // The same list index used for recording selects the device here, narrowed to 16 bits for
    // PlayStart.
    const qint32 code = cWave1->PlayStart(path, qint16(cboDevices->currentIndex()), kPlayBuffer);
    if (code != 0) {
        AddToLog(QStringLiteral(": Error Play Start:") + cWave1->GetErrorText(code));
        return;
    }
    lbTotalLengthSec->setText(cWave1->FormatTime(info.SecondsLength));
    tmSlider->setEnabled(true);
    // An empty line in the log separates each playback from what came before.
    appendLog(kCrLf);
    AddToLog(QStringLiteral(": PlayeStart Success."));
    cmdFileDetails->setEnabled(false);
}

void g_frmMicRecorder::cmdStop_Click()
{
    // The slider stops and goes back to 0 even when PlayStop fails; an error is logged before this
    // and success after it.
    const qint32 code = cWave1->PlayStop();
    if (code != 0)
        AddToLog(QStringLiteral(": Error PlayStop .") + cWave1->GetErrorText(code));
    tmSlider->setEnabled(false);
    cSlider1->setValue(0);
    if (code == 0)
        AddToLog(QStringLiteral(": PlayStop Success."));
}

void g_frmMicRecorder::cmdPauseOut_Click()
{
    cWave1->PlayPause();
    AddToLog(QStringLiteral(": PlayPause."));
}

void g_frmMicRecorder::cmdUnPauseOut_Click()
{
    cWave1->PlayUnPause();
    AddToLog(QStringLiteral(": PlayUnPause."));
}

void g_frmMicRecorder::cWave1_DonePlay()
{
    AddToLog(QStringLiteral(": DonePlay Event."));
    // DonePlay only logs and enables File Details again; the slider timer is stopped only by Stop
    // and by unload.
    cmdFileDetails->setEnabled(true);
}

void g_frmMicRecorder::tmSlider_Timer()
{
    // The play percentage goes straight onto the slider, whose range was set to 0 to 100.
    cSlider1->setValue(cWave1->GetPlayPercent());
    lblCurrentPositionSec->setText(cWave1->FormatTime(cWave1->GetPlaySeconds()));
}

void g_frmMicRecorder::cmdFileDetails_Click()
{
    const QString path = txtAudioFile->text();
    if (!isFile(path)) {
        showMissingAudioFile(path);
        return;
    }
    WaveFileInfo info;
    cWave1->GetWaveInfo(path, info);
    // The ":" entry stamps the time; the detail lines after it carry no stamp, and each is "label:
    // value" followed by CR LF.
    AddToLog(QStringLiteral(":"));
    auto line = [](const char* label, qint64 value) {
        return QString::fromLatin1(label) + QString::number(value) + kCrLf;
    };
    QString lines;
    lines += QStringLiteral("FileName: ") + info.FileName + kCrLf;
    lines += QStringLiteral("FilePath: ") + info.FilePath + kCrLf;
    // FileLen is the size on disk from QFileInfo, not a value from the wave info.
    lines += line("FileLen: ", QFileInfo(path).size());
    lines += line("SecondsLength: ", info.SecondsLength);
    // Each field is cast to a signed type of its own width before printing; a stereo file prints
    // "nChannels: 2".
    lines += line("cbSize: ", qint16(info.cbSize));
    lines += line("wFormatTag: ", qint16(info.wFormatTag));
    lines += line("nAvgBytesPerSec: ", qint32(info.nAvgBytesPerSec));
    lines += line("nBlockAlign: ", qint16(info.nBlockAlign));
    lines += line("nChannels: ", qint16(info.nChannels));
    lines += line("nSamplesPerSec: ", qint32(info.nSamplesPerSec));
    lines += line("wBitsPerSample: ", qint16(info.wBitsPerSample));
    appendLog(lines);
}

// ============================================================================
// Adding, Exit, unload
// ============================================================================

void g_frmMicRecorder::cmdAdd_Click()
{
    const QString path = txtAudioFile->text();
    if (!isFile(path)) {
        MsgBox(QStringLiteral("The file:") + path + QStringLiteral(" was not found."), MsgButtons::OK,
               MsgIcon::Information, QString(), this);
        return;
    }
    // A file of 64 bytes or fewer counts as empty, and it is not added.
    if (QFileInfo(path).size() <= 64) {
        MsgBox(QStringLiteral("The file:") + path + QStringLiteral(" is empty."), MsgButtons::OK,
               MsgIcon::Information, QString(), this);
        return;
    }
    // Only an items list takes files: not a CD drive (its rows are the
    // disc's tracks) nor a root.
    IMainWindowHost& main = mainWindow();
    if (!main.isLoaded() || !main.listSelected()) {
        MsgBox(QStringLiteral("Select an Items List under \"Items Lists\" to add the file to."), MsgButtons::OK,
               MsgIcon::Information, QString(), this);
        return;
    }
    // The add-files window, then the list's file and its status panel.
    main.addFilesToList(QStringList{path});
    // After adding, the window unloads, which ends LaunchAudioRecorder's modal show.
    Unload();
}

void g_frmMicRecorder::cmdExit_Click()
{
    Unload();
}

void g_frmMicRecorder::Form_Unload(int& cancel)
{
    (void)cancel;
    // Both timers stop first so that no tick reaches the control after it is released; playback
    // and recording are then stopped before Release.
    tmrRec->setEnabled(false);
    tmSlider->setEnabled(false);
    cWave1->PlayStop();
    cWave1->RecordStop();
    cWave1->Release();
}

} // namespace app
