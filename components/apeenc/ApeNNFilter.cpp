#include "components/apeenc/ApeNNFilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define APE_WIDE_FILTERS 1
#endif

namespace app::ape::detail {

namespace {

inline int16_t clip16(int32_t v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// One pass over the filter: first applies the previous sample's pending
// coefficient update (c += a for Update > 0, c -= a for Update < 0), then
// returns the dot product of the updated coefficients with d, in wrapping
// 32-bit arithmetic. n is a multiple of 16.
template <int Update>
inline int32_t updateAndDot(int16_t* c, const int16_t* a, const int16_t* d, int n)
{
#if defined(__SSE2__)
    __m128i acc0 = _mm_setzero_si128();
    __m128i acc1 = _mm_setzero_si128();
    for (int i = 0; i < n; i += 16) {
        auto* pc = reinterpret_cast<__m128i*>(c + i);
        __m128i c0 = _mm_load_si128(pc);
        __m128i c1 = _mm_load_si128(pc + 1);
        if constexpr (Update != 0) {
            const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 8));
            c0 = Update > 0 ? _mm_add_epi16(c0, a0) : _mm_sub_epi16(c0, a0);
            c1 = Update > 0 ? _mm_add_epi16(c1, a1) : _mm_sub_epi16(c1, a1);
            _mm_store_si128(pc, c0);
            _mm_store_si128(pc + 1, c1);
        }
        acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(c0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i))));
        acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(c1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 8))));
    }
    __m128i acc = _mm_add_epi32(acc0, acc1);
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(acc);
#else
    uint32_t sum = 0;
    for (int i = 0; i < n; ++i) {
        if constexpr (Update != 0)
            c[i] = static_cast<int16_t>(Update > 0 ? c[i] + a[i] : c[i] - a[i]);
        sum += static_cast<uint32_t>(static_cast<int32_t>(c[i]) * d[i]);
    }
    return static_cast<int32_t>(sum);
#endif
}

#if defined(APE_WIDE_FILTERS)
// The same pass 16 values at a time, for processors with AVX2. The sums are
// the same pairs as above added in another order, which wrapping 32-bit
// arithmetic does not notice: the results are identical.
template <int Update>
__attribute__((target("avx2"))) inline __m256i wideStep(__m256i acc, int16_t* c, const int16_t* a, const int16_t* d)
{
    auto* pc = reinterpret_cast<__m256i*>(c);
    __m256i c0 = _mm256_load_si256(pc);
    if constexpr (Update != 0) {
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
        c0 = Update > 0 ? _mm256_add_epi16(c0, a0) : _mm256_sub_epi16(c0, a0);
        _mm256_store_si256(pc, c0);
    }
    return _mm256_add_epi32(acc, _mm256_madd_epi16(c0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d))));
}

template <int Update>
__attribute__((target("avx2"))) int32_t updateAndDotWide(int16_t* c, const int16_t* a, const int16_t* d, int n)
{
    __m256i acc0 = _mm256_setzero_si256();
    __m256i acc1 = _mm256_setzero_si256();
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        acc0 = wideStep<Update>(acc0, c + i, a + i, d + i);
        acc1 = wideStep<Update>(acc1, c + i + 16, a + i + 16, d + i + 16);
    }
    if (i < n)
        acc0 = wideStep<Update>(acc0, c + i, a + i, d + i);
    const __m256i acc = _mm256_add_epi32(acc0, acc1);
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(sum);
}

__attribute__((target("avx2"))) int32_t wideDot(int update, int16_t* c, const int16_t* a, const int16_t* d, int n)
{
    return update > 0 ? updateAndDotWide<1>(c, a, d, n)
         : update < 0 ? updateAndDotWide<-1>(c, a, d, n)
                      : updateAndDotWide<0>(c, a, d, n);
}

bool hasWideFilters()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

NNFilter::NNFilter(int order, int shift) : m_order(order), m_shift(shift)
{
#if defined(APE_WIDE_FILTERS)
    // Short filters gain nothing from a call that cannot be inlined.
    m_wide = order >= 256 && hasWideFilters();
#endif
    // coeffs | delay | adapt, with room to align the start to 32 bytes.
    const size_t total = static_cast<size_t>(order) + 2 * static_cast<size_t>(order + 1 + kHistory) + 16;
    m_storage = std::make_unique<int16_t[]>(total);
    auto addr = reinterpret_cast<uintptr_t>(m_storage.get());
    const uintptr_t aligned = (addr + 31) & ~uintptr_t(31);
    m_coeffs = m_storage.get() + (aligned - addr) / sizeof(int16_t);
    m_delay = m_coeffs + order;
    m_adapt = m_delay + order + 1 + kHistory;
    reset();
}

NNFilter::~NNFilter() = default;

void NNFilter::reset()
{
    std::memset(m_coeffs, 0, sizeof(int16_t) * static_cast<size_t>(m_order));
    std::memset(m_delay, 0, sizeof(int16_t) * static_cast<size_t>(m_order + 1 + kHistory));
    std::memset(m_adapt, 0, sizeof(int16_t) * static_cast<size_t>(m_order + 1 + kHistory));
    m_avg = 0;
    m_pos = m_order + 1;
    m_pendingUpdate = 0;
}

// The decoder adapts its coefficients by the sign of its input (our
// residual) right after the dot product. The encoder knows that sign only
// after its own dot product, so each update is deferred into the next
// sample's pass, together with the halving of three adaptation values that
// the update must not see yet.
void NNFilter::encode(int32_t* data, int count)
{
    const int order = m_order;
    const int64_t round = int64_t(1) << (m_shift - 1);
    for (int i = 0; i < count; ++i) {
        const int16_t* window = m_adapt + m_pos - 1 - order; // the previous sample's
        const int16_t* delay = m_delay + m_pos - order;
#if defined(APE_WIDE_FILTERS)
        const int32_t dot = m_wide                 ? wideDot(m_pendingUpdate, m_coeffs, window, delay, order)
                            : m_pendingUpdate > 0 ? updateAndDot<1>(m_coeffs, window, delay, order)
                            : m_pendingUpdate < 0 ? updateAndDot<-1>(m_coeffs, window, delay, order)
                                                  : updateAndDot<0>(m_coeffs, window, delay, order);
#else
        const int32_t dot = m_pendingUpdate > 0   ? updateAndDot<1>(m_coeffs, window, delay, order)
                            : m_pendingUpdate < 0 ? updateAndDot<-1>(m_coeffs, window, delay, order)
                                                  : updateAndDot<0>(m_coeffs, window, delay, order);
#endif
        int16_t* prev = m_adapt + m_pos - 1;
        prev[-1] = static_cast<int16_t>(prev[-1] >> 1);
        prev[-2] = static_cast<int16_t>(prev[-2] >> 1);
        prev[-8] = static_cast<int16_t>(prev[-8] >> 1);

        // The dot product wraps at 32 bits, but the rounding is done in 64
        // bits, as FFmpeg's decoder does. (The reference decoder rounds in
        // 32 bits; the two differ only when the sum lies within 2^(shift-1)
        // of INT32_MAX, which takes full-scale synthetic input at the two
        // highest levels. We follow FFmpeg, the decoder this program uses.)
        const int32_t value = data[i];
        const auto prediction = static_cast<int32_t>((static_cast<int64_t>(dot) + round) >> m_shift);
        const auto residual =
            static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(prediction));
        data[i] = residual;
        // Negative residual: coefficients += adaptation values; positive: -=.
        m_pendingUpdate = (residual < 0) - (residual > 0);

        m_delay[m_pos] = clip16(value);
        const uint32_t absValue = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        int16_t step = 0;
        if (absValue) {
            const uint32_t avg = static_cast<uint32_t>(m_avg);
            const int scale = (absValue > uint64_t(avg) * 3) + (absValue > avg + avg / 3);
            step = static_cast<int16_t>((value > 0 ? -8 : 8) << scale);
        }
        m_adapt[m_pos] = step;
        m_avg += static_cast<int32_t>(absValue - static_cast<uint32_t>(m_avg)) / 16;

        if (++m_pos == order + 1 + kHistory) {
            const size_t keep = sizeof(int16_t) * static_cast<size_t>(order + 1);
            std::memmove(m_delay, m_delay + kHistory, keep);
            std::memmove(m_adapt, m_adapt + kHistory, keep);
            m_pos = order + 1;
        }
    }
}

} // namespace app::ape::detail
