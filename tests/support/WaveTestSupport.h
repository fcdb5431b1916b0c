#pragma once
// Shared pieces of the recorder and player tests: SDL's disk driver reads the
// "captured" sound from a file the test writes and writes what is "played"
// into another, so both ends are plain bytes.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <QtEndian>

#include <functional>

#include "components/wave/WaveTypes.h"

namespace wavetest {

// Sets a variable for the life of the object (the disk driver reads its
// variables when a device opens).
class EnvGuard {
public:
    EnvGuard(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// Runs the event loop until done() holds or 60 s have passed.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

inline app::WAVEFORMATEX pcmFormat(int bits, int channels, int rate)
{
    app::WAVEFORMATEX f;
    f.wFormatTag = 1;
    f.nChannels = quint16(channels);
    f.nSamplesPerSec = quint32(rate);
    f.nBlockAlign = quint16(bits / 8 * channels);
    f.nAvgBytesPerSec = f.nBlockAlign * f.nSamplesPerSec;
    f.wBitsPerSample = quint16(bits);
    return f;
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

// Appends one sample in the format's width; value is a 16-bit sample.
inline void putSample(QByteArray& out, int bits, int value)
{
    if (bits == 8) {
        out.append(char(quint8((value >> 8) + 128)));
    } else {
        char b[2];
        qToLittleEndian<qint16>(qint16(value), b);
        out.append(b, 2);
    }
}

// A signal that is never silent: each channel carries its own ramp (16 bits:
// repeating every 30000 frames; 8 bits: every 255), so a sample out of place is seen.
inline QByteArray rampSignal(const app::WAVEFORMATEX& f, int frames)
{
    QByteArray out;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < f.nChannels; ++c) {
            if (f.wBitsPerSample == 8) {
                const int v = 1 + (i * 7 + c * 50) % 255; // 1..255, never the silent 128
                out.append(char(v == 128 ? 129 : v));
            } else {
                putSample(out, 16, 1 + (i + c * 1000) % 30000);
            }
        }
    return out;
}

// What an output device wrote: silence while it was opening (the device runs
// before it is started), then exactly data, then silence. Gives the offset of
// data, or -1.
inline qsizetype findPlayed(const QByteArray& played, const QByteArray& data, char silence)
{
    const qsizetype at = played.indexOf(data);
    if (at < 0 || played.left(at).count(silence) != at)
        return -1;
    const QByteArray tail = played.mid(at + data.size());
    return tail.count(silence) == tail.size() ? at : -1;
}

inline quint32 le32At(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
inline quint16 le16At(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

} // namespace wavetest
