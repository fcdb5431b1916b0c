// The target-format window driven headless, with the real converter control.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "WindowFixture.h"
#include "components/winctl/cSlider.h"
#include "gui/settings/frmSettingsControls.h"
#include "support/AudioFixtures.h"

using namespace app;
using namespace settingstest;

namespace {

// Every compressed-WAVE codec, in name order (case ignored).
const QStringList kAllTagsSorted = {"G.711 A-Law", "G.711 u-Law",     "G.722 ADPCM",  "G.723.1", "G.726 ADPCM",
                                    "GSM 6.10",    "IMA ADPCM",       "Microsoft ADPCM", "MPEG Layer-3", "PCM"};

// "R Hz, B Bit, Stereo|Mono" for the seven rates, highest first, each bit
// size given, stereo before mono: the PCM-like formats' list.
QStringList formatsOf(std::initializer_list<int> bits)
{
    // The loops nest rate outside, bit size in the middle and channels inside. So formatsOf({16,
    // 8}) begins "48000 Hz, 16 Bit, Stereo", "48000 Hz, 16 Bit, Mono", "48000 Hz, 8 Bit, Stereo"
    // and has 7 × 2 × 2 = 28 entries.
    QStringList out;
    for (int rate : {48000, 44100, 32000, 22050, 16000, 11025, 8000})
        for (int b : bits)
            for (const char* channels : {"Stereo", "Mono"})
                out << QStringLiteral("%1 Hz, %2 Bit, %3").arg(rate).arg(b).arg(QLatin1String(channels));
    return out;
}

// Copies every entry of a combo box in display order, so a whole list can be compared in one
// EXPECT_EQ.
QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Shared fixture for the format window. The elaborated "class" in w() names the type because a
// function of the same name hides it, and that function returns the window by reference.
class AudioPropWindowTest : public WindowTest {
protected:
    static class g_frmAudioProp& w() { return g_frmAudioProp(); }

    // Returns the one format panel that is not hidden, or nullptr when all are. A second visible
    // panel fails the test but the search still goes on, and the last one found is returned.
    static QWidget* visiblePanel()
    {
        QWidget* shown = nullptr;
        for (QWidget* p : {w().froToWAV, w().froToACM, w().froToMP3, w().froToWMA, w().froToOGG, w().froToAPE})
            if (!p->isHidden()) {
                EXPECT_EQ(shown, nullptr) << "two panels shown";
                shown = p;
            }
        return shown;
    }
};

TEST_F(AudioPropWindowTest, OpensOnEachOfTheSixFormats)
{
    startUp();
    struct Case { int format; QWidget* panel; const char* title; QString description; };
    const Case cases[] = {
        {0, w().froToWAV, "WAV -", QStringLiteral("Waveform audio format")},
        {1, w().froToACM, "WAV(ACM) -", QStringLiteral("Waveform audio format with ACM codec")},
        {2, w().froToMP3, "MP3 -", QStringLiteral("MPEG-1 Audio Layer 3")},
        {3, w().froToWMA, "WMA -", QStringLiteral("Windows Media Audio")},
        {4, w().froToOGG, "OGG -", QStringLiteral("Ogg Media format")},
        {5, w().froToAPE, "APE -", QStringLiteral("Monkey\u2019s Audio file format")},
    };
    for (const Case& k : cases) {
        bool ran = false;
        // The action is queued before ShowFormat and is expected to run while the window is shown
        // modally. It checks the panel and texts, then closes the window with Exit; afterwards
        // "ran" proves it was called.
        Form::queueModalAction([&](Form& f) {
            ran = true;
            EXPECT_EQ(&f, &w());
            EXPECT_EQ(visiblePanel(), k.panel) << k.title;
            EXPECT_EQ(w().lblTitle->text(), QLatin1String(k.title));
            EXPECT_EQ(w().lblFormatDesc->text(), k.description);
            // The description stands right of the title.
            EXPECT_GT(w().lblFormatDesc->x(), w().lblTitle->x() + w().lblTitle->width());
            w().cmdExit->click();
        });
        // DestinationFormatList() supplies the key for each position 0 to 5, in the same order as
        // the cases above.
        w().ShowFormat(DestinationFormatList()[k.format]);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(w().isHidden());
    }
    EXPECT_EQ(w().cTabControl1->TabCount(), 6);
}

// The captions of a panel (labels, boxes, options), sorted, and the
// entries of its fixed lists.
QStringList captions(const QWidget* panel)
{
    // Collects the non-empty label texts and the text of every QAbstractButton, which covers check
    // boxes, radio buttons and push buttons. findChildren searches recursively, and
    // QStringList::sort compares case-sensitively.
    QStringList out;
    for (const QLabel* l : panel->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            out << l->text();
    for (const QAbstractButton* b : panel->findChildren<QAbstractButton*>())
        out << b->text();
    out.sort();
    return out;
}

TEST_F(AudioPropWindowTest, EveryPanelShowsItsTexts)
{
    startUp();
    EXPECT_EQ(w().Caption(), QStringLiteral("Audio Format"));
    EXPECT_EQ(w().cmdOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(w().cmdOK->isDefault());
    EXPECT_EQ(w().cmdExit->text(), QStringLiteral("Exit"));
    EXPECT_EQ(captions(w().froToWAV), (QStringList{"Bitrate:", "Channels:", "Samples:"}));
    EXPECT_EQ(captions(w().froToACM), (QStringList{"Get recommended codecs according to source file format.",
                                                   "Target ACM Format:", "Target ACM Tag:"}));
    EXPECT_EQ(captions(w().froToMP3),
              (QStringList{"ABR (Instead of VBR)", "Advanced...", "Bitrate:", "Copyright", "Error Protection",
                           "ISO Encoding", "Max VBR Bitrate:", "Min VBR Bitrate:", "Mode:", "Original", "Quality:",
                           "Samplerate:", "VBR Force Min Bitrate", "VBR Mode", "VBR Quality:", "Write VBR Tag"}));
    EXPECT_EQ(w().lblMP3Advanced->toolTip(), QStringLiteral("MP3 properties mode."));
    EXPECT_EQ(captions(w().froToWMA), (QStringList{"Codec:", "Format:"}));
    // On an empty store the slider's value label shows "0", so it counts as a caption.
    EXPECT_EQ(captions(w().froToOGG), (QStringList{"0", "Bitrate:", "Quality:"}));  // the slider's value
    EXPECT_EQ(captions(w().froToAPE), QStringList{"APE Level:"});

    EXPECT_EQ(items(w().cboSamplesWAV), (QStringList{"44100", "22050", "11025", "8000"}));
    EXPECT_EQ(items(w().cboBitrateWAV), (QStringList{"8", "16"}));
    EXPECT_EQ(items(w().cboChannelsWAV), (QStringList{"Mono", "Stereo"}));
    // The first bitrate and every quality entry carry a trailing blank ("8 ", "0 "…"9 "). The
    // lists are compared by exact text, so these blanks matter.
    const QStringList bitrates{"8 ", "16", "24", "32", "40", "48", "56", "64", "80", "96",
                               "112", "128", "144", "160", "176", "192", "224", "256", "320"};
    const QStringList qualities{"0 ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 "};
    for (const QComboBox* box : {w().cboMP3Bitrate, w().cboMP3MinBitrate, w().cboMP3MaxBitrate, w().cboMP3ABRBitrate})
        EXPECT_EQ(items(box), bitrates);
    EXPECT_EQ(items(w().cboMP3Quality), qualities);
    EXPECT_EQ(items(w().cboMP3VBRQuality), qualities);
    EXPECT_EQ(items(w().cboMP3Samplerate),
              (QStringList{"8000", "11025", "12000", "16000", "22050", "24000", "32000", "44100", "48000"}));
    EXPECT_EQ(items(w().cboMP3Mode),
              (QStringList{"STEREO_MODE = 0", "JOINT_STEREO_MODE = 1", "DUAL_CHANNEL_MODE = 2", "MONO_MODE = 3",
                           "NOT_SET_MODE = 4", "FORCE_JOINT_STEREO_MODE = 5"}));
    EXPECT_EQ(items(w().cboOggBitNom),
              (QStringList{"32", "40", "48", "64", "80", "96", "128", "160", "196", "256", "350"}));
    EXPECT_EQ(items(w().cboAPELevel), (QStringList{"Fast", "Normal", "High", "Extra high", "Slow"}));
}

TEST_F(AudioPropWindowTest, TheLabelsHaveTheirNamesAndTexts)
{
    startUp();
    const struct { QLabel* label; const char* name; const char* text; } labels[] = {
        {w().lblSamplesWAV, "lblSamplesWAV", "Samples:"},     {w().lblBitrateWAV, "lblBitrateWAV", "Bitrate:"},
        {w().lblCannelsWAV, "lblCannelsWAV", "Channels:"},    {w().lblTag, "lblTag", "Target ACM Tag:"},
        {w().lblFormat, "lblFormat", "Target ACM Format:"},   {w().lblMP3Bitrate, "lblMP3Bitrate", "Bitrate:"},
        {w().lblMP3Quality, "lblMP3Quality", "Quality:"},     {w().lblMP3IDSamplerate, "lblMP3IDSamplerate", "Samplerate:"},
        {w().lblMP3Mode, "lblMP3Mode", "Mode:"},              {w().lblMP3VBRQuality, "lblMP3VBRQuality", "VBR Quality:"},
        {w().lblMP3MinBitrate, "lblMP3MinBitrate", "Min VBR Bitrate:"},
        {w().lblMP3MaxBitrate, "lblMP3MaxBitrate", "Max VBR Bitrate:"},
        {w().lblWMACodec, "lblWMACodec", "Codec:"},           {w().lblWMAFormat, "lblWMAFormat", "Format:"},
        {w().lblAPECompLevel, "lblAPECompLevel", "APE Level:"},
    };
    for (const auto& l : labels) {
        // SCOPED_TRACE adds the label name to any failure inside this iteration.
        SCOPED_TRACE(l.name);
        ASSERT_NE(l.label, nullptr);
        // The member pointer must be the child whose objectName is the given name, so lookups by
        // name find the same widget.
        EXPECT_EQ(w().findChild<QLabel*>(QLatin1String(l.name)), l.label);
        EXPECT_EQ(l.label->text(), QLatin1String(l.text));
    }
    // The flags are masked because alignment() may also carry vertical flags.
    EXPECT_TRUE(w().lblAPECompLevel->alignment() & Qt::AlignRight);

    // FillWMAFormats refills the formats of the selected codec.
    w().cboWMAFormat->clear();
    // FillWMAFormats refills the emptied box for the selected codec and selects its first entry,
    // restoring all 83 formats.
    w().FillWMAFormats();
    EXPECT_EQ(w().cboWMAFormat->count(), 83);
    EXPECT_EQ(w().cboWMAFormat->currentIndex(), 0);
}

TEST_F(AudioPropWindowTest, TheCodecListsComeFromTheConverter)
{
    startUp();
    // The tags come back sorted ignoring case, yet "PCM", the last one, is the one selected at
    // start-up.
    EXPECT_EQ(items(w().cboTags), kAllTagsSorted);
    EXPECT_EQ(w().cboTags->currentText(), QStringLiteral("PCM"));
    // PCM offers both bit sizes, so its list is formatsOf({16, 8}) with 28 entries. Entry 0 is
    // also what start-up put into g_sAcmFormat.
    EXPECT_EQ(items(w().cboFormats), formatsOf({16, 8}));
    EXPECT_EQ(w().cboFormats->currentIndex(), 0);
    EXPECT_EQ(g_sAcmTag, QStringLiteral("PCM"));
    EXPECT_EQ(g_sAcmFormat, QStringLiteral("48000 Hz, 16 Bit, Stereo"));

    EXPECT_EQ(items(w().cboWMACodecs), (QStringList{"Windows Media Audio 2", "Windows Media Audio 1"}));
    EXPECT_EQ(w().cboWMAFormat->count(), 83);
    EXPECT_EQ(w().cboWMAFormat->currentText(), QStringLiteral("320 kbit/s, 48000 Hz, Stereo"));

    // Choosing another tag or codec refills its formats and selects the first.
    ASSERT_EQ(w().cboTags->itemText(0), QStringLiteral("G.711 A-Law"));
    w().cboTags->setCurrentIndex(0);
    EXPECT_EQ(items(w().cboFormats), formatsOf({8}));
    EXPECT_EQ(w().cboFormats->currentIndex(), 0);
    // Switching to the second WMA codec also refills the format box with 83 entries and selects
    // the first.
    w().cboWMACodecs->setCurrentIndex(1);
    EXPECT_EQ(w().cboWMAFormat->count(), 83);
    EXPECT_EQ(w().cboWMAFormat->currentText(), QStringLiteral("320 kbit/s, 48000 Hz, Stereo"));
}

TEST_F(AudioPropWindowTest, EverySettingSetInTheWindowReadsBackAfterARestart)
{
    startUp();
    // A negative index counts from the end. For example, cboMP3MaxBitrate has 19 entries, so -1
    // picks index 18, and that is the value g_lMp3MaxBitrate holds after OK.
    auto pick = [](QComboBox* box, int i) { box->setCurrentIndex(i < 0 ? box->count() + i : i); };
    pick(w().cboSamplesWAV, 3);
    pick(w().cboBitrateWAV, 0);
    pick(w().cboChannelsWAV, 1);
    pick(w().cboTags, -1);
    pick(w().cboFormats, -1);
    pick(w().cboMP3Bitrate, 0);
    pick(w().cboMP3Quality, 9);
    pick(w().cboMP3Samplerate, 2);
    pick(w().cboMP3Mode, 3);
    pick(w().cboMP3VBRQuality, 0);
    pick(w().cboMP3MinBitrate, 1);
    pick(w().cboMP3MaxBitrate, -1);
    pick(w().cboMP3ABRBitrate, 14);
    pick(w().cboWMACodecs, -1);
    pick(w().cboWMAFormat, -1);
    pick(w().cboOggBitNom, 8);
    pick(w().cboAPELevel, 3);
    // Each MP3 check box is inverted from whatever start-up left it, so every one differs from its
    // loaded state.
    for (QCheckBox* b : {w().chkMP3ErrorProtect, w().chkMP3Original, w().chkMP3Copyright, w().chkMP3StrictISO,
                         w().chkMP3VBRTag, w().chkMP3VBRForceMinBitrate, w().chkMP3ABR})
        b->setChecked(!b->isChecked());
    // Opening the advanced panel is also kept: after the restart it is shown with the caption
    // "Simple...".
    w().ToggleMP3Advanced();
    QTest::mouseClick(w().optOggBit, Qt::LeftButton);
    // The value label follows the slider at once, before any OK.
    w().sldOGG->setValue(33);
    EXPECT_EQ(w().lblSensitivityVal->text(), QStringLiteral("33"));

    // Snapshot taken before OK; OK must leave every control as it was.
    const TargetFormatControls edited = w().controlsState();
    // WMA is the fourth of the six tabs, so OK sets the Options window's target format to index 3.
    w().cTabControl1->SelectTab(QStringLiteral("WMA"));
    w().cmdOK_Click();
    EXPECT_TRUE(w().isHidden());
    EXPECT_EQ(frmOptions().cboTargetFormat->currentIndex(), 3);
    TargetFormatControls confirmed = w().controlsState();
    EXPECT_EQ(confirmed, edited);
    EXPECT_EQ(g_lOggQuality, 33);
    EXPECT_TRUE(g_bOggBitrate);
    EXPECT_EQ(g_lApeLevel, 3);
    EXPECT_EQ(g_lMp3MaxBitrate, 18);
    // The ACM format global holds the text of the last format entry, the one pick(-1) chose.
    EXPECT_EQ(g_sAcmFormat, w().cboFormats->itemText(w().cboFormats->count() - 1));

    // The windows are discarded and start-up runs again, so the restarted state comes only from
    // the store.
    discardSettingsWindows();
    startUp();
    TargetFormatControls again = w().controlsState();
    // Copying this one field makes the comparison ignore it.
    again.chkMP3VBR = confirmed.chkMP3VBR;  // not a setting
    EXPECT_EQ(again, confirmed);
    EXPECT_FALSE(w().picMP3Advanced->isHidden());
    EXPECT_EQ(w().lblMP3Advanced->Caption(), QStringLiteral("Simple..."));
    EXPECT_EQ(w().lblSensitivityVal->text(), QStringLiteral("33"));
}

TEST_F(AudioPropWindowTest, OkSelectsTheFormatOfTheOpenTabInTheOptionsWindow)
{
    startUp();
    for (const auto& [key, position] : {std::pair{"OGG", 4}, std::pair{"APE", 5}, std::pair{"WAV", 0}}) {
        // Each ShowFormat call gets its own queued action, which confirms with OK.
        Form::queueModalAction([](Form&) { w().cmdOK->click(); });
        w().ShowFormat(QLatin1String(key));
        // The tab key maps to the combo position: OGG is 4, APE is 5, WAV is 0.
        EXPECT_EQ(frmOptions().cboTargetFormat->currentIndex(), position) << key;
    }
}

TEST_F(AudioPropWindowTest, ExitAndTheCloseBoxKeepEditsOnlyInTheControls)
{
    startUp();
    w().Show();
    w().cboMP3Bitrate->setCurrentIndex(w().cboMP3Bitrate->findText(QStringLiteral("320")));
    w().chkMP3StrictISO->setChecked(true);
    w().cmdExit->click();
    EXPECT_TRUE(w().isHidden());
    // Exit only hides the window; it stays loaded, so the edited controls keep their values.
    EXPECT_TRUE(w().IsLoaded());
    EXPECT_EQ(w().cboMP3Bitrate->currentText(), QStringLiteral("320"));
    // The globals and the store keep their old values: the bitrate global stays 128 and no
    // cboMP3Bitrate key is written.
    EXPECT_EQ(g_lMp3Bitrate, 128);
    EXPECT_FALSE(g_bMp3StrictISO);
    EXPECT_FALSE(isStored(QStringLiteral("Formats\\MP3"), QStringLiteral("cboMP3Bitrate")));

    w().Show();
    w().close();
    EXPECT_TRUE(w().isHidden());
    EXPECT_TRUE(w().IsLoaded());

    // During the exit sequence the window really unloads.
    w().Show();
    // The flag is cleared right after the close, so later closes in the same process hide the
    // window again.
    g_bAppExiting = true;
    w().close();
    EXPECT_FALSE(w().IsLoaded());
    g_bAppExiting = false;
}

TEST_F(AudioPropWindowTest, TheMp3LinkTogglesTheAdvancedPanel)
{
    startUp();
    EXPECT_TRUE(w().picMP3Advanced->isHidden());
    EXPECT_EQ(w().lblMP3Advanced->Caption(), QStringLiteral("Advanced..."));
    // Each click swaps both the panel's visibility and the link caption between "Advanced..." and
    // "Simple...".
    QTest::mouseClick(w().lblMP3Advanced, Qt::LeftButton);
    EXPECT_FALSE(w().picMP3Advanced->isHidden());
    EXPECT_EQ(w().lblMP3Advanced->Caption(), QStringLiteral("Simple..."));
    QTest::mouseClick(w().lblMP3Advanced, Qt::LeftButton);
    EXPECT_TRUE(w().picMP3Advanced->isHidden());
    EXPECT_EQ(w().lblMP3Advanced->Caption(), QStringLiteral("Advanced..."));
}

TEST_F(AudioPropWindowTest, TheOggOptionsAreOneGroup)
{
    startUp();  // empty store: neither option is selected
    EXPECT_FALSE(w().ptnQualityOGG->isChecked());
    EXPECT_FALSE(w().optOggBit->isChecked());
    // The two radio buttons are exclusive: selecting one clears the other.
    QTest::mouseClick(w().optOggBit, Qt::LeftButton);
    EXPECT_TRUE(w().optOggBit->isChecked());
    QTest::mouseClick(w().ptnQualityOGG, Qt::LeftButton);
    EXPECT_TRUE(w().ptnQualityOGG->isChecked());
    EXPECT_FALSE(w().optOggBit->isChecked());
    QTest::mouseClick(w().ptnQualityOGG, Qt::LeftButton);  // a click on the selected one keeps it
    EXPECT_TRUE(w().ptnQualityOGG->isChecked());
}

class RecommendedCodecsTest : public AudioPropWindowTest {
protected:
    // Builds a 0.5 s, 22050 Hz mono WAV and encodes it as MP3 with the libmp3lame audio encoder.
    // An empty result path means encoding failed. The fatal ASSERT in SetUp stops the test before
    // its body runs.
    void SetUp() override
    {
        AudioPropWindowTest::SetUp();
        const QString dir = testenv::freshDir(QStringLiteral("mp3"));
        fixtures::WavSpec spec;
        spec.sampleRate = 22050;
        spec.channels = 1;
        spec.seconds = 0.5;
        const QString wav = fixtures::makeWav(dir, QStringLiteral("voice.wav"), spec);
        mp3 = fixtures::encode(wav, dir + QStringLiteral("/voice.mp3"), {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")});
        ASSERT_FALSE(mp3.isEmpty());
    }
    QString mp3;
};

TEST_F(RecommendedCodecsTest, AnMp3FileNarrowsTheTagsToWhatSuitsIt)
{
    testenv::ScriptedDialogs dialogs;
    startUp();
    const QStringList allTags = items(w().cboTags);
    // The file answer is queued before the click, because checking the box opens the file dialog
    // and that dialog takes the queued answer.
    dialogs.queueFiles(QStringList{mp3});
    QTest::mouseClick(w().chkBestAccordToSource, Qt::LeftButton);
    EXPECT_TRUE(w().chkBestAccordToSource->isChecked());
    ASSERT_EQ(dialogs.fileRequests().size(), 1u);
    EXPECT_EQ(dialogs.fileRequests()[0].title, QStringLiteral("Open MP3 audio file"));
    EXPECT_EQ(dialogs.fileRequests()[0].nameFilters, QStringList{QStringLiteral("MP3 Audio Files (*.mp3)")});

    // The codecs with a format for 22050 Hz mono, in name order.
    EXPECT_EQ(items(w().cboTags), (QStringList{"G.711 A-Law", "G.711 u-Law", "IMA ADPCM", "Microsoft ADPCM",
                                               "MPEG Layer-3", "PCM"}));
    // After narrowing, the first tag is selected and its formats are narrowed too: G.711 A-Law
    // offers only one format matching the source.
    EXPECT_EQ(w().cboTags->currentIndex(), 0);
    EXPECT_EQ(items(w().cboFormats), QStringList{QStringLiteral("22050 Hz, 8 Bit, Mono")});
    EXPECT_EQ(w().cboFormats->currentIndex(), 0);
    // Index 4 of the narrowed list is "MPEG Layer-3", with four bitrates from 48 down to 16 kbit/s
    // at the source rate.
    w().cboTags->setCurrentIndex(4);
    EXPECT_EQ(items(w().cboFormats), (QStringList{"22050 Hz, Mono, 48 kbit/s", "22050 Hz, Mono, 32 kbit/s",
                                                  "22050 Hz, Mono, 24 kbit/s", "22050 Hz, Mono, 16 kbit/s"}));

    // Off again: every tag, the alphabetically first selected (not "PCM").
    QTest::mouseClick(w().chkBestAccordToSource, Qt::LeftButton);
    EXPECT_FALSE(w().chkBestAccordToSource->isChecked());
    EXPECT_EQ(items(w().cboTags), allTags);
    EXPECT_EQ(allTags, kAllTagsSorted);
    EXPECT_EQ(w().cboTags->currentIndex(), 0);
    // The first tag is G.711 A-Law, so its full list is the 14 entries of formatsOf({8}).
    EXPECT_EQ(items(w().cboFormats), formatsOf({8}));

    // The converter still describes the chosen file until the window unloads
    // during the exit sequence, which releases it.
    EXPECT_EQ(w().cAudioConverter1->SrcSamplesPerSec(), 22050);
    g_bAppExiting = true;
    w().close();
    g_bAppExiting = false;
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_EQ(w().cAudioConverter1->SrcSamplesPerSec(), 0);
}

TEST_F(RecommendedCodecsTest, CancellingTheDialogRestoresTheFullListAndTheSelection)
{
    testenv::ScriptedDialogs dialogs;
    startUp();
    const QStringList allTags = items(w().cboTags);
    // The last tag in name order and its last format are chosen, so any reset to index 0 or to
    // "PCM" would show up.
    const int tag = int(allTags.size()) - 1;
    w().cboTags->setCurrentIndex(tag);
    w().cboFormats->setCurrentIndex(w().cboFormats->count() - 1);
    const QString format = w().cboFormats->currentText();

    // std::nullopt stands for a cancelled dialog: the box stays unchecked and both the list and
    // the selection come back unchanged.
    dialogs.queueFiles(std::nullopt);
    QTest::mouseClick(w().chkBestAccordToSource, Qt::LeftButton);
    EXPECT_FALSE(w().chkBestAccordToSource->isChecked());
    EXPECT_EQ(items(w().cboTags), allTags);
    EXPECT_EQ(w().cboTags->currentIndex(), tag);
    EXPECT_EQ(w().cboFormats->currentText(), format);

    // A file the converter cannot read is treated the same way.
    const QString dir = testenv::freshDir(QStringLiteral("bad"));
    QFile bad(dir + QStringLiteral("/bad.mp3"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Plain text with a .mp3 name, which the converter cannot read as audio.
    bad.write("not audio at all");
    bad.close();
    dialogs.queueFiles(QStringList{bad.fileName()});
    QTest::mouseClick(w().chkBestAccordToSource, Qt::LeftButton);
    EXPECT_FALSE(w().chkBestAccordToSource->isChecked());
    EXPECT_EQ(items(w().cboTags), allTags);
    EXPECT_EQ(w().cboFormats->currentText(), format);

    // OK then stores the restored choice, not empty texts.
    w().cmdOK_Click();
    EXPECT_EQ(stored(QStringLiteral("Formats\\ACM"), QStringLiteral("cboTags")), allTags[tag]);
    EXPECT_EQ(stored(QStringLiteral("Formats\\ACM"), QStringLiteral("cboFormats")), format);
}

} // namespace
