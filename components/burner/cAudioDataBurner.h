#pragma once
// The first data-disc writer control: writes the added files and folders as
// an ISO 9660 + Joliet data CD (CD-R and CD-RW only), to a real writer or to
// the virtual writer's ISO image.
//
// StartBurn returns at once; its events reach the control's thread queued:
// BurnStarted, Progress, ClosingSession, then exactly one of Finished (after
// the written disc was checked) or Error. Abort stops the run; no event
// follows it. Every run, however it ends, empties the file set.
#include "components/burner/BurnControl.h"

#include <QString>
#include <QStringList>

namespace app {

namespace burn {
struct DataEntry;
}

class cAudioDataBurner : public burn::WriterControl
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

    // The writer list, speeds and trays, IsBurning, Abort and Release are
    // burn::WriterControl's.

    // A disc is in the drive (and the drive answers).
    bool IsDriveReady(const QString& driveLetter);
    // The disc in the drive is blank.
    bool IsDiscBlank(const QString& driveLetter);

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

signals:
    void ClosingSession();
    void Finished();
    void BurnStarted();
    void Progress(qint16 percent);
    void Error(qint32 code, const QString& message);

private:
    void tick() override;
    void clearRun() override;
    void raiseError(int code, const QString& text) override;

    QList<burn::DataEntry> m_entries;
    QString m_volumeName, m_fileSystem = QStringLiteral("CDFS"), m_applicationId, m_publisherId;
    bool m_burnFlag = false;

    bool m_started = false;
    bool m_closing = false;
};

} // namespace app
