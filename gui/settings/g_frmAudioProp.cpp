// The target-format window: its controls and their places (in twips).
#include "gui/common/TitleStrip.h"
#include "gui/settings/g_frmAudioProp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "components/platform/Twips.h"
#include "components/winctl/cSlider.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {
namespace {

// Heights of the design's list boxes and check boxes, in twips.
constexpr int kListHeight = 315;
// The height given to every check box and to both OGG option buttons.
constexpr int kBoxHeight = 255;

QLabel* label(const QString& text, QWidget* parent, int left, int top)
{
    auto* l = new QLabel(text, parent);
    placeTwips(l, left, top);
    return l;
}

// Builds a list with the given entries at a fixed height; only the width varies per list.
QComboBox* list(QWidget* parent, int left, int top, int width, const QStringList& entries = {})
{
    auto* c = new QComboBox(parent);
    c->addItems(entries);
    // No entry is selected until the settings are pushed into the list.
    c->setCurrentIndex(-1);
    placeTwips(c, left, top, width, kListHeight);
    return c;
}

QCheckBox* check(const QString& caption, QWidget* parent, int left, int top)
{
    auto* b = new QCheckBox(caption, parent);
    // The width is -1, so the box takes its hint width and a long caption is not clipped; only the
    // height is fixed.
    placeTwips(b, left, top, -1, kBoxHeight);
    return b;
}

} // namespace

g_frmAudioProp::g_frmAudioProp(QWidget* owner) : Form(owner)
{
    // buildFrame must run first because it creates the six panel widgets that each build*Panel
    // uses as parent. connectHandlers runs last because it connects to controls that the build
    // steps create.
    buildFrame();
    buildWavPanel();
    buildAcmPanel();
    buildMp3Panel();
    buildWmaPanel();
    buildOggPanel();
    buildApePanel();
    connectHandlers();
}

g_frmAudioProp::~g_frmAudioProp() = default;

void g_frmAudioProp::buildFrame()
{
    setObjectName(QStringLiteral("g_frmAudioProp"));
    setCaption(QStringLiteral("Audio Format"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(settingsFont());
    // The size is fixed, so the twips layout below never reflows.
    setFixedSize(TwipsToPixels(7800), TwipsToPixels(5730) - 4);

    // picTitle must be valid after this call: it is placed on the next line and becomes the parent
    // of lblFormatDesc.
    lblTitle = MakeTitleStrip(this, QStringLiteral("App Name"), picTitle, settingsFont());
    placeTwips(picTitle, 240, 120, 7335, 375);
    placeTwips(lblTitle, 240, 60);
    // As a child of picTitle, lblFormatDesc is placed relative to the strip. cTabControl1_TabClick
    // later moves it beside the title.
    lblFormatDesc = new QLabel(QStringLiteral("FormatDesc"), picTitle);
    placeTwips(lblFormatDesc, 1320, 100);

    cTabControl1 = new cTabControl(this);
    placeTwips(cTabControl1, 240, 720, 7335, 4215);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    placeTwips(cmdOK, 480, 5160, 1695, 375);
    QFont okFont = cmdOK->font();
    okFont.setBold(true);
    cmdOK->setFont(okFont);
    // Being the default button, together with keyPressEvent, makes Return trigger OK.
    cmdOK->setDefault(true);
    auto* line = new EtchedLine(Qt::Vertical, this);
    placeTwips(line, 2280, 5160, 30, 360);
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    placeTwips(cmdExit, 2400, 5160, 1695, 375);

    // This converter supplies the ACM tag and format names and the WMA codec lists used by the
    // handlers.
    cAudioConverter1 = new cAudioConverter(this);

    // All six panels are created hidden and without geometry. Form_Load places them over the tab
    // control's client area, and tab selection decides which one is shown.
    for (QWidget** panel : {&froToWAV, &froToACM, &froToMP3, &froToWMA, &froToOGG, &froToAPE}) {
        *panel = new QWidget(this);
        (*panel)->hide();
    }
    froToWAV->setObjectName(QStringLiteral("froToWAV"));
    froToACM->setObjectName(QStringLiteral("froToACM"));
    froToMP3->setObjectName(QStringLiteral("froToMP3"));
    froToWMA->setObjectName(QStringLiteral("froToWMA"));
    froToOGG->setObjectName(QStringLiteral("froToOGG"));
    froToAPE->setObjectName(QStringLiteral("froToAPE"));
}

void g_frmAudioProp::buildWavPanel()
{
    QWidget* p = froToWAV;
    lblSamplesWAV = label(QStringLiteral("Samples:"), p, 480, 480);
    lblSamplesWAV->setObjectName(QStringLiteral("lblSamplesWAV"));
    // The WAV bitrate list is created with no entries, unlike the sample-rate and channel lists.
    cboSamplesWAV = list(p, 480, 720, 6015, WavSampleRates());
    lblBitrateWAV = label(QStringLiteral("Bitrate:"), p, 480, 1320);
    lblBitrateWAV->setObjectName(QStringLiteral("lblBitrateWAV"));
    cboBitrateWAV = list(p, 480, 1560, 6015);
    lblCannelsWAV = label(QStringLiteral("Channels:"), p, 480, 2160);
    lblCannelsWAV->setObjectName(QStringLiteral("lblCannelsWAV"));
    cboChannelsWAV = list(p, 480, 2400, 6015, WavChannelEntries());
}

void g_frmAudioProp::buildAcmPanel()
{
    QWidget* p = froToACM;
    chkBestAccordToSource = check(QStringLiteral("Get recommended codecs according to source file format."), p, 480, 360);
    lblTag = label(QStringLiteral("Target ACM Tag:"), p, 480, 1080);
    lblTag->setObjectName(QStringLiteral("lblTag"));
    // The ACM tag and format lists start empty. They are filled from the converter's enumeration
    // at load and whenever the tag or the check box changes.
    cboTags = list(p, 480, 1320, 6135);
    lblFormat = label(QStringLiteral("Target ACM Format:"), p, 480, 2040);
    lblFormat->setObjectName(QStringLiteral("lblFormat"));
    cboFormats = list(p, 480, 2280, 6135);
}

void g_frmAudioProp::buildMp3Panel()
{
    QWidget* p = froToMP3;
    lblMP3Bitrate = label(QStringLiteral("Bitrate:"), p, 480, 480);
    lblMP3Bitrate->setObjectName(QStringLiteral("lblMP3Bitrate"));
    cboMP3Bitrate = list(p, 480, 720, 1455, Mp3BitrateEntries());
    lblMP3Quality = label(QStringLiteral("Quality:"), p, 2040, 480);
    lblMP3Quality->setObjectName(QStringLiteral("lblMP3Quality"));
    cboMP3Quality = list(p, 2040, 720, 855, Mp3QualityEntries());
    lblMP3IDSamplerate = label(QStringLiteral("Samplerate:"), p, 3000, 480);
    lblMP3IDSamplerate->setObjectName(QStringLiteral("lblMP3IDSamplerate"));
    cboMP3Samplerate = list(p, 3000, 720, 1065, Mp3SamplerateEntries());
    lblMP3Mode = label(QStringLiteral("Mode:"), p, 4200, 480);
    lblMP3Mode->setObjectName(QStringLiteral("lblMP3Mode"));
    cboMP3Mode = list(p, 4200, 720, 2415, Mp3ModeEntries());
    // It starts with kMp3AdvancedCaption, the text that ToggleMP3Advanced compares against to
    // decide whether to show the advanced panel.
    lblMP3Advanced = new LinkLabel(kMp3AdvancedCaption, p, QIcon(), QStringLiteral("MP3 properties mode."));
    placeTwips(lblMP3Advanced, 480, 1200);

    // The advanced controls below are positioned relative to this child panel, so showing or
    // hiding it shows or hides all of them together.
    picMP3Advanced = new QWidget(p);
    // As wide as the panel allows, so the right-hand boxes keep their captions.
    placeTwips(picMP3Advanced, 240, 1440, 7080, 2295);
    QWidget* a = picMP3Advanced;
    chkMP3ErrorProtect = check(QStringLiteral("Error Protection"), a, 240, 120);
    chkMP3Original = check(QStringLiteral("Original"), a, 1920, 120);
    chkMP3Copyright = check(QStringLiteral("Copyright"), a, 3000, 120);
    chkMP3StrictISO = check(QStringLiteral("ISO Encoding"), a, 4200, 120);
    chkMP3VBR = check(QStringLiteral("VBR Mode"), a, 240, 480);
    lblMP3VBRQuality = label(QStringLiteral("VBR Quality:"), a, 240, 840);
    lblMP3VBRQuality->setObjectName(QStringLiteral("lblMP3VBRQuality"));
    cboMP3VBRQuality = list(a, 240, 1080, 1095, Mp3QualityEntries());
    lblMP3MinBitrate = label(QStringLiteral("Min VBR Bitrate:"), a, 1440, 840);
    lblMP3MinBitrate->setObjectName(QStringLiteral("lblMP3MinBitrate"));
    cboMP3MinBitrate = list(a, 1440, 1080, 1455, Mp3BitrateEntries());
    lblMP3MaxBitrate = label(QStringLiteral("Max VBR Bitrate:"), a, 3000, 840);
    lblMP3MaxBitrate->setObjectName(QStringLiteral("lblMP3MaxBitrate"));
    cboMP3MaxBitrate = list(a, 3000, 1080, 1575, Mp3BitrateEntries());
    chkMP3VBRTag = check(QStringLiteral("Write VBR Tag"), a, 4680, 1080);
    chkMP3VBRForceMinBitrate = check(QStringLiteral("VBR Force Min Bitrate"), a, 4680, 1320);
    chkMP3ABR = check(QStringLiteral("ABR (Instead of VBR)"), a, 240, 1440);
    cboMP3ABRBitrate = list(a, 240, 1800, 1095, Mp3BitrateEntries());
}

void g_frmAudioProp::buildWmaPanel()
{
    QWidget* p = froToWMA;
    lblWMACodec = label(QStringLiteral("Codec:"), p, 480, 480);
    lblWMACodec->setObjectName(QStringLiteral("lblWMACodec"));
    cboWMACodecs = list(p, 480, 720, 6045);
    lblWMAFormat = label(QStringLiteral("Format:"), p, 480, 1440);
    lblWMAFormat->setObjectName(QStringLiteral("lblWMAFormat"));
    cboWMAFormat = list(p, 480, 1680, 6045);
}

void g_frmAudioProp::buildOggPanel()
{
    QWidget* p = froToOGG;
    ptnQualityOGG = new QRadioButton(QStringLiteral("Quality:"), p);
    placeTwips(ptnQualityOGG, 480, 480, -1, kBoxHeight);
    // Automatic exclusivity is off for both OGG options. The toggled handlers in connectHandlers
    // keep the pair exclusive instead.
    ptnQualityOGG->setAutoExclusive(false);
    ptnQualityOGG->setChecked(true);
    lblSensitivityVal = label(QStringLiteral("100"), p, 1560, 480);
    // A minimum width is set so the label does not shrink when the slider value shown in it has
    // fewer digits.
    lblSensitivityVal->setMinimumWidth(TwipsToPixels(600));
    sldOGG = new cSlider(p);
    // The range is 0 to 100. The label's initial "100" is replaced by the slider's value at load.
    sldOGG->setMin(0);
    sldOGG->setMax(100);
    sldOGG->slider()->setTickPosition(QSlider::NoTicks);
    placeTwips(sldOGG, 480, 720, 6015, 375);
    optOggBit = new QRadioButton(QStringLiteral("Bitrate:"), p);
    placeTwips(optOggBit, 480, 1560, -1, kBoxHeight);
    optOggBit->setAutoExclusive(false);
    cboOggBitNom = list(p, 480, 1800, 5955, OggBitrateEntries());
}

void g_frmAudioProp::buildApePanel()
{
    QWidget* p = froToAPE;
    lblAPECompLevel = label(QStringLiteral("APE Level:"), p, 480, 480);
    lblAPECompLevel->setObjectName(QStringLiteral("lblAPECompLevel"));
    lblAPECompLevel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboAPELevel = list(p, 480, 720, 5985, ApeLevelEntries());
}

// The accessor shares the class's name and hides it inside app, so the class keyword is needed to
// name the type here.
class g_frmAudioProp& g_frmAudioProp()
{
    // QPointer becomes null if the window is destroyed, so a later call builds a new one instead
    // of using a dangling pointer. The window is created with no owner and is not loaded here.
    static QPointer<class g_frmAudioProp> window;
    if (!window)
        window = new class g_frmAudioProp();
    return *window;
}

} // namespace app
