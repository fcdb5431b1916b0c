#pragma once
// What the converter, CD ripper and joiner controls share: the target format
// with its encoder settings, the seven tags and the destination file that each
// run is written with, and the worker that runs one job at a time.
//
// A run works on a thread of its own. Its events reach the control's own
// (user-interface) thread queued, never before the call that started it has
// returned: any number of progress calls, then exactly one of Done, Error or,
// after Abort, Aborted. A handler of Done or Error may set new properties and
// start the next run. The output is written under a hidden temporary name
// beside the destination and takes its real name only when complete, so a
// failed or aborted run leaves no file behind.
#include "base/common/EncoderSettings.h"
#include "components/converter/ConvertJob.h"
#include "components/converter/ConvertWorker.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace app::conv {

// A range of whole seconds that holds for the next run only: a run started
// without writing it again works on the whole source.
struct NextRunRange {
    qint32 start = 0;
    qint32 length = 0;
    bool written = false;

    void setStart(qint32 seconds)
    {
        start = seconds;
        written = true;
    }
    void setLength(qint32 seconds)
    {
        length = seconds;
        written = true;
    }
    // Hands the range to job (ranged only when written since the last run)
    // and forgets that it was written.
    void moveInto(ConvertJob& job)
    {
        job.ranged = written;
        job.rangeStartSecs = start;
        job.rangeLengthSecs = length;
        written = false;
    }
};

class EncodingControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 DestinationFormat READ DestinationFormat WRITE setDestinationFormat)
    Q_PROPERTY(QString DestinationFile READ DestinationFile WRITE setDestinationFile)
    Q_PROPERTY(QString TagAlbum READ TagAlbum WRITE setTagAlbum)
    Q_PROPERTY(QString TagArtist READ TagArtist WRITE setTagArtist)
    Q_PROPERTY(QString TagComment READ TagComment WRITE setTagComment)
    Q_PROPERTY(QString TagGenre READ TagGenre WRITE setTagGenre)
    Q_PROPERTY(QString TagTitle READ TagTitle WRITE setTagTitle)
    Q_PROPERTY(QString TagTrack READ TagTrack WRITE setTagTrack)
    Q_PROPERTY(QString TagYear READ TagYear WRITE setTagYear)

public:
    ~EncodingControl() override;

    // 1 WAV, 2 compressed WAV, 3 MP3, 4 WMA, 5 OGG, 6 APE.
    qint32 DestinationFormat() const { return m_settings.target; }
    void setDestinationFormat(qint32 code) { m_settings.target = code; }

    QString DestinationFile() const { return m_settings.destination; }
    void setDestinationFile(const QString& path) { m_settings.destination = path; }

    QString TagAlbum() const { return m_settings.tags.album; }
    void setTagAlbum(const QString& text) { m_settings.tags.album = text; }
    QString TagArtist() const { return m_settings.tags.artist; }
    void setTagArtist(const QString& text) { m_settings.tags.artist = text; }
    QString TagComment() const { return m_settings.tags.comment; }
    void setTagComment(const QString& text) { m_settings.tags.comment = text; }
    QString TagGenre() const { return m_settings.tags.genre; }
    void setTagGenre(const QString& text) { m_settings.tags.genre = text; }
    QString TagTitle() const { return m_settings.tags.title; }
    void setTagTitle(const QString& text) { m_settings.tags.title = text; }
    QString TagTrack() const { return m_settings.tags.track; }
    void setTagTrack(const QString& text) { m_settings.tags.track = text; }
    QString TagYear() const { return m_settings.tags.year; }
    void setTagYear(const QString& text) { m_settings.tags.year = text; }

    // Encoder settings; each holds for every later run until set again.
    void SetWAVFormat(const WavFormatSettings& settings) { m_settings.wav = settings; }
    void SetMP3Format(const Mp3EncoderSettings& settings) { m_settings.mp3 = settings; }
    void SetWMAFormat(const WmaEncoderSettings& settings) { m_settings.wma = settings; }
    void SetOGGFormat(const OggEncoderSettings& settings) { m_settings.ogg = settings; }
    // Names exactly as the converter's ACMTagFound and ACMFormatFound report them.
    void SetACMFormat(const QString& tagName, const QString& formatName);
    // 0 "Fast" .. 4 "Slow".
    void SetAPELevel(qint32 level) { m_settings.apeLevel = level; }

    // Stops the running run; Aborted follows. Does nothing when idle.
    void Abort();

signals:
    void Done();
    void Aborted();
    void Error(int code, const QString& text);

protected:
    // Queues a call that raises a progress event; the control's thread makes
    // it only while its run is still the current one and not aborted.
    using PostProgress = std::function<void(std::function<void()> raise)>;
    // The work of one run on the worker thread: a finished file under a
    // temporary name, or why there is none.
    using Work = std::function<ConvertOutcome(const std::atomic<bool>& abort, const PostProgress& progress)>;

    explicit EncodingControl(QObject* parent);

    // Target, encoder settings, tags and destination of the next run.
    const ConvertJob& settings() const { return m_settings; }
    void setTags(const TagSet& tags) { m_settings.tags = tags; }

    bool isRunning() const { return m_run != nullptr; }
    // Starts work on a new worker thread; its outcome is committed to
    // destination and raised as Done, Error or Aborted.
    void startRun(const QString& destination, Work work);
    // Raises Error from the control's thread after the caller has returned.
    void raiseLater(int code, const QString& text);
    // As Abort, and waits until the worker has stopped; the final event still follows.
    void abortAndWait();
    // Ends any run without an event, its output removed.
    void stopRun();

    // True when no worker thread is at work (none was started, or the running
    // one has handed over its outcome), and the number of calls queued to this
    // thread that have not run yet.
    bool workFinished() const;
    int pendingEvents() const { return m_pendingEvents.load(); }

private:
    struct Run;

    void onProgress(quint64 serial, const std::function<void()>& raise);
    void onFinished(quint64 serial, const ConvertOutcome& outcome);
    // Queues fn to run on this object's thread, counted in pendingEvents().
    template <typename Fn>
    void queue(Fn fn);

    ConvertJob m_settings;
    std::unique_ptr<Run> m_run;
    quint64 m_serial = 0;
    std::atomic<int> m_pendingEvents{0};
};

} // namespace app::conv
