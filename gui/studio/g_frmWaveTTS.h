#pragma once
// Text To Speech: speaks the text box through the speech control with the
// chosen output, voice, audio format, volume and rate, highlighting each word
// as it is spoken; or speaks it into the program folder's "tmptts.wav" and
// has the one-file conversion window convert that into a target format,
// either into a file the user names ("Save As...") or into a new "TTS_..."
// file in the program folder that joins the selected items list ("Add to
// Items List"). The audio format and the voice are kept per user
// ("TTS"/"Format" and "TTS"/"Voice").
//
// Loaded afresh and shown modally by each launch (StudioToolsLaunch.h).
#include <QString>

#include "components/platform/Form.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace app {

class LinkLabel;
class cSlider;
class cWaveTTS;

class g_frmWaveTTS : public Form {
    Q_OBJECT
public:
    explicit g_frmWaveTTS(QWidget* owner = nullptr);
    ~g_frmWaveTTS() override;

    void FillVoices();
    void FillAudioOutputs();
    // Speaks the text into a wave file at rate 0 and volume 100; the
    // control's result (0 when the file is complete).
    qint32 SaveSpeechToFile(const QString& path);

    // Handlers.
    void cmdSay_Click();
    void cmdStop_Click();
    void sldVolume_Change();
    void sldRate_Change();
    void txtSpeak_Change();
    void lblClearText_Click();
    void lblID3Tags_Click();
    void cmdEditTargetFormat_Click();
    void cmdSaveAs_Click();
    void cmdAdd_Click();
    void cWaveTTS1_FormatFound(const QString& Name, qint32 Id);
    void cWaveTTS1_WordPosition(qint32 Start, qint32 Length);
    void cWaveTTS1_SpeakDone();

    // Controls.
    QWidget* picTitle;
    QLabel* lblTitle;
    QComboBox* cboAudioOutputs;
    QComboBox* cboVoices;
    QComboBox* cboFormats;
    cSlider* sldVolume;
    QLabel* lblValumeVal;
    cSlider* sldRate;
    QLabel* lblRateVal;
    LinkLabel* lblClearText;
    QPlainTextEdit* txtSpeak;
    QPushButton* cmdSay;
    QPushButton* cmdStop;
    LinkLabel* lblID3Tags;
    QComboBox* cboTargetFormat;
    QPushButton* cmdEditTargetFormat;
    QPushButton* cmdAdd;
    QPushButton* cmdSaveAs;
    QPushButton* cmdToolsIcon[4];
    cWaveTTS* cWaveTTS1;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    // The speech of the text box in "tmptts.wav" (deleted first); false,
    // after telling the user, when the file could not be made.
    bool speakToTemporaryFile(const QString& tempFile);
    void selectTargetFromOptions();
};

} // namespace app
