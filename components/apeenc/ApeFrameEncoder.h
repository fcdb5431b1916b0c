#pragma once
// Encodes one APE frame (file version 3.99, 16-bit samples): channel
// decorrelation, predictor, adaptive filters and range coding, in the exact
// inverse order of the decoder. Every frame starts from a fresh state, so
// frames are independent of each other.
#include "components/apeenc/ApeEntropy.h"
#include "components/apeenc/ApeNNFilter.h"
#include "components/apeenc/ApePredictor.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace app::ape::detail {

class FrameEncoder {
public:
    FrameEncoder(int channels, int level);
    ~FrameEncoder();
    FrameEncoder(const FrameEncoder&) = delete;
    FrameEncoder& operator=(const FrameEncoder&) = delete;

    // pcm: blocks sample frames, channels interleaved. Appends the frame's
    // bytes in stream order to out. (The file stores the stream of all frames
    // as 32-bit big-endian words in little-endian order; see ApeWriter.)
    // False when abort or stop was set while encoding: out then holds a
    // partial frame.
    bool encode(const int16_t* pcm, int blocks, std::vector<uint8_t>& out,
                const std::atomic<bool>* abort = nullptr, const std::atomic<bool>* stop = nullptr);

private:
    static constexpr int kChunk = 4096;

    void reset();
    bool stopped() const;
    bool encodeMono(const int16_t* pcm, int blocks, int stride, ValueEncoder& values);
    bool encodeStereo(const int16_t* pcm, int blocks, ValueEncoder& values);
    void runFilters(int channel, int32_t* data, int count);

    int m_channels;
    Predictor m_predictor;
    // Per channel, in encoding order (the decoder's last stage first).
    std::vector<std::unique_ptr<NNFilter>> m_filters[2];
    RiceState m_riceY;
    RiceState m_riceX;
    std::vector<int32_t> m_work; // 4 * kChunk
    const std::atomic<bool>* m_abort = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
};

// CRC stored in a frame header: CRC-32 (IEEE) of the frame's PCM as 16-bit
// little-endian interleaved samples, shifted right by one bit.
uint32_t frameCrc(const int16_t* pcm, size_t samples);

} // namespace app::ape::detail
