#pragma once
// Adaptive value coder of file version 3.99: each residual is split by a
// running "pivot" into an overflow part (fixed model) and a base part
// (uniform over the pivot), both range coded.
#include "components/apeenc/ApeRangeEncoder.h"

#include <cstdint>

namespace app::ape::detail {

// Running sum of recent magnitudes; the pivot is ksum / 32.
struct RiceState {
    uint32_t ksum = 16u << 10;
};

class ValueEncoder {
public:
    explicit ValueEncoder(RangeEncoder& rc) : m_rc(rc) {}

    void encode(int32_t value, RiceState& state)
    {
        // Signed to unsigned: 1 -> 1, -1 -> 2, 2 -> 3, 0 -> 0 ...
        const uint32_t x = value > 0 ? 2u * static_cast<uint32_t>(value) - 1u
                                     : 2u * (0u - static_cast<uint32_t>(value));

        uint32_t pivot = state.ksum >> 5;
        if (pivot == 0)
            pivot = 1;
        const uint32_t overflow = x / pivot;
        const uint32_t base = x - overflow * pivot;

        if (overflow < kModelSymbols) {
            m_rc.encodeShift(kCumulative[overflow], kWidth[overflow], 16);
        } else if (overflow < kEscape) {
            m_rc.encodeShift(kRareBase + overflow, 1, 16);
        } else {
            m_rc.encodeShift(kRareBase + kEscape, 1, 16);
            m_rc.encodeShift(overflow >> 16, 1, 16);
            m_rc.encodeShift(overflow & 0xFFFF, 1, 16);
        }

        if (pivot < 0x10000) {
            m_rc.encodeFreq(base, 1, pivot);
        } else {
            int bits = 0;
            while ((pivot >> bits) & ~0xFFFFu)
                ++bits;
            const uint32_t hiTotal = (pivot >> bits) + 1;
            m_rc.encodeFreq(base >> bits, 1, hiTotal);
            m_rc.encodeFreq(base & ((1u << bits) - 1), 1, 1u << bits);
        }

        state.ksum += ((x + 1) / 2) - ((state.ksum + 16) >> 5);
    }

private:
    // Overflow model: symbols 0..20 have these widths out of 65536; symbols
    // 21..62 take one count each above 65492; 63 escapes to 32 raw bits.
    static constexpr uint32_t kModelSymbols = 21;
    static constexpr uint32_t kEscape = 63;
    static constexpr uint32_t kRareBase = 65535 - 63;
    static constexpr uint16_t kCumulative[kModelSymbols] = {
        0,     19578, 36160, 48417, 56323, 60899, 63265, 64435, 64971, 65232, 65351,
        65416, 65447, 65466, 65476, 65482, 65485, 65488, 65490, 65491, 65492,
    };
    static constexpr uint16_t kWidth[kModelSymbols] = {
        19578, 16582, 12257, 7906, 4576, 2366, 1170, 536, 261, 119, 65,
        31,    19,    10,    6,    3,    3,    2,    1,   1,   1,
    };

    RangeEncoder& m_rc;
};

} // namespace app::ape::detail
