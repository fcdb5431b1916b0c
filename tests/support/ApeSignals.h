/*
 * Builds reproducible interleaved 16-bit sample buffers for four signal kinds. generate sizes a
 * zeroed buffer of frames × channels, and Rng makes every random choice, so equal seed, rate and
 * length give equal samples. The tone and music kinds pass doubles near [-1, 1] through toSample,
 * which clamps them to int16, while noise takes raw generator bits. The music kind first plans all
 * its notes and then mixes them frame by frame with a bass line and a decaying hiss, panned into
 * left and right.
 */
#pragma once
// Deterministic 16-bit test signals for the APE encoder tests and benchmark:
// silence, a tone, white noise and a music-like mix (plucked notes with
// harmonics and decaying envelopes, a bass line and noise bursts, panned
// across the stereo field). Header-only so the benchmark can use it too.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace apesignals {

enum class Kind { Silence, Tone, Noise, Music };

// Small, portable generator (same numbers on every platform).
class Rng {
public:
    // For seed 0 the state starts at 1 rather than 0, because an all-zero xorshift state would
    // return 0 forever.
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        // Returns bits 16 to 47 of the 64-bit state.
        return static_cast<uint32_t>(m_state >> 16);
    }
    // Dividing by 2^32 maps every 32-bit value into [0, 1).
    double uniform() { return next() / 4294967296.0; }       // [0, 1)
    double symmetric() { return 2.0 * uniform() - 1.0; }     // [-1, 1)

private:
    uint64_t m_state;
};

inline int16_t toSample(double v)
{
    const double s = std::round(v * 32767.0);
    return static_cast<int16_t>(std::clamp(s, -32768.0, 32767.0));
}

// Interleaved samples, frames * channels of them.
inline std::vector<int16_t> generate(Kind kind, int rate, int channels, size_t frames, uint64_t seed = 1)
{
    std::vector<int16_t> out(frames * static_cast<size_t>(channels), 0);
    const double pi = 3.14159265358979323846;
    Rng rng(seed);
    switch (kind) {
    case Kind::Silence:
        break;
    case Kind::Tone:
        for (size_t i = 0; i < frames; ++i) {
            const double t = double(i) / rate;
            // Each channel has its own pitch at half amplitude: channel 0 at 440 Hz and channel 1
            // at 550 Hz.
            for (int c = 0; c < channels; ++c)
                out[i * channels + c] = toSample(0.5 * std::sin(2 * pi * (440.0 + 110.0 * c) * t));
        }
        break;
    case Kind::Noise:
        // The low 16 bits are taken as a signed value, which covers the whole int16 range without
        // passing through toSample.
        for (auto& s : out)
            s = static_cast<int16_t>(rng.next() & 0xFFFF);
        break;
    case Kind::Music: {
        struct Note {
            size_t start;
            double freq, amp, pan, decay;
        };
        static const double kScale[] = {261.63, 293.66, 329.63, 392.00, 440.00, 523.25, 587.33, 659.25};
        // At 44100 Hz the step is 11025 frames. rate must be at least 8, or this step or the hiss
        // period becomes 0.
        const auto step = static_cast<size_t>(rate / 4); // a note every quarter second
        std::vector<Note> notes;
        for (size_t at = 0; at < frames; at += step) {
            // Each step gets one to three voices. A voice drops an octave with a 30% chance, and
            // its amplitude lies in [0.12, 0.22), its pan in [0, 1) and its decay in [2, 6) per
            // second.
            const int voices = 1 + static_cast<int>(rng.next() % 3);
            for (int v = 0; v < voices; ++v)
                notes.push_back({at, kScale[rng.next() % 8] * (rng.uniform() < 0.3 ? 0.5 : 1.0),
                                 0.12 + 0.1 * rng.uniform(), rng.uniform(), 2.0 + 4.0 * rng.uniform()});
        }
        const double bassRoots[] = {65.41, 87.31, 98.00, 73.42};
        double hatEnv = 0;
        size_t first = 0;
        for (size_t i = 0; i < frames; ++i) {
            const double t = double(i) / rate;
            double left = 0, right = 0;
            // Notes are stored in start order, so advancing first drops notes older than 3 s for
            // good. With a decay of at least 2, their envelope is already below e^-6.
            while (first < notes.size() && notes[first].start <= i && double(i - notes[first].start) / rate > 3.0)
                ++first;
            for (size_t n = first; n < notes.size() && notes[n].start <= i; ++n) {
                const Note& note = notes[n];
                const double age = double(i - note.start) / rate;
                // The envelope is a linear 10 ms attack followed by an exponential decay: at 5 ms
                // with decay 2 it is 0.5 × e^-0.01 ≈ 0.495.
                const double env = std::min(1.0, age / 0.01) * std::exp(-note.decay * age);
                const double ph = 2 * pi * note.freq * age;
                const double v = note.amp * env * (std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.25 * std::sin(3 * ph));
                left += v * (1.0 - note.pan);
                right += v * note.pan;
            }
            // The bass root changes every 2 seconds and cycles through the four roots.
            const double bass = 0.2 * std::sin(2 * pi * bassRoots[(i / (2 * static_cast<size_t>(rate))) % 4] * t);
            // Every eighth of a second (5512 frames at 44100 Hz) the hiss envelope resets to 0.08
            // and then falls by e^-40 per second.
            if (i % (static_cast<size_t>(rate) / 8) == 0)
                hatEnv = 0.08;
            hatEnv *= std::exp(-40.0 / rate);
            const double hat = hatEnv * rng.symmetric();
            const double l = 0.7 * (left + bass) + hat;
            const double r = 0.7 * (right + bass) + 0.8 * hat;
            // For mono, the two mixed sides are averaged into one sample.
            if (channels == 1) {
                out[i] = toSample(0.5 * (l + r));
            } else {
                out[2 * i] = toSample(l);
                out[2 * i + 1] = toSample(r);
            }
        }
        break;
    }
    }
    return out;
}

} // namespace apesignals
