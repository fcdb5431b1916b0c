#pragma once
// The timer of a window: Interval in milliseconds, Enabled, and the Timer
// signal on every tick. A window binds its handler as it names it:
//
//   connect(&Timer1, &cTimer::Timer, this, &g_frmConverter::Timer1_Timer);
//
// Tests tick a timer at will with fire(), and can switch every timer of the
// process to manual mode so that only fire() ticks (no waiting, no races).
#include <QObject>
#include <QTimer>

namespace app {

class cTimer : public QObject {
    Q_OBJECT
public:
    explicit cTimer(QObject* parent = nullptr);
    cTimer(int intervalMs, bool enabled, QObject* parent = nullptr);
    ~cTimer() override;

    int Interval() const { return m_interval; }
    // 0 stops the ticks while keeping Enabled as it is.
    void setInterval(int ms);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

    // One tick now, as if the interval had passed: emits Timer when the
    // timer is enabled with an interval above 0. Returns whether it ticked.
    bool fire();

    // Manual mode (tests): no timer of the process runs by itself; only
    // fire() ticks. Affects running timers at once.
    static void setManualMode(bool manual);
    static bool manualMode();
    // Whether a real tick is scheduled (false in manual mode).
    bool ticking() const { return m_timer.isActive(); }

signals:
    void Timer();

private:
    void restart();
    void tick();

    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace app
