#pragma once
// The generated source files of the benchmarks.
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace bench {

// Writes a 44.1 kHz stereo 16-bit WAV file of the given number of sample
// frames. The left channel is signal(t, noise) with t in seconds and noise a
// reproducible value in [-1, 1) from the seed; the right channel is the left
// times rightGain.
inline bool writeStereoWavFrames(const QString& path, qint64 frames, double rightGain, uint32_t seed,
                                 const std::function<double(double t, double noise)>& signal)
{
    const int rate = 44100;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    auto put32 = [&](quint32 v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](quint16 v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const quint32 data = quint32(frames * 4);
    f.write("RIFF");
    put32(36 + data);
    f.write("WAVEfmt ");
    put32(16);
    put16(1);
    put16(2);
    put32(rate);
    put32(rate * 4);
    put16(4);
    put16(16);
    f.write("data");
    put32(data);
    std::vector<qint16> block(2 * 4096);
    uint32_t noise = seed;
    for (qint64 i = 0; i < frames;) {
        const int n = int(std::min<qint64>(4096, frames - i));
        for (int k = 0; k < n; ++k, ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double x = signal(double(i) / rate, double(noise >> 8) / 8388608.0 - 1.0);
            block[2 * k] = qint16(x * 32767);
            block[2 * k + 1] = qint16(x * rightGain * 32767);
        }
        f.write(reinterpret_cast<const char*>(block.data()), qint64(n) * 4);
    }
    return f.error() == QFileDevice::NoError;
}

// The same, of the given length in seconds.
inline bool writeStereoWav(const QString& path, int seconds, double rightGain, uint32_t seed,
                           const std::function<double(double t, double noise)>& signal)
{
    return writeStereoWavFrames(path, qint64(seconds) * 44100, rightGain, seed, signal);
}

} // namespace bench
