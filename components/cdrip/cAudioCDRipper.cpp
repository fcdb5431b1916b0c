/*
 * Implements the ripper control's inventory and the start of a rip. The drive list is read once
 * and cached, SelectDevice replaces the held table of contents with a fresh reading, and the track
 * queries answer from that table. StartRip builds a converter job from the control's settings,
 * names the track path as its source and hands runRip to the base class's worker run. That run
 * posts each percent back as a Progress signal on the control's thread. Release and the destructor
 * both stop any run first.
 */
#include "components/cdrip/cAudioCDRipper.h"

#include "components/cdrip/CdDisc.h"
#include "components/cdrip/CdRipTypes.h"
#include "components/cdrip/CdTrackStream.h"
#include "components/cdrip/RipWorker.h"
#include "components/converter/ConvertJob.h"
#include "components/converter/ConvertWorker.h"

#include <atomic>

namespace app {

using namespace app::cdrip;
using conv::ConvertJob;

cAudioCDRipper::cAudioCDRipper(QObject* parent)
    : EncodingControl(parent), m_toc(std::make_unique<CdToc>())
{
}

// A running rip's lambda captures this, so the run is stopped before the members go.
cAudioCDRipper::~cAudioCDRipper() { stopRun(); }

const QStringList& cAudioCDRipper::drives()
{
    // Listed only on first use; later calls return the same list, which keeps indices fixed for
    // the life of the control.
    if (!m_drivesListed) {
        m_drives = cdDrivePaths();
        m_drivesListed = true;
    }
    return m_drives;
}

QString cAudioCDRipper::currentDrive()
{
    const QStringList& list = drives();
    return m_current >= 0 && m_current < list.size() ? list[m_current] : QString();
}

qint32 cAudioCDRipper::GetDeviceCount() { return qint32(drives().size()); }

QString cAudioCDRipper::GetDeviceName(qint32 index)
{
    const QStringList& list = drives();
    return index >= 0 && index < list.size() ? list[index] : QString();
}

bool cAudioCDRipper::SelectDevice(qint32 index)
{
    const QString drive = GetDeviceName(index);
    if (drive.isEmpty())
        return false;
    CdToc toc = readCdToc(drive);
    // A failed reading returns here, leaving the previous drive and its table of contents current.
    if (!toc.opened)
        return false;
    *m_toc = std::move(toc);
    m_current = index;
    return true;
}

bool cAudioCDRipper::IsAudioCD() const { return m_toc->disc && m_toc->hasAudio(); }

qint32 cAudioCDRipper::GetTrackCount() const { return m_toc->disc ? qint32(m_toc->tracks.size()) : 0; }

qint32 cAudioCDRipper::GetTrackSeconds(qint32 track) const
{
    if (track < 1 || track > GetTrackCount())
        return 0;
    // Tracks are 1-based while the table's list is 0-based, so track 1 is tracks[0].
    return sectorsToSeconds(m_toc->tracks[track - 1].sectors);
}

qint32 cAudioCDRipper::GetTrackType(qint32 track) const
{
    if (track < 1 || track > GetTrackCount())
        return 0;
    return m_toc->tracks[track - 1].audio ? 1 : 2;
}

void cAudioCDRipper::StartRip()
{
    ConvertJob job = settings();
    // A range belongs to the rip it was written for, started or refused.
    m_range.moveInto(job);
    if (isRunning()) {
        // Refusals go through raiseLater, so no Error reaches a handler before StartRip returns.
        raiseLater(kErrBusy, QStringLiteral("A track is already being ripped"));
        return;
    }
    const QString drive = currentDrive();
    if (drive.isEmpty()) {
        raiseLater(kErrNoDrive, QStringLiteral("There is no CD drive number %1").arg(m_current));
        return;
    }
    // Drive, track and job are captured by value, so changing the properties during a run does not
    // alter it.
    const int track = m_trackNumber;
    job.source = cdrip::CdTrackStream::trackPath(drive, track);
    const QString destination = job.destination;
    startRun(destination, [this, drive, track, job = std::move(job)](const std::atomic<bool>& abort,
                                                                     const PostProgress& progress) {
        return runRip(drive, track, job, abort, [this, &progress](int percent) {
            // Runs on the worker thread: the emit is wrapped in a callable and given to progress,
            // which carries it to the control's thread.
            progress([this, percent] { emit Progress(percent); });
        });
    });
}

bool cAudioCDRipper::Eject(QString* error)
{
    QString why;
    const QString drive = currentDrive();
    const bool ok = drive.isEmpty() ? false : ejectCdDrive(drive, &why);
    // Without a drive, ejectCdDrive is not called and the reason is written here instead.
    if (drive.isEmpty())
        why = QStringLiteral("There is no CD drive number %1").arg(m_current);
    if (!ok && error)
        *error = why;
    return ok;
}

void cAudioCDRipper::Release()
{
    stopRun();
    *m_toc = CdToc{};
}

} // namespace app
