/*
 * A modal job window that turns its grid rows into JobItems, runs them through a JobRun and draws
 * what the run reports. cmdConvert_Click checks the destination, builds the items and starts the
 * run. The run's signals, connected in the constructor, then drive ConvertTask, the progress bars,
 * the log and the caption, while Timer1 ticks the time left. The run holds all run state, and
 * m_spec picks which texts each tool shows. The log box and m_logText are kept in step through
 * LogLink, and unload is refused while a job runs.
 */
#include "gui/jobs/JobWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <cstring>

#include "components/platform/Messages.h"
#include "components/platform/ShellOpen.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/sound/SoundPlayer.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cSysTray.h"
#include "components/winctl/cTabControl.h"
#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/FileHelpers.h"
#include "base/common/PathHelpers.h"
#include "base/common/PathHistory.h"
#include "base/common/TextFiles.h"
#include "base/settings/ProgramOptions.h"
#include "base/settings/TargetFormatSettings.h"
#include "gui/jobs/ComboLink.h"
#include "gui/common/g_frmTurnOff.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

namespace {


// only gets what was added, so a long run never re-lays out the whole log.
class LogLink final : public ILogBox {
public:
    // Holds a reference to the window's log text, so each write is seen by the next LogLink made
    // over the same box.
    LogLink(QPlainTextEdit* box, QString& text) : m_box(box), m_text(text) {}
    QString text() const override { return m_text; }
    void setText(const QString& text) override
    {
        // When the new text extends the old one, only the tail is inserted at the end: old "A\r\n"
        // and new "A\r\nB" insert just "B".
        if (text.startsWith(m_text)) {
            QString tail = text.mid(m_text.size());
            // The box shows plain newlines while m_text keeps CRLF, so the prefix test compares
            // stored text, not the box's contents.
            tail.replace(kCrLf, QStringLiteral("\n"));
            QTextCursor c(m_box->document());
            c.movePosition(QTextCursor::End);
            c.insertText(tail);
        } else {
            // Any other change rewrites the whole box.
            QString shown = text;
            m_box->setPlainText(shown.replace(kCrLf, QStringLiteral("\n")));
        }
        m_text = text;
    }
    void moveCaretToEnd() override
    {
        m_box->moveCursor(QTextCursor::End);
        m_box->ensureCursorVisible();
    }

private:
    QPlainTextEdit* m_box;
    QString& m_text;
};


const QString kAbortQuestion = QStringLiteral("Abort operation?") + QString(38, QLatin1Char(' '));

} // namespace

// ============================================================================
// Construction
// ============================================================================

// What the run asks the user.
class JobWindow::RunHandler final : public IJobRunHandler {
public:
    explicit RunHandler(JobWindow& w) : m_w(w) {}
    Overwrite askOverwrite(const QString& path) override
    {
        m_w.AddLog(QStringLiteral("File already exists."));
        const MsgResult answer = MsgBox(QStringLiteral("The file: '") + path + QStringLiteral("' already exists.")
                                            + kCrLf + kCrLf + QStringLiteral("Overwrite it?"),
                                        MsgButtons::YesNoCancel, MsgIcon::Information, QString(), &m_w);
        // No skips this file. Anything other than Yes or No, such as Cancel or closing the box,
        // cancels the run.
        if (answer == MsgResult::No)
            return Overwrite::No;
        if (answer != MsgResult::Yes)
            return Overwrite::Cancel;
        m_w.AddLog(QStringLiteral("Overwrite it..."));
        return Overwrite::Yes;
    }
    bool confirmAbort() override { return m_w.confirmAbort(); }

private:
    JobWindow& m_w;
};

// m_run is built from *m_handler, so m_handler must be declared before m_run for the handler to
// exist by then.
JobWindow::JobWindow(JobWindowSpec spec, QWidget* owner)
    : Form(owner), m_spec(std::move(spec)), m_jobTitle(m_spec.title), m_handler(std::make_unique<RunHandler>(*this)),
      m_run(*m_handler)
{
    setObjectName(m_spec.title);
    setCaption(m_spec.title);
    setFont(settingsFont());
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    buildFrame();
    buildSettingsPage();
    buildEventsPage();
    connectHandlers();
    // Each run signal lands on a window slot: itemStarting draws the row, progress moves the bars,
    // and ended picks the end texts.
    connect(&m_run, &JobRun::runningChanged, this, &JobWindow::onRunningChanged);
    connect(&m_run, &JobRun::itemStarting, this, &JobWindow::ConvertTask);
    connect(&m_run, &JobRun::itemRefused, this, &JobWindow::onItemRefused);
    connect(&m_run, &JobRun::itemStarted, this, &JobWindow::onItemStarted);
    connect(&m_run, &JobRun::progress, this, &JobWindow::cAudioConverter1_Progress);
    // The lambda drops the item, since cAudioConverter1_Done takes none.
    connect(&m_run, &JobRun::itemDone, this, [this] { cAudioConverter1_Done(); });
    connect(&m_run, &JobRun::itemFailed, this, &JobWindow::cAudioConverter1_Error);
    connect(&m_run, &JobRun::aborted, this, &JobWindow::cAudioConverter1_Aborted);
    connect(&m_run, &JobRun::ended, this, &JobWindow::onRunEnded);
}

JobWindow::~JobWindow()
{
    // Disconnects the run from its control first, so no late control event reaches a window being
    // destroyed.
    m_run.setControl(nullptr);
}

void JobWindow::setJobTitle(const QString& title)
{
    m_jobTitle = title;
    lblTitle->setText(title);
    setCaption(title);
}

void JobWindow::setConverter(std::unique_ptr<IAudioConverter> converter)
{
    m_converter = std::move(converter);
    cAudioConverter1 = m_converter.get();
    // No converter means no control, so the run is left without one.
    if (!cAudioConverter1) {
        setJobControl(nullptr);
        return;
    }
    IAudioConverter& c = *cAudioConverter1;
    JobControlSteps steps;
    // The steps hold the converter by reference; it is owned by m_converter.
    steps.source = [&c](const JobItem& item) { c.setSourceFile(item.source); };
    steps.range = [&c](const JobItem& item) { WriteItemRange(c, item); };
    steps.start = [&c] { c.StartConvert(); };
    auto control = std::make_unique<JobControlOver<IAudioConverter>>(c, std::move(steps));
    IJobControl* job = control.get();
    // The converter's percent is forwarded as the control's Progress with entry 0, which the
    // window reads as having no piece.
    connect(&c, &IAudioConverter::Progress, job, [job](int percent) { emit job->Progress(percent, 0); });
    setJobControl(std::move(control));
}

void JobWindow::setJobControl(std::unique_ptr<IJobControl> control)
{
    // The run is pointed at the new control first, so the old control is already disconnected when
    // the assignment below destroys it.
    m_run.setControl(control.get());
    m_ownControl = std::move(control);
}



// ============================================================================
// Load, tabs, unload
// ============================================================================

void JobWindow::cmdExit_Click()
{
    Unload();
}

bool JobWindow::IsJobRunning() const
{
    return m_run.isRunning();
}

void JobWindow::Form_QueryUnload(int& cancel, int unloadMode)
{
    (void)unloadMode;
    // Closing is refused while a job runs.
    if (IsJobRunning())
        cancel = 1;
}

void JobWindow::Form_Unload(int& cancel)
{
    if (IsJobRunning()) {
        cancel = 1;
        return;
    }
    // The timer is stopped and the control released only once no job runs.
    Timer1.setEnabled(false);
    if (m_run.control())
        m_run.control()->release();
}

// ============================================================================
// The run
// ============================================================================

void JobWindow::AddLog(const QString& message)
{
    // Each call wraps the box anew; the text lives in m_logText between calls.
    LogLink log(txtLog, m_logText);
    AddToLog(message, log);
}

void JobWindow::appendToLogText(const QString& text)
{
    LogLink log(txtLog, m_logText);
    // Appends the text exactly as given, bypassing AddToLog.
    log.setText(m_logText + text);
}

QString JobWindow::cellText(int row, const QString& key) const
{
    const int col = cGrid1->ColumnIndex(key);
    // An unknown column key, or a row outside 1..Rows(), gives an empty string.
    if (col <= 0 || row < 1 || row > cGrid1->Rows())
        return QString();
    return cGrid1->Cell(row, col).Text();
}

JobRowCells JobWindow::rowCells(int row) const
{
    JobRowCells c;
    c.itemName = cellText(row, QStringLiteral("Item Name"));
    c.time = cellText(row, QStringLiteral("Time"));
    c.range = cellText(row, QStringLiteral("Range"));
    c.file = cellText(row, QStringLiteral("COL_FILE"));
    c.rangeAll = cellText(row, QStringLiteral("COL_RANGE_ALL"));
    c.rangeStart = cellText(row, QStringLiteral("COL_RANGE_START_TIME"));
    c.rangeLength = cellText(row, QStringLiteral("COL_RANGE_LENGTH_TIME"));
    return c;
}

int JobWindow::lastRow() const
{
    return cGrid1->Rows();
}

void JobWindow::setRunning(bool running)
{
    // The timer is only switched on here; Timer1_Timer, Form_Unload and cmdAbort_Click switch it
    // off.
    m_run.setRunning(running);
    if (running && m_spec.timeLeft)
        Timer1.setEnabled(true);
}

void JobWindow::onRunningChanged(bool running)
{
    // Convert stays disabled for as long as the run, or a stage the window holds it for, is
    // running.
    cmdConvert->setEnabled(!running);
    if (m_spec.disableExitWhileRunning)
        cmdExit->setEnabled(!running);
    // An aborted run says so itself (showAborted), whatever failed before.
    if (!running && !m_run.endedByAbort())
        showFailedItems(m_spec.work != JobKind::Joined);
}

QString JobWindow::ApplicationTitle()
{
    return g_sProductName + QLatin1Char(' ') + g_sVersion;
}

void JobWindow::loopEndTexts()
{
    if (!m_spec.titleCaptionDuringRun)
        return;
    setCaption(ApplicationTitle());
    lblTimeLeft->setText(QStringLiteral("Time Left: 00:00:00"));
}

void JobWindow::ShowBalloon(const QString& message)
{
    // No balloon is shown when the host has no tray.
    if (m_host.tray)
        m_host.tray->ShowBalloonTip(message, ApplicationTitle(), 1, 30);
}


// ============================================================================
// The run
// ============================================================================

bool JobWindow::confirmAbort()
{
    return MsgBox(kAbortQuestion, MsgButtons::YesNo, MsgIcon::Information, QString(), this) == MsgResult::Yes;
}

void JobWindow::cmdConvert_Click()
{
    // A blank line separates this run's log from the previous one.
    if (!m_logText.isEmpty())
        appendToLogText(kCrLf);
    if (m_spec.destinationGroup) {
        saveDestinationHistory();
    }
    // The preparing line is logged before the checks, so a refused start still leaves it in the
    // log.
    AddLog(preparingLogLine());
    if (!runCanStart())
        return;
    if (m_run.control())
        SetDestination();
    if (!prepareOutputFolder())
        return;
    lblTitle->setText(m_jobTitle);
    // The Log tab is selected and its click handler is run, as if the user had clicked it.
    cTabControl1->SelectTab(QStringLiteral("Log"));
    cTabControl1_TabClick(cTabControl1->TabIndex(QStringLiteral("Log")));
    ConvertTracks();
}

QString JobWindow::preparingLogLine()
{
    // Counts every grid row, included or not: 12 rows give "Preparing to ", the jobVerb, ": 12
    // tracks.".
    return QStringLiteral("Preparing to ") + m_spec.jobVerb + QStringLiteral(": ") + QString::number(lastRow())
           + QStringLiteral(" tracks.");
}

bool JobWindow::prepareOutputFolder()
{
    // Tools without a destination group have no folder to check.
    if (!m_spec.destinationGroup)
        return true;
    const QString destination = txtToPath->currentText();
    const QString folder = OutputFolder(destination, GetSubFolder());
    // The reason stays empty only for an absolute destination whose sub-folder, probed with the
    // name "x", stays inside it and is either created or refused later row by row.
    QString reason;
    if (destination.isEmpty() || !QFileInfo(destination).isAbsolute()) {
        reason = QStringLiteral("The destination '%1' is not a full folder path.").arg(destination);
    } else if (CheckOutputPath(destination, QStringLiteral("x"), JoinOutputPath(destination, GetSubFolder(), QStringLiteral("x")))
                   .isEmpty()) {
        // A sub-folder that leaves the destination is not made: its rows
        // are refused one by one.
        const int32_t err = CreateFolderPath(folder);
        // std::strerror turns the error code into the text shown in the message.
        if (err != 0)
            reason = QStringLiteral("The folder '%1' cannot be created: %2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(err)));
    }
    if (reason.isEmpty())
        return true;
    // A failure is shown three ways: in the log, on the current-track label and in a message box.
    AddLog(QStringLiteral("Error: ") + reason);
    lblCurrentTrack->setText(QStringLiteral("Error: ") + reason);
    MsgBox(reason, MsgButtons::OK, MsgIcon::Exclamation, QString(), this);
    return false;
}

bool JobWindow::jobItems(QList<JobItem>& items, int& barMaximum)
{
    const int rows = lastRow();
    // The bar spans 100 per grid row, with skipped rows included.
    barMaximum = rows * 100;
    for (int r = 1; r <= rows; ++r) {
        if (!rowIncluded(r))
            continue;
        const JobRowCells cells = rowCells(r);
        JobItem item;
        item.row = r;
        // number counts included items only, while slot and tagTrack keep the grid row: with rows
        // 1 and 3 included, the numbers are 1 and 2 and the slots are 1 and 3.
        item.number = int(items.size()) + 1;
        item.slot = r;
        item.tagTrack = r;
        item.source = cells.file;
        item.whole = IsWholeItem(cells);
        item.rangeStart = WholeSeconds(cells.rangeStart);
        item.rangeLength = WholeSeconds(cells.rangeLength);
        item.outputName = CreateDestFileName(r);
        item.seconds = JobRowSeconds(cells);
        items << item;
    }
    return true;
}

void JobWindow::ConvertTracks()
{
    QList<JobItem> items;
    int barMaximum = lastRow() * 100;
    if (!jobItems(items, barMaximum))
        return;
    JobRun::Options options;
    options.kind = m_spec.work;
    options.destination = runDestination();
    options.subFolder = GetSubFolder();
    options.overwrite = m_spec.overwriteBox && chkOverWrite->isChecked();
    // The order matters: prepare resets the run before the bar and running state are set, and
    // beforeFirstRow runs before the first item starts.
    m_run.prepare(std::move(items), options);
    prgTotal->setMax(barMaximum);
    setRunning(true);
    beforeFirstRow();
    m_run.startNext();
}

void JobWindow::ConvertTask(const JobItem& item)
{
    // The hourglass stays until the first progress, an error or an abort turns the pointer back.
    if (m_spec.busyPointer)
        setMousePointer(vbHourglass);
    cGrid1->setSelectedRow(item.row);
    SetID3Tags(item);
    lblCurrentTrack->setText(GetFileName(item.source));
    // Only Rows shows the row count; row 3 of 10 shows "Files: 3/10".
    if (m_spec.work == JobKind::Rows)
        lblFilesToConvert->setText(QStringLiteral("Files: ") + QString::number(item.row) + QLatin1Char('/')
                                   + QString::number(lastRow()));
    const QString line = QStringLiteral("Start to ") + m_spec.jobVerb + QStringLiteral(": ")
                         + lblCurrentTrack->text() + QStringLiteral("...");
    // A joined file logs no start line.
    if (m_spec.work != JobKind::Joined)
        AddLog(line);
    if (m_spec.startLineOnLabel)
        lblCurrentTrack->setText(line);
}

void JobWindow::onItemRefused(const JobItem& item, const QString& reason)
{
    (void)item;
    const QString line = QStringLiteral("Error: ") + reason;
    AddLog(line);
    // Parts only log the refusal; Joined also sets the label; Rows sets both the label and the
    // caption.
    if (m_spec.work == JobKind::Parts)
        return;
    lblCurrentTrack->setText(line);
    if (m_spec.work == JobKind::Rows)
        setCaption(line);
}

void JobWindow::onItemStarted(const JobItem& item)
{
    (void)item;
    if (m_spec.work != JobKind::Joined)
        return;
    lblCurrentTrack->setText(QStringLiteral("Processing..."));
}

void JobWindow::cAudioConverter1_Progress(const JobItem& item, int percent, int entry)
{
    if (m_spec.busyPointer)
        setMousePointer(vbDefault);
    // An entry above 0 is a joined file's piece; otherwise the item's slot places the total bar.
    const int slot = entry > 0 ? entry : item.slot;
    prgCurrnet->setValue(percent);
    // Slot 3 at 40 percent puts the total bar at 240, on a scale of 100 per slot.
    prgTotal->setValue((slot - 1) * 100 + percent);
    if (entry > 0) {
        lblFilesToConvert->setText(QStringLiteral("Files: ") + QString::number(entry) + QLatin1Char('/')
                                   + QString::number(item.pieces.size()));
    }
    if (m_spec.titleCaptionDuringRun)
        setCaption(ApplicationTitle());
    else
        setCaption(ProgressCaption(prgCurrnet->Value(), prgTotal->Value(), prgTotal->Max(), QLocale()));
}

void JobWindow::cAudioConverter1_Done()
{
    if (m_spec.work == JobKind::Joined)
        return; // its "Done." follows the end-of-job events
    AddLog(QStringLiteral("Done."));
    lblCurrentTrack->setText(QStringLiteral("Done."));
}

void JobWindow::cAudioConverter1_Error(const JobItem& item, int code, const QString& text)
{
    (void)item;
    const QString line = QStringLiteral("Error: ") + text + QLatin1Char('(') + QString::number(code) + QLatin1Char(')');
    AddLog(line);
    // The label gets the error unless the tool keeps the title caption during the run without
    // errorOnLabel.
    if (!m_spec.titleCaptionDuringRun || m_spec.errorOnLabel)
        lblCurrentTrack->setText(line);
    if (!m_spec.titleCaptionDuringRun)
        setCaption(line);
    if (m_spec.busyPointer)
        setMousePointer(vbDefault);
}

void JobWindow::cAudioConverter1_Aborted()
{
    AddLog(QStringLiteral("Aborted."));
    showAborted();
    if (m_spec.busyPointer)
        setMousePointer(vbDefault);
    // The caption copies the label text that showAborted set.
    if (!m_spec.titleCaptionDuringRun)
        setCaption(lblCurrentTrack->text());
}

void JobWindow::onRunEnded(JobRun::Ending ending)
{
    switch (ending) {
    case JobRun::Ending::Done:
        DoneEnding();
        if (m_spec.work == JobKind::Joined)
            AddLog(QStringLiteral("Done."));
        break;
    case JobRun::Ending::Cancelled:
        // Cancel at the overwrite question brings no Aborted event from the control, so the log
        // line is written here; Stopped writes none.
        AddLog(QStringLiteral("Aborted."));
        AbortedEnding();
        break;
    case JobRun::Ending::Stopped:
        AbortedEnding();
        break;
    case JobRun::Ending::Failed:
    case JobRun::Ending::NotStarted:
        // Failed and NotStarted draw nothing here; onRunningChanged still shows the failed items.
        break;
    }
}

void JobWindow::cmdAbort_Click()
{
    // The balloon and the timer stop follow only a confirmed abort of a running job.
    if (!m_run.abort())
        return;
    ShowBalloon(QStringLiteral("Aborted."));
    Timer1.setEnabled(false);
}

void JobWindow::Timer1_Timer()
{
    const int32_t left = m_run.tick();
    // A zero time left leaves the label and the timer as they are.
    if (left == 0)
        return;
    lblTimeLeft->setText(TimeLeftText(left));
    // Once the run has stopped, the timer turns itself off and the label is set to zero.
    if (!IsJobRunning()) {
        Timer1.setEnabled(false);
        lblTimeLeft->setText(QStringLiteral("Time Left: 00:00:00"));
    }
}

} // namespace app
