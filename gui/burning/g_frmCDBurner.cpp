/*
 * Runs the Audio CD Maker window. The constructor places a WriterPanel of the AudioCd look on the
 * settings page, takes over the panel's controls under the window's own member names, adds the
 * data-size bar and the "Open the CD drive" box, and connects cAudioBurner1's events to the
 * handlers below. A burn runs ConvertTracks, then BurnDisk: each row is added as a track and one
 * StartBurn follows, and the burn ends in the writer's Finished or Error event. Abort tells the
 * writer to stop; while the writer still reports burning, m_abortWait polls until finishAbort can
 * end the run. WriteAudioCDMakerLaunch fills the window from the main job source.
 */
#include "gui/burning/g_frmCDBurner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "components/platform/Messages.h"
#include "components/platform/OleColor.h"
#include "components/platform/ShellOpen.h"
#include "components/platform/Skin.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cProgressBar.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTabControl.h"
#include <algorithm>
#include "base/common/TextFiles.h"
#include "base/common/AppIdentity.h"
#include "base/common/PathHelpers.h"
#include "base/common/UserSettings.h"
#include "base/settings/ProgramOptions.h"
#include "gui/burning/WriterPanel.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

namespace {

// The "Open the CD drive" box is kept per user under this section and key: loadExtras reads it and
// Form_Unload writes it.
const QString kGeneral = QStringLiteral("General");
const QString kOpenCDdriveKey = QStringLiteral("chkOpenCDdrive");

} // namespace

// The frame's options for this window: no time left, no destination group, no file-name pattern,
// no overwrite box and no full tag form. Exit stays enabled during a run, and the file count is
// bold.
JobWindowSpec g_frmCDBurner::burnerSpec()
{
    JobWindowSpec s;
    s.title = QStringLiteral("Audio CD Burner");
    s.iconName = QStringLiteral("cd_music");
    s.settingsTabCaption = QStringLiteral("Burner Options") + QString(3, QLatin1Char(' '));
    s.settingsTabImage = 73;
    s.startCaption = QStringLiteral("Burn");
    s.jobVerb = QStringLiteral("burn");
    s.timeLeft = false;
    s.destinationGroup = false;
    s.fileNamePattern = false;
    s.overwriteBox = false;
    s.fullTagForm = false;
    s.disableExitWhileRunning = false;
    s.boldFileCount = true;
    return s;
}

// burnerSpec is evaluated before the JobWindow base is built, so the frame's pages (TabSettings,
// TabEvents) and controls already exist when the body places its own controls on them.
g_frmCDBurner::g_frmCDBurner(QWidget* owner) : JobWindow(burnerSpec(), owner)
{
    QWidget* p = TabSettings;
    // The panel opens and closes trays through cAudioBurner1 and reads the disc from it as well.
    // onWriterChosen makes every writer choice run cboDrv_Click (speeds, then disc), so the panel
    // does not refresh the disc on its own.
    writerPanel = new WriterPanel(WriterPanel::Look::AudioCd, cAudioBurner1, p);
    writerPanel->setDiscInfoSource(&cAudioBurner1);
    writerPanel->onWriterChosen = [this] { cboDrv_Click(); };
    // These members are aliases of the panel's controls, so window code that uses cboDrv, cboSpeed
    // or lblState works on the panel's widgets.
    lblDrives = writerPanel->lblDrives;
    cboDrv = writerPanel->cboDrv;
    lblSpeeds = writerPanel->lblSpeeds;
    cboSpeed = writerPanel->cboSpeed;
    cmdOpenCD = writerPanel->cmdOpenCD;
    cmdClose = writerPanel->cmdClose;
    lblDiskSizeCaption = writerPanel->lblDiskSizeCaption;
    lblDiskCapacityCaption = writerPanel->lblDiskCapacityCaption;
    lblDiskStateCaption = writerPanel->lblDiskStateCaption;
    lblDiskSize = writerPanel->lblDiskSize;
    lblDiskCapacity = writerPanel->lblDiskCapacity;
    lblState = writerPanel->lblState;
    // The frame's folder link becomes the drive link, beside the writer list.
    lblOpenDestinationDestinationFolder->textLabel()->setText(QStringLiteral("Browse with explorer"));
    lblOpenDestinationDestinationFolder->setToolTip(QStringLiteral("Browse with the explorer."));
    lblOpenDestinationDestinationFolder->adjustSize();
    // It is placed in twips beside the writer list. Because the panel covers its controls' area,
    // the link must be raised above it, or the panel would hide it.
    placeTwips(lblOpenDestinationDestinationFolder, 5100, 510);
    lblOpenDestinationDestinationFolder->show();
    lblOpenDestinationDestinationFolder->raise();

    lblDataSize = new QLabel(QStringLiteral("Data Size:"), p);
    placeTwips(lblDataSize, 240, 2700, 6700, 225);
    prgSize = new cProgressBar(p);
    // The fill bar takes the desktop's highlight colour; WriteAudioCDMakerLaunch turns it red when
    // the items run past 80 minutes.
    prgSize->setBarColor(ColorToOle(QApplication::palette().color(QPalette::Active, QPalette::Highlight)));
    placeTwips(prgSize, 240, 2970, 6600, 255);
    lblMin0 = new QLabel(QStringLiteral("0 MIN"), p);
    placeTwips(lblMin0, 240, 3270);
    lblMin80 = new QLabel(QStringLiteral("80 MIN"), p);
    // The bar spans 6600 twips for 0 to 83 minutes, so the 80-minute mark lies 80/83 of the way
    // along it. In integer arithmetic that is 6600*80/83 = 6361, and the label starts 300 twips
    // before the mark: 240 + 6361 - 300 = 6301.
    placeTwips(lblMin80, 240 + 6600 * 80 / 83 - 300, 3270);

    // This is the fifth end-of-job box, in bold on the events page; the events caption moves down
    // below it.
    chkOpenCDdrive = new QCheckBox(QStringLiteral("Open the CD drive"), TabEvents);
    QFont bold = chkOpenCDdrive->font();
    bold.setBold(true);
    chkOpenCDdrive->setFont(bold);
    placeTwips(chkOpenCDdrive, 600, 1920, 4000, 255);
    placeTwips(lblEventsSettings, 600, 2400);

    // The writer's events reach the window through Qt connections; the window never polls the
    // writer for progress.
    connect(&cAudioBurner1, &cAudioBurner::TrackProgress, this, &g_frmCDBurner::cAudioBurner1_TrackProgress);
    connect(&cAudioBurner1, &cAudioBurner::Progress, this, &g_frmCDBurner::cAudioBurner1_Progress);
    connect(&cAudioBurner1, &cAudioBurner::ClosingSession, this, &g_frmCDBurner::cAudioBurner1_ClosingSession);
    connect(&cAudioBurner1, &cAudioBurner::ClosingTrack, this, &g_frmCDBurner::cAudioBurner1_ClosingTrack);
    connect(&cAudioBurner1, &cAudioBurner::CachingTrack, this, &g_frmCDBurner::cAudioBurner1_CachingTrack);
    connect(&cAudioBurner1, &cAudioBurner::WritingTrack, this, &g_frmCDBurner::cAudioBurner1_WritingTrack);
    connect(&cAudioBurner1, &cAudioBurner::Finished, this, &g_frmCDBurner::cAudioBurner1_Finished);
    connect(&cAudioBurner1, &cAudioBurner::Error, this, &g_frmCDBurner::cAudioBurner1_Error);
    // This timer runs only while an abort waits. On each tick it checks the writer, and ends the
    // run only once the writer no longer reports burning.
    connect(&m_abortWait, &cTimer::Timer, this, [this] {
        if (!cAudioBurner1.IsBurning())
            finishAbort();
    });
    // This step is tied to chkOpenCDdrive. It opens the chosen writer's tray before the turn-off
    // countdown by running the Open CD button's handler.
    addEjectStep(EndPlace::BeforeCountdown, chkOpenCDdrive, [this] {
        cmdOpenCD_Click();
        return true;
    });
}

// ============================================================================
// Load and unload
// ============================================================================

void g_frmCDBurner::loadExtras()
{
    ApplySkinBackColor({chkOpenCDdrive});
    // Resetting the track counter means the first TrackProgress event of a burn always changes the
    // files label.
    m_lLastTrack = 0;
    // Listing the writers selects the first one as a user's choice would, so this also fills the
    // speeds and the disc information through cboDrv_Click.
    FillDrives();
    bool ok = false;
    // The box is checked only when the stored text parses as an integer equal to 1. For example, "
    // 1 " becomes "1" after trimming and checks the box, while "true" fails to parse and leaves it
    // unchecked.
    const int stored = UserSettings::get(g_sProductName, kGeneral, kOpenCDdriveKey).trimmed().toInt(&ok);
    chkOpenCDdrive->setChecked(ok && stored == 1);
}

void g_frmCDBurner::Form_Unload(int& cancel)
{
    // The frame decides first. If it refuses the close (cancel is non-zero), the writer is not
    // released and the setting is not saved.
    JobWindow::Form_Unload(cancel);
    if (cancel)
        return;
    // The abort timer is stopped before the writer is released, so no tick can query a released
    // writer.
    m_abortWait.setEnabled(false);
    cAudioBurner1.Release();
    UserSettings::save(g_sProductName, kGeneral, kOpenCDdriveKey,
                       QString::number(BoolToCheckValue(chkOpenCDdrive->isChecked())));
}

// ============================================================================
// Writers, speeds, disc
// ============================================================================

void g_frmCDBurner::FillDrives()
{
    writerPanel->listWriters(WriterEntries(cAudioBurner1));
}

void g_frmCDBurner::FillSpeeds()
{
    writerPanel->listSpeeds(cAudioBurner1);
}

void g_frmCDBurner::cboDrv_Click()
{
    // The speeds must follow the chosen writer first; the disc information is then read for that
    // same writer.
    FillSpeeds();
    writerPanel->refreshDiscInfo();
}

void g_frmCDBurner::cmdOpenCD_Click()
{
    writerPanel->OpenTray();
}

void g_frmCDBurner::cmdClose_Click()
{
    writerPanel->CloseTray();
}

QString g_frmCDBurner::DriveRoot()
{
    return writerPanel->DriveRoot();
}

void g_frmCDBurner::lblOpenDestinationDestinationFolder_Click()
{
    // An empty root means no writer is chosen; in that case nothing is opened.
    const QString root = DriveRoot();
    if (!root.isEmpty())
        ShellOpen(this, root);
}

// ============================================================================
// The burn
// ============================================================================

void g_frmCDBurner::ConvertTracks()
{
    // The rows are the run's work; a row the writer does not take is failed.
    QList<JobItem> items;
    // jobItems fills the run's items. prgTotal's maximum is set afterwards by BurnDisk from the
    // writer's track count, not from barMaximum.
    int barMaximum = 0;
    jobItems(items, barMaximum);
    run().prepare(items, JobRun::Options());
    // Reset so the files label changes on the first track of this burn.
    m_lLastTrack = 0;
    const int rows = cGrid1->Rows();
    AddLog(QStringLiteral("List the files to burn..."));
    // Grid rows are numbered from 1 to Rows().
    for (int r = 1; r <= rows; ++r) {
        const JobRowCells cells = rowCells(r);
        bool added = false;
        // A ranged item is burned as its range, as its length was counted.
        const auto start = WholeSeconds(cells.rangeStart);
        const auto length = WholeSeconds(cells.rangeLength);
        if (!IsWholeItem(cells) && start && length)
            added = cAudioBurner1.AddTrack(cells.file, *start, *length);
        else
            added = cAudioBurner1.AddTrack(cells.file);
        // A refused row is counted as failed and logged, and the loop goes on, so the burn still
        // runs with the tracks the writer did take.
        if (!added) {
            run().countFailure();
            AddLog(QStringLiteral("Cannot add ") + GetFileName(cells.file));
        }
    }
    BurnDisk();
}

void g_frmCDBurner::BurnDisk()
{
    // The writer's own count decides. If every row was refused, the count is 0: running ends, a
    // message is shown and no burn starts.
    const qint16 tracks = cAudioBurner1.GetTrackCount();
    if (tracks <= 0) {
        setRunning(false);
        MsgBox(QStringLiteral("Nothing to burn."), MsgButtons::OK, MsgIcon::Information, QString(), this);
        return;
    }
    // With the maximum equal to the track count, TrackProgress's track number can be written
    // straight into prgTotal.
    prgTotal->setMax(tracks);
    cAudioBurner1.setBurnFlag(true);
    setRunning(true);
    // The speed is the panel's KB/s value, 65535 when "Max." or nothing is chosen.
    cAudioBurner1.SetWriter(writerPanel->driveLetter(), writerPanel->speed());
    cAudioBurner1.StartBurn();
}

void g_frmCDBurner::cAudioBurner1_TrackProgress(qint16 trackPercent, qint16 trackNumber)
{
    prgCurrnet->setValue(trackPercent);
    prgTotal->setValue(trackNumber);
    // The label moves only when the track number changes, and it counts from the track seen
    // before. For example, with m_lLastTrack 2 and trackNumber 3, it reads "Files: 3/rows" and
    // then stores 3.
    if (trackNumber != m_lLastTrack) {
        lblFilesToConvert->setText(QStringLiteral("Files: ") + QString::number(m_lLastTrack + 1) + QLatin1Char('/')
                                   + QString::number(cGrid1->Rows()));
        m_lLastTrack = trackNumber;
    }
}

void g_frmCDBurner::cAudioBurner1_Progress(qint16 percent, qint16 unused)
{
    (void)unused;
    prgCurrnet->setValue(percent);
}

void g_frmCDBurner::cAudioBurner1_ClosingSession()
{
    AddLog(QStringLiteral("Closing session..."));
    lblCurrentTrack->setText(QStringLiteral("Closing session..."));
}

void g_frmCDBurner::cAudioBurner1_ClosingTrack(qint32 track)
{
    (void)track;
    AddLog(QStringLiteral("Closing track..."));
    lblCurrentTrack->setText(QStringLiteral("Closing track..."));
}

void g_frmCDBurner::cAudioBurner1_CachingTrack()
{
    AddLog(QStringLiteral("Caching track..."));
    lblCurrentTrack->setText(QStringLiteral("Caching track..."));
}

void g_frmCDBurner::cAudioBurner1_WritingTrack()
{
    AddLog(QStringLiteral("Writing track..."));
    lblCurrentTrack->setText(QStringLiteral("Writing track..."));
}

void g_frmCDBurner::cAudioBurner1_Finished()
{
    // The abort wait stops here as well, so a pending abort cannot end a run that has already
    // finished.
    m_abortWait.setEnabled(false);
    prgTotal->setValue(prgTotal->Max());
    AddLog(QStringLiteral("Finished."));
    lblCurrentTrack->setText(QStringLiteral("Finished."));
    // Running ends before the end events, so the eject step and the countdown run after a finished
    // disc.
    setRunning(false);
    DoEndEvents();
}

// Unlike Finished, an error ends the run without the end-of-job events.
void g_frmCDBurner::cAudioBurner1_Error(qint32 code, const QString& message)
{
    m_abortWait.setEnabled(false);
    const QString line = QStringLiteral("Error:") + message + QLatin1Char('(') + QString::number(code) + QLatin1Char(')');
    AddLog(line);
    lblCurrentTrack->setText(line);
    setRunning(false);
}

void g_frmCDBurner::cmdAbort_Click()
{
    // The question; the writer is this window's own to stop.
    if (!run().abort())
        return;
    cAudioBurner1.Abort();
    // Burn comes back only once the writer has stopped.
    if (!cAudioBurner1.IsBurning())
        finishAbort();
    else
        m_abortWait.setEnabled(true);
    // The balloon appears at once, even when the run itself ends later through m_abortWait.
    ShowBalloon(QStringLiteral("Aborted."));
}

void g_frmCDBurner::finishAbort()
{
    // This is reached either directly from cmdAbort_Click or from a timer tick; stopping the timer
    // first keeps the run from being ended twice.
    m_abortWait.setEnabled(false);
    run().endByAbort();
    showAborted();
}

// ============================================================================
// End of job
// ============================================================================

QString g_frmCDBurner::endFolder()
{
    // The writer's own folder (where the system mounted its disc).
    return DriveRoot();
}

// ============================================================================
// Launch
// ============================================================================

void WriteAudioCDMakerLaunch(g_frmCDBurner& window, IJobSource& main)
{
    cGrid& items = main.itemsGrid();
    // Only marked rows are counted and copied; the minutes come from the source's total time.
    const int32_t secs = LaunchSeconds(main.GetTotalTime(true));
    const int32_t n = CountMarkedRows(items);
    // The minutes are rounded half to even. For example, 4470 s is 74.5 and becomes 74, while 4530
    // s is 75.5 and becomes 76.
    const int32_t m = RoundHalfEven(double(secs) / 60.0);
    const QString minutes = QString::number(m);
    window.lblFilesToConvert->setText(QString::number(n) + QStringLiteral(" items to burn (") + minutes
                                      + QStringLiteral(" minutes)."));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Size"), minutes + QStringLiteral(" Min / 80 Min."));
    // The bar holds 0 to 83 minutes, and values above that are held at 83.
    window.prgSize->setMin(0);
    window.prgSize->setMax(83);
    // The bar stops at its end; the colour and the warning tell the rest.
    window.prgSize->setValue(std::clamp(m, 0, 83));
    QFont font = window.lblDataSize->font();
    // The warning tests the unrounded minutes. For example, 4830 s is 80.5 minutes and rounds to
    // 80, so the labels read "80" while the bold warning and the red bar (OLE colour 255) still
    // appear.
    if (double(secs) / 60.0 > 80.0) {
        window.prgSize->setBarColor(255);
        window.lblDataSize->setText(QStringLiteral("Data is to big (more then 80 min). Please remove some tracks."));
        font.setBold(true);
    } else {
        window.lblDataSize->setText(QStringLiteral("Data Size: ") + QString::number(n) + QStringLiteral(" files, ")
                                    + minutes + QStringLiteral(" Min / 80 Min."));
        font.setBold(false);
    }
    window.lblDataSize->setFont(font);
    // The marked rows are copied into the window's grid, which ConvertTracks later reads row by
    // row.
    CopyGridRows(items, *window.cGrid1, true);
}

} // namespace app
