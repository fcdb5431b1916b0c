/*
 * The Audio CD Ripper window on the JobWindow frame. It gives the frame its spec, adds the drive
 * row and the eject end event, and wires the job steps to the cAudioCDRipper it owns. Choosing a
 * drive runs cboDevices_Click, which selects the device and checks the disc and its tracks.
 * setStatus turns the result into a red or black status line. Before the first row, the chosen
 * device index goes to the control. Rows whose Inc icon is not 1 are left out of the job.
 */
#include "gui/common/SelectAsClicked.h"
#include "gui/ripping/g_frmCDRipper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "components/cdrip/cAudioCDRipper.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cTabControl.h"
#include "base/ripping/DriveCheck.h"
#include "base/settings/TargetFormatSettings.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

namespace {

// The standard Settings controls move down by this much to make room for
// the drive list at the top of the page.
constexpr int kDriveRowTwips = 660;
// The ripper's window is this much taller than the converter's frame.
constexpr int kExtraHeightTwips = 8010 - 7515;

} // namespace

// Returns the name unchanged, so a drive node matches a list entry only when its drive name equals
// the whole device text.
QString DriveOfDeviceName(const QString& deviceName)
{
    return deviceName;
}

JobWindowSpec g_frmCDRipper::ripperSpec()
{
    JobWindowSpec s;
    s.title = QStringLiteral("Audio CD Ripper");
    s.iconName = QStringLiteral("cd_music");
    s.widthTwips = 8070;
    s.heightTwips = 8010;
    // The tab caption ends with four spaces.
    s.settingsTabCaption = QStringLiteral("Ripper Options") + QString(4, QLatin1Char(' '));
    s.settingsTabImage = 25;
    s.startCaption = QStringLiteral("Rip");
    s.jobVerb = QStringLiteral("rip");
    s.noticeAppCaption = QStringLiteral("Execute external program");
    return s;
}

// m_ripper owns the control. cAudioCDRipper1 is a plain pointer to it, so the control lives
// exactly as long as the window.
g_frmCDRipper::g_frmCDRipper(QWidget* owner)
    : JobWindow(ripperSpec(), owner), m_ripper(std::make_unique<cAudioCDRipper>())
{
    cAudioCDRipper1 = m_ripper.get();

    // Room for the drive list: the pages and the buttons below them.
    cTabControl1->Move(360, 2160, 7335, 4335 + kExtraHeightTwips);
    for (QPushButton* b : {cmdConvert, cmdAbort, cmdExit})
        b->move(b->x(), b->y() + TwipsToPixels(kExtraHeightTwips));
    // Only the children that exist now move down 660 twips. The drive row widgets are created
    // afterwards, so they keep the positions given to them.
    for (QObject* child : TabSettings->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            w->move(w->x(), w->y() + TwipsToPixels(kDriveRowTwips));

    QWidget* p = TabSettings;
    Label1 = new QLabel(QStringLiteral("Audio CD:"), p);
    placeTwips(Label1, 360, 180);
    lblCDStatus = new QLabel(QStringLiteral("Ready."), p);
    lblCDStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lblCDStatus, 1800, 180, 5175, 225);
    cboDevices = new QComboBox(p);
    placeTwips(cboDevices, 360, 420, 5535, 315);
    cmdOpenCD = new QPushButton(QStringLiteral("Open"), p);
    placeTwips(cmdOpenCD, 6000, 405, 975, 345);

    chkOpenCDdrive = new QCheckBox(QStringLiteral("Eject the CD door"), TabEvents);
    QFont bold = chkOpenCDdrive->font();
    bold.setBold(true);
    chkOpenCDdrive->setFont(bold);
    chkOpenCDdrive->setChecked(true);
    // Below the four standard boxes, above the "Events Options..." link.
    placeTwips(chkOpenCDdrive, 600, 600 + 4 * 330, 4000, 255);
    lblEventsSettings->move(lblEventsSettings->x(), lblEventsSettings->y() + TwipsToPixels(330));

    // activated fires only on the user's choice. Selections made in code go through
    // SelectAsClicked, which calls cboDevices_Click itself.
    connect(cboDevices, &QComboBox::activated, this, &g_frmCDRipper::cboDevices_Click);

    // Job row n is track n; a whole track says so, so that no range of an
    // earlier track can reach it.
    cAudioCDRipper& c = *cAudioCDRipper1;
    JobControlSteps steps;
    // The lambdas hold the control by reference, which is valid because m_ripper owns it for the
    // window's whole life. A whole track sets start and length to 0; any other item gets its range
    // from WriteItemRange.
    steps.source = [&c](const JobItem& item) { c.setTrackNumber(item.row); };
    steps.range = [&c](const JobItem& item) {
        if (!item.whole)
            return WriteItemRange(c, item);
        c.setRangeStart(0);
        c.setRangeLength(0);
    };
    steps.start = [&c] { c.StartRip(); };
    auto control = std::make_unique<JobControlOver<cAudioCDRipper>>(c, std::move(steps));
    IJobControl* job = control.get();
    // The control reports a single percentage. It is passed on as the job's progress with 0 as the
    // second value.
    connect(cAudioCDRipper1, &cAudioCDRipper::Progress, job, [job](int percent) { emit job->Progress(percent, 0); });
    setJobControl(std::move(control));
    // The time left stops with an abort.
    connect(&run(), &JobRun::aborted, this, [this] { Timer1.setEnabled(false); });
    // Timer1 stops only on the Cancelled and Stopped endings; other endings leave it as it is.
    connect(&run(), &JobRun::ended, this, [this](JobRun::Ending ending) {
        if (ending == JobRun::Ending::Cancelled || ending == JobRun::Ending::Stopped)
            Timer1.setEnabled(false);
    });
    // The eject runs at the end, before the countdown, through the "Eject the CD door" box.
    addEjectStep(EndPlace::BeforeCountdown, chkOpenCDdrive, [&c] { return c.Eject(); });
}

g_frmCDRipper::~g_frmCDRipper() = default;

void g_frmCDRipper::loadExtras()
{
    ApplySkinBackColor({chkOpenCDdrive});
    // The job grid shows the items grid's mark icons.
    if (host().imgGrid)
        cGrid1->setImageList(host().imgGrid);
    // FillDevices runs only here, and it appends without clearing the list.
    FillDevices();
}

void g_frmCDRipper::FillDevices()
{
    const qint32 count = cAudioCDRipper1->GetDeviceCount();
    {
        // The blocker keeps addItem and the reset to -1 from sending signals. The first entry is
        // then selected through SelectAsClicked, so its check runs once. With no devices, the
        // status stays "Ready.".
        const QSignalBlocker block(cboDevices);
        for (qint32 i = 0; i < count; ++i)
            cboDevices->addItem(cAudioCDRipper1->GetDeviceName(i));
        cboDevices->setCurrentIndex(-1);
    }
    if (cboDevices->count() > 0)
        SelectAsClicked(cboDevices, 0, [this] { cboDevices_Click(); });
}

void g_frmCDRipper::setStatus(DriveState state, int tracks)
{
    const int index = cboDevices->currentIndex();
    // tracks defaults to 0 for the failure states. The result's error flag is kept for
    // driveCheckFailed.
    const DriveStatus status = DriveCheckStatus(state, DriveOfDeviceName(cboDevices->itemText(index)), tracks);
    m_statusError = status.error;
    // The colour first, then the text.
    SetForeColor(lblCDStatus, status.error ? QColor(Qt::red) : QColor(Qt::black));
    lblCDStatus->setText(status.text);
}

// The checks run in order: select the device, then confirm an audio disc, then a track count above
// 0. The first failure sets the status and stops. With nothing selected (index -1), nothing
// happens.
void g_frmCDRipper::cboDevices_Click()
{
    const int index = cboDevices->currentIndex();
    if (index < 0)
        return;
    if (!cAudioCDRipper1->SelectDevice(index))
        return setStatus(DriveState::CannotSelect);
    if (!cAudioCDRipper1->IsAudioCD())
        return setStatus(DriveState::NotAudio);
    if (cAudioCDRipper1->GetTrackCount() <= 0)
        return setStatus(DriveState::NoTracks);
    setStatus(DriveState::Ok, cAudioCDRipper1->GetTrackCount());
}

bool g_frmCDRipper::rowIncluded(int row) const
{
    // When there is no "Inc" column, ColumnIndex gives 0 or less and column 1 is read instead. A
    // row is included only when it lies within 1 to Rows and its icon index is 1. Row 0 or a row
    // past the end gives false.
    const int inc = cGrid1->ColumnIndex(QStringLiteral("Inc"));
    return row >= 1 && row <= cGrid1->Rows() && cGrid1->Cell(row, inc > 0 ? inc : 1).IconIndex() == 1;
}

void g_frmCDRipper::beforeFirstRow()
{
    // The index of the drive chosen in the list goes to the control before any track is ripped.
    cAudioCDRipper1->setDeviceIndex(cboDevices->currentIndex());
}

} // namespace app
