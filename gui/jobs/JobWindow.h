#pragma once
// The frame that every job window shares: title strip, the two progress bars
// with the count, track and time-left labels, the Settings / Events / Log
// tabs, the hidden job grid, the start, Abort and Exit buttons, the status bar
// with its two panels, and the drawing of its run (gui/jobs/JobRun.h), which
// works through the window's job control one item after another.
//
// A job window derives from JobWindow and states only what differs: its
// JobWindowSpec (texts, icon, size, which standard groups it has, the kind
// of work), its control, its controls beyond the frame (created in its
// constructor on TabSettings or TabEvents), and the few hooks it fills
// (docs/design.md, "Job windows"). The Audio Converter is the plain case and
// fills none:
//
//   class g_frmConverter : public JobWindow {
//   public:
//       explicit g_frmConverter(QWidget* owner = nullptr)
//           : JobWindow(converterSpec(), owner) { setConverter(MakeAudioConverter()); }
//   };
//
// The run lives on the user-interface thread as a chain of control events:
// an item starts and returns; the control's Done or Error event starts the
// next. The end of a run takes the one end-of-job path (DoEndEvents over
// base/jobs/EndEvents.h).
#include <QString>
#include <functional>
#include <memory>

#include "components/converter/IAudioConverter.h"
#include "components/platform/Form.h"
#include "gui/jobs/JobRun.h"
#include "components/platform/Timer.h"
#include "base/jobs/EndEvents.h"
#include "base/jobs/JobRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class cGrid;
class cImageList;
class cStatusBar;
class cSysTray;
class cTabControl;
class LinkLabel;
class XP_ProgressBar;

// What a job window states about itself.
struct JobWindowSpec {
    QString title;                    // window caption and title strip
    QString iconName;                 // program icon resource
    int widthTwips = 8175;
    int heightTwips = 7515;
    QString settingsTabCaption;       // blanks included
    int settingsTabImage = 7;         // image of imgMenu
    QString startCaption = QStringLiteral("Convert");
    bool boldFileCount = false;       // lblFilesToConvert in bold
    // The captions of the Events page's sound and program boxes, blanks included.
    QString playSoundCaption = QStringLiteral("Play a sound");
    QString noticeAppCaption = QStringLiteral("Execute external program ");
    QString jobVerb = QStringLiteral("convert"); // "Preparing to <verb>:", "Start to <verb>:"
    bool timeLeft = true;             // lblTimeLeft and Timer1
    bool destinationGroup = true;     // format, destination, sub-folder
    bool fileNamePattern = true;      // cboFileName and its links
    bool overwriteBox = true;         // chkOverWrite
    bool fullTagForm = true;          // "[SOURCE_NAME]", "[ITEM_NAME]", "[RANGE]" in tags
    bool disableExitWhileRunning = true; // else Exit stays enabled and its close is refused
    // The target-format list with its Edit button and "Set as default" link;
    // off: hidden, and the load neither fills it nor reads the default format
    // (a window with one fixed format keeps that entry selected in it).
    bool targetFormatList = true;
    // The hourglass over the window while each row starts, reset by the
    // control's events.
    bool busyPointer = true;
    // How the run shows in the caption. Off (the Audio Converter): the
    // percentages, an error's text (also in lblCurrentTrack), "Done." and
    // "Aborted.". On: the application title from the first progress event
    // on and whenever the row loop ends, which also puts lblTimeLeft back to
    // zero; errors and the Abort button's abort show in the log only; the
    // Cancel ending still shows "Aborted.".
    bool titleCaptionDuringRun = false;
    // With titleCaptionDuringRun: an error still shows in lblCurrentTrack.
    bool errorOnLabel = false;
    // The Cancel and stopped endings show "Aborted." in the caption.
    bool abortedCaption = true;
    // lblCurrentTrack shows the "Start to ..." line of a row rather than its name.
    bool startLineOnLabel = false;
    // The rows' tags go into the output files.
    bool tags = true;
    // What the run works on (gui/jobs/JobRun.h).
    JobKind work = JobKind::Rows;
};

// What the main window lends every job window: its tray icon for the
// balloons and its image list for the tabs and the job grid (either may be
// missing), and the filled-in placeholders of the external program.
struct JobWindowHost {
    cSysTray* tray = nullptr;
    cImageList* imgMenu = nullptr;
    cImageList* imgGrid = nullptr;    // the items grid's mark and type icons
    std::function<Placeholders()> noticeAppPlaceholders;
};

class JobWindow : public Form {
    Q_OBJECT
public:
    explicit JobWindow(JobWindowSpec spec, QWidget* owner = nullptr);
    ~JobWindow() override;

    const JobWindowSpec& spec() const { return m_spec; }

    // The title of this opening (the JobWindowSpec's, or the one its launch gave):
    // the title strip and the caption show it, and the end of a run adds
    // its outcome to it in the title strip.
    void setJobTitle(const QString& title);
    const QString& jobTitle() const { return m_jobTitle; }

    // The converter control of the window (owned); nullptr for a window
    // whose job uses another control.
    void setConverter(std::unique_ptr<IAudioConverter> converter);
    IAudioConverter* cAudioConverter1 = nullptr;
    // The job control the run drives (owned); setConverter sets one over the
    // converter control.
    void setJobControl(std::unique_ptr<IJobControl> control);

    void setHost(const JobWindowHost& host) { m_host = host; }
    const JobWindowHost& host() const { return m_host; }

    // The end-of-job steps of every job window (tests install recorders;
    // nullptr puts the production ones back).
    static void setEndActions(JobEndActions* actions);
    static JobEndActions& endActions();

    // ---- Run state -----------------------------------------------------------
    // The run: work list, counters, time left, state and abort.
    JobRun& run() { return m_run; }
    const JobRun& run() const { return m_run; }

    // A job runs (the run's state).
    bool IsJobRunning() const;

    // The product name, a blank and the version.
    static QString ApplicationTitle();

    // ---- Frame -----------------------------------------------------------------
    void SetupJobGrid(cGrid& grid);
    void HideTabPages();
    void cTabControl1_TabClick(int lTab);
    static int BoolToCheckValue(bool value) { return value ? 1 : 0; }
    void cmdExit_Click();

    // ---- Run -------------------------------------------------------------------
    // The run's opening: log, destination, output folder, the Log page, then
    // ConvertTracks.
    void cmdConvert_Click();
    // Starts the run's work (the row loop); a window whose job has another
    // stage (the CD Maker's burn, the MP3/WMA CD Maker's copy mode) states it.
    virtual void ConvertTracks();
    // Sets up and draws the item about to start: the grid row, its tags, the
    // labels and the log line.
    void ConvertTask(const JobItem& item);
    // The abort question; a window with a stage of its own adds its stop.
    virtual void cmdAbort_Click();
    void cAudioConverter1_Progress(const JobItem& item, int percent, int entry);
    virtual void cAudioConverter1_Done();
    void cAudioConverter1_Aborted();
    void cAudioConverter1_Error(const JobItem& item, int code, const QString& text);
    void Timer1_Timer();

    // ---- Destination, format, names -----------------------------------------
    // Hands the job's target format and its settings to the control and logs
    // it; once per job, from cmdConvert_Click.
    virtual int SetDestination();
    QString CreateDestFileName(int row);
    QString GetSubFolder();
    // The full output path of a row: destination, sub-folder, name.
    QString OutputPath(const QString& name);
    // The folder a run writes into (default: the destination box; the
    // MP3/WMA CD Maker: its temporary folder).
    virtual QString runDestination() const;
    void CheckUnderFolderEna();
    void cboTargetFormat_Click();
    void cboFileName_Click();
    void txtToPath_Click();
    void lblSetAsDefaultFormat_Click();
    void lblSetAsDefaultFileName_Click();
    void lblSetAsDefaultDestination_Click();
    void cmdEditTargetFormat_Click();
    void cmdSelectPath_Click();
    virtual void lblOpenDestinationDestinationFolder_Click();
    void chkCreateSubFolder_Click();
    void lblParameters_Click();

    // ---- Tags ----------------------------------------------------------------------
    // Writes the item's expanded tags into the job control.
    void SetID3Tags(const JobItem& item);
    QString CreateID3TagsString(const QString& tagTemplate);

    // ---- End of job ----------------------------------------------------------------
    // Sound, the window's steps after it, folder, external program (never
    // when empty), the window's steps before the countdown (eject among
    // them), countdown when the run had no error.
    virtual void DoEndEvents();
    enum class EndPlace { AfterSound, BeforeCountdown };
    // A step of the window's own at place, taken when its box is checked.
    void addEndStep(EndPlace place, QCheckBox* box, std::function<void()> step);
    // Ejecting the window's disc at place, through the recorded end action.
    void addEjectStep(EndPlace place, QCheckBox* box, std::function<bool()> eject);
    // The texts of the end of a run with failed items ("" when none failed).
    static QString FailedItemsText(int failed, int items);
    // The log line of an aborted run with failed items ("" when none failed).
    static QString AbortedFailedItemsText(int failed, int items);
    void lblEventsSettings_Click();

    // The log line writer (AddToLog into txtLog), and the log as written
    // (CR LF line ends).
    void AddLog(const QString& message);
    const QString& logText() const { return m_logText; }
    // Appends text to the log as it stands (the empty line before a new run).
    void appendToLogText(const QString& text);
    // A job-grid cell of the row by column key.
    QString cellText(int row, const QString& key) const;
    JobRowCells rowCells(int row) const;

    // ---- Controls ----------------------------------------------------------------
    cTimer Timer1{1000, false};
    QWidget* picTitle;
    QLabel* lblTitle;
    QLabel* lblFilesToConvert;
    QLabel* lblTimeLeft;
    XP_ProgressBar* prgTotal;
    QLabel* lblCurrentTrack;
    XP_ProgressBar* prgCurrnet;
    cTabControl* cTabControl1;
    QWidget* TabSettings;
    QWidget* TabEvents;
    QWidget* TabLog;
    QPlainTextEdit* txtLog;
    cGrid* cGrid1;
    QPushButton* cmdConvert;
    QPushButton* cmdAbort;
    QPushButton* cmdExit;
    cStatusBar* cStatusBar1;
    // Settings page
    QLabel* lblAudioFormat;
    QComboBox* cboTargetFormat;
    QPushButton* cmdEditTargetFormat;
    LinkLabel* lblSetAsDefaultFormat;
    QLabel* lblDestination;
    LinkLabel* lblSetAsDefaultDestination;
    LinkLabel* lblOpenDestinationDestinationFolder;
    QComboBox* txtToPath;
    QPushButton* cmdSelectPath;
    QCheckBox* chkCreateSubFolder;
    QLineEdit* txtUndeForlder;
    QLabel* lblFileNameFormat;
    LinkLabel* lblSetAsDefaultFileName;
    LinkLabel* lblParameters;
    QComboBox* cboFileName;
    QCheckBox* chkOverWrite;
    // Events page
    QLabel* lblEventsWhenDone;
    QCheckBox* chkPlaySound;
    QCheckBox* chkOpenDestFolder;
    QCheckBox* chkTurnOffComputer;
    QCheckBox* chkNoticeApp;
    LinkLabel* lblEventsSettings;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

    // ---- Hooks of the family (docs/design.md) -------------------------------------
    // After the frame's load steps (controls of the window's own).
    virtual void loadExtras() {}
    // Whether a job row takes part in the run (default: every row).
    virtual bool rowIncluded(int row) const { (void)row; return true; }
    // The run's work list and the total bar's maximum; false (after telling
    // the user) starts nothing. Default: one item per included row.
    virtual bool jobItems(QList<JobItem>& items, int& barMaximum);
    // Checks before anything of the run is set (false stops the opening).
    virtual bool runCanStart() { return true; }
    // Makes the folder the run writes into; false (after telling the user)
    // stops the run before it starts.
    virtual bool prepareOutputFolder();
    // The last step before the first item starts.
    virtual void beforeFirstRow() {}
    // The log line that opens a run ("Preparing to convert: N tracks.").
    virtual QString preparingLogLine();
    // What follows the last item: the Done ending (texts, balloon, end events).
    virtual void DoneEnding();
    // The folder the end of a job opens (empty: none).
    virtual QString endFolder();

    // Shows a balloon at the main window's tray icon, when there is one.
    void ShowBalloon(const QString& message);
    // The caption and time left when the row loop ends (titleCaptionDuringRun).
    void loopEndTexts();
    // The Aborted ending (Cancel, a stopped run, the copies stopped).
    void AbortedEnding();
    // What every run that ended by an abort shows: "Aborted." in the title
    // strip and the status line, and how many items failed before the
    // abort in the log.
    void showAborted();
    // The "Destination:" and "Audio Format:" headings under the names a
    // window knows them by as Label4 and Label5 (also their object names).
    void nameHeadingsLabel4And5(QLabel*& label4, QLabel*& label5);
    void setRunning(bool running);
    // The ending of a run with failed items: the title strip (and the status
    // line) say how many; false when none failed.
    bool showFailedItems(bool onStatusLine);
    // The abort question, as every job window asks it.
    bool confirmAbort();

private:
    class RunHandler;
    void onRunEnded(JobRun::Ending ending);
    void onItemRefused(const JobItem& item, const QString& reason);
    void onItemStarted(const JobItem& item);
    void onRunningChanged(bool running);
    void buildFrame();
    void buildSettingsPage();
    void buildEventsPage();
    void connectHandlers();
    void loadEventBoxes();
    void selectComboText(QComboBox* box, const QString& text);
    void reloadPathHistory();
    // Puts the destination at the head of the folder history and shows the
    // new order; a history that cannot be saved stays as it was, the box
    // keeps the destination and the result is false with the reason in why.
    bool recordDestination(QString* why);
    // recordDestination for a folder the user gave (the folder button, a
    // created folder, a run's start): a history not saved is told in the log.
    void saveDestinationHistory();
    // Stores the shown target format as the default; on success its link
    // goes grey, else it stays and false comes back with the reason in why.
    bool storeDefaultFormat(QString* why);
    int lastRow() const;
    JobItem m_tagItem; // the item whose tags are being expanded

    JobWindowSpec m_spec;
    QString m_jobTitle;
    JobWindowHost m_host;
    std::unique_ptr<IAudioConverter> m_converter;
    std::unique_ptr<IJobControl> m_ownControl;
    QString m_logText;
    std::unique_ptr<RunHandler> m_handler;
    JobRun m_run;
    struct EndStep {
        EndPlace place;
        QCheckBox* box;
        std::function<void()> step;
    };
    QList<EndStep> m_endSteps;
};

} // namespace app
