/*
 * Builds the drive panel of a burner page in one of two layouts, audio CD or data CD, and reads
 * the user's choices from it. Controls are placed in page units, then the panel shrinks to their
 * bounding area. listWriters fills the drive list sorted and selects the first entry as a click
 * would, which runs onWriterChosen or else refreshDiscInfo. driveLetter, speed and the file-system
 * boxes feed dataDiscJob, and the tray buttons or links pass the current letter to m_trays. Each
 * layout creates only some controls, so code shared by both layouts tests the others before use.
 */
#include "gui/burning/WriterPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "components/burner/BurnControl.h"
#include "components/burner/DriveRegistry.h"
#include "components/burner/cAudioBurner.h"
#include "components/platform/Skin.h"
#include "base/jobs/JobRules.h"
#include "gui/common/SelectAsClicked.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

namespace {

// 65535 KB/s: the writer's fastest speed.
constexpr qint32 kMaxSpeed = 65535;

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Writers are numbered from 1 up to GetWriterCount; that number becomes the entry's id, and the id
// is stored as the combo item's data.
QList<burn::WriterEntry> WriterEntries(burn::WriterControl& control)
{
    QList<burn::WriterEntry> out;
    const qint32 n = control.GetWriterCount();
    for (qint32 i = 1; i <= n; ++i)
        out.append({control.GetWriterName(i), int(i)});
    return out;
}

// activated fires only on the user's own choice; programmatic picks go through selectWriter, which
// calls writerChosen itself.
WriterPanel::WriterPanel(Look look, burn::WriterControl& trays, QWidget* page)
    : QWidget(page), m_look(look), m_trays(trays)
{
    if (look == Look::AudioCd)
        buildAudioCd();
    else
        buildDataCd();
    fitToControls();
    connect(cboDrv, &QComboBox::activated, this, &WriterPanel::writerChosen);
}

void WriterPanel::buildAudioCd()
{
    lblDrives = new QLabel(QStringLiteral("CDs:"), this);
    placeTwips(lblDrives, 240, 240);
    cboDrv = new QComboBox(this);
    placeTwips(cboDrv, 240, 480, 4695, 315);
    lblSpeeds = new QLabel(QStringLiteral("Speeds:"), this);
    placeTwips(lblSpeeds, 240, 960);
    cboSpeed = new QComboBox(this);
    placeTwips(cboSpeed, 240, 1200, 2655, 315);
    cmdOpenCD = new QPushButton(QStringLiteral("Open CD"), this);
    placeTwips(cmdOpenCD, 3120, 1185, 1215, 345);
    cmdClose = new QPushButton(QStringLiteral("Close CD"), this);
    placeTwips(cmdClose, 4440, 1185, 1215, 345);
    connect(cmdOpenCD, &QPushButton::clicked, this, &WriterPanel::OpenTray);
    connect(cmdClose, &QPushButton::clicked, this, &WriterPanel::CloseTray);

    lblDiskSizeCaption = boldLabel(QStringLiteral("Disk Size"), this);
    lblDiskCapacityCaption = boldLabel(QStringLiteral("Disk Capacity"), this);
    lblDiskStateCaption = boldLabel(QStringLiteral("Disk State"), this);
    lblDiskSize = new QLabel(QStringLiteral("Disk Size"), this);
    lblDiskCapacity = new QLabel(QStringLiteral("Disk Capacity"), this);
    lblState = new QLabel(QStringLiteral("State"), this);
    // Captions and values share rows: tops 1740, 2010 and 2280, captions at left 240 and values at
    // 1800.
    int top = 1740;
    for (QLabel* caption : {lblDiskSizeCaption, lblDiskCapacityCaption, lblDiskStateCaption}) {
        placeTwips(caption, 240, top, 1500, 225);
        top += 270;
    }
    top = 1740;
    for (QLabel* value : {lblDiskSize, lblDiskCapacity, lblState}) {
        placeTwips(value, 1800, top, 5000, 225);
        top += 270;
    }
}

// JOLIET and ISO start checked and UDF unchecked, so an untouched panel asks for an ISO 9660 disc
// with Joliet names.
void WriterPanel::buildDataCd()
{
    lblDrives = new QLabel(QStringLiteral("Destination CD:"), this);
    placeTwips(lblDrives, 360, 975);
    lblRefreshCDInfo = new LinkLabel(QStringLiteral("Refresh"), this, QIcon(), QStringLiteral("Refresh CD Information"));
    placeTwips(lblRefreshCDInfo, 2475, 960);
    lblOpenCDDoor = new LinkLabel(QStringLiteral("Open"), this, QIcon(), QStringLiteral("Open CD"));
    placeTwips(lblOpenCDDoor, 3120, 960);
    lblCloseCDDoor = new LinkLabel(QStringLiteral("Close"), this, QIcon(), QStringLiteral("Close CD"));
    placeTwips(lblCloseCDDoor, 3600, 960);
    cboDrv = new QComboBox(this);
    placeTwips(cboDrv, 360, 1200, 3700, 315);
    lblCDStatus = new QLabel(QStringLiteral("Ready."), this);
    placeTwips(lblCDStatus, 405, 1560, 3600, 225);
    lblFileSys = new QLabel(QStringLiteral("File Sytem:"), this);
    placeTwips(lblFileSys, 4200, 960);
    chkJOLIET = new QCheckBox(QStringLiteral("JOLIET"), this);
    chkJOLIET->setChecked(true);
    placeTwips(chkJOLIET, 4200, 1200, 1000, 255);
    chkISO = new QCheckBox(QStringLiteral("ISO"), this);
    chkISO->setChecked(true);
    placeTwips(chkISO, 5280, 1200, 700, 255);
    chkUDF = new QCheckBox(QStringLiteral("UDF"), this);
    placeTwips(chkUDF, 6000, 1200, 800, 255);
    // The speeds are kept but never shown; the burn takes "Max." unless the
    // list says otherwise.
    lblSpeeds = new QLabel(QStringLiteral("Speeds:"), this);
    placeTwips(lblSpeeds, 4200, 960);
    lblSpeeds->hide();
    cboSpeed = new QComboBox(this);
    placeTwips(cboSpeed, 4200, 1200, 2655, 315);
    cboSpeed->hide();
    connect(lblRefreshCDInfo, &LinkLabel::Click, this, &WriterPanel::refreshDiscInfo);
    connect(lblOpenCDDoor, &LinkLabel::Click, this, &WriterPanel::OpenTray);
    connect(lblCloseCDDoor, &LinkLabel::Click, this, &WriterPanel::CloseTray);
}

// The controls were placed in page coordinates; the panel takes their
// bounding area and they keep their places on the page.
void WriterPanel::fitToControls()
{
    // With the top-left control at (16,16), the panel takes (16,16) as its corner and each control
    // shifts by (-16,-16).
    QRect area;
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls)
        area = area.united(w->geometry());
    setGeometry(area);
    for (QWidget* w : controls)
        w->move(w->pos() - area.topLeft());
}

void WriterPanel::listWriters(const QList<burn::WriterEntry>& writers)
{
    {
        // Signals stay blocked while the list is rebuilt, so clearing and inserting report no
        // choice.
        const QSignalBlocker block(cboDrv);
        cboDrv->clear();
        for (const burn::WriterEntry& e : writers) {
            int at = 0;
            // The list is sorted by insertion, ignoring case. An equal text goes after the entries
            // already there: with "E: Writer" listed, "D: Writer" goes first.
            while (at < cboDrv->count() && cboDrv->itemText(at).compare(e.text, Qt::CaseInsensitive) <= 0)
                ++at;
            cboDrv->insertItem(at, e.text, e.id);
        }
        cboDrv->setCurrentIndex(-1);
    }
    // Runs after the blocker has gone out of scope, so picking the first entry is reported as a
    // choice.
    if (cboDrv->count() > 0)
        selectWriter(0);
}

void WriterPanel::selectWriter(int position)
{
    // The selection runs writerChosen exactly as the user's pick would.
    SelectAsClicked(cboDrv, position, [this] { writerChosen(); });
}

void WriterPanel::writerChosen()
{
    // A handler set by the page replaces the disc refresh.
    if (onWriterChosen)
        onWriterChosen();
    else
        refreshDiscInfo();
}

void WriterPanel::listSpeeds(burn::WriterControl& control)
{
    // The count is asked for the current drive, but each speed is then read by its index alone.
    const qint32 count = control.GetSpeedCount(driveLetter());
    const QSignalBlocker block(cboSpeed);
    cboSpeed->clear();
    for (qint32 i = 1; i <= count; ++i) {
        const qint32 k = control.GetSpeed(i);
        // k = 1764 gives "1764 KB/s (10x)"; the division is integer, so 1764/176 gives 10.
        cboSpeed->addItem(QString::number(k) + QStringLiteral(" KB/s (") + QString::number(k / 176)
                              + QStringLiteral("x)"),
                          k);
    }
    // "Max." is always added last and selected, so an empty speed list still leaves one choice.
    cboSpeed->addItem(QStringLiteral("Max."), kMaxSpeed);
    cboSpeed->setCurrentIndex(cboSpeed->count() - 1);
}

void WriterPanel::refreshDiscInfo()
{
    // Only the audio layout creates lblState, so the data layout skips this; nothing happens
    // either until a disc-info source is set.
    if (!m_discInfo || !lblState)
        return;
    const QString letter = driveLetter();
    lblDiskSize->setText(QString::number(m_discInfo->GetDiskSize(letter)));
    // 552726000 gives 552726000/153535 = 3600, then /60 = 60, shown as "60 Min".
    const double minutes = double(m_discInfo->GetDiskCapacity(letter)) / 153535.0 / 60.0;
    lblDiskCapacity->setText(QString::number(int16_t(RoundHalfEven(minutes))) + QStringLiteral(" Min"));
    lblState->setText(m_discInfo->GetDiskState(letter));
    QFont f = lblState->font();
    // An empty state means the disc is usable: green plain text. Any other state is shown red and
    // bold.
    if (lblState->text().isEmpty()) {
        lblState->setText(QStringLiteral("OK - Ready to be burn."));
        SetForeColor(lblState, QColor(0, 128, 0));
        f.setBold(false);
    } else {
        SetForeColor(lblState, QColor(255, 0, 0));
        f.setBold(true);
    }
    lblState->setFont(f);
}

QString WriterPanel::driveLetter() const
{
    // The first character of the entry: "D: Writer" gives "D", and driveName gives "D:". Both are
    // empty when nothing is chosen.
    return cboDrv->currentIndex() >= 0 ? cboDrv->currentText().left(1) : QString();
}

QString WriterPanel::driveName() const
{
    return cboDrv->currentIndex() >= 0 ? cboDrv->currentText().left(2) : QString();
}

int WriterPanel::writerId() const
{
    return cboDrv->currentIndex() >= 0 ? cboDrv->currentData().toInt() : -1;
}

qint32 WriterPanel::speed() const
{
    // With nothing chosen the fastest speed is used, the same value "Max." carries.
    return cboSpeed->currentIndex() >= 0 ? cboSpeed->currentData().toInt() : kMaxSpeed;
}

burn::DataDiscJob WriterPanel::dataDiscJob() const
{
    burn::DataDiscJob job;
    job.driveLetter = driveLetter();
    job.writerId = writerId();
    job.speed = speed();
    // Only the data layout has file-system boxes; an audio-layout job keeps the job's own defaults
    // for these flags.
    if (chkISO) {
        job.iso9660 = chkISO->isChecked();
        job.joliet = chkJOLIET->isChecked();
        job.udf = chkUDF->isChecked();
    }
    return job;
}

QString WriterPanel::DriveRoot() const
{
    if (cboDrv->currentIndex() < 0)
        return QString();
    // Empty when nothing is chosen or the registry knows no drive with that letter.
    burn::DiscDrive* d = burn::DriveRegistry::instance().find(driveLetter());
    return d ? d->rootFolder() : QString();
}

void WriterPanel::OpenTray()
{
    // An empty letter is passed on as is when no writer is chosen.
    m_trays.OpenTray(driveLetter());
}

void WriterPanel::CloseTray()
{
    m_trays.CloseTray(driveLetter());
}

void WriterPanel::showFileSystems(bool shown)
{
    // Null entries belong to the other layout and are skipped.
    for (QWidget* w : std::initializer_list<QWidget*>{lblFileSys, chkJOLIET, chkISO, chkUDF}) {
        if (w)
            w->setVisible(shown);
    }
}

void WriterPanel::setTraysEnabled(bool enabled)
{
    // The audio layout has buttons and the data layout has links; whichever ones exist are
    // switched.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOpenCD, cmdClose, lblOpenCDDoor, lblCloseCDDoor}) {
        if (w)
            w->setEnabled(enabled);
    }
}

} // namespace app
