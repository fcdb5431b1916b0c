#pragma once
// One interface over the two data-disc writer controls, so that a window
// drives either the same way and handles one set of events:
//   engine 1: cAudioDataBurner (CD only, ISO 9660 + Joliet, write speeds,
//             abortable while it writes);
//   engine 2: cBurner (CD/DVD/BD, chosen file systems, no speeds, no abort).
// The writers wrap controls the window owns (their public members and events
// stay the controls' own); the window picks one writer when a burn starts.
//
//   DataDiscWriter& w = engine1 ? engine1Writer : engine2Writer;
//   connect(&w, &DataDiscWriter::Stage, ...);  // and Progress, Finished, Failed, ...
//   for (path : files) w.addFile(path);
//   w.start(job);
#include <QList>
#include <QObject>
#include <QString>

namespace app {

class cAudioDataBurner;
class cBurner;

namespace burn {

// A writer as a list shows it, and the id the control knows it by (engine
// 2's drive index; engine 1's writer number, from 1).
struct WriterEntry {
    QString text;
    int id = 0;
};

// What a data-disc burn is given besides its files.
struct DataDiscJob {
    QString driveLetter;
    int writerId = -1;          // the entry's id
    qint32 speed = 65535;       // KB/s, 65535 = fastest (engine 1)
    QString volumeName;
    QString applicationId;      // engine 1
    QString publisherId;        // engine 1
    bool iso9660 = true, joliet = true, udf = false; // engine 2
};

class DataDiscWriter : public QObject {
    Q_OBJECT
public:
    // The steps of a burn that the log names; an engine reports the ones it has.
    enum class BurnStage {
        Initializing,   // engine 2
        Started,
        Closing,        // closing the session / finalizing
        DoneBurn,       // engine 2
        Completed,      // engine 2: the written disc was checked
        Canceled,       // engine 2
    };
    Q_ENUM(BurnStage)

    enum class DiscCheck { Ready, NotReady, NotBlank };
    // Whether the disc in the drive can take a burn, as far as the engine
    // checks before a run (engine 2 checks when it writes).
    virtual DiscCheck checkDisc(const QString& driveLetter) { (void)driveLetter; return DiscCheck::Ready; }
    // The writers this engine can list, in the control's order.
    virtual QList<WriterEntry> writers() = 0;
    // The engine's libraries are there (engine 2 may be missing).
    virtual bool available() const { return true; }
    // The engine can write this job at all (engine 2 needs a file system).
    virtual bool canWrite(const DataDiscJob& job) const { (void)job; return true; }
    // Empties the file set of the next burn.
    virtual void clearFiles() = 0;
    // true when the file goes onto the disc.
    virtual bool addFile(const QString& path) = 0;
    // Starts the burn; returns at once, the events follow.
    virtual void start(const DataDiscJob& job) = 0;
    // true from start until Finished or Failed (or a successful abort).
    bool isBurning() const { return m_burning; }
    // The engine can stop a burn that is writing.
    virtual bool canAbort() const { return false; }
    // Stops the burn (only where canAbort); no event follows.
    virtual void abort() {}
    // Stops any burn without an event.
    virtual void release() {}

signals:
    void Stage(app::burn::DataDiscWriter::BurnStage stage);
    void Progress(int percent);
    // Engine 2 counts and names the files as it builds the image.
    void FileCount(qint32 files, qint32 dirs);
    void AddingFile(const QString& path);
    // The burn ended well (the disc was written and checked).
    void Finished();
    // The burn failed; code as the control gives it.
    void Failed(const QString& code, const QString& message);

protected:
    using QObject::QObject;
    void ended() { m_burning = false; }
    bool m_burning = false;
};

// Engine 1 over a cAudioDataBurner.
class AudioDataDiscWriter : public DataDiscWriter {
    Q_OBJECT
public:
    explicit AudioDataDiscWriter(cAudioDataBurner& control, QObject* parent = nullptr);
    DiscCheck checkDisc(const QString& driveLetter) override;
    QList<WriterEntry> writers() override;
    void clearFiles() override {}
    bool addFile(const QString& path) override;
    void start(const DataDiscJob& job) override;
    bool canAbort() const override { return true; }
    void abort() override;
    void release() override;

private:
    cAudioDataBurner& m_control;
};

// Engine 2 over a cBurner.
class BurnerDataDiscWriter : public DataDiscWriter {
    Q_OBJECT
public:
    explicit BurnerDataDiscWriter(cBurner& control, QObject* parent = nullptr);
    QList<WriterEntry> writers() override;
    bool available() const override;
    bool canWrite(const DataDiscJob& job) const override;
    void clearFiles() override;
    bool addFile(const QString& path) override;
    void start(const DataDiscJob& job) override;

private:
    cBurner& m_control;
};

} // namespace burn
} // namespace app
