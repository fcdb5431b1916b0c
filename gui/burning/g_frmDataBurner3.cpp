#include "gui/common/SelectAsClicked.h"
#include "gui/burning/g_frmDataBurner3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "components/burner/DiscDrive.h"
#include "components/burner/DriveRegistry.h"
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
#include "gui/settings/frmOptions.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/g_frmAudioProp.h"

namespace app {

namespace {

const QString kEngineSection = QStringLiteral("BurnerEngine");
const QString kEngineKey = QStringLiteral("cmbEngine");
const QString kEngine2PageKey = QStringLiteral("Engine2Page");
// The page that offers the disc writing libraries engine 2 stands on.
const QString kEngine2PageDefault = QStringLiteral("https://packages.debian.org/stable/libburn4");

void makeBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// Adds an entry where the box's text order puts it (the list keeps itself
// sorted, without case), without raising the box's signals.
void addSorted(QComboBox* box, const QString& text, const QVariant& data = QVariant())
{
    const QSignalBlocker block(box);
    int at = 0;
    while (at < box->count() && box->itemText(at).compare(text, Qt::CaseInsensitive) <= 0)
        ++at;
    box->insertItem(at, text, data);
    box->setCurrentIndex(-1);
}

// Copies a file over the target, whose old content goes first.
bool copyReplacing(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.exists()) {
        *error = QStringLiteral("the file does not exist");
        return false;
    }
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        *error = QStringLiteral("the old copy cannot be replaced");
        return false;
    }
    if (!in.copy(target)) {
        *error = in.errorString();
        QFile::remove(target);
        return false;
    }
    return true;
}

} // namespace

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

QString g_frmDataBurner3::Engine2AdvicePage()
{
    return UserSettings::get(g_sProductName, kEngineSection, kEngine2PageKey, kEngine2PageDefault).trimmed();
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
    cmbEngine->setCurrentIndex(-1);
    placeTwips(cmbEngine, 360, 360, 3500, 315);

    lblDestinationCD = new QLabel(QStringLiteral("Destination CD:"), p);
    placeTwips(lblDestinationCD, 360, 975);
    lblRefreshCDInfo = new LinkLabel(QStringLiteral("Refresh"), p, QIcon(), QStringLiteral("Refresh CD Information"));
    placeTwips(lblRefreshCDInfo, 2475, 960);
    lblOpenCDDoor = new LinkLabel(QStringLiteral("Open"), p, QIcon(), QStringLiteral("Open CD"));
    placeTwips(lblOpenCDDoor, 3120, 960);
    lblCloseCDDoor = new LinkLabel(QStringLiteral("Close"), p, QIcon(), QStringLiteral("Close CD"));
    placeTwips(lblCloseCDDoor, 3600, 960);
    cboDrv = new QComboBox(p);
    placeTwips(cboDrv, 360, 1200, 3700, 315);
    lblCDStatus = new QLabel(QStringLiteral("Ready."), p);
    placeTwips(lblCDStatus, 405, 1560, 3600, 225);

    lblFileSys = new QLabel(QStringLiteral("File Sytem:"), p);
    placeTwips(lblFileSys, 4200, 960);
    chkJOLIET = new QCheckBox(QStringLiteral("JOLIET"), p);
    chkJOLIET->setChecked(true);
    placeTwips(chkJOLIET, 4200, 1200, 1000, 255);
    chkISO = new QCheckBox(QStringLiteral("ISO"), p);
    chkISO->setChecked(true);
    placeTwips(chkISO, 5280, 1200, 700, 255);
    chkUDF = new QCheckBox(QStringLiteral("UDF"), p);
    placeTwips(chkUDF, 6000, 1200, 800, 255);
    // Engine 1's speeds are kept but never shown; the burn takes "Max.".
    lblSpeeds = new QLabel(QStringLiteral("Speeds:"), p);
    placeTwips(lblSpeeds, 4200, 960);
    lblSpeeds->hide();
    cboSpeed = new QComboBox(p);
    placeTwips(cboSpeed, 4200, 1200, 2655, 315);
    cboSpeed->hide();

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
    {
        // The long caption stays whole where the desktop's font runs wider.
        QFont f = chkDoNotConvertSource->font();
        const int room = TwipsToPixels(6800) - TwipsToPixels(300);
        while (QFontMetrics(f).horizontalAdvance(chkDoNotConvertSource->text()) > room && f.pointSizeF() > 6.0)
            f.setPointSizeF(f.pointSizeF() - 0.25);
        chkDoNotConvertSource->setFont(f);
    }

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
    lblSetAsDefaultFileName->hide();

    QWidget* e = TabEvents;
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

    connect(cmbEngine, &QComboBox::activated, this, &g_frmDataBurner3::cmbEngine_Click);
    connect(cboDrv, &QComboBox::activated, this, &g_frmDataBurner3::cboDrv_Click);
    connect(lblRefreshCDInfo, &LinkLabel::Click, this, &g_frmDataBurner3::lblRefreshCDInfo_Click);
    connect(lblOpenCDDoor, &LinkLabel::Click, this, &g_frmDataBurner3::lblOpenCDDoor_Click);
    connect(lblCloseCDDoor, &LinkLabel::Click, this, &g_frmDataBurner3::lblCloseCDDoor_Click);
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
        cAudioDataBurner1.OpenTray(driveLetter());
        return true;
    });

    using D = cAudioDataBurner;
    connect(&cAudioDataBurner1, &D::Progress, this, &g_frmDataBurner3::cAudioDataBurner1_Progress);
    connect(&cAudioDataBurner1, &D::BurnStarted, this, &g_frmDataBurner3::cAudioDataBurner1_BurnStarted);
    connect(&cAudioDataBurner1, &D::ClosingSession, this, &g_frmDataBurner3::cAudioDataBurner1_ClosingSession);
    connect(&cAudioDataBurner1, &D::Finished, this, &g_frmDataBurner3::cAudioDataBurner1_Finished);
    connect(&cAudioDataBurner1, &D::Error, this, &g_frmDataBurner3::cAudioDataBurner1_Error);
    using B = cBurner;
    connect(&cBurner1, &B::BurnerInitializing, this, &g_frmDataBurner3::cBurner1_BurnerInitializing);
    connect(&cBurner1, &B::AddingFile, this, &g_frmDataBurner3::cBurner1_AddingFile);
    connect(&cBurner1, &B::FileCount, this, &g_frmDataBurner3::cBurner1_FileCount);
    connect(&cBurner1, &B::StartBurning, this, &g_frmDataBurner3::cBurner1_StartBurning);
    connect(&cBurner1, &B::Progress, this, &g_frmDataBurner3::cBurner1_Progress);
    connect(&cBurner1, &B::BurnerFinalization, this, &g_frmDataBurner3::cBurner1_BurnerFinalization);
    connect(&cBurner1, &B::BurnerDoneBurn, this, &g_frmDataBurner3::cBurner1_BurnerDoneBurn);
    connect(&cBurner1, &B::BurnerCompleted, this, &g_frmDataBurner3::cBurner1_BurnerCompleted);
    connect(&cBurner1, &B::BurnerCanceled, this, &g_frmDataBurner3::cBurner1_BurnerCanceled);
    connect(&cBurner1, &B::BurnerEnd, this, &g_frmDataBurner3::cBurner1_BurnerEnd);
    connect(&cBurner1, &B::Error, this, &g_frmDataBurner3::cBurner1_Error);

    setConverter(MakeAudioConverter());
}

g_frmDataBurner3::~g_frmDataBurner3() = default;

// ============================================================================
// Load and unload
// ============================================================================

void g_frmDataBurner3::loadExtras()
{
    ApplySkinBackColor({chkDoNotConvertSource, chkOpenCDdrive, chkEraseTempfiles, chkISO, chkUDF, chkJOLIET});
    // The writers of engine 1 before the engine is known (no speeds yet).
    FillDrivesV1();
    // The stored engine; choosing it runs the engine choice (and, for
    // engine 2, its availability check with the advice).
    const QString stored = UserSettings::get(g_sProductName, kEngineSection, kEngineKey).trimmed();
    bool ok = false;
    const double value = stored.toDouble(&ok);
    const long position = ok && std::isfinite(value) ? std::lrint(value) : 0;
    if (position >= 0 && position < cmbEngine->count())
        setEnginePosition(int(position));
    // Patterns: the first one; no default pattern here.
    if (cboFileName->count() > 0) {
        cboFileName->setCurrentIndex(0);
        cboFileName_Click();
    }
    UpdateFormatControls();
}

void g_frmDataBurner3::Form_Unload(int& cancel)
{
    if (IsJobRunning()) {
        cancel = 1;
        return;
    }
    EraseTempFiles();
    UserSettings::save(g_sProductName, kEngineSection, kEngineKey, QString::number(cmbEngine->currentIndex()));
    JobWindow::Form_Unload(cancel);
    if (cancel)
        return;
    cAudioDataBurner1.Release();
}

// ============================================================================
// Engine, drives, speeds
// ============================================================================

void g_frmDataBurner3::setEnginePosition(int position)
{
    SelectAsClicked(cmbEngine, position, [this] { cmbEngine_Click(); });
}

void g_frmDataBurner3::setDrivePosition(int position)
{
    {
        const QSignalBlocker block(cboDrv);
        cboDrv->setCurrentIndex(position);
    }
    cboDrv_Click();
}

void g_frmDataBurner3::cmbEngine_Click()
{
    const bool engine1 = cmbEngine->currentIndex() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{lblFileSys, chkJOLIET, chkISO, chkUDF})
        w->setVisible(!engine1);
    if (engine1) {
        FillDrivesV1();
        return;
    }
    if (CheckIMAPI2())
        FillDrivesV2();
    else
        setEnginePosition(0);
}

bool g_frmDataBurner3::CheckIMAPI2()
{
    if (cBurner::IsAvailable())
        return true;
    const QString advice = QStringLiteral("Windows XP/2003 users - You need to install the IMAPI2 from Microsoft... ")
                           + kCrLf + kCrLf + QStringLiteral("Continue?");
    if (MsgBox(advice, MsgButtons::YesNo, MsgIcon::Information, QString(), this) == MsgResult::Yes)
        ShellOpen(this, Engine2AdvicePage());
    return false;
}

void g_frmDataBurner3::FillDrivesV1()
{
    {
        const QSignalBlocker block(cboDrv);
        cboDrv->clear();
    }
    const int16_t n = int16_t(cAudioDataBurner1.GetWriterCount());
    for (int16_t i = 1; i <= n; ++i)
        addSorted(cboDrv, cAudioDataBurner1.GetWriterName(i));
    if (n > 0)
        setDrivePosition(0);
}

void g_frmDataBurner3::FillDrivesV2()
{
    {
        const QSignalBlocker block(cboDrv);
        cboDrv->clear();
    }
    const int16_t n = int16_t(cBurner1.DriveCount());
    // Each entry keeps the control's own index: the list sorts its entries.
    for (int16_t i = 0; i < n; ++i)
        addSorted(cboDrv, cBurner1.GetDrivePath(i) + QStringLiteral(" - ") + cBurner1.GetDriveName(i), int(i));
    if (cboDrv->count() > 0)
        setDrivePosition(0);
}

void g_frmDataBurner3::cboDrv_Click()
{
    if (cmbEngine->currentIndex() == 0)
        FillSpeedsV1();
    CheckCDStatus();
}

void g_frmDataBurner3::FillSpeedsV1()
{
    const QString letter = driveLetter();
    const int16_t n = int16_t(cAudioDataBurner1.GetSpeedCount(letter));
    const QSignalBlocker block(cboSpeed);
    cboSpeed->clear();
    for (int16_t i = 1; i <= n; ++i) {
        const int32_t k = cAudioDataBurner1.GetSpeed(i);
        cboSpeed->addItem(QString::number(k) + QStringLiteral(" KB/s (") + QString::number(k / 176)
                              + QStringLiteral("x)"),
                          k);
    }
    cboSpeed->addItem(QStringLiteral("Max."), 65535);
    cboSpeed->setCurrentIndex(cboSpeed->count() - 1);
}

QString g_frmDataBurner3::driveLetter() const
{
    return cboDrv->currentIndex() >= 0 ? cboDrv->currentText().left(1) : QString();
}

QString g_frmDataBurner3::driveName() const
{
    return cboDrv->currentIndex() >= 0 ? cboDrv->currentText().left(2) : QString();
}

void g_frmDataBurner3::lblRefreshCDInfo_Click()
{
    CheckCDStatus();
}

void g_frmDataBurner3::lblOpenCDDoor_Click()
{
    cAudioDataBurner1.OpenTray(driveLetter());
}

void g_frmDataBurner3::lblCloseCDDoor_Click()
{
    cAudioDataBurner1.CloseTray(driveLetter());
}

// ============================================================================
// Temporary folder, format controls
// ============================================================================

QString g_frmDataBurner3::GetTempFolder()
{
    return DataCdTempFolder();
}

void g_frmDataBurner3::EraseTempFiles()
{
    EraseRegularFiles(GetTempFolder());
    m_written.clear();
}

void g_frmDataBurner3::lblErasetempfilesnow_Click()
{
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
    const bool convert = !chkDoNotConvertSource->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblCDFormat, cboTargetFormat, cmdEditTargetFormat})
        w->setEnabled(convert);
}

void g_frmDataBurner3::cmdEditTargetFormatData_Click()
{
    g_frmAudioProp().ShowFormat(cboTargetFormat->currentText());
    const int i = frmOptions().cboTargetFormat->currentIndex();
    if (i >= 0 && i < cboTargetFormat->count()) {
        {
            const QSignalBlocker block(cboTargetFormat);
            cboTargetFormat->setCurrentIndex(i);
        }
        cboTargetFormat_Click();
    }
}

// ============================================================================
// The run: disc check, conversions or copies into the temporary folder
// ============================================================================

QString g_frmDataBurner3::runDestination() const
{
    return GetTempFolder();
}

QString g_frmDataBurner3::preparingLogLine()
{
    return QStringLiteral("Preparing to burn: ") + QString::number(cGrid1->Rows()) + QStringLiteral(" tracks.");
}

bool g_frmDataBurner3::runCanStart()
{
    l_bAbortRequested = false;
    prgCurrnet->setValue(0);
    prgTotal->setValue(0);
    // The disc check; only engine 1 acts on the answers.
    const bool engine1 = cmbEngine->currentIndex() == 0;
    const QString letter = driveLetter();
    const QString drive = driveName();
    const QString insert = QStringLiteral("Please insert an empty media into drive: ") + drive;
    const bool ready = cAudioDataBurner1.IsDriveReady(letter);
    if (engine1 && !ready) {
        AddLog(QStringLiteral("The CD drive '") + drive + QStringLiteral("' is not ready."));
        MsgBox(insert, MsgButtons::OK, MsgIcon::Information, QString(), this);
        AddLog(QStringLiteral("Aborted."));
        return false;
    }
    const bool blank = cAudioDataBurner1.IsDiscBlank(letter);
    if (engine1 && !blank) {
        AddLog(QStringLiteral("The CD drive '") + drive + QStringLiteral("' is not empty."));
        MsgBox(insert, MsgButtons::OK, MsgIcon::Information, QString(), this);
        AddLog(QStringLiteral("Aborted."));
        return false;
    }
    return true;
}

bool g_frmDataBurner3::prepareOutputFolder()
{
    QString reason;
    if (!CreatePrivateFolder(GetTempFolder(), &reason)) {
        AddLog(QStringLiteral("Error: ") + reason);
        lblCurrentTrack->setText(QStringLiteral("Error: ") + reason);
        MsgBox(reason, MsgButtons::OK, MsgIcon::Exclamation, QString(), this);
        return false;
    }
    EraseTempFiles();
    return true;
}

void g_frmDataBurner3::ConvertTracks()
{
    lblCurrentTrack->setText(QStringLiteral("Ready."));
    if (!chkDoNotConvertSource->isChecked())
        return JobWindow::ConvertTracks();
    // The copy mode's rows are the run's work too.
    QList<JobItem> items;
    int barMaximum = 0;
    jobItems(items, barMaximum);
    JobRun::Options options;
    options.destination = runDestination();
    run().prepare(items, options);
    setRunning(true);
    CopyLoop();
}

void g_frmDataBurner3::CopyLoop()
{
    const int rows = cGrid1->Rows();
    prgTotal->setMax(rows);
    for (int i = 1; i <= rows; ++i) {
        if (l_bAbortRequested) {
            EraseTempFiles();
            AddLog(QStringLiteral("Aborted."));
            AbortedEnding();
            return;
        }
        const QString source = cellText(i, QStringLiteral("COL_FILE"));
        // A copy keeps its own extension.
        DestNameInput in;
        in.pattern = cboFileName->currentText();
        in.row = i;
        in.sourceFile = source;
        in.itemName = cellText(i, QStringLiteral("Item Name"));
        in.targetFormat = cboTargetFormat->currentText();
        in.destExtension = GetExtension(source);
        in.now = JobNow();
        in.locale = QLocale();
        const QString name = app::CreateDestFileName(in);
        // Between rows the window takes its clicks (Abort among them).
        QCoreApplication::processEvents();
        const QString target = OutputPath(name);
        const QString refusal = CheckOutputPath(runDestination(), name, target);
        bool copy = refusal.isEmpty();
        if (!copy) {
            run().countFailure();
            AddLog(QStringLiteral("Error: ") + refusal);
        } else if (QFileInfo::exists(target)) {
            const MsgResult answer = MsgBox(QStringLiteral("The file name ") + name
                                                + QStringLiteral(" is already existed in the list to be burn. ")
                                                + kCrLf + kCrLf + QStringLiteral("Overwtie it?"),
                                            MsgButtons::YesNoCancel, MsgIcon::Information, QString(), this);
            if (answer == MsgResult::Cancel)
                break;
            copy = answer == MsgResult::Yes;
        }
        if (copy) {
            QString error;
            if (copyReplacing(source, target, &error)) {
                recordWritten(i, target);
            } else {
                run().countFailure();
                AddLog(QStringLiteral("Couldn't copy the file ") + source + QStringLiteral(": ") + error);
            }
        }
        prgTotal->setValue(i);
        lblFilesToConvert->setText(QStringLiteral("Files: ") + QString::number(i) + QLatin1Char('/')
                                   + QString::number(rows));
    }
    DoneEnding();
}

void g_frmDataBurner3::cAudioConverter1_Done()
{
    if (!IsJobRunning())
        return;
    lblCurrentTrack->setText(QStringLiteral("Ready."));
    const QString output = run().outputPath();
    if (run().currentItem() && !output.isEmpty() && QFileInfo::exists(output))
        recordWritten(run().currentItem()->row, output);
}

void g_frmDataBurner3::recordWritten(int row, const QString& path)
{
    // A file written again under the same name belongs to its last row.
    for (int i = m_written.size() - 1; i >= 0; --i) {
        if (m_written[i].second == path)
            m_written.removeAt(i);
    }
    m_written.append(qMakePair(row, path));
}

void g_frmDataBurner3::DoneEnding()
{
    setRunning(false);
    setCaption(lblCurrentTrack->text());
    prgTotal->setValue(cGrid1->Rows() * 100);
    prgCurrnet->setValue(100);
    Timer1.setEnabled(false);
    prgTotal->setValue(0);
    setMousePointer(vbDefault);
    const MsgResult answer = MsgBox(QStringLiteral("Burn CD?") + QString(46, QLatin1Char(' ')), MsgButtons::OKCancel,
                                    MsgIcon::None, QString(), this);
    if (answer != MsgResult::OK)
        return;
    if (cmbEngine->currentIndex() == 0)
        BurnV1();
    else
        BurnV2();
}

void g_frmDataBurner3::cmdAbort_Click()
{
    if (!IsJobRunning())
        return;
    if (!confirmAbort())
        return;
    if (m_burningV1 && cAudioDataBurner1.IsBurning()) {
        cAudioDataBurner1.Abort();
        burnAborted();
        ShowBalloon(QStringLiteral("Aborted."));
        return;
    }
    if (run().control())
        run().control()->abort();
    ShowBalloon(QStringLiteral("Aborted."));
    Timer1.setEnabled(false);
    l_bAbortRequested = true;
}

// ============================================================================
// The burn
// ============================================================================

void g_frmDataBurner3::refuseNothingToBurn()
{
    const QString text = QStringLiteral("Nothing to burn.");
    AddLog(text);
    lblCurrentTrack->setText(text);
    EnableBurnControls(true);
    cmdAbort->setEnabled(true);
    MsgBox(text, MsgButtons::OK, MsgIcon::Information, QString(), this);
}

void g_frmDataBurner3::BurnV1()
{
    run().setRunning(true);
    AddLog(QStringLiteral("Add files to burn."));
    int accepted = 0;
    for (const auto& [row, path] : std::as_const(m_written)) {
        (void)row;
        if (cAudioDataBurner1.AddFile(path)) {
            ++accepted;
            continue;
        }
        MsgBox(QStringLiteral("Couldn't add the file ") + path, MsgButtons::OK, MsgIcon::Exclamation,
               QStringLiteral("Error"), this);
        AddLog(QStringLiteral("Couldn't add the file ") + GetFileName(path));
    }
    if (accepted == 0) {
        refuseNothingToBurn();
        return;
    }
    for (XP_ProgressBar* bar : {prgCurrnet, prgTotal}) {
        bar->setMin(0);
        bar->setMax(100);
        bar->setValue(0);
    }
    cAudioDataBurner1.setVolumeName(txtCDName->text());
    cAudioDataBurner1.setFileSystem(QStringLiteral("CDFS"));
    cAudioDataBurner1.setApplicationId(g_sProductName);
    cAudioDataBurner1.setPublisherId(g_sProductName);
    cAudioDataBurner1.setBurnFlag(false);
    const int speed = cboSpeed->currentIndex() >= 0 ? cboSpeed->currentData().toInt() : 65535;
    m_burningV1 = true;
    cAudioDataBurner1.StartBurn(driveLetter(), speed);
}

void g_frmDataBurner3::BurnV2()
{
    if (!CheckIMAPI2())
        return;
    const bool anyFileSystem = chkISO->isChecked() || chkJOLIET->isChecked() || chkUDF->isChecked();
    if (m_written.isEmpty() || !anyFileSystem) {
        refuseNothingToBurn();
        return;
    }
    cBurner1.ClearFiles();
    cBurner1.setISO9660(false);
    cBurner1.setJoliet(false);
    cBurner1.setUDF(false);
    if (chkISO->isChecked())
        cBurner1.setISO9660(true);
    if (chkJOLIET->isChecked())
        cBurner1.setJoliet(true);
    if (chkUDF->isChecked())
        cBurner1.setUDF(true);
    cBurner1.setVolumeName(txtCDName->text());
    for (const auto& [row, path] : std::as_const(m_written)) {
        (void)row;
        cBurner1.AddFile(path);
    }
    for (XP_ProgressBar* bar : {prgCurrnet, prgTotal}) {
        bar->setMin(0);
        bar->setMax(100);
        bar->setValue(0);
    }
    EnableBurnControls(false);
    cmdAbort->setEnabled(true);
    // The drive by the control's own index, kept with the entry.
    const qint32 index = cboDrv->currentIndex() >= 0 ? cboDrv->currentData().toInt() : -1;
    cBurner1.StartBurn(index);
}

void g_frmDataBurner3::EnableBurnControls(bool enable)
{
    run().setRunning(!enable);
    lblOpenCDDoor->setEnabled(enable);
    lblCloseCDDoor->setEnabled(enable);
}

void g_frmDataBurner3::burnAborted()
{
    m_burningV1 = false;
    AddLog(QStringLiteral("Aborted."));
    lblCurrentTrack->setText(QStringLiteral("Aborted."));
    run().setRunning(false);
    cmdAbort->setEnabled(true);
}

// ---- Engine 1 events ---------------------------------------------------------

void g_frmDataBurner3::cAudioDataBurner1_Progress(qint16 percent)
{
    lblCurrentTrack->setText(QString::number(percent) + QLatin1Char('%'));
    prgTotal->setValue(percent);
    prgCurrnet->setValue(percent);
}

void g_frmDataBurner3::cAudioDataBurner1_BurnStarted()
{
    AddLog(QStringLiteral("Start the burning process..."));
    lblCurrentTrack->setText(QStringLiteral("Start the burning process..."));
}

void g_frmDataBurner3::cAudioDataBurner1_ClosingSession()
{
    AddLog(QStringLiteral("Closing session..."));
    lblCurrentTrack->setText(QStringLiteral("Closing session..."));
}

void g_frmDataBurner3::cAudioDataBurner1_Finished()
{
    m_burningV1 = false;
    AddLog(QStringLiteral("Finished"));
    lblCurrentTrack->setText(QStringLiteral("Finished"));
    cmdAbort->setEnabled(true);
    DoEndEvents();
}

void g_frmDataBurner3::cAudioDataBurner1_Error(qint32 code, const QString& message)
{
    (void)code;
    m_burningV1 = false;
    run().setRunning(false);
    cmdAbort->setEnabled(true);
    AddLog(message);
    lblCurrentTrack->setText(message);
}

// ---- Engine 2 events ---------------------------------------------------------

void g_frmDataBurner3::cBurner1_BurnerInitializing()
{
    AddLog(QStringLiteral("BurnerInitializing..."));
    lblCurrentTrack->setText(QStringLiteral("BurnerInitializing..."));
}

void g_frmDataBurner3::cBurner1_AddingFile(const QString& path)
{
    const QString line = QStringLiteral("Adding:") + GetFileName(path);
    AddLog(line);
    lblCurrentTrack->setText(line);
}

void g_frmDataBurner3::cBurner1_FileCount(qint32 files, qint32 dirs)
{
    AddLog(QString::number(files) + QStringLiteral(" files to burn.") + kCrLf + QString::number(dirs)
           + QStringLiteral(" dirs to burn."));
}

void g_frmDataBurner3::cBurner1_StartBurning()
{
    EnableBurnControls(false);
    cmdAbort->setEnabled(false);
    AddLog(QStringLiteral("StartBurning..."));
    lblCurrentTrack->setText(QStringLiteral("StartBurning..."));
}

void g_frmDataBurner3::cBurner1_Progress(qint32 percent)
{
    lblCurrentTrack->setText(QString::number(percent) + QLatin1Char('%'));
    prgTotal->setValue(percent);
    prgCurrnet->setValue(percent);
}

void g_frmDataBurner3::cBurner1_BurnerFinalization()
{
    AddLog(QStringLiteral("BurnerFinalization - Please wait..."));
    lblCurrentTrack->setText(QStringLiteral("BurnerFinalization"));
}

void g_frmDataBurner3::cBurner1_BurnerDoneBurn()
{
    AddLog(QStringLiteral("BurnerDoneBurn."));
    lblCurrentTrack->setText(QStringLiteral("BurnerDoneBurn."));
}

void g_frmDataBurner3::cBurner1_BurnerCompleted()
{
    AddLog(QStringLiteral("BurnerCompleted."));
    lblCurrentTrack->setText(QStringLiteral("BurnerCompleted."));
}

void g_frmDataBurner3::cBurner1_BurnerCanceled()
{
    AddLog(QStringLiteral("BurnerCanceled..."));
    lblCurrentTrack->setText(QStringLiteral("BurnerCanceled..."));
}

void g_frmDataBurner3::cBurner1_BurnerEnd()
{
    AddLog(QStringLiteral("BurnerEnd."));
    lblCurrentTrack->setText(QStringLiteral("BurnerEnd."));
    EnableBurnControls(true);
    cmdAbort->setEnabled(true);
    DoEndEvents();
}

void g_frmDataBurner3::cBurner1_Error(const QString& code, const QString& message)
{
    const QString line = message + QStringLiteral(" (") + code + QLatin1Char(')');
    AddLog(line);
    lblCurrentTrack->setText(line);
    EnableBurnControls(true);
    cmdAbort->setEnabled(true);
}

// ============================================================================
// End of job
// ============================================================================

QString g_frmDataBurner3::endFolder()
{
    // The drive's own folder (where its disc is mounted).
    if (burn::DiscDrive* d = burn::DriveRegistry::instance().find(driveLetter()))
        return d->rootFolder();
    return QString();
}

void g_frmDataBurner3::DoEndEvents()
{
    JobWindow::DoEndEvents();
    run().setRunning(false);
    ShowBalloon(QStringLiteral("Done."));
    AddLog(QStringLiteral("Done."));
    // A run with failed rows says so (the title strip says it as well).
    const QString failed = FailedItemsText(run().failedCount(), int(run().items().size()));
    lblCurrentTrack->setText(failed.isEmpty() ? QStringLiteral("Done.") : failed);
}

} // namespace app
