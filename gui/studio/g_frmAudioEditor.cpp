/*
 * Builds the Audio Analyser window in twips, feeds the editor control's events into the format and
 * selection labels, and saves a selection as a new WAV file, optionally adding it to the open
 * items list. The toolbar's save and the Add Selection button both go through saveSelectionTold,
 * which calls SaveSelectionAs; the editor then ends the save through SaveDone, Aborted or Error,
 * and each of these sets m_saveOutcome, which the callers read once the save call returns. A
 * single window per run is kept in the instance pointer, which becomes null when the window is
 * deleted.
 */
#include "gui/studio/g_frmAudioEditor.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "base/common/TimeSizeHelpers.h"
#include "base/lists/TreeNodeKey.h"
#include "base/settings/ProgramOptions.h"
#include "base/settings/TitleColours.h"
#include "base/studio/StudioRules.h"
#include "components/dialogs/CommonDialogs.h"
#include "components/editor/cAudioEditor.h"
#include "components/platform/Messages.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cReBar.h"
#include "components/winctl/cToolbar.h"
#include "components/winctl/cTreeView.h"
#include "gui/lists/g_frmStat.h"
#include "gui/common/MainWindowHost.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

namespace {

// The window's fixed size in twips; every control below is placed against these numbers, and
// TwipsToPixels turns them into Qt pixels.
constexpr int kWidth = 9600;  // twips
constexpr int kHeight = 7020;

// Toolbar button keys: Form_Load passes them to AddButton and tlbrList_ButtonClick compares the
// clicked button's key with them, so both places must use the same constants.
const QString kPlay = QStringLiteral("Play");
const QString kPause = QStringLiteral("Pause");
const QString kStop = QStringLiteral("Stop");
const QString kZoom = QStringLiteral("Zoom");
const QString kRestore = QStringLiteral("Restore");
const QString kSaveSelection = QStringLiteral("Save Selection");
const QString kAbort = QStringLiteral("Abort");

// A QPointer turns null once its window is deleted, so the accessor and AudioEditorExists see a
// deleted window as gone rather than keeping a dangling pointer.
QPointer<class g_frmAudioEditor>& instance()
{
    static QPointer<class g_frmAudioEditor> window;
    return window;
}

} // namespace

g_frmAudioEditor::g_frmAudioEditor(QWidget* owner)
    : Form(owner)
{
    setObjectName(QStringLiteral("g_frmAudioEditor"));
    // Fixed single border, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Audio Analyzer"));
    setStartCentredOnScreen(true);
    setFont(settingsFont());
    // The layout is absolute, so the window keeps one fixed size instead of following resizes.
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));

    picTitle = new QWidget(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setAutoFillBackground(true);
    placeTwips(picTitle, 0, 0, kWidth, 375);
    lblTitle = new QLabel(QStringLiteral("Audio Analyzer"), picTitle);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = font();
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    placeTwips(lblTitle, 120, 60, 6000, 255);

    cAudioEditor1 = new cAudioEditor(this);
    cAudioEditor1->setObjectName(QStringLiteral("cAudioEditor1"));
    // The editor fills the width less a 120-twip margin on each side: 9600 - 240 = 9360 twips.
    placeTwips(cAudioEditor1, 120, 480, kWidth - 240, 2760);

    picList = new QWidget(this);
    picList->setObjectName(QStringLiteral("picList"));
    picList->setAutoFillBackground(true);
    placeTwips(picList, 120, 3300, kWidth - 240, 480);
    rbrList = new cReBar(picList);
    tlbrList = new cToolbar(picList);
    tlbrList->setObjectName(QStringLiteral("tlbrList"));

    // The two frames share the width left after three 120-twip margins: (9600 - 360) / 2 = 4620
    // twips each, and the second starts at 240 + 4620 = 4860.
    const int frameWidth = (kWidth - 360) / 2;
    fraInfo = new QGroupBox(QStringLiteral("File Information"), this);
    fraInfo->setObjectName(QStringLiteral("fraInfo"));
    placeTwips(fraInfo, 120, 3900, frameWidth, 1980);
    lblInfoSamples = infoRow(fraInfo, 0, QStringLiteral("Info Samples"), "lblInfoSamples");
    lblInfoBits = infoRow(fraInfo, 1, QStringLiteral("Info Bits"), "lblInfoBits");
    lblInfoChannels = infoRow(fraInfo, 2, QStringLiteral("Info Channels"), "lblInfoChannels");
    lblNumOfSamples = infoRow(fraInfo, 3, QStringLiteral("Total Samples"), "lblNumOfSamples");
    lblLength = infoRow(fraInfo, 4, QStringLiteral("Time Length"), "lblLength", true);

    fraSelection = new QGroupBox(QStringLiteral("Selection Position"), this);
    fraSelection->setObjectName(QStringLiteral("fraSelection"));
    placeTwips(fraSelection, 240 + frameWidth, 3900, frameWidth, 1980);
    lblSamplesStart = infoRow(fraSelection, 0, QStringLiteral("Samples Start"), "lblSamplesStart");
    lblSamplesEnd = infoRow(fraSelection, 1, QStringLiteral("Samples End"), "lblSamplesEnd");
    lblTimeStart = infoRow(fraSelection, 2, QStringLiteral("Time Start"), "lblTimeStart");
    lblTimeEnd = infoRow(fraSelection, 3, QStringLiteral("Time End"), "lblTimeEnd");
    lblSelectedTime = infoRow(fraSelection, 4, QStringLiteral("Selected Time"), "lblSelectedTime");

    prgCurrnet = new XP_ProgressBar(this);
    prgCurrnet->setObjectName(QStringLiteral("prgCurrnet"));
    placeTwips(prgCurrnet, 120, 6000, kWidth - 240, 255);

    cmdAddSelection = new QPushButton(QStringLiteral("Add Selection"), this);
    cmdAddSelection->setObjectName(QStringLiteral("cmdAddSelection"));
    // Three 1440-twip buttons with 120-twip gaps, aligned to the right margin: Add Selection
    // starts at 9600 - 120 - 4320 - 240 = 4920, Abort at 6480 and Exit at 8040.
    placeTwips(cmdAddSelection, kWidth - 120 - 3 * 1440 - 2 * 120, 6480, 1440, 375);
    cmdAbort = new QPushButton(QStringLiteral("Abort"), this);
    cmdAbort->setObjectName(QStringLiteral("cmdAbort"));
    placeTwips(cmdAbort, kWidth - 120 - 2 * 1440 - 120, 6480, 1440, 375);
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    placeTwips(cmdExit, kWidth - 120 - 1440, 6480, 1440, 375);

    txtWavFile = new QLineEdit(this);
    txtWavFile->setObjectName(QStringLiteral("txtWavFile"));
    // Hidden holder of the WAV path the launch wrote; SaveSelectionAs hands it to the editor as
    // the save source, and Add Selection checks that the file exists.
    txtWavFile->hide();

    connect(tlbrList, &cToolbar::ButtonClick, this, &g_frmAudioEditor::tlbrList_ButtonClick);
    connect(cmdAddSelection, &QPushButton::clicked, this, &g_frmAudioEditor::cmdAddSelection_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &g_frmAudioEditor::cmdAbort_Click);
    connect(cmdExit, &QPushButton::clicked, this, &g_frmAudioEditor::cmdExit_Click);
    connect(cAudioEditor1, &cAudioEditor::FileLoaded, this, &g_frmAudioEditor::cAudioEditor1_FileLoaded);
    connect(cAudioEditor1, &cAudioEditor::SelectionChanged, this, &g_frmAudioEditor::cAudioEditor1_SelectionChanged);
    connect(cAudioEditor1, &cAudioEditor::Progress, this, &g_frmAudioEditor::cAudioEditor1_Progress);
    connect(cAudioEditor1, &cAudioEditor::SaveDone, this, &g_frmAudioEditor::cAudioEditor1_SaveDone);
    connect(cAudioEditor1, &cAudioEditor::Aborted, this, &g_frmAudioEditor::cAudioEditor1_Aborted);
    connect(cAudioEditor1, &cAudioEditor::Error, this, &g_frmAudioEditor::cAudioEditor1_Error);
    connect(cAudioEditor1, &cAudioEditor::PlayDone, this, &g_frmAudioEditor::cAudioEditor1_PlayDone);
}

g_frmAudioEditor::~g_frmAudioEditor()
{
    // The editor control is released here as well as in Form_Unload, so a window that is deleted
    // without being unloaded still releases it.
    cAudioEditor1->Release();
}

QLabel* g_frmAudioEditor::infoRow(QGroupBox* frame, int row, const QString& caption, const char* name, bool bold)
{
    // Rows begin 300 twips down inside the frame and are 315 apart: row 4 sits at 300 + 4 * 315 =
    // 1560.
    const int top = 300 + row * 315;
    auto* label = new QLabel(caption, frame);
    placeTwips(label, 120, top, 1500, 255);
    auto* dash = new QLabel(QStringLiteral("-"), frame);
    placeTwips(dash, 1680, top, 150, 255);
    auto* value = new QLabel(frame);
    value->setObjectName(QString::fromLatin1(name));
    placeTwips(value, 1860, top, 2600, 255);
    if (bold) {
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
    }
    // Only the value label is named and returned; the caption and the dash belong to the frame and
    // are not touched again.
    return value;
}

void g_frmAudioEditor::Form_Load()
{
    SetFormIcon(this, QStringLiteral("document_pulse"), true);
    // The title strip and the editor, frame and progress colours all come from the program's skin
    // settings, so they are applied on load rather than in the constructor.
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(AppTitleColor()), uint32_t(AppTitleTextColor()));
    ApplySkin();
    ApplySkinBackColor({fraInfo, fraSelection, picList});
    cAudioEditor1->setForeColor(uint32_t(g_lAppTextColor));
    cAudioEditor1->setBorderColor(uint32_t(g_lAppColor));
    cAudioEditor1->setBackColor(uint32_t(g_lAppColor));
    prgCurrnet->setColor(uint32_t(g_lAppColor));

    // The list toolbar with the main window's pictures, in a rebar band.
    tlbrList->SetImageList(mainWindowHost().images());
    tlbrList->CreateToolbar(16, false, true, true);
    tlbrList->AddButton(QStringLiteral("Play"), 55, QString(), 0, QStringLiteral("Play"), cToolbar::tbrNormal, kPlay);
    tlbrList->AddButton(QStringLiteral("Pause"), 67, QString(), 0, QStringLiteral("Pause"), cToolbar::tbrNormal, kPause);
    tlbrList->AddButton(QStringLiteral("Stop"), 40, QString(), 0, QStringLiteral("Stop"), cToolbar::tbrNormal, kStop);
    // A separator has no key, so a click on it matches none of the branches in
    // tlbrList_ButtonClick.
    tlbrList->AddButton(QString(), -1, QString(), 0, QString(), cToolbar::tbrSeparator);
    tlbrList->AddButton(QStringLiteral("Zoom"), 68, QString(), 0, QStringLiteral("Zoom"), cToolbar::tbrNormal, kZoom);
    tlbrList->AddButton(QStringLiteral("Restore"), 62, QString(), 0, QStringLiteral("Restore"), cToolbar::tbrNormal,
                        kRestore);
    tlbrList->AddButton(QString(), -1, QString(), 0, QString(), cToolbar::tbrSeparator);
    tlbrList->AddButton(QStringLiteral("Save Selection As..."), 5, QString(), 0, QStringLiteral("Save As"),
                        cToolbar::tbrNormal, kSaveSelection);
    tlbrList->AddButton(QString(), -1, QString(), 0, QString(), cToolbar::tbrSeparator);
    tlbrList->AddButton(QStringLiteral("Abort Operation"), 27, QString(), 0, QStringLiteral("Abort"),
                        cToolbar::tbrNormal, kAbort);
    // The rebar is created only once the toolbar holds all its buttons, and it takes the toolbar's
    // handle as its one band.
    rbrList->Create(picList);
    rbrList->AddBand(tlbrList->hWnd(), QString(), false, false, QStringLiteral("Toolbar1"));
}

void g_frmAudioEditor::Form_Unload(int& cancel)
{
    (void)cancel;
    cAudioEditor1->Release();
}

void g_frmAudioEditor::tlbrList_ButtonClick(int index)
{
    const QString key = tlbrList->ButtonKey(index);
    if (key == kPlay) {
        // A zero return from Play counts as started: Play stays disabled until Stop, an abort or
        // PlayDone enables it again, so playback cannot be started twice.
        if (cAudioEditor1->Play() == 0)
            tlbrList->setButtonEnabled(kPlay, false);
    } else if (key == kPause) {
        // One button toggles: a paused editor resumes and a playing one pauses.
        if (cAudioEditor1->IsPaused())
            cAudioEditor1->Resume();
        else
            cAudioEditor1->Pause();
    } else if (key == kStop) {
        cAudioEditor1->Stop();
        tlbrList->setButtonEnabled(kPlay, true);
    } else if (key == kZoom) {
        cAudioEditor1->Zoom();
    } else if (key == kRestore) {
        cAudioEditor1->ZoomRestore();
    } else if (key == kSaveSelection) {
        // The toolbar save leaves the window open; if the save fails, the reason is shown after
        // this prefix.
        saveSelectionTold(QStringLiteral("The selection was not saved: "));
    }
    // "Abort" has no action of its own here: the window's Abort button aborts.
}

void g_frmAudioEditor::setSaveButtons(bool addOn, bool saveOn)
{
    // While a save runs both ways to save are off, and each of the editor's end events turns them
    // back on, so a second save cannot start over the first.
    cmdAddSelection->setEnabled(addOn);
    tlbrList->setButtonEnabled(kSaveSelection, saveOn);
}

QString g_frmAudioEditor::SaveSelectionAs()
{
    // The filter uses the NUL-separated form the dialog helper reads: a description, NUL, a
    // pattern, NUL.
    FileDialogSettings.Filter = QStringLiteral("Wav Audio Files (*.wav)") + QChar(0) + QStringLiteral("*.wav") + QChar(0);
    FileDialogSettings.Title = QStringLiteral("Save Selection As");
    FileDialogSettings.DefaultExtension = QStringLiteral("wav");
    QString initial;
    const SelectedFiles chosen = ShowSave(this, initial, true);
    // A cancelled dialog or an empty choice returns empty text, which the callers read as
    // cancelled; nothing is saved and m_saveOutcome keeps its old value.
    if (chosen.Cancelled || chosen.file(1).isEmpty())
        return QString();
    const QString path = chosen.file(1);

    cAudioEditor1->SetSaveSource(txtWavFile->text());
    cAudioEditor1->setDestinationFile(path);
    // The range is read back from the selection labels: the start is Time Start in ms, and the
    // length is Time End minus the start. For example, a selection from 1500 ms to 4000 ms saves
    // 2500 ms.
    const int32_t start = AnalyserLabelMs(lblTimeStart->text());
    cAudioEditor1->setRangeStart(start);
    cAudioEditor1->setRangeLength(AnalyserLabelMs(lblTimeEnd->text()) - start);
    setSaveButtons(false, false);
    // The outcome is reset before the save starts so that the end events describe this save and
    // not an earlier one; Aborted only writes its outcome while it is still None.
    m_saveOutcome = SaveOutcome::None;
    m_saveError.clear();
    // The callers read m_saveOutcome as soon as this returns.
    cAudioEditor1->SaveSelection();
    return path;
}

QString g_frmAudioEditor::saveSelectionTold(const QString& whenFailed)
{
    const QString path = SaveSelectionAs();
    // A window closed while saving has nobody to tell.
    if (!path.isEmpty() && IsLoaded() && m_saveOutcome == SaveOutcome::Failed)
        MsgBox(whenFailed + m_saveError, MsgButtons::OK, MsgIcon::Information, QString(), this);
    return path;
}

void g_frmAudioEditor::cmdAddSelection_Click()
{
    // The selection joins the list that is open in the main window; a root
    // or a CD drive holds no list file to add it to.
    IMainWindowHost& main = mainWindowHost();
    if (!main.listSelected()) {
        MsgBox(QStringLiteral("Select the items list to add the selection to: one of the lists under \"Items Lists\"."),
               MsgButtons::OK, MsgIcon::Information, QString(), this);
        return;
    }
    const QString wavFile = txtWavFile->text();
    const QFileInfo info(wavFile);
    // An empty path box is reported the same way as a path that does not exist.
    if (wavFile.isEmpty() || !info.isFile()) {
        MsgBox(QStringLiteral("The file:") + wavFile + QStringLiteral(" was not found."), MsgButtons::OK,
               MsgIcon::Information, QString(), this);
        return;
    }
    // A file of 64 bytes or fewer is reported as empty, and nothing is saved or added.
    if (info.size() <= 64) {
        MsgBox(QStringLiteral("The file:") + wavFile + QStringLiteral(" is empty."), MsgButtons::OK,
               MsgIcon::Information, QString(), this);
        return;
    }

    const QString path =
        saveSelectionTold(QStringLiteral("The selection was not saved, so it was not added to the list: "));
    if (path.isEmpty() || !IsLoaded() || m_saveOutcome != SaveOutcome::Done)
        return; // cancelled, closed while saving, aborted or failed (told)

    // Only a finished save reaches the list. The window then unloads, which ends the launch's
    // modal show.
    main.addFilesToList({path});
    Unload();
}

void g_frmAudioEditor::cmdAbort_Click()
{
    // Aborts whatever the editor is running; a save in progress then ends through the Aborted
    // handler, which turns both ways to save back on.
    cAudioEditor1->Abort();
}

void g_frmAudioEditor::cmdExit_Click()
{
    // Exit aborts first, so playback or a save does not go on after the window has unloaded.
    cAudioEditor1->Abort();
    Unload();
}

// Shows the opened file's format and selects all of it: samples from 0 to TotalSamples, time from
// 0 to the full length.
void g_frmAudioEditor::cAudioEditor1_FileLoaded(int SamplesPerSec, int BitsPerSample, int Channels,
                                                int LengthSeconds, int TotalSamples)
{
    lblInfoBits->setText(QString::number(BitsPerSample));
    lblInfoChannels->setText(QString::number(Channels));
    lblInfoSamples->setText(QString::number(SamplesPerSec));
    lblNumOfSamples->setText(QString::number(TotalSamples));
    lblLength->setText(SecondsToTime(LengthSeconds));
    lblSamplesStart->setText(QStringLiteral("0"));
    lblSamplesEnd->setText(QString::number(TotalSamples));
    lblTimeStart->setText(AnalyserTimeText(0));
    // Time End is written in whole milliseconds with the clock time in brackets; for 95 seconds it
    // reads "95000 ms [" followed by SecondsToTime(95) and "]". The length is widened to 64 bits
    // before the multiplication.
    lblTimeEnd->setText(QString::number(int64_t(LengthSeconds) * 1000) + QStringLiteral(" ms [")
                        + SecondsToTime(LengthSeconds) + QLatin1Char(']'));
    // At load the selected time equals the whole length.
    lblSelectedTime->setText(lblTimeEnd->text());
}

void g_frmAudioEditor::cAudioEditor1_SelectionChanged(int SampleStart, int SampleEnd, int MsStart, int MsEnd)
{
    lblSamplesStart->setText(QString::number(SampleStart));
    lblSamplesEnd->setText(QString::number(SampleEnd));
    lblTimeStart->setText(AnalyserTimeText(MsStart));
    lblTimeEnd->setText(AnalyserTimeText(MsEnd));
    // The difference is taken in 64 bits; a selection from 1500 to 4000 ms shows 2500 ms.
    lblSelectedTime->setText(AnalyserTimeText(int64_t(MsEnd) - MsStart));
}

void g_frmAudioEditor::cAudioEditor1_Progress(int Percent)
{
    prgCurrnet->setValue(Percent);
}

void g_frmAudioEditor::cAudioEditor1_SaveDone()
{
    // The save finished, so both ways to save come back.
    m_saveOutcome = SaveOutcome::Done;
    setSaveButtons(true, true);
}

void g_frmAudioEditor::cAudioEditor1_Aborted()
{
    // An abort does not overwrite Done or Failed: an error reported earlier keeps its reason for
    // saveSelectionTold.
    if (m_saveOutcome == SaveOutcome::None)
        m_saveOutcome = SaveOutcome::Aborted;
    // Play is enabled again after any abort, as it is after Stop.
    tlbrList->setButtonEnabled(kPlay, true);
    setSaveButtons(true, true);
}

void g_frmAudioEditor::cAudioEditor1_Error(int code, const QString& text)
{
    // The failure is kept as "text(code)" so that saveSelectionTold can append it to its message.
    m_saveOutcome = SaveOutcome::Failed;
    m_saveError = text + QLatin1Char('(') + QString::number(code) + QLatin1Char(')');
    // Both ways to save come back: the user may try again elsewhere.
    setSaveButtons(true, true);
}

void g_frmAudioEditor::cAudioEditor1_PlayDone()
{
    tlbrList->setButtonEnabled(kPlay, true);
}

// Returns the existing window, loaded or hidden, or else creates one; owner is used only when a
// window is created.
class g_frmAudioEditor& g_frmAudioEditor(QWidget* owner)
{
    QPointer<class g_frmAudioEditor>& window = instance();
    if (!window)
        window = new class g_frmAudioEditor(owner);
    return *window;
}

bool AudioEditorExists()
{
    return !instance().isNull();
}

} // namespace app
