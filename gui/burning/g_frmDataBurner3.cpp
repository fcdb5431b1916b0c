/*
 * Runs the MP3/WMA CD Maker, a JobWindow whose settings page holds the engine list, a WriterPanel
 * of the DataCd look, the CD name and publisher boxes, the copy-mode box and the frame's format
 * controls. A run checks the disc, prepares the temporary folder, then either converts the rows
 * through the frame or copies them on CopyStage, and every file written is recorded in m_written.
 * After that stage, DoneEnding asks whether to burn and hands m_written's paths to DataDiscBurn
 * with engine 1 or 2. DataDiscBurn's events drive the window until burnEnded runs the end events.
 */
#include "gui/common/SelectAsClicked.h"
#include "gui/burning/g_frmDataBurner3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "components/platform/Messages.h"
#include "components/platform/ShellOpen.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cTabControl.h"
#include "base/common/TextFiles.h"
#include "base/burning/DataCdTemp.h"
#include "base/common/AppIdentity.h"
#include "base/common/PathHelpers.h"
#include "base/common/UserSettings.h"
#include "base/settings/AppNotice.h"
#include "base/settings/ProgramOptions.h"
#include "gui/burning/WriterPanel.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/g_frmAudioProp.h"

namespace app {

namespace {

// The engine list's position is kept per user: Form_Unload saves the index and loadExtras reads it
// back.
const QString kEngineSection = QStringLiteral("BurnerEngine");
const QString kEngineKey = QStringLiteral("cmbEngine");

void makeBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

// This window is taller than the frame's default and has no destination group, overwrite box or
// full tag form.
JobWindowSpec g_frmDataBurner3::dataBurnerSpec()
{
    JobWindowSpec s;
    s.title = QStringLiteral("MP3 CD Maker");
    s.iconName = QStringLiteral("cd_music");
    s.heightTwips = 8625;
    s.settingsTabCaption = QStringLiteral("Options") + QString(8, QLatin1Char(' '));
    s.settingsTabImage = 72;
    s.startCaption = QStringLiteral("Burn");
    s.destinationGroup = false;
    s.overwriteBox = false;
    s.fullTagForm = false;
    s.startLineOnLabel = true;
    return s;
}

g_frmDataBurner3::g_frmDataBurner3(QWidget* owner) : JobWindow(dataBurnerSpec(), owner)
{
    // The frame of this window: a taller page area, the buttons below it.
    cTabControl1->Move(360, 2160, 7335, 5295);
    placeTwips(cmdConvert, 360, 7680, 1695, 375);
    placeTwips(cmdAbort, 2280, 7680, 1695, 375);
    placeTwips(cmdExit, 6480, 7680, 1215, 375);

    QWidget* p = TabSettings;
    lblEngine = new QLabel(QStringLiteral("Burning Engine:"), p);
    placeTwips(lblEngine, 360, 120);
    cmbEngine = new QComboBox(p);
    cmbEngine->addItem(QStringLiteral("IMAPI V1 - CDs only."));
    cmbEngine->addItem(QStringLiteral("IMAPI V2 - CDs / DVDs"));
    // No engine is selected until loadExtras chooses the stored one, which also runs the engine
    // handler.
    cmbEngine->setCurrentIndex(-1);
    placeTwips(cmbEngine, 360, 360, 3500, 315);

    // No disc-info source is set for this look; the disc's status comes from CheckCDStatus, which
    // cboDrv_Click calls.
    writerPanel = new WriterPanel(WriterPanel::Look::DataCd, cAudioDataBurner1, p);
    writerPanel->onWriterChosen = [this] { cboDrv_Click(); };
    // These members are aliases of the panel's controls, so window code that uses cboDrv or chkISO
    // works on the panel's widgets.
    lblDestinationCD = writerPanel->lblDrives;
    lblRefreshCDInfo = writerPanel->lblRefreshCDInfo;
    lblOpenCDDoor = writerPanel->lblOpenCDDoor;
    lblCloseCDDoor = writerPanel->lblCloseCDDoor;
    cboDrv = writerPanel->cboDrv;
    lblCDStatus = writerPanel->lblCDStatus;
    lblSpeeds = writerPanel->lblSpeeds;
    cboSpeed = writerPanel->cboSpeed;
    lblFileSys = writerPanel->lblFileSys;
    chkJOLIET = writerPanel->chkJOLIET;
    chkISO = writerPanel->chkISO;
    chkUDF = writerPanel->chkUDF;

    lblCDName = new QLabel(QStringLiteral("CD Name:"), p);
    placeTwips(lblCDName, 360, 2040);
    txtCDName = new QLineEdit(p);
    placeTwips(txtCDName, 360, 2280, 3500, 300);
    lblPublisherID = new QLabel(QStringLiteral("Publisher ID:"), p);
    placeTwips(lblPublisherID, 4200, 2040);
    PublisherID = new QLineEdit(QStringLiteral("Publisher"), p);
    placeTwips(PublisherID, 4200, 2280, 2700, 300);
    chkDoNotConvertSource = new QCheckBox(
        QStringLiteral("Do not convert the source items (burn the Items List with the same format they are)"), p);
    placeTwips(chkDoNotConvertSource, 360, 2760, 6800, 255);
    // The long caption stays whole where the desktop's font runs wider.
    shrinkFontToFit(chkDoNotConvertSource, TwipsToPixels(6800) - TwipsToPixels(300));

    lblCDFormat = new QLabel(QStringLiteral("CD Format:"), p);
    makeBold(lblCDFormat);
    placeTwips(lblCDFormat, 360, 3240);
    // The frame's format list and Edit button, without the destination group.
    placeTwips(cboTargetFormat, 360, 3480, 5535, 315);
    cboTargetFormat->show();
    placeTwips(cmdEditTargetFormat, 6000, 3465, 975, 345);
    cmdEditTargetFormat->show();
    placeTwips(lblFileNameFormat, 360, 4080);
    placeTwips(lblParameters, 5880, 4060);
    placeTwips(cboFileName, 360, 4320, 6465, 315);
    // This window keeps no default file-name pattern, so its "Set as default" link is hidden.
    lblSetAsDefaultFileName->hide();

    QWidget* e = TabEvents;
    // The end-step boxes stack 330 twips apart from 600: rows 4, 5 and 6 sit at 1920, 2250 and
    // 2580. The events caption goes at 600 + 7*330 + 150 = 3060.
    chkOpenDestFolder->setText(QStringLiteral("Open destination folder"));
    chkEraseTempfiles = new QCheckBox(QStringLiteral("Erase Temp files"), e);
    makeBold(chkEraseTempfiles);
    chkEraseTempfiles->setChecked(true);
    placeTwips(chkEraseTempfiles, 600, 600 + 4 * 330, 4000, 255);
    lblErasetempfilesnow = new LinkLabel(QStringLiteral("Erase temp files now."), e, QIcon(),
                                         QStringLiteral("Erase temp files now."));
    placeTwips(lblErasetempfilesnow, 900, 600 + 5 * 330);
    chkOpenCDdrive = new QCheckBox(QStringLiteral("Eject the CD door"), e);
    makeBold(chkOpenCDdrive);
    chkOpenCDdrive->setChecked(true);
    placeTwips(chkOpenCDdrive, 600, 600 + 6 * 330, 4000, 255);
    placeTwips(lblEventsSettings, 600, 600 + 7 * 330 + 150);

    // QComboBox::activated fires only on a user's choice. A choice made in code goes through
    // setEnginePosition, which runs the same handler.
    connect(cmbEngine, &QComboBox::activated, this, &g_frmDataBurner3::cmbEngine_Click);
    connect(lblErasetempfilesnow, &LinkLabel::Click, this, &g_frmDataBurner3::lblErasetempfilesnow_Click);
    connect(chkDoNotConvertSource, &QCheckBox::clicked, this, &g_frmDataBurner3::chkDoNotConvertSource_Click);
    // Edit here stores no default format: the window has no "Set as default".
    disconnect(cmdEditTargetFormat, nullptr, this, nullptr);
    connect(cmdEditTargetFormat, &QPushButton::clicked, this, &g_frmDataBurner3::cmdEditTargetFormatData_Click);
    // No erasing under a running job.
    connect(&run(), &JobRun::runningChanged, lblErasetempfilesnow,
            [this](bool running) { lblErasetempfilesnow->setEnabled(!running); });
    // The end-of-job steps of its own: after the sound, the temporary files
    // and the tray.
    addEndStep(EndPlace::AfterSound, chkEraseTempfiles, [this] {
        AddLog(QStringLiteral("Erase temp files..."));
        EraseTempFiles();
    });
    addEjectStep(EndPlace::AfterSound, chkOpenCDdrive, [this] {
        writerPanel->OpenTray();
        return true;
    });

    // Every line is logged, but the status label changes only when a status is given.
    connect(&m_burn, &DataDiscBurn::Line, this, [this](const QString& log, const QString& status) {
        AddLog(log);
        if (!status.isEmpty())
            lblCurrentTrack->setText(status);
    });
    // The bars run from 0 to 100 during a burn (startBurn sets that range), so the percentage goes
    // straight into both.
    connect(&m_burn, &DataDiscBurn::Progress, this, [this](int percent) {
        lblCurrentTrack->setText(QString::number(percent) + QLatin1Char('%'));
        prgTotal->setValue(percent);
        prgCurrnet->setValue(percent);
    });
    // While writing, the burn controls are off, and Abort is enabled only if the engine reports
    // the write as abortable.
    connect(&m_burn, &DataDiscBurn::Writing, this, [this](bool abortable) {
        EnableBurnControls(false);
        cmdAbort->setEnabled(abortable);
    });
    connect(&m_burn, &DataDiscBurn::Ended, this, &g_frmDataBurner3::burnEnded);
    m_copies.askOverwrite = [this](const QString& name) {
        const MsgResult answer = MsgBox(QStringLiteral("The file name ") + name
                                            + QStringLiteral(" is already existed in the list to be burn. ") + kCrLf
                                            + kCrLf + QStringLiteral("Overwtie it?"),
                                        MsgButtons::YesNoCancel, MsgIcon::Information, QString(), this);
        // Anything other than Yes or No, such as closing the box, counts as Cancel.
        return answer == MsgResult::Yes ? CopyStage::Answer::Yes
               : answer == MsgResult::No ? CopyStage::Answer::No
                                         : CopyStage::Answer::Cancel;
    };
    // Each copied file is recorded against its row, which makes it part of what DoneEnding burns.
    connect(&m_copies, &CopyStage::Copied, this, [this](int row, const QString& path) { m_written.record(row, path); });
    connect(&m_copies, &CopyStage::Failed, this, [this](int, const QString& line) {
        run().countFailure();
        AddLog(line);
    });
    // The total bar's maximum is the row count (set in startCopies), so the row number shows the
    // position.
    connect(&m_copies, &CopyStage::RowDone, this, [this](int row) {
        prgTotal->setValue(row);
        lblFilesToConvert->setText(QStringLiteral("Files: ") + QString::number(row) + QLatin1Char('/')
                                   + QString::number(cGrid1->Rows()));
    });
    connect(&m_copies, &CopyStage::Ended, this, &g_frmDataBurner3::copiesEnded);

    // The frame's converter handles convert mode through JobWindow::ConvertTracks;
    // cAudioConverter1_Done records its outputs.
    setConverter(MakeAudioConverter());
}

g_frmDataBurner3::~g_frmDataBurner3() = default;

// ---- Load and unload -------------------------------------------------------

void g_frmDataBurner3::loadExtras()
{
    ApplySkinBackColor({chkDoNotConvertSource, chkOpenCDdrive, chkEraseTempfiles, chkISO, chkUDF, chkJOLIET});
    // The writers of engine 1 before the engine is known (no speeds yet).
    FillDrivesV1();
    // The stored engine; choosing it runs the engine choice (and, for
    // engine 2, its availability check with the advice).
    const QString stored = UserSettings::get(g_sProductName, kEngineSection, kEngineKey).trimmed();
    bool ok = false;
    // The stored text is read as a number and rounded with lrint. For example, "1" selects engine
    // 2, and text that does not parse gives 0, engine 1. "-1", which Form_Unload saves when
    // nothing is selected, is out of range and leaves the engine-1 writer list unselected.
    const double value = stored.toDouble(&ok);
    const long position = ok && std::isfinite(value) ? std::lrint(value) : 0;
    if (position >= 0 && position < cmbEngine->count())
        setEnginePosition(int(position));
    // Patterns: the first one; no default pattern here.
    if (cboFileName->count() > 0) {
        // Setting the index in code does not run the pattern handler, so it is called directly.
        cboFileName->setCurrentIndex(0);
        cboFileName_Click();
    }
    UpdateFormatControls();
}

void g_frmDataBurner3::Form_Unload(int& cancel)
{
    // A running job refuses the close outright, before the frame is asked.
    if (IsJobRunning()) {
        cancel = 1;
        return;
    }
    // The temporary files are erased and the engine position saved before the frame's own unload;
    // the writer is released only if the frame allows the close.
    EraseTempFiles();
    UserSettings::save(g_sProductName, kEngineSection, kEngineKey, QString::number(cmbEngine->currentIndex()));
    JobWindow::Form_Unload(cancel);
    if (cancel)
        return;
    cAudioDataBurner1.Release();
}

// ---- Engine, drives, speeds ------------------------------------------------

void g_frmDataBurner3::setEnginePosition(int position)
{
    // The position is selected and cmbEngine_Click runs, as if the user had chosen it.
    SelectAsClicked(cmbEngine, position, [this] { cmbEngine_Click(); });
}

void g_frmDataBurner3::setDrivePosition(int position)
{
    writerPanel->selectWriter(position);
}

void g_frmDataBurner3::cmbEngine_Click()
{
    // Position 0 is engine 1: the file-system boxes are hidden and the engine-1 writers are
    // listed.
    const bool engine1 = cmbEngine->currentIndex() == 0;
    writerPanel->showFileSystems(!engine1);
    if (engine1) {
        FillDrivesV1();
        return;
    }
    // When engine 2 is unavailable, the choice falls back to position 0. That runs this method
    // again through setEnginePosition and lists the engine-1 writers.
    if (CheckIMAPI2())
        FillDrivesV2();
    else
        setEnginePosition(0);
}

void g_frmDataBurner3::FillDrivesV1()
{
    writerPanel->listWriters(WriterEntries(cAudioDataBurner1));
}

void g_frmDataBurner3::FillDrivesV2()
{
    // Engine 2 burns at its own speed: the speed list keeps what it holds.
    writerPanel->listWriters(m_burn.engine(false).writers());
}

void g_frmDataBurner3::FillSpeedsV1()
{
    writerPanel->listSpeeds(cAudioDataBurner1);
}

bool g_frmDataBurner3::CheckIMAPI2()
{
    return m_burn.CheckEngine2(this);
}

void g_frmDataBurner3::cboDrv_Click()
{
    // Only engine 1 lists speeds; under engine 2 the speed list keeps whatever it holds. The disc
    // status is read for either engine.
    if (cmbEngine->currentIndex() == 0)
        FillSpeedsV1();
    CheckCDStatus();
}

void g_frmDataBurner3::lblRefreshCDInfo_Click()
{
    CheckCDStatus();
}

void g_frmDataBurner3::lblOpenCDDoor_Click()
{
    writerPanel->OpenTray();
}

void g_frmDataBurner3::lblCloseCDDoor_Click()
{
    writerPanel->CloseTray();
}

// ---- Temporary folder, format controls -------------------------------------

QString g_frmDataBurner3::GetTempFolder()
{
    return DataCdTempFolder();
}

void g_frmDataBurner3::EraseTempFiles()
{
    EraseRegularFiles(GetTempFolder());
    // The written paths are cleared with the files, so a later burn is never handed paths to
    // erased files.
    m_written.clear();
}

void g_frmDataBurner3::lblErasetempfilesnow_Click()
{
    // Erasing is refused under a running job; the link is also disabled then.
    if (IsJobRunning())
        return;
    EraseTempFiles();
    MsgBox(QStringLiteral("Done.") + QString(28, QLatin1Char(' ')), MsgButtons::OK, MsgIcon::Information, QString(),
           this);
}

void g_frmDataBurner3::chkDoNotConvertSource_Click()
{
    UpdateFormatControls();
}

void g_frmDataBurner3::UpdateFormatControls()
{
    // Copy mode burns the sources as they are, so the format controls are disabled while the box
    // is checked.
    const bool convert = !chkDoNotConvertSource->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblCDFormat, cboTargetFormat, cmdEditTargetFormat})
        w->setEnabled(convert);
}

void g_frmDataBurner3::cmdEditTargetFormatData_Click()
{
    // The format is edited in the properties window, and the list then follows the options
    // window's current format. An index outside this list leaves the choice unchanged.
    g_frmAudioProp().ShowFormat(cboTargetFormat->currentText());
    const int i = frmOptions().cboTargetFormat->currentIndex();
    if (i >= 0 && i < cboTargetFormat->count()) {
        {
            // The signal is blocked so that cboTargetFormat_Click runs exactly once, in the
            // explicit call below.
            const QSignalBlocker block(cboTargetFormat);
            cboTargetFormat->setCurrentIndex(i);
        }
        cboTargetFormat_Click();
    }
}

// ---- The run: disc check, conversions or copies into the temporary folder ---

QString g_frmDataBurner3::runDestination() const
{
    // Converted and copied files both land in the temporary folder, and the burn reads its files
    // from m_written.
    return GetTempFolder();
}

QString g_frmDataBurner3::preparingLogLine()
{
    return QStringLiteral("Preparing to burn: ") + QString::number(cGrid1->Rows()) + QStringLiteral(" tracks.");
}

bool g_frmDataBurner3::runCanStart()
{
    // The abort flag and the bars are reset at the start of each run, so copiesEnded sees only
    // this run's abort.
    l_bAbortRequested = false;
    prgCurrnet->setValue(0);
    prgTotal->setValue(0);
    // The disc check (engine 1 checks before the run, engine 2 when it writes).
    const QString drive = writerPanel->driveName();
    using Check = burn::DataDiscWriter::DiscCheck;
    // Position 0 checks with engine 1, and any other position checks with engine 2. Only NotReady
    // gets the "not ready" wording; every other result other than Ready is reported as "not
    // empty". The run does not start.
    const Check check = m_burn.engine(cmbEngine->currentIndex() == 0).checkDisc(writerPanel->driveLetter());
    if (check != Check::Ready) {
        AddLog(QStringLiteral("The CD drive '") + drive
               + (check == Check::NotReady ? QStringLiteral("' is not ready.") : QStringLiteral("' is not empty.")));
        MsgBox(QStringLiteral("Please insert an empty media into drive: ") + drive, MsgButtons::OK,
               MsgIcon::Information, QString(), this);
        AddLog(QStringLiteral("Aborted."));
        return false;
    }
    return true;
}

bool g_frmDataBurner3::prepareOutputFolder()
{
    QString reason;
    // If the folder cannot be created, the reason is logged, shown in the status label and shown
    // in a box, and the run does not start.
    if (!CreatePrivateFolder(GetTempFolder(), &reason)) {
        AddLog(QStringLiteral("Error: ") + reason);
        lblCurrentTrack->setText(QStringLiteral("Error: ") + reason);
        MsgBox(reason, MsgButtons::OK, MsgIcon::Exclamation, QString(), this);
        return false;
    }
    // Leftovers from an earlier run are erased, so the burn takes only this run's files.
    EraseTempFiles();
    return true;
}

void g_frmDataBurner3::ConvertTracks()
{
    lblCurrentTrack->setText(QStringLiteral("Ready."));
    // In convert mode the frame's row loop runs; only copy mode is handled below.
    if (!chkDoNotConvertSource->isChecked())
        return JobWindow::ConvertTracks();
    // The copy mode's rows are the run's work too.
    QList<JobItem> items;
    int barMaximum = 0;
    jobItems(items, barMaximum);
    JobRun::Options options;
    // The copies' destination is the temporary folder, the same one the converter writes to.
    options.destination = runDestination();
    run().prepare(items, options);
    setRunning(true);
    startCopies();
}

// The copy mode: the rows are copied one by one on a worker thread, so the
// window keeps taking its clicks (Abort among them) during a long copy.
void g_frmDataBurner3::startCopies()
{
    QList<CopyRow> rows;
    // Each copy row takes its row number, the source file and the item name from grid rows 1 to
    // Rows().
    for (int i = 1; i <= cGrid1->Rows(); ++i)
        rows.append({i, cellText(i, QStringLiteral("COL_FILE")), cellText(i, QStringLiteral("Item Name"))});
    // The copies are named from the chosen pattern and format, in the temporary folder and its
    // subfolder, using the current locale.
    const CopyStage::Naming naming{cboFileName->currentText(), cboTargetFormat->currentText(), runDestination(),
                                   GetSubFolder(), QLocale()};
    prgTotal->setMax(int(rows.size()));
    m_copies.start(rows, naming);
}

void g_frmDataBurner3::copiesEnded()
{
    // A copy stage that was not aborted goes on to the burn question. An aborted one erases what
    // it copied, so nothing partial is left for a later burn.
    if (!l_bAbortRequested)
        return DoneEnding();
    EraseTempFiles();
    AddLog(QStringLiteral("Aborted."));
    AbortedEnding();
}

void g_frmDataBurner3::cAudioConverter1_Done()
{
    // A conversion that finishes after the run has ended is ignored.
    if (!IsJobRunning())
        return;
    lblCurrentTrack->setText(QStringLiteral("Ready."));
    const QString output = run().outputPath();
    // An output is recorded only when there is a current item and its file really exists, so a
    // failed conversion adds nothing to the burn.
    if (run().currentItem() && !output.isEmpty() && QFileInfo::exists(output))
        m_written.record(run().currentItem()->row, output);
}

void g_frmDataBurner3::DoneEnding()
{
    // The run ends and the bars are reset before the question, so the window is idle while it
    // asks.
    setRunning(false);
    setCaption(lblCurrentTrack->text());
    prgTotal->setValue(cGrid1->Rows() * 100);
    prgCurrnet->setValue(100);
    Timer1.setEnabled(false);
    prgTotal->setValue(0);
    setMousePointer(vbDefault);
    const MsgResult answer = MsgBox(QStringLiteral("Burn CD?") + QString(46, QLatin1Char(' ')), MsgButtons::OKCancel,
                                    MsgIcon::None, QString(), this);
    // On Cancel nothing is burned, and m_written keeps its paths along with the files in the
    // temporary folder.
    if (answer != MsgResult::OK)
        return;
    if (cmbEngine->currentIndex() == 0)
        BurnV1();
    else
        BurnV2();
}

void g_frmDataBurner3::cmdAbort_Click()
{
    // The question, and the conversion in work (if any) told to stop.
    if (!run().abort())
        return;
    // A burn that can be aborted is stopped and ended at once. Otherwise the abort is marked for
    // copiesEnded, and the copy stage is cancelled.
    if (m_burn.canAbort()) {
        m_burn.abort();
        burnAborted();
        ShowBalloon(QStringLiteral("Aborted."));
        return;
    }
    ShowBalloon(QStringLiteral("Aborted."));
    Timer1.setEnabled(false);
    l_bAbortRequested = true;
    // The copy mode's stage stops within its current block.
    m_copies.cancel();
}

// ---- The burn --------------------------------------------------------------

void g_frmDataBurner3::refuseNothingToBurn()
{
    // The burn controls and Abort are restored before the message, so the window is usable again
    // once it is closed.
    const QString text = QStringLiteral("Nothing to burn.");
    AddLog(text);
    lblCurrentTrack->setText(text);
    EnableBurnControls(true);
    cmdAbort->setEnabled(true);
    MsgBox(text, MsgButtons::OK, MsgIcon::Information, QString(), this);
}

void g_frmDataBurner3::BurnV1()
{
    startBurn(true);
}

void g_frmDataBurner3::BurnV2()
{
    // Engine 2 is checked again at burn time; if the check fails, nothing is burned.
    if (!CheckIMAPI2())
        return;
    startBurn(false);
}

void g_frmDataBurner3::startBurn(bool engine1)
{
    // The panel supplies the writer's letter, id, speed and checked file systems; the volume name
    // comes from the CD Name box.
    burn::DataDiscJob job = writerPanel->dataDiscJob();
    job.volumeName = txtCDName->text();
    job.applicationId = g_sProductName;
    job.publisherId = g_sProductName;
    EnableBurnControls(false);
    // Called once for each file the burn cannot add; the message box shows the full path and the
    // log shows the file name.
    const auto refused = [this](const QString& path) {
        MsgBox(QStringLiteral("Couldn't add the file ") + path, MsgButtons::OK, MsgIcon::Exclamation,
               QStringLiteral("Error"), this);
        AddLog(QStringLiteral("Couldn't add the file ") + GetFileName(path));
    };
    // NothingToBurn restores the controls and tells the user; the bars are left as they were.
    if (m_burn.start(engine1, job, m_written.paths(), refused) == DataDiscBurn::Start::NothingToBurn) {
        refuseNothingToBurn();
        return;
    }
    // The burn's events come queued, after these.
    for (XP_ProgressBar* bar : {prgCurrnet, prgTotal}) {
        bar->setMin(0);
        bar->setMax(100);
        bar->setValue(0);
    }
    cmdAbort->setEnabled(true);
}

void g_frmDataBurner3::EnableBurnControls(bool enable)
{
    // Running is the inverse of enabled, and the tray links follow enabled.
    run().setRunning(!enable);
    writerPanel->setTraysEnabled(enable);
}

void g_frmDataBurner3::burnAborted()
{
    AddLog(QStringLiteral("Aborted."));
    // The run ends as aborted, the caption takes the status label's text, and the controls come
    // back.
    run().endByAbort();
    showAborted();
    setCaption(lblCurrentTrack->text());
    EnableBurnControls(true);
    cmdAbort->setEnabled(true);
}

void g_frmDataBurner3::burnEnded(bool ok)
{
    cmdAbort->setEnabled(true);
    // A failed burn re-enables the controls without the end events. A successful one re-enables
    // them before the end events when the engine is idle by then, and always re-enables them
    // afterwards.
    if (!ok || m_burn.idleBeforeEndEvents())
        EnableBurnControls(true);
    if (ok) {
        DoEndEvents();
        EnableBurnControls(true);
    }
}

// ---- End of job ------------------------------------------------------------

QString g_frmDataBurner3::endFolder()
{
    // The drive's own folder (where its disc is mounted).
    return writerPanel->DriveRoot();
}

void g_frmDataBurner3::DoEndEvents()
{
    // The frame's end events run first, then running is switched off here as well.
    JobWindow::DoEndEvents();
    run().setRunning(false);
    ShowBalloon(QStringLiteral("Done."));
    AddLog(QStringLiteral("Done."));
    // A run with failed rows says so (the title strip says it as well).
    const QString failed = FailedItemsText(run().failedCount(), int(run().items().size()));
    lblCurrentTrack->setText(failed.isEmpty() ? QStringLiteral("Done.") : failed);
}

} // namespace app
