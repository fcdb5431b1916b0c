#pragma once
// The input level scale of the recorder: the meter and the silence threshold
// use the same units.
//
// A level is the peak amplitude of a stretch of samples in half decibels
// above -60 dBFS: level = 2 * (20 * log10(peak / 32768) + 60), cut to 0..120.
// So 120 is full scale, 100 is -10 dBFS, 60 is -30 dBFS, 20 is -50 dBFS and 0
// is -60 dBFS or quieter (and digital silence). 8-bit samples count as 16-bit
// ones (their offset of 128 removed, shifted up by 8 bits).
#include <QtGlobal>

#include <cmath>
#include <cstdlib>

namespace app::wavelevel {

constexpr int kMaxLevel = 120;

// The peak of one sample frame as a 16-bit magnitude (0..32768).
inline int framePeak(const unsigned char* frame, int channels, int bits)
{
    int peak = 0;
    for (int c = 0; c < channels; ++c) {
        int v;
        if (bits == 8) {
            v = (int(frame[c]) - 128) * 256;
        } else {
            v = int(qint16(quint16(frame[2 * c]) | quint16(frame[2 * c + 1]) << 8));
        }
        peak = qMax(peak, std::abs(v));
    }
    return peak;
}

// The level of a peak magnitude.
inline int levelOf(int peak)
{
    if (peak <= 0)
        return 0;
    const double db = 20.0 * std::log10(double(peak) / 32768.0);
    const int level = int(std::lround(2.0 * (db + 60.0)));
    return qBound(0, level, kMaxLevel);
}

// The smallest peak magnitude whose frame counts as sound, not silence, for a
// threshold level: the magnitude of threshold / 2 - 60 dBFS (20 gives -50 dBFS,
// a magnitude of 104). A threshold of 0 or less counts every frame that is
// not digital silence.
inline int thresholdPeak(int thresholdLevel)
{
    if (thresholdLevel <= 0)
        return 1;
    const double db = qMin(thresholdLevel, kMaxLevel) / 2.0 - 60.0;
    return qMax(1, int(std::ceil(32768.0 * std::pow(10.0, db / 20.0))));
}

} // namespace app::wavelevel
