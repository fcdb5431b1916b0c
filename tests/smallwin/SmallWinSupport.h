#pragma once
// Helpers of the small-window tests: a hook that runs while a window lets
// pending events run, and small file fixtures.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace smallwin {

// Runs the action every time pending events are processed (a 0 ms timer),
// for as long as it lives: what a user could do while a long routine lets
// the window breathe.
class WhileEventsRun {
public:
    explicit WhileEventsRun(std::function<void()> action)
    {
        QObject::connect(&m_timer, &QTimer::timeout, std::move(action));
        m_timer.start(0);
    }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
};


// n bytes of a pattern that differs from block to block.
inline QByteArray patternBytes(qint64 n, int seed = 7)
{
    QByteArray b;
    b.resize(n);
    for (qint64 i = 0; i < n; ++i)
        b[i] = char((i * 31 + seed * 17 + i / 8000) & 0xFF);
    return b;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The names in a folder, hidden ones included.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace smallwin
