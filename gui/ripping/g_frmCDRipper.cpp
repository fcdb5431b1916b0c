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
    s.settingsTabCaption = QStringLiteral("Ripper Options") + QString(4, QLatin1Char(' '));
    s.settingsTabImage = 25;
    s.startCaption = QStringLiteral("Rip");
    s.jobVerb = QStringLiteral("rip");
    return s;
}

g_frmCDRipper::g_frmCDRipper(QWidget* owner)
    : JobWindow(ripperSpec(), owner), m_ripper(std::make_unique<cAudioCDRipper>())
{
    cAudioCDRipper1 = m_ripper.get();

    // Room for the drive list: the pages and the buttons below them.
    cTabControl1->Move(360, 2160, 7335, 4335 + kExtraHeightTwips);
    for (QPushButton* b : {cmdConvert, cmdAbort, cmdExit})
        b->move(b->x(), b->y() + TwipsToPixels(kExtraHeightTwips));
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

    connect(cboDevices, &QComboBox::activated, this, &g_frmCDRipper::cboDevices_Click);
    connect(cAudioCDRipper1, &cAudioCDRipper::Progress, this, &JobWindow::cAudioConverter1_Progress);
    connect(cAudioCDRipper1, &cAudioCDRipper::Done, this, &JobWindow::cAudioConverter1_Done);
    connect(cAudioCDRipper1, &cAudioCDRipper::Error, this, &JobWindow::cAudioConverter1_Error);
    connect(cAudioCDRipper1, &cAudioCDRipper::Aborted, this, &g_frmCDRipper::cAudioCDRipper1_Aborted);
}

g_frmCDRipper::~g_frmCDRipper() = default;

void g_frmCDRipper::loadExtras()
{
    ApplySkinBackColor({chkOpenCDdrive});
    // The job grid shows the items grid's mark icons.
    if (host().imgGrid)
        cGrid1->setImageList(host().imgGrid);
    FillDevices();
}

void g_frmCDRipper::FillDevices()
{
    const qint32 count = cAudioCDRipper1->GetDeviceCount();
    {
        const QSignalBlocker block(cboDevices);
        for (qint32 i = 0; i < count; ++i)
            cboDevices->addItem(cAudioCDRipper1->GetDeviceName(i));
        cboDevices->setCurrentIndex(-1);
    }
    if (cboDevices->count() > 0) {
        {
            const QSignalBlocker block(cboDevices);
            cboDevices->setCurrentIndex(0);
        }
        cboDevices_Click();
    }
}

void g_frmCDRipper::setStatus(DriveState state, int tracks)
{
    const int index = cboDevices->currentIndex();
    const DriveStatus status = DriveCheckStatus(state, DriveOfDeviceName(cboDevices->itemText(index)), tracks);
    m_statusError = status.error;
    // The colour first, then the text.
    SetForeColor(lblCDStatus, status.error ? QColor(Qt::red) : QColor(Qt::black));
    lblCDStatus->setText(status.text);
}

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
    const int inc = cGrid1->ColumnIndex(QStringLiteral("Inc"));
    return row >= 1 && row <= cGrid1->Rows() && cGrid1->Cell(row, inc > 0 ? inc : 1).IconIndex() == 1;
}

void g_frmCDRipper::prepareRow(int row)
{
    cAudioCDRipper1->setTrackNumber(row);
}

void g_frmCDRipper::setRowSource(int row, const QString& sourceFile)
{
    // The track number is the source; it was handed over before the tags.
    (void)row;
    (void)sourceFile;
}

void g_frmCDRipper::startRow(int row, const QString& outputPath)
{
    const JobRowCells cells = rowCells(row);
    if (!IsWholeItem(cells)) {
        if (const auto start = WholeSeconds(cells.rangeStart))
            cAudioCDRipper1->setRangeStart(*start);
        if (const auto length = WholeSeconds(cells.rangeLength))
            cAudioCDRipper1->setRangeLength(*length);
    } else {
        // A whole track says so: no range of an earlier track can reach it.
        cAudioCDRipper1->setRangeStart(0);
        cAudioCDRipper1->setRangeLength(0);
    }
    cAudioCDRipper1->setDestinationFile(outputPath);
    cAudioCDRipper1->StartRip();
}

void g_frmCDRipper::beforeFirstRow()
{
    cAudioCDRipper1->setDeviceIndex(cboDevices->currentIndex());
}

void g_frmCDRipper::abortControl()
{
    cAudioCDRipper1->Abort();
}

void g_frmCDRipper::releaseControl()
{
    cAudioCDRipper1->Release();
}

void g_frmCDRipper::applyTags(const QString& album, const QString& artist, const QString& comment,
                              const QString& genre, const QString& title, const QString& track,
                              const QString& year)
{
    cAudioCDRipper1->setTagAlbum(album);
    cAudioCDRipper1->setTagArtist(artist);
    cAudioCDRipper1->setTagComment(comment);
    cAudioCDRipper1->setTagGenre(genre);
    cAudioCDRipper1->setTagTitle(title);
    cAudioCDRipper1->setTagTrack(track);
    cAudioCDRipper1->setTagYear(year);
}

void g_frmCDRipper::applyTargetFormat(const QString& formatText)
{
    ApplyTargetFormat(*cAudioCDRipper1, formatText);
}

void g_frmCDRipper::endStepsBeforeTurnOff()
{
    if (chkOpenCDdrive->isChecked())
        endActions().ejectDisc([this] { return cAudioCDRipper1->Eject(); });
}

void g_frmCDRipper::AbortedEnding()
{
    JobWindow::AbortedEnding();
    Timer1.setEnabled(false);
}

void g_frmCDRipper::cAudioCDRipper1_Aborted()
{
    cAudioConverter1_Aborted();
    Timer1.setEnabled(false);
}

} // namespace app
