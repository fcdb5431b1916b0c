// The target-format window: load, reading and storing the settings, tab
// selection, the codec lists and the handlers of its controls.
#include "gui/settings/g_frmAudioProp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "components/dialogs/CommonDialogs.h"
#include "components/platform/Messages.h"
#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/winctl/cSlider.h"
#include "base/common/SupportedFormats.h"
#include "base/settings/ProgramOptions.h"
#include "base/settings/StoredValues.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {
namespace {

// ACM_FORMATENUMF_CONVERT: the codecs PCM audio of the given kind converts to.
constexpr int kAcmEnumConvert = 0x00100000;

// One row per target format. The key is the tab key and also the three letters that ShowFormat
// matches; the title and description fill the title strip.
struct TabRow {
    const char* key;
    const char* title;
    const char* description;
};

// The order must match the switches in Form_Load and the panels arrays, because one index i
// selects the row, the switch and the panel together.
const TabRow kTabs[] = {
    {"WAV", "WAV -", "Waveform audio format"},
    {"ACM", "WAV(ACM) -", "Waveform audio format with ACM codec"},
    {"MP3", "MP3 -", "MPEG-1 Audio Layer 3"},
    {"WMA", "WMA -", "Windows Media Audio"},
    {"OGG", "OGG -", "Ogg Media format"},
    {"APE", "APE -", "Monkey\u2019s Audio file format"},
};

// Signals are blocked so that setting one OGG option from code does not run the other option's
// toggled handler.
void setOption(QRadioButton* option, bool on)
{
    const QSignalBlocker block(option);
    option->setChecked(on);
}

} // namespace

void g_frmAudioProp::connectHandlers()
{
    connect(cTabControl1, &cTabControl::TabClick, this, &g_frmAudioProp::cTabControl1_TabClick);
    connect(cmdOK, &QPushButton::clicked, this, &g_frmAudioProp::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &g_frmAudioProp::cmdExit_Click);
    connect(chkBestAccordToSource, &QCheckBox::clicked, this, &g_frmAudioProp::chkBestAccordToSource_Click);
    connect(lblMP3Advanced, &LinkLabel::Click, this, &g_frmAudioProp::ToggleMP3Advanced);
    connect(cboTags, &QComboBox::currentIndexChanged, this, &g_frmAudioProp::cboTags_Click);
    connect(cboWMACodecs, &QComboBox::currentIndexChanged, this, &g_frmAudioProp::cboWMACodecs_Click);
    // Keeps the number beside the slider in step with each Change the slider raises.
    connect(sldOGG, &cSlider::Change, this, [this] { lblSensitivityVal->setText(QString::number(sldOGG->Value())); });
    // The two OGG options form one group: selecting one deselects the other.
    connect(ptnQualityOGG, &QRadioButton::toggled, this, [this](bool on) {
        // Example: Quality is selected and the user clicks Bitrate. Bitrate's handler clears
        // Quality with signals blocked, so this handler does not run. Clicking an already-selected
        // Quality unchecks it, since auto-exclusive is off; the else branch rechecks it because
        // Bitrate is off.
        if (on)
            setOption(optOggBit, false);
        else if (!optOggBit->isChecked())
            setOption(ptnQualityOGG, true); // the user cannot clear the group
    });
    connect(optOggBit, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setOption(ptnQualityOGG, false);
        else if (!ptnQualityOGG->isChecked())
            setOption(optOggBit, true);
    });
    // Names are kept only while m_collecting points at a list, that is, during enumAcmTags or
    // enumAcmFormats. A name raised at any other time is dropped.
    connect(cAudioConverter1, &cAudioConverter::ACMTagFound, this, [this](const QString& name) {
        if (m_collecting)
            *m_collecting << name;
    });
    connect(cAudioConverter1, &cAudioConverter::ACMFormatFound, this, [this](const QString& name) {
        if (m_collecting)
            *m_collecting << name;
    });
}

QStringList g_frmAudioProp::enumAcmTags(int rate, int channels, int bits, int flags)
{
    QStringList found;
    // The list lives on this stack frame, so the pointer is cleared again before returning. The
    // first argument is passed through as given.
    m_collecting = &found;
    cAudioConverter1->EnumACMTags(1, rate, channels, bits, flags);
    m_collecting = nullptr;
    return found;
}

QStringList g_frmAudioProp::enumAcmFormats(const QString& tag)
{
    QStringList found;
    m_collecting = &found;
    cAudioConverter1->EnumACMFormats(tag);
    m_collecting = nullptr;
    return found;
}

CodecFormatSource g_frmAudioProp::codecSource()
{
    CodecFormatSource source;
    // The lambdas capture this, so the source is usable only while the window exists. WMA format
    // names are read by index from 0 to count minus 1 for the given codec.
    source.acmFormats = [this](const QString& tag) { return enumAcmFormats(tag); };
    source.wmaFormats = [this](int32_t codec) {
        QStringList names;
        const int32_t n = cAudioConverter1->GetWMAFormatCount(codec);
        for (int32_t j = 0; j < n; ++j)
            names << cAudioConverter1->GetWMAFormatName(codec, j);
        return names;
    };
    return source;
}

void g_frmAudioProp::Form_Load()
{
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(g_lAppColor), uint32_t(g_lAppTextColor));
    SetForeColor(lblFormatDesc, OleToColor(uint32_t(g_lAppTextColor)));
    // The window, its panels and the advanced MP3 panel take the skin's
    // colour and picture; the check boxes and options take its colour only.
    ApplySkin({froToWAV, froToACM, froToMP3, froToWMA, froToOGG, froToAPE, picMP3Advanced});
    ApplySkinBackColor({chkMP3ErrorProtect, chkMP3Original, chkMP3Copyright, chkMP3StrictISO, chkMP3VBR,
                        chkMP3VBRTag, chkMP3VBRForceMinBitrate, chkMP3ABR, ptnQualityOGG, optOggBit,
                        chkBestAccordToSource});

    // A tab is added only when its switch equals exactly 1, in kTabs order. For example, if only
    // the MP3 and OGG switches are 1, the tabs are MP3 then OGG.
    const int32_t switches[] = {g_lDestIncWAV, g_lDestIncACM, g_lDestIncMP3, g_lDestIncWMA, g_lDestIncOGG, g_lDestIncAPE};
    for (int i = 0; i < 6; ++i)
        if (switches[i] == 1)
            cTabControl1->AddTab(QLatin1String(kTabs[i].key), -1, -1, QLatin1String(kTabs[i].key));

    // The panels start 50 twips left of the client area and are 50 twips wider, so their right
    // edge stays on the client area's right edge.
    const int left = cTabControl1->ClientLeft() - 50;
    const int top = cTabControl1->ClientTop();
    const int width = cTabControl1->ClientWidth() + 50;
    const int height = cTabControl1->ClientHeight();
    for (QWidget* panel : {froToWAV, froToACM, froToMP3, froToWMA, froToOGG, froToAPE}) {
        placeTwips(panel, left, top, width, height);
        // Raising the panels keeps them above the tab control they cover.
        panel->raise();
    }
    HideFormatPanels();
    froToWAV->show();

    // The order matters. pull seeds m_state from the widgets, the WMA codec names are read, the
    // settings rules prepare the lists from them and from the default ACM tags, push shows the
    // result, and GetOptions then applies the stored values.
    pull();
    FillWMACodecs();
    PrepareTargetFormatControls(m_state, m_wmaCodecs, enumAcmTags(44100, 2, 16, 0), codecSource());
    push();
    GetOptions();
    // The slider's signals were blocked during push, so Change never updated the label; it is set
    // here.
    lblSensitivityVal->setText(QString::number(sldOGG->Value()));
}

void g_frmAudioProp::FillWMACodecs()
{
    // The list is cleared first, so a repeated call does not duplicate codec names.
    m_wmaCodecs.clear();
    const int32_t n = cAudioConverter1->GetWMACodecCount();
    for (int32_t i = 0; i < n; ++i) {
        // Pending events are handled between codec names, so the window keeps repainting while the
        // converter is queried.
        QApplication::processEvents();
        m_wmaCodecs << cAudioConverter1->GetWMACodecName(i);
    }
}

void g_frmAudioProp::GetOptions()
{
    // Pulling first makes the rules start from what the controls currently show; they then read
    // the store into m_state, and push displays the result.
    pull();
    GetTargetFormatOptions(m_state, codecSource());
    push();
}

TargetFormatControls g_frmAudioProp::controlsState() const
{
    // The copy is overlaid with the widgets' current values. m_state itself is untouched, so
    // reading the state has no side effect.
    TargetFormatControls c = m_state;
    pullInto(c);
    return c;
}

void g_frmAudioProp::pullInto(TargetFormatControls& c) const
{
    pullList(cboSamplesWAV, c.cboSamplesWAV);
    pullList(cboBitrateWAV, c.cboBitrateWAV);
    pullList(cboChannelsWAV, c.cboChannelsWAV);
    pullList(cboTags, c.cboTags);
    pullList(cboFormats, c.cboFormats);
    pullList(cboMP3Bitrate, c.cboMP3Bitrate);
    pullList(cboMP3Quality, c.cboMP3Quality);
    pullList(cboMP3Samplerate, c.cboMP3Samplerate);
    pullList(cboMP3Mode, c.cboMP3Mode);
    c.chkMP3ErrorProtect = pullBox(chkMP3ErrorProtect);
    c.chkMP3Original = pullBox(chkMP3Original);
    c.chkMP3Copyright = pullBox(chkMP3Copyright);
    c.chkMP3StrictISO = pullBox(chkMP3StrictISO);
    c.chkMP3VBR = pullBox(chkMP3VBR);
    pullList(cboMP3VBRQuality, c.cboMP3VBRQuality);
    pullList(cboMP3MinBitrate, c.cboMP3MinBitrate);
    pullList(cboMP3MaxBitrate, c.cboMP3MaxBitrate);
    c.chkMP3VBRTag = pullBox(chkMP3VBRTag);
    c.chkMP3VBRForceMinBitrate = pullBox(chkMP3VBRForceMinBitrate);
    c.chkMP3ABR = pullBox(chkMP3ABR);
    pullList(cboMP3ABRBitrate, c.cboMP3ABRBitrate);
    c.lblMP3Advanced = lblMP3Advanced->Caption();
    // isHidden tests the panel's own flag, so the value stays correct even while the window or the
    // MP3 panel is hidden.
    c.picMP3AdvancedVisible = !picMP3Advanced->isHidden();
    pullList(cboWMACodecs, c.cboWMACodecs);
    pullList(cboWMAFormat, c.cboWMAFormat);
    c.ptnQualityOGG = ptnQualityOGG->isChecked();
    c.sldOGG = sldOGG->Value();
    c.optOggBit = optOggBit->isChecked();
    pullList(cboOggBitNom, c.cboOggBitNom);
    pullList(cboAPELevel, c.cboAPELevel);
    c.chkBestAccordToSource = pullBox(chkBestAccordToSource);
}

void g_frmAudioProp::push()
{
    const TargetFormatControls& c = m_state;
    pushList(cboSamplesWAV, c.cboSamplesWAV);
    pushList(cboBitrateWAV, c.cboBitrateWAV);
    pushList(cboChannelsWAV, c.cboChannelsWAV);
    pushList(cboTags, c.cboTags);
    pushList(cboFormats, c.cboFormats);
    pushList(cboMP3Bitrate, c.cboMP3Bitrate);
    pushList(cboMP3Quality, c.cboMP3Quality);
    pushList(cboMP3Samplerate, c.cboMP3Samplerate);
    pushList(cboMP3Mode, c.cboMP3Mode);
    pushBox(chkMP3ErrorProtect, c.chkMP3ErrorProtect);
    pushBox(chkMP3Original, c.chkMP3Original);
    pushBox(chkMP3Copyright, c.chkMP3Copyright);
    pushBox(chkMP3StrictISO, c.chkMP3StrictISO);
    pushBox(chkMP3VBR, c.chkMP3VBR);
    pushList(cboMP3VBRQuality, c.cboMP3VBRQuality);
    pushList(cboMP3MinBitrate, c.cboMP3MinBitrate);
    pushList(cboMP3MaxBitrate, c.cboMP3MaxBitrate);
    pushBox(chkMP3VBRTag, c.chkMP3VBRTag);
    pushBox(chkMP3VBRForceMinBitrate, c.chkMP3VBRForceMinBitrate);
    pushBox(chkMP3ABR, c.chkMP3ABR);
    pushList(cboMP3ABRBitrate, c.cboMP3ABRBitrate);
    lblMP3Advanced->setCaption(c.lblMP3Advanced);
    // The two captions differ in length, so the label is resized after each change.
    lblMP3Advanced->adjustSize();
    picMP3Advanced->setVisible(c.picMP3AdvancedVisible);
    pushList(cboWMACodecs, c.cboWMACodecs);
    pushList(cboWMAFormat, c.cboWMAFormat);
    // Both options go through setOption, so the group handlers do not correct them; the pair is
    // shown exactly as the state holds it.
    setOption(ptnQualityOGG, c.ptnQualityOGG);
    {
        // Change is suppressed here, so lblSensitivityVal keeps its old text until the caller
        // updates it.
        const QSignalBlocker block(sldOGG);
        sldOGG->setValue(c.sldOGG);
    }
    setOption(optOggBit, c.optOggBit);
    pushList(cboOggBitNom, c.cboOggBitNom);
    pushList(cboAPELevel, c.cboAPELevel);
    pushBox(chkBestAccordToSource, c.chkBestAccordToSource);
}

void g_frmAudioProp::HideFormatPanels()
{
    for (QWidget* panel : {froToWAV, froToACM, froToMP3, froToWMA, froToOGG, froToAPE})
        panel->hide();
}

// The argument is ignored; the selected tab's key decides. A key that matches no row leaves every
// panel hidden and the title texts unchanged.
void g_frmAudioProp::cTabControl1_TabClick(int /*tab*/)
{
    HideFormatPanels();
    const QString key = cTabControl1->TabKey(cTabControl1->SelectedTab());
    QWidget* const panels[] = {froToWAV, froToACM, froToMP3, froToWMA, froToOGG, froToAPE};
    for (int i = 0; i < 6; ++i) {
        if (key == QLatin1String(kTabs[i].key)) {
            panels[i]->show();
            lblTitle->setText(QLatin1String(kTabs[i].title));
            lblFormatDesc->setText(QString::fromUtf8(kTabs[i].description));
        }
    }
    lblTitle->adjustSize();
    lblFormatDesc->adjustSize();
    // Example: if the title sits at x = 16 and is 60 pixels wide, the description starts at 76
    // plus TwipsToPixels(80). If the title is 20 high and the description 14, the description sits
    // 3 pixels below the title's top, centred on it.
    const int descLeft = lblTitle->x() + lblTitle->width() + TwipsToPixels(80);
    lblFormatDesc->move(descLeft, lblTitle->y() + (lblTitle->height() - lblFormatDesc->height()) / 2);
}

void g_frmAudioProp::ShowFormat(const QString& formatText)
{
    // Only the first three letters are used, so "OGG Vorbis" selects the OGG tab.
    const QString k = formatText.left(3);
    // Load must come first because the tabs are added in Form_Load.
    Load();
    cTabControl1->SelectTab(k);
    cTabControl1_TabClick(cTabControl1->TabIndex(k));
    if (!Owner() && !isVisible())
        CentreOnOwner(); // the centre of the screen
    ShowModal();
}

void g_frmAudioProp::cboTags_Click()
{
    pullList(cboTags, m_state.cboTags);
    // Formats are rebuilt for the newly selected tag. Only cboFormats is pushed, since cboTags
    // already shows the user's choice.
    RefillAcmFormats(m_state, codecSource());
    pushList(cboFormats, m_state.cboFormats);
}

void g_frmAudioProp::cboWMACodecs_Click() { FillWMAFormats(); }

void g_frmAudioProp::FillWMAFormats()
{
    pullList(cboWMACodecs, m_state.cboWMACodecs);
    RefillWmaFormats(m_state, codecSource());
    pushList(cboWMAFormat, m_state.cboWMAFormat);
}

void g_frmAudioProp::showAcmLists()
{
    pushList(cboTags, m_state.cboTags);
    pushList(cboFormats, m_state.cboFormats);
}

void g_frmAudioProp::chkBestAccordToSource_Click()
{
    // Pulling first makes previousTags and previousFormats hold what the user currently sees.
    pull();
    const ListState previousTags = m_state.cboTags;
    const ListState previousFormats = m_state.cboFormats;
    m_state.cboTags.clear();
    m_state.cboFormats.clear();

    QStringList tags;
    if (chkBestAccordToSource->isChecked()) {
        const QChar nul(0);
        // The filter is a description, a NUL character, then the pattern.
        FileDialogRecord.Filter = QStringLiteral("MP3 Audio Files (*.mp3)") + nul + QStringLiteral("*.mp3");
        FileDialogRecord.Title = QStringLiteral("Open MP3 audio file");
        const SelectedFiles chosen = ShowOpen(this, true);
        // One file: position 0 is its path. Several: the first of them.
        QString file = chosen.Count > 1 ? chosen.Folder + QLatin1Char('/') + chosen.file(1) : chosen.file(0);
        // When the folder is the root, only one slash is used: "/a.mp3" rather than "//a.mp3".
        if (chosen.Count > 1 && chosen.Folder == QLatin1String("/"))
            file = chosen.Folder + chosen.file(1);
        // A non-zero result from LoadSourceInfo is treated as failure, the same as a cancel or an
        // empty path.
        if (chosen.Cancelled || file.isEmpty() || cAudioConverter1->LoadSourceInfo(file) != 0) {
            // Nothing to recommend for: the box goes off again and the full
            // list comes back with the selection it had.
            {
                const QSignalBlocker block(chkBestAccordToSource);
                chkBestAccordToSource->setChecked(false);
            }
            m_state.chkBestAccordToSource = 0;
            for (const QString& tag : enumAcmTags(44100, 2, 16, 0))
                m_state.cboTags.addItem(tag);
            // The previous tag is reselected by text if it is still listed; otherwise the first
            // tag is selected.
            if (!m_state.cboTags.selectText(previousTags.text()) && m_state.cboTags.count() > 0)
                m_state.cboTags.selectIndex(0);
            RefillAcmFormats(m_state, codecSource());
            // The previous format is restored only when the same tag came back, because formats
            // belong to their tag.
            if (previousTags.text() == m_state.cboTags.text())
                m_state.cboFormats.selectText(previousFormats.text());
            showAcmLists();
            return;
        }
        // Tags are enumerated for the source file's rate, channels and bits, with the convert
        // flag, instead of the 44100/2/16 defaults.
        tags = enumAcmTags(cAudioConverter1->SrcSamplesPerSec(), cAudioConverter1->SrcChannels(),
                           cAudioConverter1->SrcBitsPerSample(), kAcmEnumConvert);
    } else {
        tags = enumAcmTags(44100, 2, 16, 0);
    }
    for (const QString& tag : tags)
        m_state.cboTags.addItem(tag);
    // Formats are refilled only if a first tag could be selected; with no tags, both lists stay
    // cleared.
    if (m_state.cboTags.selectIndex(0))
        RefillAcmFormats(m_state, codecSource());
    if (m_state.cboFormats.count() > 0)
        m_state.cboFormats.selectIndex(0);
    showAcmLists();
}

void g_frmAudioProp::ToggleMP3Advanced()
{
    // For any other caption neither branch runs, and the label is only resized.
    if (lblMP3Advanced->Caption() == kMp3AdvancedCaption) {
        picMP3Advanced->show();
        lblMP3Advanced->setCaption(kMp3SimpleCaption);
    } else if (lblMP3Advanced->Caption() == kMp3SimpleCaption) {
        picMP3Advanced->hide();
        lblMP3Advanced->setCaption(kMp3AdvancedCaption);
    }
    lblMP3Advanced->adjustSize();
}

void g_frmAudioProp::cmdOK_Click()
{
    // The combo box index is the tab's position less one, so a SelectedTab() of 2 sets index 1.
    frmOptions().cboTargetFormat->setCurrentIndex(cTabControl1->SelectedTab() - 1);
    pull();
    QString why;
    // push afterwards shows m_state as storing left it. The window unloads even when storing
    // failed, once the message is closed.
    const bool saved = StoreTargetFormatOptions(m_state, codecSource(), &why);
    push();
    if (!saved)
        MsgBox(SettingsSaveFailedText(why), MsgButtons::OK, MsgIcon::Critical, QString(), this);
    Unload();
}

void g_frmAudioProp::cmdExit_Click() { Unload(); }

void g_frmAudioProp::Form_Unload(int& cancel)
{
    // On program exit the converter is released and the unload goes ahead. Otherwise the unload is
    // cancelled and the window is only hidden, so it and its controls survive for the next
    // ShowFormat.
    if (g_bAppExiting) {
        cAudioConverter1->Release();
        return;
    }
    cancel = 1;
    Hide();
}

void g_frmAudioProp::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter clicks OK whichever control has focus; every other key goes to the base
    // handler.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK->click();
        return;
    }
    Form::keyPressEvent(event);
}

} // namespace app
