#include "components/apeenc/ApeNNFilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace app::ape::detail {

namespace {

inline int16_t clip16(int32_t v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Dot product in wrapping 32-bit arithmetic; n is a multiple of 16.
inline int32_t dot16(const int16_t* c, const int16_t* d, int n)
{
#if defined(__SSE2__)
    __m128i acc0 = _mm_setzero_si128();
    __m128i acc1 = _mm_setzero_si128();
    for (int i = 0; i < n; i += 16) {
        const __m128i c0 = _mm_load_si128(reinterpret_cast<const __m128i*>(c + i));
        const __m128i c1 = _mm_load_si128(reinterpret_cast<const __m128i*>(c + i + 8));
        const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 8));
        acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(c0, d0));
        acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(c1, d1));
    }
    __m128i acc = _mm_add_epi32(acc0, acc1);
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(acc);
#else
    uint32_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum += static_cast<uint32_t>(static_cast<int32_t>(c[i]) * d[i]);
    return static_cast<int32_t>(sum);
#endif
}

// c[i] += a[i] (add) or c[i] -= a[i], wrapping at 16 bits.
inline void adapt16(int16_t* c, const int16_t* a, int n, bool add)
{
#if defined(__SSE2__)
    for (int i = 0; i < n; i += 8) {
        __m128i* pc = reinterpret_cast<__m128i*>(c + i);
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        *pc = add ? _mm_add_epi16(*pc, va) : _mm_sub_epi16(*pc, va);
    }
#else
    for (int i = 0; i < n; ++i)
        c[i] = static_cast<int16_t>(add ? c[i] + a[i] : c[i] - a[i]);
#endif
}

} // namespace

NNFilter::NNFilter(int order, int shift) : m_order(order), m_shift(shift)
{
    // coeffs | delay | adapt, with room to align the start to 32 bytes.
    const size_t total = static_cast<size_t>(order) + 2 * static_cast<size_t>(order + kHistory) + 16;
    m_storage = std::make_unique<int16_t[]>(total);
    auto addr = reinterpret_cast<uintptr_t>(m_storage.get());
    const uintptr_t aligned = (addr + 31) & ~uintptr_t(31);
    m_coeffs = m_storage.get() + (aligned - addr) / sizeof(int16_t);
    m_delay = m_coeffs + order;
    m_adapt = m_delay + order + kHistory;
    reset();
}

NNFilter::~NNFilter() = default;

void NNFilter::reset()
{
    std::memset(m_coeffs, 0, sizeof(int16_t) * static_cast<size_t>(m_order));
    std::memset(m_delay, 0, sizeof(int16_t) * static_cast<size_t>(m_order + kHistory));
    std::memset(m_adapt, 0, sizeof(int16_t) * static_cast<size_t>(m_order + kHistory));
    m_avg = 0;
    m_pos = m_order;
}

void NNFilter::encode(int32_t* data, int count)
{
    const int order = m_order;
    const int64_t round = int64_t(1) << (m_shift - 1);
    for (int i = 0; i < count; ++i) {
        const int32_t value = data[i];
        const int32_t dot = dot16(m_coeffs, m_delay + m_pos - order, order);
        const auto prediction = static_cast<int32_t>((static_cast<int64_t>(dot) + round) >> m_shift);
        const auto residual =
            static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(prediction));
        data[i] = residual;

        // The decoder adapts by the sign of its input, i.e. of our residual.
        if (residual != 0)
            adapt16(m_coeffs, m_adapt + m_pos - order, order, residual < 0);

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
        m_adapt[m_pos - 1] = static_cast<int16_t>(m_adapt[m_pos - 1] >> 1);
        m_adapt[m_pos - 2] = static_cast<int16_t>(m_adapt[m_pos - 2] >> 1);
        m_adapt[m_pos - 8] = static_cast<int16_t>(m_adapt[m_pos - 8] >> 1);

        if (++m_pos == order + kHistory) {
            std::memmove(m_delay, m_delay + kHistory, sizeof(int16_t) * static_cast<size_t>(order));
            std::memmove(m_adapt, m_adapt + kHistory, sizeof(int16_t) * static_cast<size_t>(order));
            m_pos = order;
        }
    }
}

} // namespace app::ape::detail
