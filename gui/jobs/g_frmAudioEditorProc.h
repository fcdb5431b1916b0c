#pragma once
// The one-file conversion window ("Preparing Audio Analyzer"): converts one
// file named by its caller with its own converter control, shows the
// progress with an Abort button, and closes itself when the conversion is
// done or aborted. The Audio Analyser prepares a non-WAV item with it, Text
// To Speech converts its spoken WAV into the chosen format.
//
// The window is long-lived (one instance, like the settings windows); its
// public variables keep their values from one conversion to the next, and
// each load gives it a fresh converter control. A caller:
//
//   app::frmMain().g_bAbortedAudioEditor = false;      // the analyser
//   auto& proc = app::g_frmAudioEditorProc();
//   proc.Load();
//   proc.g_sConvertToTarget = cboTargetFormat->currentText();  // Text To Speech only
//   proc.g_bConvertTo = true;                                    // Text To Speech only
//   proc.ConvertFile(source, destination);
//   proc.ShowModal();                                  // returns once it has unloaded
//   if (!app::g_frmAudioEditorProc::abortedFlag()) ... open / add the destination
//
// The conversion starts from the window's 10 ms timer once the modal loop
// runs, never inside ConvertFile. The destination is deleted before the
// conversion starts. The flag that callers read (the main window's
// g_bAbortedAudioEditor, registered with setAbortedFlag) is raised whenever
// the run ends without the file: aborted, failed, or closed mid-run.
#include <QString>
#include <functional>
#include <memory>

#include "components/converter/IAudioConverter.h"
#include "components/platform/Form.h"
#include "components/platform/Timer.h"

class QLabel;
class QPushButton;

namespace app {

class XP_ProgressBar;

class g_frmAudioEditorProc : public Form {
    Q_OBJECT
public:
    explicit g_frmAudioEditorProc(QWidget* owner = nullptr);
    ~g_frmAudioEditorProc() override;

    // When true the coming conversion goes to the format of
    // g_sConvertToTarget (by its first three letters, either case) with the
    // default tags; when false to WAV without tags. Every ending of a run
    // sets it back to false.
    bool g_bConvertTo = false;
    QString g_sConvertToTarget;

    // Keeps both paths and arms the timer; the conversion starts on its tick.
    void ConvertFile(const QString& sSource, const QString& sDest);
    // The one conversion step (the timer's tick).
    void ConvertX();
    // The target format of g_sConvertToTarget with its settings; a text that
    // names none of the six formats sets nothing.
    void SetDestination();
    // The seven default tag templates of the Options window, expanded.
    void SetID3Tags();
    // The short form of the tag expansion, "[TRACK_NUM]" being "1".
    QString CreateID3TagsString(const QString& tagTemplate);

    // Whether a conversion is armed or running (ConvertFile until an ending).
    bool IsConverting() const { return m_pending; }

    // The flag the window raises for its caller when a run ends without the
    // file (the main window registers its g_bAbortedAudioEditor; nullptr
    // puts the window's own flag back). Callers set it to false before a run.
    static void setAbortedFlag(bool* flag);
    static bool& abortedFlag();

    // Tests: what each load creates as the window's converter control
    // (empty: the real one).
    static void setConverterFactory(std::function<std::unique_ptr<IAudioConverter>()> factory);

    // Handlers.
    void Timer1_Timer();
    void cmdAbort_Click();
    void cAudioConverter1_Progress(int percent);
    void cAudioConverter1_Done();
    void cAudioConverter1_Aborted();
    void cAudioConverter1_Error(int code, const QString& text);

    // Controls.
    QLabel* lblCurrentTrack;
    XP_ProgressBar* prgCurrnet;
    QPushButton* cmdAbort;
    cTimer Timer1{10, false};
    IAudioConverter* cAudioConverter1 = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    // The end of a run: the timer off, g_bConvertTo false, the caller told
    // when the file was not made.
    void endRun(bool fileMade);
    void dropConverter();

    QString m_sourceFile;
    QString m_destFile;
    bool m_pending = false;
    std::unique_ptr<IAudioConverter> m_converter;
};

// The one window (created on first use, not loaded).
class g_frmAudioEditorProc& g_frmAudioEditorProc();

} // namespace app
