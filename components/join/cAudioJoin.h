#pragma once
// The audio joiner control: joins a list of audio files, each whole or a part
// of it in whole seconds, in list order into one file of one of the six
// target formats, with tags.
//
// The entries are decoded through FFmpeg, brought to one PCM layout with
// libswresample and written by the converter control's encoders, so a joined
// file is written exactly as a converted one. The join runs on a worker thread
// of the control; its events reach the control's own (user-interface) thread
// queued, never before StartJoin has returned: any number of Progress, then
// exactly one of Done, Error or, after Abort, Aborted. The output is written
// under a hidden temporary name beside the destination and takes its real name
// only when complete, so a failed or aborted join leaves no file behind.
#include "components/join/JoinWorker.h"
#include "base/common/EncoderSettings.h"

#include <QObject>
#include <QString>
#include <memory>

namespace app {

class cAudioJoin : public QObject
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
    explicit cAudioJoin(QObject* parent = nullptr);
    ~cAudioJoin() override;

    // 1 WAV, 2 compressed WAV, 3 MP3, 4 WMA, 5 OGG, 6 APE.
    qint32 DestinationFormat() const;
    void setDestinationFormat(qint32 code);

    // Encoder settings, as the converter control takes them; each holds for
    // every later join until set again.
    void SetWAVFormat(const WavFormatSettings& settings);
    void SetACMFormat(const QString& tagName, const QString& formatName);
    void SetMP3Format(const Mp3EncoderSettings& settings);
    void SetWMAFormat(const WmaEncoderSettings& settings);
    void SetOGGFormat(const OggEncoderSettings& settings);
    void SetAPELevel(qint32 level);

    QString TagAlbum() const;
    void setTagAlbum(const QString& text);
    QString TagArtist() const;
    void setTagArtist(const QString& text);
    QString TagComment() const;
    void setTagComment(const QString& text);
    QString TagGenre() const;
    void setTagGenre(const QString& text);
    QString TagTitle() const;
    void setTagTitle(const QString& text);
    QString TagTrack() const;
    void setTagTrack(const QString& text);
    QString TagYear() const;
    void setTagYear(const QString& text);

    // The entry list, numbered from 1 in the order of adding.
    qint32 GetEntryCount() const;
    // Removes entry index; the later ones move up. Nothing happens for a number not in the list.
    void RemoveEntry(qint32 index);
    // Appends a file: start and length in whole seconds, -1 and -1 for the whole
    // file; a length of 0 or less from a start takes the rest of the file.
    void AddEntry(const QString& path, qint32 start, qint32 length);
    // The path of entry index, with its start and length; an empty path and
    // -1, -1 for a number not in the list.
    QString GetEntry(qint32 index, qint32& start, qint32& length) const;

    QString DestinationFile() const { return m_destinationFile; }
    void setDestinationFile(const QString& path) { m_destinationFile = path; }

    // Joins the whole list into DestinationFile and returns at once: 0 when the
    // join started. While a join runs a second one is refused with 10 and no
    // event (the running one goes on); a list or destination that cannot be
    // joined is reported by the Error event as well.
    qint32 StartJoin();
    // Asks the running join to stop; Aborted follows. Does nothing when idle.
    void Abort();
    // As Abort, and waits until the worker has stopped and removed its
    // partial output; Aborted still follows.
    void StopJoin();
    // Stops any join without an event and frees the control's resources.
    void Release();

    // True from StartJoin until the final event has been raised.
    bool isJoining() const { return m_run != nullptr; }

signals:
    // entry from 1 in list order; percent of that entry done.
    void Progress(int entry, int percent);
    void Done();
    void Aborted();
    void Error(int code, const QString& text);

private:
    struct Run;

    void onProgress(quint64 serial, int entry, int percent);
    void onFinished(quint64 serial, const join::JoinOutcome& outcome);
    void stopRun();

    std::unique_ptr<conv::ConvertJob> m_settings;   // format, encoder settings and tags
    QList<join::JoinEntry> m_entries;
    QString m_destinationFile;
    std::unique_ptr<Run> m_run;
    quint64 m_serial = 0;
};

} // namespace app
