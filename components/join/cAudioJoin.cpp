#include "components/join/cAudioJoin.h"

#include "components/converter/ConvertWorker.h"

#include <QFile>
#include <QMetaObject>
#include <mutex>
#include <thread>

namespace app {

using namespace app::conv;
using namespace app::join;

// One join on its worker thread.
struct cAudioJoin::Run {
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

cAudioJoin::cAudioJoin(QObject* parent) : QObject(parent), m_settings(std::make_unique<ConvertJob>()) {}

cAudioJoin::~cAudioJoin() { stopRun(); }

qint32 cAudioJoin::DestinationFormat() const { return m_settings->target; }
void cAudioJoin::setDestinationFormat(qint32 code) { m_settings->target = code; }

void cAudioJoin::SetWAVFormat(const WavFormatSettings& settings) { m_settings->wav = settings; }
void cAudioJoin::SetMP3Format(const Mp3EncoderSettings& settings) { m_settings->mp3 = settings; }
void cAudioJoin::SetWMAFormat(const WmaEncoderSettings& settings) { m_settings->wma = settings; }
void cAudioJoin::SetOGGFormat(const OggEncoderSettings& settings) { m_settings->ogg = settings; }
void cAudioJoin::SetAPELevel(qint32 level) { m_settings->apeLevel = level; }

void cAudioJoin::SetACMFormat(const QString& tagName, const QString& formatName)
{
    m_settings->acmTag = tagName;
    m_settings->acmFormat = formatName;
}

QString cAudioJoin::TagAlbum() const { return m_settings->tags.album; }
void cAudioJoin::setTagAlbum(const QString& text) { m_settings->tags.album = text; }
QString cAudioJoin::TagArtist() const { return m_settings->tags.artist; }
void cAudioJoin::setTagArtist(const QString& text) { m_settings->tags.artist = text; }
QString cAudioJoin::TagComment() const { return m_settings->tags.comment; }
void cAudioJoin::setTagComment(const QString& text) { m_settings->tags.comment = text; }
QString cAudioJoin::TagGenre() const { return m_settings->tags.genre; }
void cAudioJoin::setTagGenre(const QString& text) { m_settings->tags.genre = text; }
QString cAudioJoin::TagTitle() const { return m_settings->tags.title; }
void cAudioJoin::setTagTitle(const QString& text) { m_settings->tags.title = text; }
QString cAudioJoin::TagTrack() const { return m_settings->tags.track; }
void cAudioJoin::setTagTrack(const QString& text) { m_settings->tags.track = text; }
QString cAudioJoin::TagYear() const { return m_settings->tags.year; }
void cAudioJoin::setTagYear(const QString& text) { m_settings->tags.year = text; }

qint32 cAudioJoin::GetEntryCount() const { return qint32(m_entries.size()); }

void cAudioJoin::RemoveEntry(qint32 index)
{
    if (index >= 1 && index <= m_entries.size())
        m_entries.removeAt(index - 1);
}

void cAudioJoin::AddEntry(const QString& path, qint32 start, qint32 length)
{
    m_entries.append(JoinEntry{path, start, length});
}

QString cAudioJoin::GetEntry(qint32 index, qint32& start, qint32& length) const
{
    if (index < 1 || index > m_entries.size()) {
        start = -1;
        length = -1;
        return {};
    }
    const JoinEntry& e = m_entries[index - 1];
    start = e.start;
    length = e.length;
    return e.path;
}

qint32 cAudioJoin::StartJoin()
{
    if (m_run)
        return kErrBusy;
    JoinJob job;
    job.settings = *m_settings;
    job.settings.destination = m_destinationFile;
    job.entries = m_entries;

    m_run = std::make_unique<Run>();
    m_run->destination = m_destinationFile;
    Run* run = m_run.get();
    const quint64 serial = ++m_serial;
    run->thread = std::thread([this, run, serial, job = std::move(job)] {
        JoinOutcome outcome = runJoin(job, run->abortFlag, [this, serial](int entry, int percent) {
            QMetaObject::invokeMethod(this, [this, serial, entry, percent] { onProgress(serial, entry, percent); },
                                      Qt::QueuedConnection);
        });
        if (outcome.kind == JoinOutcome::Kind::Done) {
            std::lock_guard lock(run->mutex);
            run->pendingTemp = outcome.tempPath;
        }
        QMetaObject::invokeMethod(this, [this, serial, outcome] { onFinished(serial, outcome); },
                                  Qt::QueuedConnection);
    });
    return 0;
}

void cAudioJoin::Abort()
{
    if (!m_run || m_run->abortRequested)
        return;
    m_run->abortRequested = true;
    m_run->abortFlag.store(true);
}

void cAudioJoin::StopJoin()
{
    if (!m_run)
        return;
    Abort();
    // The worker removes its partial output before it ends; a file it had
    // already finished goes with the Aborted event.
    m_run->join();
}

void cAudioJoin::Release()
{
    stopRun();
    m_entries.clear();
}

void cAudioJoin::onProgress(quint64 serial, int entry, int percent)
{
    if (m_run && serial == m_serial && !m_run->abortRequested)
        emit Progress(entry, percent);
}

void cAudioJoin::onFinished(quint64 serial, const JoinOutcome& outcome)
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
    if (run->abortRequested || outcome.kind == JoinOutcome::Kind::Aborted) {
        if (!temp.isEmpty())
            QFile::remove(temp);
        emit Aborted();
        return;
    }
    if (outcome.kind == JoinOutcome::Kind::Failed) {
        emit Error(outcome.code, outcome.text);
        return;
    }
    QString error;
    if (!commitOutput(temp, run->destination, &error)) {
        emit Error(kErrDestinationUnwritable, error);
        return;
    }
    emit Done();
}

void cAudioJoin::stopRun()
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

} // namespace app
