#pragma once
// The first data-disc writer control: writes the added files and folders as
// an ISO 9660 + Joliet data CD (CD-R and CD-RW only), to a real writer or to
// the virtual writer's ISO image.
//
// StartBurn returns at once; its events reach the control's thread queued:
// BurnStarted, Progress, ClosingSession, then exactly one of Finished (after
// the written disc was checked) or Error. Abort stops the run; no event
// follows it. Every run, however it ends, empties the file set.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QTimer;

namespace app {

namespace burn {
class WriteSession;
struct DataEntry;
}

class cAudioDataBurner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString VolumeName READ VolumeName WRITE setVolumeName)
    Q_PROPERTY(QString FileSystem READ FileSystem WRITE setFileSystem)
    Q_PROPERTY(QString ApplicationId READ ApplicationId WRITE setApplicationId)
    Q_PROPERTY(QString PublisherId READ PublisherId WRITE setPublisherId)
    Q_PROPERTY(bool BurnFlag READ BurnFlag WRITE setBurnFlag)

public:
    explicit cAudioDataBurner(QObject* parent = nullptr);
    ~cAudioDataBurner() override;

    qint32 GetWriterCount();
    QString GetWriterName(qint32 index);
    qint32 GetSpeedCount(const QString& driveLetter);
    qint32 GetSpeed(qint32 index) const;

    // A disc is in the drive (and the drive answers).
    bool IsDriveReady(const QString& driveLetter);
    // The disc in the drive is blank.
    bool IsDiscBlank(const QString& driveLetter);

    // For any drive of the registry, whichever control lists it.
    void OpenTray(const QString& driveLetter);
    void CloseTray(const QString& driveLetter);

    // true: the file (or folder, with its contents) goes into the disc's root.
    // false: it does not exist, cannot be read, or its name is taken.
    bool AddFile(const QString& path);

    QString VolumeName() const { return m_volumeName; }
    void setVolumeName(const QString& v) { m_volumeName = v; }
    QString FileSystem() const { return m_fileSystem; }
    void setFileSystem(const QString& v) { m_fileSystem = v; }
    QString ApplicationId() const { return m_applicationId; }
    void setApplicationId(const QString& v) { m_applicationId = v; }
    QString PublisherId() const { return m_publisherId; }
    void setPublisherId(const QString& v) { m_publisherId = v; }
    bool BurnFlag() const { return m_burnFlag; }
    void setBurnFlag(bool v) { m_burnFlag = v; }

    // Speed in KB/s, 65535 = fastest.
    void StartBurn(const QString& driveLetter, qint32 speed);
    // true from StartBurn until Finished, Error or Abort.
    bool IsBurning() const { return m_running; }
    // Stops the running burn; it returns once the writer can make no further
    // change, and no event follows.
    void Abort();
    // Stops any burn without an event.
    void Release();

signals:
    void ClosingSession();
    void Finished();
    void BurnStarted();
    void Progress(qint16 percent);
    void Error(qint32 code, const QString& message);

private:
    void tick();
    void failLater(int code, const QString& text);
    void endRun();

    QList<burn::DataEntry> m_entries;
    QList<qint32> m_speeds;
    QString m_volumeName, m_fileSystem = QStringLiteral("CDFS"), m_applicationId, m_publisherId;
    bool m_burnFlag = false;

    std::unique_ptr<burn::WriteSession> m_session;
    QTimer* m_timer = nullptr;
    quint64 m_serial = 0;
    bool m_running = false;
    bool m_started = false;
    bool m_closing = false;
    int m_lastPercent = -1;
};

} // namespace app
