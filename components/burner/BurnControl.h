#pragma once
// What the writer controls share. BurnControl holds the run each of them
// drives: the write session, the timer that polls it every 25 ms and the
// serial that tells one run's queued events from a later run's.
// WriterControl adds the writer list the two CD controls number from 1,
// with its write speeds and trays, and their way of ending a run.
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QTimer;

namespace app::burn {

class WriteSession;

class BurnControl : public QObject
{
    Q_OBJECT

public:
    ~BurnControl() override;

    // True when no run is going on and its polling has stopped: nothing
    // further can come from the control on its own (a queued event of an
    // ended run is dropped when it comes).
    bool workFinished() const;

protected:
    explicit BurnControl(QObject* parent);

    // Reads the session's news and raises the control's events.
    virtual void tick() = 0;
    // Drops what the run was given (its tracks or files).
    virtual void clearRun() = 0;
    // Ends the run: its queued events are dropped, the polling stops, what
    // it was given is cleared and the session is cancelled.
    void endRun();

    std::unique_ptr<WriteSession> m_session;
    QTimer* m_timer = nullptr;
    quint64 m_serial = 0;
    bool m_running = false;
    int m_lastPercent = -1;
};

class WriterControl : public BurnControl
{
    Q_OBJECT

public:
    // Writers 1 to count; each name begins with the drive letter and a colon.
    qint32 GetWriterCount();
    QString GetWriterName(qint32 index);

    // The write speeds of that writer, in KB/s; GetSpeed(i) reads the list
    // the last GetSpeedCount made.
    qint32 GetSpeedCount(const QString& driveLetter);
    qint32 GetSpeed(qint32 index) const;

    // For any drive of the registry, whichever control lists it.
    void OpenTray(const QString& driveLetter);
    void CloseTray(const QString& driveLetter);

    // true from StartBurn until Finished, Error or Abort.
    bool IsBurning() const { return m_running; }
    // Stops the running burn; it returns once the writer can make no further
    // change, and no event follows.
    void Abort();
    // Stops any burn without an event.
    void Release();

protected:
    using BurnControl::BurnControl;

    // Raises the control's Error event.
    virtual void raiseError(int code, const QString& text) = 0;
    // Ends the run with an Error; the event still comes after the caller
    // (StartBurn) has returned.
    void failLater(int code, const QString& text);

    QList<qint32> m_speeds;
};

} // namespace app::burn
