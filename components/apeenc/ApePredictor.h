#pragma once
// The adaptive predictor of file version 3.95 and later, run forwards: it
// turns the (decorrelated) signal into the residual that the decoder's
// predictor turns back into the signal. Both channels of a stereo frame share
// one history, as the decoder's does, and the Y channel is predicted first.
//
// Stereo prediction sums are 32-bit (wrapping) at most levels; with wide
// sums they are summed in 64 bits. The two differ only when a sum leaves the
// 32-bit range, which takes extreme full-scale input. FFmpeg's decoder uses
// the wide sums for the insane level, so the encoder does the same there.
#include <cstdint>

namespace app::ape::detail {

class Predictor {
public:
    explicit Predictor(bool wideSums = false) : m_wide(wideSums) { reset(); }
    void reset();

    // y, x: the two decorrelated channels (Y = right - left, X = left + Y/2).
    // Writes the residuals to ry, rx.
    void encodeStereo(const int32_t* y, const int32_t* x, int32_t* ry, int32_t* rx, int count);
    void encodeMono(const int32_t* in, int32_t* out, int count);

private:
    static constexpr int kHistory = 512;
    static constexpr int kWindow = 50;

    struct Channel {
        int32_t lastA = 0;
        int32_t filterA = 0;
        int32_t filterB = 0;
        int32_t coeffsA[4] = {};
        int32_t coeffsB[5] = {};
    };

    template <bool Wide, int DelayA, int DelayB, int AdaptA, int AdaptB>
    int32_t encodeSample(Channel& c, int32_t value, int32_t crossFilterA);
    template <bool Wide>
    void encodeStereoWith(const int32_t* y, const int32_t* x, int32_t* ry, int32_t* rx, int count);
    void advance();

    bool m_wide;
    Channel m_ch[2];
    int32_t m_history[kHistory + kWindow];
    int32_t* m_buf = m_history;
};

} // namespace app::ape::detail
