#pragma once
// The Audio Analyser: one WAV file as a waveform in the editor control, its
// format, the selection in samples and milliseconds, play, pause, stop and
// zoom, the selection saved as a new WAV file ("Save Selection"), and the
// saved selection added to the selected items list ("Add Selection").
//
// The main window's launch (gui/studio/StudioToolsLaunch.h) loads it, writes
// txtWavFile, opens the file in cAudioEditor1, sets the caption to the
// item's name and shows it modally. A window whose preparing conversion was
// aborted stays loaded and hidden, and the next launch takes it as it is.
#include <QString>

#include "components/platform/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class cAudioEditor;
class cReBar;
class cToolbar;
class XP_ProgressBar;

class g_frmAudioEditor : public Form {
    Q_OBJECT
public:
    explicit g_frmAudioEditor(QWidget* owner = nullptr);
    ~g_frmAudioEditor() override;

    // How the last SaveSelection ended.
    enum class SaveOutcome { None, Done, Aborted, Failed };

    // The Save dialog, then the selection of txtWavFile into the chosen
    // file; the chosen path, or the empty text when the dialog was cancelled.
    // It tells nothing: how the save ended is lastSaveOutcome().
    QString SaveSelectionAs();
    SaveOutcome lastSaveOutcome() const { return m_saveOutcome; }

    // Handlers.
    void tlbrList_ButtonClick(int index);
    void cmdAddSelection_Click();
    void cmdAbort_Click();
    void cmdExit_Click();
    void cAudioEditor1_FileLoaded(int SamplesPerSec, int BitsPerSample, int Channels, int LengthSeconds,
                                  int TotalSamples);
    void cAudioEditor1_SelectionChanged(int SampleStart, int SampleEnd, int MsStart, int MsEnd);
    void cAudioEditor1_Progress(int Percent);
    void cAudioEditor1_SaveDone();
    void cAudioEditor1_Aborted();
    void cAudioEditor1_Error(int code, const QString& text);
    void cAudioEditor1_PlayDone();

    // Controls.
    QWidget* picTitle;
    QLabel* lblTitle;
    cAudioEditor* cAudioEditor1;
    QWidget* picList;
    cReBar* rbrList;
    cToolbar* tlbrList;
    QGroupBox* fraInfo;
    QLabel* lblInfoSamples;
    QLabel* lblInfoBits;
    QLabel* lblInfoChannels;
    QLabel* lblNumOfSamples;
    QLabel* lblLength;
    QGroupBox* fraSelection;
    QLabel* lblSamplesStart;
    QLabel* lblSamplesEnd;
    QLabel* lblTimeStart;
    QLabel* lblTimeEnd;
    QLabel* lblSelectedTime;
    XP_ProgressBar* prgCurrnet;
    QPushButton* cmdAddSelection;
    QPushButton* cmdAbort;
    QPushButton* cmdExit;
    QLineEdit* txtWavFile; // hidden: the WAV file shown

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    QLabel* infoRow(QGroupBox* frame, int row, const QString& caption, const char* name, bool bold = false);
    void setSaveButtons(bool addOn, bool saveOn);
    // SaveSelectionAs for the toolbar and Add Selection: a save that failed
    // is told, whenFailed followed by the editor's reason.
    QString saveSelectionTold(const QString& whenFailed);

    SaveOutcome m_saveOutcome = SaveOutcome::None;
    QString m_saveError;
};

// The analyser window of the run: the one still loaded (hidden after an
// aborted preparation), else a new one owned by owner.
class g_frmAudioEditor& g_frmAudioEditor(QWidget* owner = nullptr);
// Whether an analyser window exists (loaded or not).
bool AudioEditorExists();

} // namespace app
