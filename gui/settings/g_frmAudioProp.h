#pragma once
// The target-format window ("Audio Format"): one tab per target format with
// the encoder settings of that format (TargetFormatSettings.h). It is loaded
// hidden at start-up, where its load reads the settings, and lives for the
// whole run; closing it only hides it until the program exits.
//
// Other windows open it on a format:
//   app::g_frmAudioProp().ShowFormat(formatText);   // modal
// and afterwards read the Options window's cboTargetFormat, whose position
// OK sets to the format of the open tab.
#include "components/converter/cAudioConverter.h"
#include "components/platform/Form.h"
#include "components/winctl/cTabControl.h"
#include "base/settings/TargetFormatSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace app {

class cSlider;
class LinkLabel;

class g_frmAudioProp : public Form {
    Q_OBJECT
public:
    explicit g_frmAudioProp(QWidget* owner = nullptr);
    ~g_frmAudioProp() override;

    // Reads every setting from the store into its control and sets its variable.
    void GetOptions();
    // Refills cboWMAFormat with the formats of the selected codec and selects the first.
    void FillWMAFormats();

    // Shows the panel of the selected tab (the argument is not used).
    void cTabControl1_TabClick(int tab);

    // Opening on a format: load if needed, select the tab of the text's
    // first three letters ("WAV", "ACM", "MP3", "WMA", "OGG", "APE"), show
    // its panel and show the window modally; returns when it is closed.
    void ShowFormat(const QString& formatText);

    // The controls' state as the settings rules see it.
    TargetFormatControls controlsState() const;

    // Handlers, public so that tests can run them.
    void cmdOK_Click();
    void cmdExit_Click();
    void chkBestAccordToSource_Click();
    void ToggleMP3Advanced();
    void FillWMACodecs();
    void HideFormatPanels();

    // Frame
    QWidget* picTitle;
    QLabel* lblTitle;
    QLabel* lblFormatDesc;
    cTabControl* cTabControl1;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
    cAudioConverter* cAudioConverter1;
    // Panels
    QWidget* froToWAV;
    QWidget* froToACM;
    QWidget* froToMP3;
    QWidget* froToWMA;
    QWidget* froToOGG;
    QWidget* froToAPE;
    // WAV
    QLabel* lblSamplesWAV;
    QLabel* lblBitrateWAV;
    QLabel* lblCannelsWAV;
    QComboBox* cboSamplesWAV;
    QComboBox* cboBitrateWAV;
    QComboBox* cboChannelsWAV;
    // ACM
    QCheckBox* chkBestAccordToSource;
    QLabel* lblTag;
    QLabel* lblFormat;
    QComboBox* cboTags;
    QComboBox* cboFormats;
    // MP3
    QLabel* lblMP3Bitrate;
    QLabel* lblMP3Quality;
    QLabel* lblMP3IDSamplerate;
    QLabel* lblMP3Mode;
    QLabel* lblMP3VBRQuality;
    QLabel* lblMP3MinBitrate;
    QLabel* lblMP3MaxBitrate;
    QComboBox* cboMP3Bitrate;
    QComboBox* cboMP3Quality;
    QComboBox* cboMP3Samplerate;
    QComboBox* cboMP3Mode;
    LinkLabel* lblMP3Advanced;
    QWidget* picMP3Advanced;
    QCheckBox* chkMP3ErrorProtect;
    QCheckBox* chkMP3Original;
    QCheckBox* chkMP3Copyright;
    QCheckBox* chkMP3StrictISO;
    QCheckBox* chkMP3VBR;
    QComboBox* cboMP3VBRQuality;
    QComboBox* cboMP3MinBitrate;
    QComboBox* cboMP3MaxBitrate;
    QCheckBox* chkMP3VBRTag;
    QCheckBox* chkMP3VBRForceMinBitrate;
    QCheckBox* chkMP3ABR;
    QComboBox* cboMP3ABRBitrate;
    // WMA
    QLabel* lblWMACodec;
    QLabel* lblWMAFormat;
    QComboBox* cboWMACodecs;
    QComboBox* cboWMAFormat;
    // OGG
    QRadioButton* ptnQualityOGG;
    QLabel* lblSensitivityVal;
    cSlider* sldOGG;
    QRadioButton* optOggBit;
    QComboBox* cboOggBitNom;
    // APE
    QLabel* lblAPECompLevel;
    QComboBox* cboAPELevel;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildFrame();
    void buildWavPanel();
    void buildAcmPanel();
    void buildMp3Panel();
    void buildWmaPanel();
    void buildOggPanel();
    void buildApePanel();
    void connectHandlers();
    void pullInto(TargetFormatControls& c) const;
    void pull() { pullInto(m_state); }
    void push();
    void showAcmLists();
    void cboTags_Click();
    void cboWMACodecs_Click();
    QStringList enumAcmTags(int rate, int channels, int bits, int flags);
    QStringList enumAcmFormats(const QString& tag);
    CodecFormatSource codecSource();

    TargetFormatControls m_state;
    QStringList m_wmaCodecs;
    QStringList* m_collecting = nullptr;
};

// The one target-format window of the run (created on first use, not loaded).
class g_frmAudioProp& g_frmAudioProp();

} // namespace app
