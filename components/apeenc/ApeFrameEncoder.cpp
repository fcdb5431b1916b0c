/*
 * Encodes one APE frame of 16-bit PCM: a CRC word, a flags word when the frame is silent or
 * pseudo-stereo, then the range-coded residuals. Samples pass in chunks through the predictor,
 * then through the channel's filter cascade built from the level table, then through the value
 * encoder, which keeps one RiceState per channel. encode first resets the predictor, the filters
 * and both states, so no frame depends on the one before. It also checks the abort and stop flags
 * before each chunk.
 */
#include "components/apeenc/ApeFrameEncoder.h"

#include "components/apeenc/ApeFormat.h"

#include <algorithm>
#include <bit>

extern "C" {
#include <libavutil/crc.h>
}

namespace app::ape::detail {

namespace {

// An adaptive filter stage's order and shift; an order of 0 means there is no stage.
struct FilterSpec {
    int order;
    int shift;
};

// Filter stages per level in the decoder's order (first applied first).
constexpr FilterSpec kFilters[kLevelCount][3] = {
    {{0, 0}, {0, 0}, {0, 0}},
    {{16, 11}, {0, 0}, {0, 0}},
    {{64, 11}, {0, 0}, {0, 0}},
    {{32, 10}, {256, 13}, {0, 0}},
    {{16, 11}, {256, 13}, {1280, 15}},
};

bool isSet(const std::atomic<bool>* flag) { return flag && flag->load(std::memory_order_relaxed); }

void putBigEndian(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(static_cast<uint8_t>(x >> 24));
    v.push_back(static_cast<uint8_t>(x >> 16));
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}

} // namespace

// CRC-32 over the samples as little-endian bytes; big-endian hosts swap them into a 4096-byte
// buffer, 2048 samples at a time. The inverted result is shifted right by one, so its top bit is
// always clear and encode can set that bit to mark a following flags word.
uint32_t frameCrc(const int16_t* pcm, size_t samples)
{
    const AVCRC* table = av_crc_get_table(AV_CRC_32_IEEE_LE);
    uint32_t crc = 0xFFFFFFFFu;
    if constexpr (std::endian::native == std::endian::little) {
        crc = av_crc(table, crc, reinterpret_cast<const uint8_t*>(pcm), samples * sizeof(int16_t));
    } else {
        uint8_t buf[4096];
        size_t done = 0;
        while (done < samples) {
            const size_t n = std::min(samples - done, sizeof buf / 2);
            for (size_t i = 0; i < n; ++i) {
                const auto s = static_cast<uint16_t>(pcm[done + i]);
                buf[2 * i] = static_cast<uint8_t>(s);
                buf[2 * i + 1] = static_cast<uint8_t>(s >> 8);
            }
            crc = av_crc(table, crc, buf, n * 2);
            done += n;
        }
    }
    return ~crc >> 1;
}

FrameEncoder::FrameEncoder(int channels, int level)
    : m_channels(channels), m_predictor(level == 4), m_work(4 * kChunk)
{
    for (int ch = 0; ch < channels; ++ch) {
        // Stages are added from the last to the first, the reverse of the decoder's order: level 4
        // gets 1280, then 256, then 16, and runFilters applies them in that list order.
        for (int stage = 2; stage >= 0; --stage) {
            const FilterSpec& f = kFilters[level][stage];
            if (f.order)
                m_filters[ch].push_back(std::make_unique<NNFilter>(f.order, f.shift));
        }
    }
}

FrameEncoder::~FrameEncoder() = default;

void FrameEncoder::reset()
{
    m_predictor.reset();
    for (auto& list : m_filters)
        for (auto& f : list)
            f->reset();
    m_riceY = RiceState{};
    m_riceX = RiceState{};
}

void FrameEncoder::runFilters(int channel, int32_t* data, int count)
{
    for (auto& f : m_filters[channel])
        f->encode(data, count);
}

bool FrameEncoder::stopped() const
{
    return isSet(m_abort) || isSet(m_stop);
}

bool FrameEncoder::encodeMono(const int16_t* pcm, int blocks, int stride, ValueEncoder& values)
{
    // Mono uses two of the four chunk buffers in m_work. stride is 1 for mono and 2 for
    // pseudo-stereo, where only the left sample of each pair is coded.
    int32_t* in = m_work.data();
    int32_t* res = in + kChunk;
    for (int start = 0; start < blocks; start += kChunk) {
        if (stopped())
            return false;
        const int n = std::min(kChunk, blocks - start);
        const int16_t* p = pcm + static_cast<size_t>(start) * stride;
        for (int i = 0; i < n; ++i)
            in[i] = p[static_cast<size_t>(i) * stride];
        m_predictor.encodeMono(in, res, n);
        runFilters(0, res, n);
        for (int i = 0; i < n; ++i)
            values.encode(res[i], m_riceY);
    }
    return true;
}

bool FrameEncoder::encodeStereo(const int16_t* pcm, int blocks, ValueEncoder& values)
{
    int32_t* y = m_work.data();
    int32_t* x = y + kChunk;
    int32_t* ry = x + kChunk;
    int32_t* rx = ry + kChunk;
    for (int start = 0; start < blocks; start += kChunk) {
        if (stopped())
            return false;
        const int n = std::min(kChunk, blocks - start);
        const int16_t* p = pcm + static_cast<size_t>(start) * 2;
        // Example: left 10 and right 15 give y 5 and x 12, and the decoder gets left = 12 - 5 / 2
        // = 10 and right = 15. Both sides truncate y / 2 the same way, so a negative y also comes
        // back exactly.
        for (int i = 0; i < n; ++i) {
            // Decoder: left = X - Y / 2, right = left + Y.
            const int32_t left = p[2 * i];
            const int32_t right = p[2 * i + 1];
            y[i] = right - left;
            x[i] = left + y[i] / 2;
        }
        m_predictor.encodeStereo(y, x, ry, rx, n);
        runFilters(0, ry, n);
        runFilters(1, rx, n);
        // The Y and X values of each block are interleaved, and each channel has its own
        // RiceState.
        for (int i = 0; i < n; ++i) {
            values.encode(ry[i], m_riceY);
            values.encode(rx[i], m_riceX);
        }
    }
    return true;
}

bool FrameEncoder::encode(const int16_t* pcm, int blocks, std::vector<uint8_t>& out,
                          const std::atomic<bool>* abort, const std::atomic<bool>* stop)
{
    m_abort = abort;
    m_stop = stop;
    const size_t samples = static_cast<size_t>(blocks) * m_channels;
    // A frame is silent only if every sample is 0. Pseudo-stereo needs a non-silent stereo frame
    // whose left and right samples are equal in every block.
    const bool silent = std::all_of(pcm, pcm + samples, [](int16_t s) { return s == 0; });
    bool pseudoStereo = false;
    if (m_channels == 2 && !silent) {
        pseudoStereo = true;
        for (int i = 0; i < blocks && pseudoStereo; ++i)
            pseudoStereo = pcm[2 * i] == pcm[2 * i + 1];
    }
    uint32_t flags = 0;
    if (silent)
        flags = m_channels == 2 ? kFrameStereoSilence : kFrameMonoSilence;
    else if (pseudoStereo)
        flags = kFramePseudoStereo;

    const uint32_t crc = frameCrc(pcm, samples);
    putBigEndian(out, flags ? (crc | 0x80000000u) : crc);
    if (flags)
        putBigEndian(out, flags);

    reset();
    RangeEncoder rc(out);
    // A silent frame codes no values, but the range coder is still finished. A stop between chunks
    // returns false and leaves what was already written in out.
    if (!silent) {
        ValueEncoder values(rc);
        const bool whole = m_channels == 1 || pseudoStereo ? encodeMono(pcm, blocks, m_channels, values)
                                                           : encodeStereo(pcm, blocks, values);
        if (!whole)
            return false;
    }
    rc.finish();
    return true;
}

} // namespace app::ape::detail
