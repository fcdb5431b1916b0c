#pragma once
// Range encoder matching the APE range decoder: a 31-bit low register with
// the carry in bit 31, bytes shifted out from bits 23..30, and a leading byte
// that the decoder skips.
#include <cstdint>
#include <vector>

namespace app::ape::detail {

class RangeEncoder {
public:
    explicit RangeEncoder(std::vector<uint8_t>& out) : m_out(out) {}

    // Interval [lowCount, lowCount + count) out of a total of 1 << shift.
    void encodeShift(uint32_t lowCount, uint32_t count, int shift)
    {
        normalize();
        const uint32_t r = m_range >> shift;
        m_low += r * lowCount;
        m_range = r * count;
    }

    // Interval [lowCount, lowCount + count) out of total (total < 1 << 16 + 1).
    void encodeFreq(uint32_t lowCount, uint32_t count, uint32_t total)
    {
        normalize();
        const uint32_t r = m_range / total;
        m_low += r * lowCount;
        m_range = r * count;
    }

    // Ends the stream so that a decoder that stops here, or one that
    // renormalises once more, both end exactly at the last byte written.
    void finish()
    {
        normalize();
        for (int i = 0; i < 5; ++i)
            shiftLow();
    }

private:
    static constexpr uint32_t kTop = 1u << 31;
    static constexpr uint32_t kBottom = 1u << 23;

    void normalize()
    {
        while (m_range <= kBottom) {
            shiftLow();
            m_range <<= 8;
        }
    }

    void shiftLow()
    {
        if (m_low < (0xFFu << 23) || m_low >= kTop) {
            const uint8_t carry = static_cast<uint8_t>(m_low >> 31);
            m_out.push_back(static_cast<uint8_t>(m_cache + carry));
            const uint8_t fill = static_cast<uint8_t>(0xFF + carry);
            for (; m_pending; --m_pending)
                m_out.push_back(fill);
            m_cache = static_cast<uint8_t>(m_low >> 23);
        } else {
            ++m_pending;
        }
        m_low = (m_low & (kBottom - 1)) << 8;
    }

    std::vector<uint8_t>& m_out;
    uint32_t m_low = 0;
    uint32_t m_range = kTop;
    uint32_t m_pending = 0;
    uint8_t m_cache = 0; // the skipped leading byte
};

} // namespace app::ape::detail
