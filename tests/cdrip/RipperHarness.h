#pragma once
// Records the events of a CD ripper control, waits for them, and finds the
// image drives the tests make.
#include "components/cdrip/cAudioCDRipper.h"
#include "support/CdImage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <functional>

namespace riptest {

struct Event {
    QString name;      // "Progress", "Done", "Aborted", "Error"
    int value = 0;     // percent, or the error code
    QString text;
    bool onUiThread = false;
};

class Recorder {
public:
    explicit Recorder(app::cAudioCDRipper& c)
    {
        auto add = [this](const QString& name, int value, const QString& text) {
            m_events.append({name, value, text, QThread::currentThread() == QCoreApplication::instance()->thread()});
            if (onEvent)
                onEvent(m_events.last());
        };
        QObject::connect(&c, &app::cAudioCDRipper::Progress, &m_ctx, [add](int p) { add(QStringLiteral("Progress"), p, {}); });
        QObject::connect(&c, &app::cAudioCDRipper::Done, &m_ctx, [add] { add(QStringLiteral("Done"), 0, {}); });
        QObject::connect(&c, &app::cAudioCDRipper::Aborted, &m_ctx, [add] { add(QStringLiteral("Aborted"), 0, {}); });
        QObject::connect(&c, &app::cAudioCDRipper::Error, &m_ctx,
                         [add](int code, const QString& text) { add(QStringLiteral("Error"), code, text); });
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

    std::function<void(const Event&)> onEvent;

private:
    QObject m_ctx;
    QList<Event> m_events;
};

// Makes the listed images the image drives of controls created from now on.
inline void useImages(const QStringList& images)
{
    qputenv("TREVANTO_CD_IMAGES", QFile::encodeName(images.join(QLatin1Char(':'))));
}

// The device index of a drive by its name; -1 when the control does not list it.
inline int indexOf(app::cAudioCDRipper& c, const QString& drive)
{
    for (int i = 0; i < c.GetDeviceCount(); ++i)
        if (c.GetDeviceName(i) == drive)
            return i;
    return -1;
}

// The names of the files in a folder, hidden ones included.
inline QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The sample bytes of a PCM WAVE file (the data chunk); empty when there is none.
QByteArray wavData(const QString& path);

// Rips a track with the settings already given; returns the final event.
Event rip(app::cAudioCDRipper& c, int track, const QString& destination);

} // namespace riptest
