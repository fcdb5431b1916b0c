/*
 * Turns the decorrelated signal into residuals, one sample at a time. Each sample works on an
 * integer window at m_buf that advance moves up by one entry per sample, or per stereo pair. Each
 * channel has delayed values (A from its own output, B from the other channel's), their adaptation
 * signs and coefficients. The coefficients are nudged by the sign of each residual. encodeStereo
 * picks the 32-bit or the 64-bit sum form once per call.
 */
#include "components/apeenc/ApePredictor.h"

#include <cstring>

namespace app::ape::detail {

namespace {

// Positions in the shared history window (the newest entry of each series is
// at the given index, older ones below it).
constexpr int kYDelayA = 50;
constexpr int kYDelayB = 42;
constexpr int kXDelayA = 34;
constexpr int kXDelayB = 26;
constexpr int kYAdaptA = 18;
constexpr int kXAdaptA = 14;
constexpr int kYAdaptB = 10;
// Within one sample the eight series use separate offsets from 50 down to 1. Because m_buf moves
// up by one per sample, what one sample writes at offset k is read by the next sample at offset k
// - 1.
constexpr int kXAdaptB = 5;

// Each channel's A coefficients start from these values after every reset, and its B coefficients
// start from zero.
constexpr int32_t kInitialCoeffsA[4] = {360, 317, -109, 98};

// -1 for positive, 1 for negative, 0 for zero: the adaptation direction.
inline int32_t negSign(int32_t v) { return (v < 0) - (v > 0); }

// Wrapping 32-bit arithmetic, as the decoders compute it.
inline int32_t wrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline uint32_t wrapMul(int32_t a, int32_t b)
{
    return static_cast<uint32_t>(a) * static_cast<uint32_t>(b);
}

// The first-order filter that the decoder applies last: out = v + out' * 31/32.
inline int32_t decay(int32_t previous)
{
    // The multiply wraps, but the shift is signed, so negative values round down. For example, 320
    // gives 9920 >> 5 = 310, and -32 gives -992 >> 5 = -31.
    return static_cast<int32_t>(static_cast<uint32_t>(previous) * 31u) >> 5;
}

} // namespace

void Predictor::reset()
{
    for (Channel& c : m_ch) {
        c = Channel{};
        std::memcpy(c.coeffsA, kInitialCoeffsA, sizeof c.coeffsA);
    }
    std::memset(m_history, 0, sizeof m_history);
    m_buf = m_history;
}

void Predictor::advance()
{
    ++m_buf;
    if (m_buf == m_history + kHistory) {
        // When m_buf reaches the end, the kWindow entries above it, which later samples still read
        // at lower offsets, are moved to the start of the array.
        std::memmove(m_history, m_buf, kWindow * sizeof(int32_t));
        m_buf = m_history;
    }
}

template <bool Wide, int DelayA, int DelayB, int AdaptA, int AdaptB>
int32_t Predictor::encodeSample(Channel& c, int32_t value, int32_t crossFilterA)
{
    int32_t* b = m_buf;

    b[DelayA] = c.lastA;
    b[AdaptA] = negSign(b[DelayA]);
    // Before this line b[DelayA - 1] holds the previous sample's lastA, shifted down by advance,
    // so it becomes the first difference of lastA. For example, lastA 100 after 90 stores 10.
    b[DelayA - 1] = wrapSub(b[DelayA], b[DelayA - 1]);
    b[AdaptA - 1] = negSign(b[DelayA - 1]);
    const uint32_t predA = wrapMul(b[DelayA], c.coeffsA[0]) + wrapMul(b[DelayA - 1], c.coeffsA[1])
                         + wrapMul(b[DelayA - 2], c.coeffsA[2]) + wrapMul(b[DelayA - 3], c.coeffsA[3]);

    // Filter B's input is the other channel's value minus 31/32 of that value from the previous
    // call, which filterB keeps.
    b[DelayB] = wrapSub(crossFilterA, decay(c.filterB));
    b[AdaptB] = negSign(b[DelayB]);
    b[DelayB - 1] = wrapSub(b[DelayB], b[DelayB - 1]);
    b[AdaptB - 1] = negSign(b[DelayB - 1]);
    c.filterB = crossFilterA;
    const uint32_t predB = wrapMul(b[DelayB], c.coeffsB[0]) + wrapMul(b[DelayB - 1], c.coeffsB[1])
                         + wrapMul(b[DelayB - 2], c.coeffsB[2]) + wrapMul(b[DelayB - 3], c.coeffsB[3])
                         + wrapMul(b[DelayB - 4], c.coeffsB[4]);

    // Decoder: lastA = residual + prediction; out = lastA + decay(out').
    const int32_t lastA = wrapSub(value, decay(c.filterA));
    int32_t prediction;
    if constexpr (Wide) {
        int64_t wideA = 0;
        int64_t wideB = 0;
        for (int i = 0; i < 4; ++i)
            wideA += int64_t(b[DelayA - i]) * c.coeffsA[i];
        for (int i = 0; i < 5; ++i)
            wideB += int64_t(b[DelayB - i]) * c.coeffsB[i];
        prediction = static_cast<int32_t>((wideA + (wideB >> 1)) >> 10);
    } else {
        // predB is halved as a signed 32-bit value before the wrapping add. For example, predA
        // 2048 and predB 1024 give (2048 + 512) >> 10 = 2.
        prediction = static_cast<int32_t>(predA + static_cast<uint32_t>(static_cast<int32_t>(predB) >> 1)) >> 10;
    }
    const int32_t residual = wrapSub(lastA, prediction);
    c.lastA = lastA;
    c.filterA = value;

    const int32_t sign = negSign(residual);
    for (int i = 0; i < 4; ++i)
        c.coeffsA[i] += b[AdaptA - i] * sign;
    for (int i = 0; i < 5; ++i)
        c.coeffsB[i] += b[AdaptB - i] * sign;
    return residual;
}

template <bool Wide>
void Predictor::encodeStereoWith(const int32_t* y, const int32_t* x, int32_t* ry, int32_t* rx, int count)
{
    for (int i = 0; i < count; ++i) {
        // Y is predicted from X's previous output, X from Y's current one.
        ry[i] = encodeSample<Wide, kYDelayA, kYDelayB, kYAdaptA, kYAdaptB>(m_ch[0], y[i], m_ch[1].filterA);
        rx[i] = encodeSample<Wide, kXDelayA, kXDelayB, kXAdaptA, kXAdaptB>(m_ch[1], x[i], m_ch[0].filterA);
        // One advance per pair: both channels' series share this window, so Y and X must see the
        // same m_buf.
        advance();
    }
}

void Predictor::encodeStereo(const int32_t* y, const int32_t* x, int32_t* ry, int32_t* rx, int count)
{
    // Choosing the template here keeps the per-sample loop free of a test on m_wide.
    if (m_wide)
        encodeStereoWith<true>(y, x, ry, rx, count);
    else
        encodeStereoWith<false>(y, x, ry, rx, count);
}

// Mono has no cross-channel part; its sums stay far inside 32 bits even for
// full-scale input, so the wide and the 32-bit forms agree.
void Predictor::encodeMono(const int32_t* in, int32_t* out, int count)
{
    Channel& c = m_ch[0];
    for (int i = 0; i < count; ++i) {
        int32_t* b = m_buf;
        // Mono writes only the Y channel's A series; the B and X offsets stay zero from reset.
        b[kYDelayA] = c.lastA;
        b[kYDelayA - 1] = wrapSub(b[kYDelayA], b[kYDelayA - 1]);
        const uint32_t predA = wrapMul(b[kYDelayA], c.coeffsA[0]) + wrapMul(b[kYDelayA - 1], c.coeffsA[1])
                             + wrapMul(b[kYDelayA - 2], c.coeffsA[2]) + wrapMul(b[kYDelayA - 3], c.coeffsA[3]);

        const int32_t lastA = wrapSub(in[i], decay(c.filterA));
        const int32_t residual = wrapSub(lastA, static_cast<int32_t>(predA) >> 10);
        c.lastA = lastA;
        c.filterA = in[i];

        // The signs are stored after the residual here, not before it as in encodeSample. This
        // gives the same result because the prediction above does not read them.
        b[kYAdaptA] = negSign(b[kYDelayA]);
        b[kYAdaptA - 1] = negSign(b[kYDelayA - 1]);
        const int32_t sign = negSign(residual);
        for (int k = 0; k < 4; ++k)
            c.coeffsA[k] += b[kYAdaptA - k] * sign;

        out[i] = residual;
        advance();
    }
}

} // namespace app::ape::detail
