#pragma once
// The audio CD writer control: writes any audio file FFmpeg decodes as a
// CD-DA track (44.1 kHz, 16-bit stereo, whole sectors, at least 4 seconds),
// disc-at-once, to a real writer or to the virtual writer's BIN/CUE image.
//
// StartBurn checks the disc and the tracks and returns at once; the writing
// is reported by events that reach the control's (user-interface) thread
// queued, never before StartBurn has returned: stage reports and progress,
// then exactly one of Finished (after the written disc was checked) or
// Error. Abort stops the run; no event follows it. Every run, however it
// ends, empties the track list.
#include "components/burner/BurnControl.h"
#include "components/burner/BurnTypes.h"

#include <QString>
#include <QStringList>

namespace app {

namespace burn {
struct WriteStatus;
}

class cAudioBurner : public burn::WriterControl
{
    Q_OBJECT
    Q_PROPERTY(bool BurnFlag READ BurnFlag WRITE setBurnFlag)

public:
    explicit cAudioBurner(QObject* parent = nullptr);
    ~cAudioBurner() override;

    // The writer list, speeds and trays, IsBurning, Abort and Release are
    // burn::WriterControl's.

    // Empty when the disc can be written, else the reason.
    QString GetDiskState(const QString& driveLetter);
    // Room on a blank disc, and what is on the disc, in 2048-byte units' bytes
    // (737,280,000 for an 80-minute CD-R).
    qint32 GetDiskCapacity(const QString& driveLetter);
    qint32 GetDiskSize(const QString& driveLetter);

    // The folder where the disc in that writer can be browsed (its mount
    // point); empty when there is none.
    QString GetWriterRoot(const QString& driveLetter);

    // true when FFmpeg can decode the file: it becomes the next track.
    bool AddTrack(const QString& path);
    // The same for a part of the file: rangeLength seconds from rangeStart
    // (whole seconds; a negative length runs to the file's end). false also
    // when the part starts after the file's end.
    bool AddTrack(const QString& path, qint32 rangeStart, qint32 rangeLength);
    qint16 GetTrackCount() const;

    bool BurnFlag() const { return m_burnFlag; }
    void setBurnFlag(bool value) { m_burnFlag = value; }

    // Writer and speed (KB/s, 65535 = fastest) of the next burn.
    void SetWriter(const QString& driveLetter, qint32 speed);
    void StartBurn();

signals:
    void TrackProgress(qint16 trackPercent, qint16 trackNumber);
    void Progress(qint16 percent, qint16 unused);
    void ClosingSession();
    void ClosingTrack(qint32 trackNumber);
    void CachingTrack();
    void WritingTrack();
    void Finished();
    void Error(qint32 code, const QString& message);

private:
    void tick() override;
    void clearRun() override;
    void raiseError(int code, const QString& text) override;
    bool handle(const burn::WriteStatus& s, quint64 serial);

    QList<burn::AudioTrackSource> m_tracks;
    QList<qint64> m_frames;
    bool m_burnFlag = false;
    QString m_writer;
    qint32 m_speed = 65535;

    int m_lastStage = -1;
    int m_lastTrack = 0;
    int m_lastTrackPercent = -1;
};

} // namespace app
