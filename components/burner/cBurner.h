#pragma once
// The second data-disc writer control: writes the file set as an ISO 9660
// and/or Joliet data disc on CD, DVD or BD, to a real writer or to the
// virtual writer's ISO image.
//
// StartBurn returns at once; its events reach the control's thread queued:
// BurnerInitializing, FileCount, AddingFile per file, StartBurning,
// Progress, BurnerFinalization, BurnerDoneBurn, BurnerCompleted (after the
// written disc was checked) and BurnerEnd; or, when the run fails, Error
// and nothing after it. Every run, however it ends, empties the file set.
//
// UDF is not written (libisofs has no UDF writer): UDF alone is an Error,
// UDF beside ISO 9660 or Joliet is left out with a line in the program log.
#include "components/burner/BurnControl.h"

#include <QString>
#include <QStringList>

namespace app {

class cBurner : public burn::BurnControl
{
    Q_OBJECT
    Q_PROPERTY(qint32 DriveCount READ DriveCount)
    Q_PROPERTY(bool ISO9660 READ ISO9660 WRITE setISO9660)
    Q_PROPERTY(bool Joliet READ Joliet WRITE setJoliet)
    Q_PROPERTY(bool UDF READ UDF WRITE setUDF)
    Q_PROPERTY(QString VolumeName READ VolumeName WRITE setVolumeName)

public:
    explicit cBurner(QObject* parent = nullptr);
    ~cBurner() override;

    // True when the disc writing libraries start and the setting
    // "BurnerEngine"/"Engine2Available" (under the product name) is not "0".
    static bool IsAvailable();

    // Drives 0 to count - 1, in the order of their letters.
    qint32 DriveCount();
    // "V: <device or folder>": the first character is the drive letter.
    QString GetDrivePath(qint32 index);
    // Vendor and product.
    QString GetDriveName(qint32 index);

    void ClearFiles();
    // Adds a file, or a folder with its contents, to the disc's root.
    void AddFile(const QString& path);

    bool ISO9660() const { return m_iso9660; }
    void setISO9660(bool v) { m_iso9660 = v; }
    bool Joliet() const { return m_joliet; }
    void setJoliet(bool v) { m_joliet = v; }
    bool UDF() const { return m_udf; }
    void setUDF(bool v) { m_udf = v; }
    QString VolumeName() const { return m_volumeName; }
    void setVolumeName(const QString& v) { m_volumeName = v; }

    void StartBurn(qint32 driveIndex);

signals:
    void Error(const QString& code, const QString& message);
    void BurnerDoneBurn();
    void BurnerCanceled();
    void BurnerEnd();
    void Progress(qint32 percent);
    void BurnerFinalization();
    void BurnerInitializing();
    void BurnerCompleted();
    void StartBurning();
    void FileCount(qint32 files, qint32 dirs);
    void AddingFile(const QString& path);

private:
    void begin(quint64 serial, qint32 driveIndex);
    void tick() override;
    void clearRun() override;
    void fail(int code, const QString& text);

    QStringList m_paths;
    bool m_iso9660 = false, m_joliet = false, m_udf = false;
    QString m_volumeName;

    bool m_finalizing = false;
    bool m_doneBurn = false;
};

} // namespace app
