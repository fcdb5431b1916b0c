/*
 * Collects the signals of a cAudioJoin as Event records, in arrival order, and lets a test wait
 * for them. Recorder connects all four signals to one appending lambda, which also calls onEvent.
 * finish pumps the event loop until a non-Progress event is stored. join builds its Recorder
 * before it sets the destination and starts, so no early signal is missed, and it returns the last
 * final event.
 */
#pragma once
// Records the events of a joiner control and waits for them.
#include "components/join/cAudioJoin.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QList>
#include <QStringList>
#include <QThread>
#include <functional>

namespace jointest {

struct Event {
    QString name;      // "Progress", "Done", "Aborted", "Error"
    int entry = 0;     // Progress: the entry number
    int value = 0;     // Progress: percent; Error: code
    QString text;
};

class Recorder {
public:
    explicit Recorder(app::cAudioJoin& j)
    {
        auto add = [this](Event e) {
            m_events.append(e);
            if (onEvent)
                onEvent(m_events.last());
        };
        // Using m_ctx as the context object drops these connections when the Recorder is
        // destroyed. A signal sent from another thread is queued, and the slot runs only while
        // this thread processes events, as waitUntil does.
        QObject::connect(&j, &app::cAudioJoin::Progress, &m_ctx,
                         [add](int entry, int p) { add({QStringLiteral("Progress"), entry, p, {}}); });
        QObject::connect(&j, &app::cAudioJoin::Done, &m_ctx, [add] { add({QStringLiteral("Done")}); });
        QObject::connect(&j, &app::cAudioJoin::Aborted, &m_ctx, [add] { add({QStringLiteral("Aborted")}); });
        QObject::connect(&j, &app::cAudioJoin::Error, &m_ctx,
                         [add](int code, const QString& text) { add({QStringLiteral("Error"), 0, code, text}); });
    }

    const QList<Event>& events() const { return m_events; }

    QList<Event> finals() const
    {
        QList<Event> f;
        for (const Event& e : m_events)
            if (e.name != QLatin1String("Progress"))
                f << e;
        return f;
    }

    // The last final event, after waiting up to a minute for one.
    Event finish()
    {
        waitUntil([&] { return !finals().isEmpty(); });
        const QList<Event> f = finals();
        // When a minute passes with no final event, an Event named "timeout" is returned, so the
        // caller's name check fails.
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

    std::function<void(const Event&)> onEvent;

private:
    QObject m_ctx;
    QList<Event> m_events;
};

// Joins what the control holds into destination; the final event.
inline Event join(app::cAudioJoin& j, const QString& destination, QList<Event>* all = nullptr)
{
    Recorder r(j);
    j.setDestinationFile(destination);
    EXPECT_EQ(j.StartJoin(), 0);
    const Event e = r.finish();
    if (all)
        *all = r.events();
    return e;
}

inline QStringList filesIn(const QString& dir)
{
    // Hidden and system files are listed too, so a leftover temporary file shows up in
    // comparisons; directories are left out.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace jointest
