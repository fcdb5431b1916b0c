#pragma once
// Records the events of a converter control (or of a CD ripper, which raises
// the same four) and waits for them.
#include "components/converter/cAudioConverter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <functional>

namespace convtest {

struct Event {
    QString name;      // "Progress", "Done", "Aborted", "Error"
    int value = 0;     // percent, or the error code
    QString text;
    bool onUiThread = false;
};

template <typename Control>
class EventRecorder {
public:
    explicit EventRecorder(Control& c)
    {
        auto add = [this](const QString& name, int value, const QString& text) {
            m_events.append({name, value, text, QThread::currentThread() == QCoreApplication::instance()->thread()});
            if (onEvent)
                onEvent(m_events.last());
        };
        QObject::connect(&c, &Control::Progress, &m_ctx, [add](int p) { add(QStringLiteral("Progress"), p, {}); });
        QObject::connect(&c, &Control::Done, &m_ctx, [add] { add(QStringLiteral("Done"), 0, {}); });
        QObject::connect(&c, &Control::Aborted, &m_ctx, [add] { add(QStringLiteral("Aborted"), 0, {}); });
        QObject::connect(&c, &Control::Error, &m_ctx,
                         [add](int code, const QString& text) { add(QStringLiteral("Error"), code, text); });
    }

    const QList<Event>& events() const { return m_events; }
    void clear() { m_events.clear(); }

    QList<Event> finals() const
    {
        QList<Event> f;
        for (const Event& e : m_events)
            if (e.name != QLatin1String("Progress"))
                f << e;
        return f;
    }

    // Runs the event loop until count final events arrived or the time is up.
    bool waitFinals(int count = 1, int timeoutMs = 60000)
    {
        return waitUntil([&] { return finals().size() >= count; }, timeoutMs);
    }

    // The last final event, after waiting for one.
    Event finish(int timeoutMs = 60000)
    {
        waitFinals(1, timeoutMs);
        const QList<Event> f = finals();
        return f.isEmpty() ? Event{QStringLiteral("timeout")} : f.last();
    }

    static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return true;
    }

    // Lets queued events run for a while, to catch late extra events.
    static void settle(int ms = 150)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
    }

    // Runs the event loop until the control has nothing left to raise: its
    // worker is done and every call it queued has run. An event that would
    // follow the last one has arrived by then.
    static bool drain(const Control& c, int timeoutMs = 60000)
    {
        return waitUntil([&] { return c.workFinished() && c.pendingEvents() == 0; }, timeoutMs);
    }

    // Waits, without running the event loop, until the control's worker is
    // done: whatever it raises is then queued but not yet delivered.
    static bool waitForWorker(const Control& c, int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!c.workFinished()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(1);
        }
        return true;
    }

    std::function<void(const Event&)> onEvent;

private:
    QObject m_ctx;   // ends the connections with the recorder
    QList<Event> m_events;
};

using Recorder = EventRecorder<app::cAudioConverter>;

// The names of the files in a folder, hidden ones included.
inline QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Converts with the settings already given; returns the final event.
inline Event convert(app::cAudioConverter& c, const QString& source, const QString& destination)
{
    Recorder r(c);
    c.setSourceFile(source);
    c.setDestinationFile(destination);
    c.StartConvert();
    return r.finish();
}

} // namespace convtest
