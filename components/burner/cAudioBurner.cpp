/*
 * Implements the audio control's disc queries, track list and burn run. StartBurn checks the list,
 * the writer, the medium, the files and the total length, then takes a WriteSession from the drive
 * and starts the timer. tick() polls the session, and handle() turns each status into the
 * control's events, stopping at Failed or Done. A serial number, raised on each run, lets handle()
 * notice when an event handler ended the control or started a new run.
 */
#include "components/burner/cAudioBurner.h"

#include "components/burner/BurnerCommon.h"
#include "components/burner/CdAudio.h"
#include "components/burner/DriveRegistry.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace app {

using namespace burn;

cAudioBurner::cAudioBurner(QObject* parent) : WriterControl(parent)
{
}

cAudioBurner::~cAudioBurner()
{
    Release();
}

QString cAudioBurner::GetDiskState(const QString& driveLetter)
{
    DiscDrive* d = DriveRegistry::instance().find(driveLetter);
    if (!d)
        return QStringLiteral("There is no writer %1.").arg(driveLetter.left(1));
    return mediumProblem(d->medium(), true);
}

// Sizes beyond 32 bits go through clampTo32; an unknown writer gives 0.
qint32 cAudioBurner::GetDiskCapacity(const QString& driveLetter)
{
    DiscDrive* d = DriveRegistry::instance().find(driveLetter);
    return d ? clampTo32(d->medium().capacityBytes) : 0;
}

qint32 cAudioBurner::GetDiskSize(const QString& driveLetter)
{
    DiscDrive* d = DriveRegistry::instance().find(driveLetter);
    return d ? clampTo32(d->medium().usedBytes) : 0;
}

bool cAudioBurner::AddTrack(const QString& path)
{
    return AddTrack(path, 0, -1);
}

// Refused while a burn runs, past 99 tracks, for anything but an existing file, or for a negative
// start; any negative length is stored as -1. The file is probed now, so StartBurn can total the
// length without decoding. m_frames stays parallel to m_tracks.
bool cAudioBurner::AddTrack(const QString& path, qint32 rangeStart, qint32 rangeLength)
{
    if (m_running || m_tracks.size() >= 99 || !QFileInfo(path).isFile() || rangeStart < 0)
        return false;
    AudioTrackSource track{QFileInfo(path).absoluteFilePath(), rangeStart, rangeLength < 0 ? -1 : rangeLength};
    qint64 frames = 0;
    QString error;
    if (!probeCdFrames(track, &frames, &error))
        return false;
    m_tracks << track;
    m_frames << frames;
    return true;
}

QString cAudioBurner::GetWriterRoot(const QString& driveLetter)
{
    DiscDrive* d = DriveRegistry::instance().find(driveLetter);
    return d ? d->rootFolder() : QString();
}

qint16 cAudioBurner::GetTrackCount() const
{
    return qint16(m_tracks.size());
}

void cAudioBurner::SetWriter(const QString& driveLetter, qint32 speed)
{
    m_writer = driveLetter;
    m_speed = speed;
}

void cAudioBurner::raiseError(int code, const QString& text)
{
    emit Error(code, text);
}

void cAudioBurner::StartBurn()
{
    if (m_running) {
        // The running burn goes on; the refusal comes as an event of its own.
        QTimer::singleShot(0, this, [this] { emit Error(kErrBusy, QStringLiteral("A burn is already running.")); });
        return;
    }
    if (m_tracks.isEmpty())
        return failLater(kErrNothingToBurn, QStringLiteral("Nothing to burn."));
    DiscDrive* drive = DriveRegistry::instance().find(m_writer);
    if (!drive)
        return failLater(kErrNoDrive, QStringLiteral("There is no writer %1.").arg(m_writer.left(1)));
    int code = 0;
    const MediumInfo medium = drive->medium();
    const QString problem = mediumProblem(medium, true, &code);
    if (!problem.isEmpty())
        return failLater(code, problem);
    qint64 sectors = 0;
    for (int i = 0; i < m_tracks.size(); ++i) {
        if (!QFileInfo(m_tracks[i].path).isReadable())
            return failLater(kErrMissingFile, QStringLiteral("The file %1 is missing.").arg(m_tracks[i].path));
        sectors += cdSectorsForFrames(m_frames[i]);
    }
    // Room in data sectors, compared with the tracks' sectors; for example, 737,280,000 bytes give
    // 360,000.
    const qint64 room = medium.capacityBytes / kDataSector;
    if (sectors > room)
        return failLater(kErrTooLarge, QStringLiteral("The tracks need %1 minutes; the disc holds %2.")
                                           .arg(minutesText(sectors), minutesText(room)));
    QString error;
    std::unique_ptr<WriteSession> session = drive->writeAudio(m_tracks, m_speed, &error);
    if (!session)
        return failLater(kErrWrite, error);
    m_session = std::move(session);
    ++m_serial;
    m_running = true;
    // Resetting what was last reported makes the first status of the run raise its stage and
    // progress events.
    m_lastStage = -1;
    m_lastTrack = 0;
    m_lastTrackPercent = -1;
    m_lastPercent = -1;
    m_timer->start();
}

void cAudioBurner::tick()
{
    if (!m_session)
        return;
    // Taken before polling, so handle() can tell this run from one that an event handler starts.
    const quint64 serial = m_serial;
    const QList<WriteStatus> statuses = m_session->poll();
    for (const WriteStatus& s : statuses) {
        if (!handle(s, serial))
            return;
    }
}

// Raises the events of one status; false when the run ended (or a handler
// ended it).
bool cAudioBurner::handle(const WriteStatus& s, quint64 serial)
{
    using Stage = WriteStatus::Stage;
    const QPointer<cAudioBurner> self(this);
    // After any emit, a handler may have destroyed the control or restarted the run; then nothing
    // more of this status or batch may be handled.
    auto gone = [&] { return !self || serial != m_serial; };
    const bool newStage = int(s.stage) != m_lastStage || s.track != m_lastTrack;
    m_lastStage = int(s.stage);
    if (s.stage == Stage::Failed) {
        endRun();
        emit Error(s.errorCode, s.errorText);
        return false;
    }
    // A new track forgets the last percent, so its first TrackProgress is raised even when it
    // equals the previous track's final value.
    if (newStage && s.track != m_lastTrack)
        m_lastTrackPercent = -1;
    m_lastTrack = s.track;
    // A track's stage report comes before its progress; the closing reports after it.
    if (newStage && (s.stage == Stage::Caching || s.stage == Stage::Writing)) {
        if (s.stage == Stage::Caching)
            emit CachingTrack();
        else
            emit WritingTrack();
        if (gone())
            return false;
    }
    if ((s.stage == Stage::Writing || s.stage == Stage::ClosingTrack) && s.trackPercent != m_lastTrackPercent) {
        m_lastTrackPercent = s.trackPercent;
        emit TrackProgress(qint16(s.trackPercent), qint16(s.track));
        if (gone())
            return false;
    }
    if (newStage && (s.stage == Stage::ClosingTrack || s.stage == Stage::ClosingSession)) {
        if (s.stage == Stage::ClosingTrack)
            emit ClosingTrack(s.track);
        else
            emit ClosingSession();
        if (gone())
            return false;
    }
    // Overall progress is raised on change for every stage but Done, and Done raises 100 at most
    // once, so a run always ends at 100 before Finished.
    if (s.percent != m_lastPercent && s.stage != Stage::Done) {
        m_lastPercent = s.percent;
        emit Progress(qint16(s.percent), 0);
        if (gone())
            return false;
    }
    if (s.stage == Stage::Done) {
        if (m_lastPercent != 100) {
            m_lastPercent = 100;
            emit Progress(100, 0);
            if (gone())
                return false;
        }
        endRun();
        emit Finished();
        return false;
    }
    return true;
}

// Clears the track list and its parallel frame counts together.
void cAudioBurner::clearRun()
{
    m_tracks.clear();
    m_frames.clear();
}

} // namespace app
