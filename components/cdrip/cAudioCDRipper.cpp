#include "components/cdrip/cAudioCDRipper.h"

#include "components/cdrip/CdDisc.h"
#include "components/cdrip/CdRipTypes.h"
#include "components/cdrip/CdTrackStream.h"
#include "components/cdrip/RipWorker.h"
#include "components/converter/ConvertJob.h"
#include "components/converter/ConvertWorker.h"

#include <QFile>
#include <QMetaObject>
#include <atomic>
#include <mutex>
#include <thread>

namespace app {

using namespace app::cdrip;
using conv::ConvertJob;
using conv::ConvertOutcome;

// One rip on its worker thread.
struct cAudioCDRipper::Run {
    std::thread thread;
    std::atomic<bool> abortFlag{false};
    bool abortRequested = false;
    QString destination;
    // The finished file waiting for its final name; whoever ends the run
    // without committing it removes it.
    std::mutex mutex;
    QString pendingTemp;

    void join()
    {
        if (thread.joinable())
            thread.join();
    }
    void dropPending()
    {
        std::lock_guard lock(mutex);
        if (!pendingTemp.isEmpty())
            QFile::remove(pendingTemp);
        pendingTemp.clear();
    }
};

cAudioCDRipper::cAudioCDRipper(QObject* parent)
    : QObject(parent), m_toc(std::make_unique<CdToc>()), m_settings(std::make_unique<ConvertJob>())
{
}

cAudioCDRipper::~cAudioCDRipper() { stopRun(); }

const QStringList& cAudioCDRipper::drives()
{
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
    return sectorsToSeconds(m_toc->tracks[track - 1].sectors);
}

qint32 cAudioCDRipper::GetTrackType(qint32 track) const
{
    if (track < 1 || track > GetTrackCount())
        return 0;
    return m_toc->tracks[track - 1].audio ? 1 : 2;
}

void cAudioCDRipper::setRangeStart(qint32 seconds)
{
    m_rangeStart = seconds;
    m_rangeWritten = true;
}

void cAudioCDRipper::setRangeLength(qint32 seconds)
{
    m_rangeLength = seconds;
    m_rangeWritten = true;
}

QString cAudioCDRipper::TagAlbum() const { return m_tags.album; }
void cAudioCDRipper::setTagAlbum(const QString& text) { m_tags.album = text; }
QString cAudioCDRipper::TagArtist() const { return m_tags.artist; }
void cAudioCDRipper::setTagArtist(const QString& text) { m_tags.artist = text; }
QString cAudioCDRipper::TagComment() const { return m_tags.comment; }
void cAudioCDRipper::setTagComment(const QString& text) { m_tags.comment = text; }
QString cAudioCDRipper::TagGenre() const { return m_tags.genre; }
void cAudioCDRipper::setTagGenre(const QString& text) { m_tags.genre = text; }
QString cAudioCDRipper::TagTitle() const { return m_tags.title; }
void cAudioCDRipper::setTagTitle(const QString& text) { m_tags.title = text; }
QString cAudioCDRipper::TagTrack() const { return m_tags.track; }
void cAudioCDRipper::setTagTrack(const QString& text) { m_tags.track = text; }
QString cAudioCDRipper::TagYear() const { return m_tags.year; }
void cAudioCDRipper::setTagYear(const QString& text) { m_tags.year = text; }

void cAudioCDRipper::SetWAVFormat(const WavFormatSettings& settings) { m_settings->wav = settings; }
void cAudioCDRipper::SetMP3Format(const Mp3EncoderSettings& settings) { m_settings->mp3 = settings; }
void cAudioCDRipper::SetWMAFormat(const WmaEncoderSettings& settings) { m_settings->wma = settings; }
void cAudioCDRipper::SetOGGFormat(const OggEncoderSettings& settings) { m_settings->ogg = settings; }
void cAudioCDRipper::SetAPELevel(qint32 level) { m_settings->apeLevel = level; }

void cAudioCDRipper::SetACMFormat(const QString& tagName, const QString& formatName)
{
    m_settings->acmTag = tagName;
    m_settings->acmFormat = formatName;
}

void cAudioCDRipper::raiseLater(int code, const QString& text)
{
    QMetaObject::invokeMethod(this, [this, code, text] { emit Error(code, text); }, Qt::QueuedConnection);
}

void cAudioCDRipper::StartRip()
{
    // A range belongs to the rip it was written for, started or refused.
    const bool ranged = m_rangeWritten;
    m_rangeWritten = false;
    if (m_run) {
        raiseLater(kErrBusy, QStringLiteral("A track is already being ripped"));
        return;
    }
    const QString drive = currentDrive();
    if (drive.isEmpty()) {
        raiseLater(kErrNoDrive, QStringLiteral("There is no CD drive number %1").arg(m_current));
        return;
    }
    ConvertJob job = *m_settings;
    const int track = m_trackNumber;
    job.source = cdrip::CdTrackStream::trackPath(drive, track);
    job.destination = m_destinationFile;
    job.target = m_destinationFormat;
    job.tags = m_tags;
    job.ranged = ranged;
    job.rangeStartSecs = m_rangeStart;
    job.rangeLengthSecs = m_rangeLength;

    m_run = std::make_unique<Run>();
    m_run->destination = job.destination;
    Run* run = m_run.get();
    const quint64 serial = ++m_serial;
    run->thread = std::thread([this, run, serial, drive, track, job = std::move(job)] {
        ConvertOutcome outcome = runRip(drive, track, job, run->abortFlag, [this, serial](int percent) {
            QMetaObject::invokeMethod(this, [this, serial, percent] { onProgress(serial, percent); },
                                      Qt::QueuedConnection);
        });
        if (outcome.kind == ConvertOutcome::Kind::Done) {
            std::lock_guard lock(run->mutex);
            run->pendingTemp = outcome.tempPath;
        }
        QMetaObject::invokeMethod(this, [this, serial, outcome] { onFinished(serial, outcome); },
                                  Qt::QueuedConnection);
    });
}

void cAudioCDRipper::onProgress(quint64 serial, int percent)
{
    if (m_run && serial == m_serial && !m_run->abortRequested)
        emit Progress(percent);
}

void cAudioCDRipper::onFinished(quint64 serial, const ConvertOutcome& outcome)
{
    if (!m_run || serial != m_serial)
        return;   // a run that Release already ended
    std::unique_ptr<Run> run = std::move(m_run);
    run->join();
    QString temp;
    {
        std::lock_guard lock(run->mutex);
        temp = run->pendingTemp;
        run->pendingTemp.clear();
    }
    // The handlers below may start the next rip.
    if (run->abortRequested || outcome.kind == ConvertOutcome::Kind::Aborted) {
        if (!temp.isEmpty())
            QFile::remove(temp);
        emit Aborted();
        return;
    }
    if (outcome.kind == ConvertOutcome::Kind::Failed) {
        emit Error(outcome.code, outcome.text);
        return;
    }
    QString error;
    if (!conv::commitOutput(temp, run->destination, &error)) {
        emit Error(kErrDestinationUnwritable, error);
        return;
    }
    emit Done();
}

void cAudioCDRipper::Abort()
{
    if (!m_run || m_run->abortRequested)
        return;
    m_run->abortRequested = true;
    m_run->abortFlag.store(true);
}

bool cAudioCDRipper::Eject(QString* error)
{
    QString why;
    const QString drive = currentDrive();
    const bool ok = drive.isEmpty() ? false : ejectCdDrive(drive, &why);
    if (drive.isEmpty())
        why = QStringLiteral("There is no CD drive number %1").arg(m_current);
    if (!ok && error)
        *error = why;
    return ok;
}

void cAudioCDRipper::stopRun()
{
    if (!m_run)
        return;
    // Ends the run without an event: a queued finish of it is ignored.
    ++m_serial;
    m_run->abortRequested = true;
    m_run->abortFlag.store(true);
    m_run->join();
    m_run->dropPending();
    m_run.reset();
}

void cAudioCDRipper::Release()
{
    stopRun();
    *m_toc = CdToc{};
}

} // namespace app
