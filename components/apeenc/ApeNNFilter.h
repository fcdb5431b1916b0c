#pragma once
// One stage of the adaptive FIR ("neural net") filters that the higher
// compression levels put in front of the predictor, run forwards: it replaces
// each value by its difference from the filter's estimate, with the same
// sign-sign adaptation the decoder uses, so the decoder's stage restores it.
#include <cstdint>
#include <memory>

namespace app::ape::detail {

class NNFilter {
public:
    NNFilter(int order, int shift);
    ~NNFilter();
    NNFilter(const NNFilter&) = delete;
    NNFilter& operator=(const NNFilter&) = delete;

    void reset();

    // In place: data holds this stage's decoder output on entry and the
    // stage's decoder input on return.
    void encode(int32_t* data, int count);

private:
    static constexpr int kHistory = 4096;

    int m_order;
    int m_shift;
    int32_t m_avg = 0;
    int m_pos = 0;
    int m_pendingUpdate = 0; // sign of the coefficient update still to apply
    bool m_wide = false;     // the AVX2 pass (long filters, where the processor has it)
    int16_t* m_coeffs = nullptr; // 32-byte aligned, m_order entries
    int16_t* m_delay = nullptr;  // m_order + 1 + kHistory entries
    int16_t* m_adapt = nullptr;  // m_order + 1 + kHistory entries
    std::unique_ptr<int16_t[]> m_storage;
};

} // namespace app::ape::detail
