#pragma once
// The Audio Recorder: records from an input device into a PCM wave file
// through its own recorder control (cWave1), with a level meter, pause and
// resume and a recording clock; plays the file in the destination box back,
// prints its wave details and adds it to the main window's current items
// list. Every step asked of the control writes a time-stamped line into the
// log box.
//
//   g_frmMicRecorder w(&mainWindowHost());   // the list that "Add" fills
//   w.Load();
//   w.ShowModal();                     // Add or Exit unloads it
//
// The wave format record is built from the three format lists at load, and
// again whenever Record or the pre-screen needs it, so the user's bits, rate
// and channels are the ones recorded.
#include <QString>

#include "components/platform/Form.h"
#include "components/wave/WaveTypes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class cProgressBar;
class cSlider;
class cStatusBar;
class cTimer;
class cWave;
class IMainWindowHost;

class g_frmMicRecorder : public Form {
    Q_OBJECT
public:
    // The main window whose current list "Add" fills; nullptr: the program's
    // main window (app::mainWindowHost()). The window is owned by owner, else
    // by that main window.
    explicit g_frmMicRecorder(IMainWindowHost* mainWindow = nullptr, QWidget* owner = nullptr);
    ~g_frmMicRecorder() override;

    // The wave format record of three list texts: PCM, 2 channels for
    // exactly "Stereo" (else 1), the rate and bits as whole numbers, the
    // block align and bytes per second that follow from them.
    static WAVEFORMATEX MakeWaveFormat(const QString& bitsText, const QString& rateText, const QString& channelsText);
    // The record from the window's lists (stored as the window's record).
    void BuildWaveFormat();
    const WAVEFORMATEX& WaveFormat() const { return m_format; }

    // The log as written (CR LF line ends).
    QString LogText() const { return m_log; }
    // The seconds counter of the recording clock.
    qint32 RecordSeconds() const { return m_recSeconds; }

    // --- handlers: recording ------------------------------------------------
    void cmdPath_Click();
    void cmdRecord_Click();
    void cmdStopRec_Click();
    void cmdPauseIn_Click();
    void cmdUnPauseIn_Click();
    void chkMeterIn_Click();
    void chkPreScreen_Click();
    void cWave1_MeterLevel(qint16 level);
    void cWave1_DoneRecord();
    void tmrRec_Timer();

    // --- handlers: playback, details, adding ---------------------------------
    void cmdPlay_Click();
    void cmdStop_Click();
    void cmdPauseOut_Click();
    void cmdUnPauseOut_Click();
    void cWave1_DonePlay();
    void tmSlider_Timer();
    void cmdFileDetails_Click();
    void cmdAdd_Click();
    void cmdExit_Click();

    // --- controls ------------------------------------------------------------
    QWidget* picTitle;
    QLabel* lblTitle;
    QLabel* lblDevices;
    QComboBox* cboDevices;
    QLabel* lblWaveFile;
    QLineEdit* txtAudioFile;
    QPushButton* cmdPath;
    QPushButton* cmdFileDetails;
    QLabel* lblRecorder;
    QLabel* Label1;
    QComboBox* cboBitPerSample;
    QLabel* Label2;
    QComboBox* cboSamplesPerSec;
    QLabel* Label3;
    QComboBox* cboChannels;
    QPushButton* cmdRecord;
    QPushButton* cmdStopRec;
    QPushButton* cmdPauseIn;
    QPushButton* cmdUnPauseIn;
    QLabel* lblRecTime;
    cProgressBar* prgMeter;
    QLabel* lblPlayer;
    QPushButton* cmdPlay;
    QPushButton* cmdStop;
    QPushButton* cmdPauseOut;
    QPushButton* cmdUnPauseOut;
    cSlider* cSlider1;
    QLabel* lblCurrentPositionSec;
    QLabel* lbTotalLengthSec;
    QCheckBox* chkMeterIn;
    QCheckBox* chkPreScreen;
    QCheckBox* chkCutSilence;
    QPushButton* cmdAdd;
    QPushButton* cmdExit;
    QPlainTextEdit* txtResults;
    cStatusBar* cStatusBar1;
    cTimer* tmrRec;
    cTimer* tmSlider;
    cWave* cWave1;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    // Appends the time and the message (which begins ": ") as one line.
    void AddToLog(const QString& message);
    // Appends raw text (lines without time).
    void appendLog(const QString& text);
    // Asks "The file ... is already exists, overwrite it?"; true for Yes.
    bool askOverwrite(const QString& path);
    void showMissingAudioFile(const QString& path);
    IMainWindowHost& mainWindow() const;

    IMainWindowHost* m_main;
    WAVEFORMATEX m_format;
    qint32 m_recSeconds = 0;
    QString m_log;
    // The path whose replacement the user has just agreed to in the "..."
    // step; the next Record into it does not ask again.
    QString m_confirmedPath;
    // The file of the recording that runs or ran last.
    QString m_recordingPath;
    // The user's Stop ended the recording that runs or ran last.
    bool m_stoppedByUser = false;
};

} // namespace app
