// The CD drives of the main window: the CD control as the tree's drive
// inventory, listing a disc's tracks, the poll for inserted and removed
// discs, and the first audio CD.
#include <QDateTime>
#include <QLabel>

#include "base/common/FileHelpers.h"
#include "base/common/TimeSizeHelpers.h"
#include "base/lists/CDDriveInventory.h"
#include "base/lists/ListTotals.h"
#include "base/lists/TreeNodeKey.h"
#include "base/settings/ProgramOptions.h"
#include "components/cdrip/cAudioCDRipper.h"
#include "components/converter/cAudioConverter.h"
#include "components/platform/Messages.h"
#include "components/platform/Timer.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "gui/mainwindow/frmMain.h"
#include "gui/ripping/CDLaunch.h"

namespace app {
namespace {

// The CD control as the inventory the tree reads its drives from. It stays
// installed while the main window lives.
class RipperInventory final : public QObject, public CDDriveInventory {
public:
    RipperInventory(QObject* parent, cAudioCDRipper* ripper) : QObject(parent), m_ripper(ripper) {}
    ~RipperInventory() override
    {
        if (&cdDriveInventory() == this)
            setCDDriveInventory(nullptr);
    }
    int GetDeviceCount() const override { return m_ripper->GetDeviceCount(); }
    QString GetDeviceName(int index) const override { return m_ripper->GetDeviceName(index); }

private:
    cAudioCDRipper* m_ripper;
};

// Bytes per second of CD audio (44100 samples, two channels, two bytes each), so a 180-second
// track is listed as 180 × 176400 = 31,752,000 bytes.
constexpr double kCDBytesPerSecond = 176400.0;

} // namespace

// Creates the CD control with the window as its parent, routes its errors to cAudioCDRipper1_Error
// and offers the control to the tree as its drive inventory.
void frmMain::createCDParts()
{
    cAudioCDRipper1 = new cAudioCDRipper(this);
    connect(cAudioCDRipper1, &cAudioCDRipper::Error, this, &frmMain::cAudioCDRipper1_Error);
    // setCDDriveInventory returns the inventory it replaced; putting that one back leaves this one
    // uninstalled, so its destructor then clears nothing.
    auto* inventory = new RipperInventory(this, cAudioCDRipper1);
    // An inventory installed before the window (a test's) stays in place.
    if (const CDDriveInventory* previous = setCDDriveInventory(inventory))
        setCDDriveInventory(previous);
}

// The parameter is ignored: the drive comes from the selected tree node's key, compared with each
// device name of the CD control. The loop does not stop at a match, so when two devices share a
// name the last index wins; with no match the result is -1.
int frmMain::GetCDDriveIndex(const QString&)
{
    const QString name = GetCDNameNode(cTreeView1->SelectedNode().Key());
    int index = -1;
    const int count = cAudioCDRipper1->GetDeviceCount();
    for (int i = 0; i < count; ++i)
        if (cAudioCDRipper1->GetDeviceName(i) == name)
            index = i;
    return index;
}

// Fills the items grid with one row per track of the selected drive's disc. With no device an
// empty list and a message box follow; with a drive that cannot be selected, or a disc that is not
// audio, the empty-list message asks for a CD.
void frmMain::ListCDTracks(const QString& drive)
{
    // A disc lookup asked for the previous listing ignores its answer.
    ++m_listingSerial;
    setMousePointer(vbHourglass);
    const int index = GetCDDriveIndex(drive);
    cGrid1->Clear();
    cGrid1->setRedraw(false);
    const QString insert = QStringLiteral("Insert an Audio CD to the CD drive.");
    bool noDevice = index < 0;
    // A failed SelectDevice skips the whole block and leaves the grid empty, so the code after it
    // shows the insert message.
    if (!noDevice && cAudioCDRipper1->SelectDevice(index)) {
        if (cAudioCDRipper1->IsAudioCD()) {
            const int tracks = cAudioCDRipper1->GetTrackCount();
            prgStatus->setMin(0);
            prgStatus->setMax(tracks);
            prgStatus->show();
            // Tracks are numbered from 1, and track t is written to grid row t while the progress
            // bar shows t of the track count.
            for (int t = 1; t <= tracks; ++t) {
                prgStatus->setValue(t);
                // Type 1 marks an audio track, which gets include icon 1 and type icon 3; any
                // other type gets 0 and 4.
                const bool audio = cAudioCDRipper1->GetTrackType(t) == 1;
                const qint64 seconds = cAudioCDRipper1->GetTrackSeconds(t);
                // The number is padded to two digits: track 7 becomes "Track07.cda", and its path
                // is the drive, a slash and that name.
                const QString name = QStringLiteral("Track%1.cda").arg(t, 2, 10, QLatin1Char('0'));
                const QString path = drive + QLatin1Char('/') + name;
                const double bytes = double(seconds) * kCDBytesPerSecond;
                PlainRow row;
                row.incIcon = audio ? 1 : 0;
                row.typeIcon = audio ? 3 : 4;
                row.setCell(QStringLiteral("Item Name"), name);
                row.setCell(QStringLiteral("Time"), cAudioConverter1->FormatTime(qint32(seconds)));
                row.setCell(QStringLiteral("Size"), FormatFileSize(bytes));
                row.setCell(QStringLiteral("COL_FILE"), path);
                // Without a usable date for the path (the zero date or an invalid one), the cell
                // shows the time of listing.
                const QDateTime created = GetFileDate(path);
                row.setCell(QStringLiteral("Created"), (created == ZeroDateTime() || !created.isValid()
                                                            ? QDateTime::currentDateTime()
                                                            : created)
                                                           .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                row.setCell(QStringLiteral("Range"), QStringLiteral("All"));
                row.setCell(QStringLiteral("COL_RANGE_ALL"), QStringLiteral("1"));
                row.setCell(QStringLiteral("COL_BYTES_SIZE"), QString::number(qint64(bytes)));
                // Each track row takes the current global tag values as its defaults.
                row.setCell(QStringLiteral("COL_TAG_ALBUM"), g_sTagAlbum);
                row.setCell(QStringLiteral("COL_TAG_ARTIST"), g_sTagArtist);
                row.setCell(QStringLiteral("COL_TAG_COMMENT"), g_sTagComment);
                row.setCell(QStringLiteral("COL_TAG_GEN"), g_sTagGenre);
                row.setCell(QStringLiteral("COL_TAG_YEAR"), g_sTagYear);
                row.setCell(QStringLiteral("COL_TAG_TITLE"), g_sTagSong);
                row.setCell(QStringLiteral("COL_TAG_TRACK"), g_sTagTrack);
                writeGridRow(t, row);
            }
            cGrid1->setRedraw(true);
        } else {
            cGrid1->Clear();
            picEmptyMsg->show();
            setAddOrDrag(insert);
        }
    }
    // Any rows count as a listing: the empty-list message goes away and the first row, or the last
    // one when g_bSelectTheLastItem is set, is selected.
    if (cGrid1->Rows() > 0) {
        picEmptyMsg->hide();
        cGrid1->setRedraw(true);
        cGrid1->setSelectedRow(g_bSelectTheLastItem ? cGrid1->Rows() : 1);
        cStatusBar1->setPanelText(QStringLiteral("Main"), QStringLiteral("Ready."));
        DisplayGridInfoStatusBar();
        // The bar stays up during the lookup: the CD poll and clicks on the
        // tree cannot list the drive again under the modal lookup window.
        AutoDiscLookupAfterListing([this](const QString& key) { RunMenuCommand(key); });
    } else {
        picEmptyMsg->show();
        setAddOrDrag(insert);
    }
    // These steps run on every path, so redraw is back on, the progress bar hidden and the cursor
    // restored even when nothing was listed.
    cGrid1->setRedraw(true);
    DisplayGridInfoStatusBar();
    prgStatus->hide();
    setMousePointer(vbDefault);
    // A drive node the CD control does not know: no device, so no disc.
    if (noDevice)
        MsgBox(QStringLiteral("There is no CD in the drive."), MsgButtons::OK, MsgIcon::Information, QString(), this);
}

// Polls the drives: drive node k is matched with device k − 1 of the CD control. A disc that has
// come into the shown drive while the grid is empty, or has left it while the grid still has rows,
// relists it through a node click; a drive without tracks also gets its caption reset.
void frmMain::tmrCDs_Timer()
{
    if (!m_nodeCDRoot)
        return;
    const cTreeNodes drives = m_nodeCDRoot.Children();
    for (int k = 1; k <= drives.Count(); ++k) {
        const int device = k - 1;
        if (!cAudioCDRipper1->SelectDevice(device))
            continue;
        cTreeNode child = drives.Item(k);
        const QString name = cAudioCDRipper1->GetDeviceName(device);
        const bool shown = cTreeView1->SelectedNode().Key() == DriveNodeKey(name);
        if (cAudioCDRipper1->GetTrackCount() > 0) {
            if (shown && cGrid1->Rows() == 0)
                cTreeView1_NodeClick(child);
        } else {
            if (shown && cGrid1->Rows() > 0)
                cTreeView1_NodeClick(child);
            child.setText(DriveCaption(name));
        }
    }
}

// Opens the first drive node whose device holds a disc with tracks, through the same node click a
// user's click takes; with no such drive nothing changes.
void frmMain::SelectFirstAudioCD()
{
    if (!m_nodeCDRoot)
        return;
    const cTreeNodes drives = m_nodeCDRoot.Children();
    for (int k = 1; k <= drives.Count(); ++k) {
        if (cAudioCDRipper1->SelectDevice(k - 1) && cAudioCDRipper1->GetTrackCount() > 0) {
            cTreeView1_NodeClick(drives.Item(k));
            return;
        }
    }
}

} // namespace app
