/*
 * Runs the shared life cycle of a writer control's burn. A 25 ms timer calls the subclass's tick()
 * while a run lasts, and endRun() stops the timer, clears the run and cancels the session. A
 * serial counter, raised by each endRun() and failLater(), lets queued callbacks see that their
 * run has ended. WriterControl answers writer and speed queries from the DriveRegistry, numbering
 * both from 1.
 */
#include "components/burner/BurnControl.h"

#include "components/burner/BurnerCommon.h"
#include "components/burner/DriveRegistry.h"

#include <QTimer>

namespace app::burn {

BurnControl::BurnControl(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(25);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
}

BurnControl::~BurnControl() = default;

bool BurnControl::workFinished() const
{
    return !m_running && !m_timer->isActive();
}

void BurnControl::endRun()
{
    // Raising the serial first makes any callback that failLater() queued for this run return
    // without acting.
    ++m_serial;
    m_timer->stop();
    m_running = false;
    clearRun();
    if (m_session) {
        // m_session is already empty while the session cancels, and the session is destroyed when
        // s goes out of scope.
        std::unique_ptr<WriteSession> s = std::move(m_session);
        s->cancel();
    }
}

qint32 WriterControl::GetWriterCount()
{
    return qint32(DriveRegistry::instance().drives().size());
}

QString WriterControl::GetWriterName(qint32 index)
{
    const QList<DiscDrive*> drives = DriveRegistry::instance().drives();
    if (index < 1 || index > drives.size())
        return {};
    return writerName(drives[index - 1]);
}

qint32 WriterControl::GetSpeedCount(const QString& driveLetter)
{
    DiscDrive* d = DriveRegistry::instance().find(driveLetter);
    // An unknown letter leaves an empty list, so the count is 0.
    m_speeds = d ? d->writeSpeeds() : QList<qint32>{};
    return qint32(m_speeds.size());
}

qint32 WriterControl::GetSpeed(qint32 index) const
{
    // Any index outside 1 to the count, including 0, gives speed 0.
    return index >= 1 && index <= m_speeds.size() ? m_speeds[index - 1] : 0;
}

void WriterControl::OpenTray(const QString& driveLetter)
{
    if (DiscDrive* d = DriveRegistry::instance().find(driveLetter))
        d->openTray();
}

void WriterControl::CloseTray(const QString& driveLetter)
{
    if (DiscDrive* d = DriveRegistry::instance().find(driveLetter))
        d->closeTray();
}

void WriterControl::Abort()
{
    if (m_running)
        endRun();
}

void WriterControl::Release()
{
    Abort();
}

void WriterControl::failLater(int code, const QString& text)
{
    const quint64 serial = ++m_serial;
    // m_running stays true until the queued callback runs, so IsBurning() holds and Abort() can
    // still end the run.
    m_running = true;
    QTimer::singleShot(0, this, [this, serial, code, text] {
        // Abort() or a later run has moved m_serial on in between, so this stale error is dropped.
        if (serial != m_serial)
            return;
        endRun();
        raiseError(code, text);
    });
}

} // namespace app::burn
