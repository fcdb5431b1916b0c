/*
 * The Text To Speech window lays out its controls in twips and fills the voice, output and
 * speech-format lists from its cWaveTTS control at load. Say It speaks the text box aloud with the
 * chosen output, voice, rate and volume, and each word position the control reports is marked in
 * the text. Save As and Add first speak the text into a temporary wave file in the program folder,
 * then convert it into the destination format. Add stores the result under a fresh name, adds it
 * to the main window's selected items list and unloads the window. The chosen speech format and
 * voice are read from user settings at load and written back at unload.
 */
#include "gui/studio/g_frmWaveTTS.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/Boxes.h"
#include "base/common/SupportedFormats.h"
#include "base/common/UserSettings.h"
#include "base/jobs/JobRules.h"
#include "base/lists/TreeNodeKey.h"
#include "base/settings/ProgramOptions.h"
#include "base/settings/TitleColours.h"
#include "base/studio/StudioRules.h"
#include "components/dialogs/CommonDialogs.h"
#include "components/platform/Messages.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/tts/cWaveTTS.h"
#include "components/winctl/cImageList.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cTreeView.h"
#include "gui/lists/g_frmStat.h"
#include "gui/common/MainWindowHost.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/g_frmAudioProp.h"
#include "gui/studio/StudioConversion.h"

namespace app {

namespace {

// The window's fixed size in twips; the constructor converts both to pixels, so the dialog cannot
// be resized.
constexpr int kWidth = 6720; // twips
constexpr int kHeight = 7380;

// The settings section and keys, stored under the product name. Form_Load reads them to reselect
// the format and voice, and Form_Unload writes them back.
const QString kSection = QStringLiteral("TTS");
const QString kFormat = QStringLiteral("Format");
const QString kVoice = QStringLiteral("Voice");

// The target-format list as the format table fills it.
class TargetList final : public IComboBox {
public:
    // Lets FillDestinationFormats fill a QComboBox through IComboBox. The box is borrowed, and the
    // adapter lives only while Form_Load fills the list.
    explicit TargetList(QComboBox* box) : m_box(box) {}
    void clear() override { m_box->clear(); }
    void addItem(const QString& text) override { m_box->addItem(text); }
    int count() const override { return m_box->count(); }
    void setListIndex(int i) override { m_box->setCurrentIndex(i); }
    QString text() const override { return m_box->currentText(); }

private:
    QComboBox* m_box;
};

// A caption label with a fixed height of 255 twips; lists are 315 twips high and buttons 375, so
// rows that share a top line up.
QLabel* caption(const QString& text, QWidget* parent, int left, int top, int width = 1800)
{
    auto* label = new QLabel(text, parent);
    placeTwips(label, left, top, width, 255);
    return label;
}

QComboBox* list(const char* name, QWidget* parent, int left, int top, int width)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    placeTwips(box, left, top, width, 315);
    return box;
}

QPushButton* button(const QString& text, const char* name, QWidget* parent, int left, int top, int width = 1800)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    placeTwips(b, left, top, width, 375);
    return b;
}

// The temporary speech file and every file Add creates both live in the program folder.
QString programFile(const QString& name)
{
    return QDir(ProgramFolder()).filePath(name);
}

// Only an exact match changes the selection; an empty or unknown text leaves the list as it was.
void selectText(QComboBox* box, const QString& text)
{
    const int i = box->findText(text, Qt::MatchExactly);
    if (i >= 0)
        box->setCurrentIndex(i);
}

} // namespace

g_frmWaveTTS::g_frmWaveTTS(QWidget* owner)
    : Form(owner)
{
    setObjectName(QStringLiteral("g_frmWaveTTS"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Text To Speech"));
    setStartCentredOnScreen(true);
    setFont(settingsFont());
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));

    picTitle = new QWidget(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setAutoFillBackground(true);
    placeTwips(picTitle, 0, 0, kWidth, 375);
    lblTitle = new QLabel(QStringLiteral("Text To Speech"), picTitle);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = font();
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    placeTwips(lblTitle, 120, 60, 5000, 255);

    // Two-column grid: a 120-twip margin, full = 6720 - 240 = 6480, half = (6480 - 120) / 2 =
    // 3180, so the right column starts at 120 + 3180 + 120 = 3420.
    const int left = 120;
    const int full = kWidth - 240;
    const int half = (full - 120) / 2;
    const int right = left + half + 120;

    caption(QStringLiteral("Audio Outputs:"), this, left, 540);
    cboAudioOutputs = list("cboAudioOutputs", this, left, 795, full);

    caption(QStringLiteral("Voices:"), this, left, 1230);
    cboVoices = list("cboVoices", this, left, 1485, half);
    caption(QStringLiteral("Formats:"), this, right, 1230);
    cboFormats = list("cboFormats", this, right, 1485, half);

    caption(QStringLiteral("Volume:"), this, left, 1920, 900);
    // This empty label sits beside its caption and shows the slider's value; sldVolume_Change
    // fills it.
    lblValumeVal = caption(QString(), this, left + 900, 1920, 600);
    lblValumeVal->setObjectName(QStringLiteral("lblValumeVal"));
    sldVolume = new cSlider(this);
    sldVolume->setObjectName(QStringLiteral("sldVolume"));
    placeTwips(sldVolume, left, 2175, half, 375);
    caption(QStringLiteral("Rate:"), this, right, 1920, 900);
    lblRateVal = caption(QString(), this, right + 900, 1920, 600);
    lblRateVal->setObjectName(QStringLiteral("lblRateVal"));
    sldRate = new cSlider(this);
    sldRate->setObjectName(QStringLiteral("sldRate"));
    placeTwips(sldRate, right, 2175, half, 375);

    caption(QStringLiteral("Text:"), this, left, 2700, 900);
    // Right-aligned: 6720 - 120 - 1200 = 5400 twips from the left, the same edge as lblID3Tags
    // below.
    lblClearText = new LinkLabel(QStringLiteral("Clear Text"), this);
    lblClearText->setObjectName(QStringLiteral("lblClearText"));
    placeTwips(lblClearText, kWidth - 120 - 1200, 2700, 1200, 255);
    txtSpeak = new QPlainTextEdit(this);
    txtSpeak->setObjectName(QStringLiteral("txtSpeak"));
    txtSpeak->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(txtSpeak, left, 2955, full, 2100);
    // The spoken word stays marked while another control has the focus.
    QPalette palette = txtSpeak->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    txtSpeak->setPalette(palette);

    // Each picture holder is flat and disabled, so it only decorates the button beside it. Its
    // icon is set in Form_Load, and index 0 to 3 selects the cmdToolsIcon slot.
    auto iconButton = [this](int index, int leftTwips, int top) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmdToolsIcon%1").arg(index));
        b->setEnabled(false);
        b->setFlat(true);
        placeTwips(b, leftTwips, top, 375, 375);
        cmdToolsIcon[index] = b;
    };
    iconButton(0, left, 5175);
    cmdSay = button(QStringLiteral("Say It"), "cmdSay", this, left + 420, 5175, 1500);
    iconButton(1, left + 2040, 5175);
    cmdStop = button(QStringLiteral("Stop"), "cmdStop", this, left + 2460, 5175, 1500);

    auto* separator = new EtchedLine(Qt::Horizontal, this);
    placeTwips(separator, left, 5700, full, 30);

    caption(QStringLiteral("Destination Format:"), this, left, 5850);
    lblID3Tags = new LinkLabel(QStringLiteral("ID3Tags"), this, QIcon(), QStringLiteral("Set the ID3 tags"));
    lblID3Tags->setObjectName(QStringLiteral("lblID3Tags"));
    placeTwips(lblID3Tags, kWidth - 120 - 1200, 5850, 1200, 255);
    cboTargetFormat = list("cboTargetFormat", this, left, 6105, full - 1080);
    cmdEditTargetFormat = button(QStringLiteral("Edit"), "cmdEditTargetFormat", this, kWidth - 120 - 975, 6090, 975);
    cmdEditTargetFormat->setToolTip(QStringLiteral("Edit Target Audio Formats"));

    iconButton(3, left, 6780);
    cmdAdd = button(QStringLiteral("Add to Items List"), "cmdAdd", this, left + 420, 6780, 2100);
    iconButton(2, kWidth - 120 - 2100 - 420, 6780);
    cmdSaveAs = button(QStringLiteral("Save As..."), "cmdSaveAs", this, kWidth - 120 - 2100, 6780, 2100);

    // The speech control is a child of the window. Its three signals drive the format list, word
    // marking and the end-of-speech selection.
    cWaveTTS1 = new cWaveTTS(this);

    connect(cmdSay, &QPushButton::clicked, this, &g_frmWaveTTS::cmdSay_Click);
    connect(cmdStop, &QPushButton::clicked, this, &g_frmWaveTTS::cmdStop_Click);
    connect(sldVolume, &cSlider::Change, this, &g_frmWaveTTS::sldVolume_Change);
    connect(sldRate, &cSlider::Change, this, &g_frmWaveTTS::sldRate_Change);
    connect(txtSpeak, &QPlainTextEdit::textChanged, this, &g_frmWaveTTS::txtSpeak_Change);
    connect(lblClearText, &LinkLabel::Click, this, &g_frmWaveTTS::lblClearText_Click);
    connect(lblID3Tags, &LinkLabel::Click, this, &g_frmWaveTTS::lblID3Tags_Click);
    connect(cmdEditTargetFormat, &QPushButton::clicked, this, &g_frmWaveTTS::cmdEditTargetFormat_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &g_frmWaveTTS::cmdSaveAs_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &g_frmWaveTTS::cmdAdd_Click);
    // FormatFound fires once for each format while EnumFormats runs in Form_Load.
    connect(cWaveTTS1, &cWaveTTS::FormatFound, this, &g_frmWaveTTS::cWaveTTS1_FormatFound);
    connect(cWaveTTS1, &cWaveTTS::WordPosition, this, &g_frmWaveTTS::cWaveTTS1_WordPosition);
    connect(cWaveTTS1, &cWaveTTS::SpeakDone, this, &g_frmWaveTTS::cWaveTTS1_SpeakDone);
}

// Releases the speech control when the window object is destroyed.
g_frmWaveTTS::~g_frmWaveTTS()
{
    cWaveTTS1->Release();
}

// The order matters. The lists must be filled before the stored format and voice are selected, and
// the target list must be filled before the Options window's default is applied.
void g_frmWaveTTS::Form_Load()
{
    // 1: the pictures beside the buttons.
    if (const cImageList* images = mainWindowHost().images()) {
        // The four picture numbers pair, in order, with cmdToolsIcon 0 to 3; without an image list
        // the buttons stay blank.
        const int pictures[4] = {84, 41, 47, 3};
        for (int i = 0; i < 4; ++i) {
            cmdToolsIcon[i]->setIcon(QIcon(images->ItemPicture(pictures[i])));
            cmdToolsIcon[i]->setIconSize(images->IconSize());
        }
    }
    // 2: skin.
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(AppTitleColor()), uint32_t(AppTitleTextColor()));
    ApplySkin();
    // The background colour setting is text. It is applied to the sliders only when it parses as
    // an unsigned number; otherwise they keep their own colour.
    bool numeric = false;
    const uint32_t back = g_sAppBackColor.toUInt(&numeric);
    if (numeric) {
        sldVolume->setBackColor(back);
        sldRate->setBackColor(back);
    }
    // 3, 4: voices, outputs, formats.
    FillVoices();
    FillAudioOutputs();
    // FormatFound only appends, so the list is emptied before the enumeration fills it again.
    cboFormats->clear();
    cWaveTTS1->EnumFormats();
    // 5: the stored format and voice; no match keeps the selection.
    selectText(cboFormats, UserSettings::get(g_sProductName, kSection, kFormat));
    selectText(cboVoices, UserSettings::get(g_sProductName, kSection, kVoice));
    // 6: volume and rate.
    sldVolume->setMax(100);
    sldRate->setMin(-10);
    sldVolume->setValue(50);
    sldRate->setValue(0);
    sldVolume_Change();
    sldRate_Change();
    // 7: the sample text.
    txtSpeak->setPlainText(QStringLiteral("This sample shows you how to use the 'Text To Speech'."));
    txtSpeak_Change();
    // 8: the target formats, on the Options window's default.
    TargetList targets(cboTargetFormat);
    FillDestinationFormats(targets);
    selectTargetFromOptions();
}

// cancel is left untouched, so the unload always goes ahead. An empty list saves an empty text,
// which matches nothing at the next load.
void g_frmWaveTTS::Form_Unload(int& cancel)
{
    (void)cancel;
    cWaveTTS1->Release();
    UserSettings::save(g_sProductName, kSection, kFormat, cboFormats->currentText());
    UserSettings::save(g_sProductName, kSection, kVoice, cboVoices->currentText());
}

void g_frmWaveTTS::selectTargetFromOptions()
{
    // Without a default target (a fresh installation) the list keeps its
    // entry, the first (WAV) after filling: Save As and Add always have a format.
    const int i = frmOptions().cboTargetFormat->currentIndex();
    // The Options window's index is used only if this list has that many entries.
    if (i >= 0 && i < cboTargetFormat->count())
        cboTargetFormat->setCurrentIndex(i);
    else if (cboTargetFormat->currentIndex() < 0 && cboTargetFormat->count() > 0)
        cboTargetFormat->setCurrentIndex(0);
}

// The control numbers voices from 1, and the list keeps them in that order. The first voice is
// selected, or none (-1) when the control reports no voices.
void g_frmWaveTTS::FillVoices()
{
    cboVoices->clear();
    for (qint32 i = 1; i <= cWaveTTS1->GetVoiceCount(); ++i)
        cboVoices->addItem(cWaveTTS1->GetVoiceName(i));
    cboVoices->setCurrentIndex(cboVoices->count() > 0 ? 0 : -1);
}

void g_frmWaveTTS::FillAudioOutputs()
{
    cboAudioOutputs->clear();
    for (qint32 i = 1; i <= cWaveTTS1->GetOutputCount(); ++i)
        cboAudioOutputs->addItem(cWaveTTS1->GetOutputName(i));
    cboAudioOutputs->setCurrentIndex(cboAudioOutputs->count() > 0 ? 0 : -1);
}

// The blocker keeps the list from emitting signals while it is filled. The format id is kept as
// item data, and cmdSay and SaveSpeechToFile read it back. Resetting to -1 leaves no format chosen
// until Form_Load's selectText finds the stored one. While none is chosen, setFormatId is skipped
// and the control keeps its own format.
void g_frmWaveTTS::cWaveTTS1_FormatFound(const QString& Name, qint32 Id)
{
    const QSignalBlocker quiet(cboFormats);
    cboFormats->addItem(Name, Id);
    cboFormats->setCurrentIndex(-1); // adding selects nothing
}

// The control's settings are taken from the window only while it is silent. A click during speech
// calls Speak with the current text and leaves the output, voice, rate, volume and format
// unchanged.
void g_frmWaveTTS::cmdSay_Click()
{
    if (!cWaveTTS1->IsSpeaking()) {
        cWaveTTS1->setOutputIndex(cboAudioOutputs->currentIndex());
        cWaveTTS1->setVoiceIndex(cboVoices->currentIndex());
        cWaveTTS1->setRate(sldRate->Value());
        cWaveTTS1->setVolume(sldVolume->Value());
        cWaveTTS1->setSpeakFlags(11);
        if (cboFormats->currentIndex() >= 0)
            cWaveTTS1->setFormatId(cboFormats->currentData().toInt());
    }
    cWaveTTS1->Speak(txtSpeak->toPlainText());
}

void g_frmWaveTTS::cmdStop_Click()
{
    cWaveTTS1->Stop();
}

// Saved speech always uses rate 0 and volume 100, not the sliders. The control's result code is
// returned unchanged, and speakToTemporaryFile compares it with TtsNoError.
qint32 g_frmWaveTTS::SaveSpeechToFile(const QString& path)
{
    cWaveTTS1->setOutputIndex(cboAudioOutputs->currentIndex());
    cWaveTTS1->setVoiceIndex(cboVoices->currentIndex());
    cWaveTTS1->setRate(0);
    cWaveTTS1->setVolume(100);
    cWaveTTS1->setSpeakFlags(11);
    if (cboFormats->currentIndex() >= 0)
        cWaveTTS1->setFormatId(cboFormats->currentData().toInt());
    return cWaveTTS1->SpeakToFile(txtSpeak->toPlainText(), path);
}

// characterCount includes the final paragraph separator, so end is the text length. For "Hello
// world", end is 11, and Start 6 with Length 5 marks "world". If the text has shrunk to "Hi", both
// bounds clamp to 2 and nothing is marked.
void g_frmWaveTTS::cWaveTTS1_WordPosition(qint32 Start, qint32 Length)
{
    // The text may have changed under the speech: stay inside it.
    const int end = txtSpeak->document()->characterCount() - 1;
    const int from = qBound(0, int(Start), end);
    const int to = qBound(from, int(Start) + int(Length), end);
    QTextCursor cursor(txtSpeak->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    txtSpeak->setTextCursor(cursor);
}

// At the end of speech the whole text is selected, replacing the last word's mark.
void g_frmWaveTTS::cWaveTTS1_SpeakDone()
{
    txtSpeak->selectAll();
}

void g_frmWaveTTS::sldVolume_Change()
{
    lblValumeVal->setText(QString::number(sldVolume->Value()));
}

void g_frmWaveTTS::sldRate_Change()
{
    lblRateVal->setText(QString::number(sldRate->Value()));
}

// The Clear Text link is enabled only while there is text to clear.
void g_frmWaveTTS::txtSpeak_Change()
{
    lblClearText->setEnabled(!txtSpeak->toPlainText().isEmpty());
}

void g_frmWaveTTS::lblClearText_Click()
{
    if (MsgBox(QStringLiteral("This action will clear the Text-Box, continue?"), MsgButtons::YesNo,
               MsgIcon::Information, QString(), this)
        == MsgResult::Yes)
        txtSpeak->clear();
}

void g_frmWaveTTS::lblID3Tags_Click()
{
    frmOptions().ShowPage(QStringLiteral("ID3 Tags"));
}

// After the formats are edited, the target is picked again from the Options window's default, so
// the list keeps a valid selection.
void g_frmWaveTTS::cmdEditTargetFormat_Click()
{
    g_frmAudioProp().ShowFormat(cboTargetFormat->currentText());
    selectTargetFromOptions();
}

// Success needs both TtsNoError and an existing file. Any failure shows the code and returns
// false, and the caller then converts nothing.
bool g_frmWaveTTS::speakToTemporaryFile(const QString& tempFile)
{
    // Whatever an earlier run left there must not be converted in this one's place.
    QFile::remove(tempFile);
    const qint32 rc = SaveSpeechToFile(tempFile);
    if (rc == cWaveTTS::TtsNoError && QFileInfo(tempFile).isFile())
        return true;
    MsgBox(QStringLiteral("The text could not be spoken into the file ") + tempFile
               + QStringLiteral(" (error ") + QString::number(rc) + QStringLiteral("); nothing was converted."),
           MsgButtons::OK, MsgIcon::Information, QString(), this);
    return false;
}

// The dialog filter is a description and a pattern joined by a NUL; for the extension "mp3" it
// becomes "Audio Files (*.mp3)", NUL, "*.mp3". A cancelled dialog or an empty name ends here,
// before any speech is made.
void g_frmWaveTTS::cmdSaveAs_Click()
{
    const QString target = cboTargetFormat->currentText();
    const QString ext = SpeechDialogExtension(target);
    FileDialogSettings.Filter = QStringLiteral("Audio Files (*.") + ext + QLatin1Char(')') + QChar(0)
                              + QStringLiteral("*.") + ext;
    FileDialogSettings.Title = QStringLiteral("Save As");
    FileDialogSettings.DefaultExtension = ext;
    QString initial;
    const SelectedFiles chosen = ShowSave(this, initial, true);
    if (chosen.Cancelled || chosen.file(1).isEmpty())
        return;

    const QString tempFile = programFile(QStringLiteral("tmptts.wav"));
    if (!speakToTemporaryFile(tempFile))
        return;
    // The hourglass is shown only for the conversion. A conversion that fails with an empty error
    // text stays silent.
    setMousePointer(vbHourglass);
    const OneFileConversion converted = ConvertOneFile(tempFile, chosen.file(1), target, this);
    setMousePointer(vbDefault);
    if (!converted.made && !converted.error.isEmpty())
        MsgBox(QStringLiteral("The speech was not saved: ") + converted.error, MsgButtons::OK, MsgIcon::Information,
               QString(), this);
}

// Nothing is spoken unless one of the main window's items lists is selected, because the new file
// must have somewhere to go.
void g_frmWaveTTS::cmdAdd_Click()
{
    IMainWindowHost& main = mainWindowHost();
    if (!main.listSelected()) {
        MsgBox(QStringLiteral("Select the items list to add the speech to: one of the lists under \"Items Lists\"."),
               MsgButtons::OK, MsgIcon::Information, QString(), this);
        return;
    }
    const QString target = cboTargetFormat->currentText();
    // A name of this second may be taken already (two adds within a
    // second): the new file never replaces a file of the list.
    QString name = SpeechItemFileName(JobNow(), target);
    // The suffix and stem split the name at its last dot. If "s.wav" is taken, the loop tries
    // "s_2.wav", then "s_3.wav", until a name is free in the program folder.
    const QString suffix = QFileInfo(name).suffix();
    const QString stem = name.left(name.size() - suffix.size() - 1);
    for (int n = 2; QFileInfo::exists(programFile(name)); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + suffix;
    const QString destination = programFile(name);

    const QString tempFile = programFile(QStringLiteral("tmptts.wav"));
    if (!speakToTemporaryFile(tempFile))
        return;
    setMousePointer(vbHourglass);
    const OneFileConversion converted = ConvertOneFile(tempFile, destination, target, this);
    setMousePointer(vbDefault);
    if (!converted.made) {
        if (!converted.error.isEmpty())
            MsgBox(QStringLiteral("The speech was not added to the list: ") + converted.error, MsgButtons::OK,
                   MsgIcon::Information, QString(), this);
        return;
    }

    // The list is reopened so it shows the new item. The window then unloads itself, so one Add
    // adds one file.
    main.addFilesToList({destination});
    main.reopenList();
    Unload();
}

} // namespace app
