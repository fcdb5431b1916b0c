/*
 * Wraps a QTimer behind an Interval and Enabled pair and re-emits its ticks as the Timer signal.
 * Every change goes through restart(). restart() starts the QTimer only when the timer is enabled,
 * the interval is above 0 and the process-wide manual mode is off. Every live timer is kept in a
 * registry so setManualMode can stop or restart them all at once.
 */
#include "components/platform/Timer.h"

#include <QSet>

namespace app {
namespace {
bool g_manual = false;
QSet<cTimer*>& allTimers()
{
    static QSet<cTimer*> timers;
    return timers;
}
} // namespace

cTimer::cTimer(QObject* parent)
    : QObject(parent)
{
    // A coarse timer may fire slightly early or late in exchange for fewer wakeups.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &cTimer::tick);
    // Registered so setManualMode reaches it; the destructor removes it, so the set never keeps a
    // destroyed timer.
    allTimers().insert(this);
}

cTimer::~cTimer()
{
    allTimers().remove(this);
}

cTimer::cTimer(int intervalMs, bool enabled, QObject* parent)
    : cTimer(parent)
{
    // Set directly rather than through setInterval, so a negative value is stored as given;
    // restart() treats it as stopped.
    m_interval = intervalMs;
    m_enabled = enabled;
    restart();
}

void cTimer::setInterval(int ms)
{
    // Negative values become 0.
    m_interval = ms < 0 ? 0 : ms;
    restart();
}

void cTimer::setEnabled(bool on)
{
    m_enabled = on;
    restart();
}

bool cTimer::fire()
{
    if (!m_enabled || m_interval <= 0)
        return false;
    // A tick starts a fresh interval, as a real one does.
    restart();
    emit Timer();
    return true;
}

void cTimer::restart()
{
    // In manual mode this only stops the QTimer, so fire() is the only way to tick.
    if (m_enabled && m_interval > 0 && !g_manual)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

void cTimer::tick()
{
    if (m_enabled && m_interval > 0)
        emit Timer();
}

void cTimer::setManualMode(bool manual)
{
    g_manual = manual;
    // Each registered timer is restarted: manual mode stops them all, and leaving it starts every
    // timer that is enabled with a positive interval.
    for (cTimer* t : allTimers())
        t->restart();
}

bool cTimer::manualMode() { return g_manual; }

} // namespace app
