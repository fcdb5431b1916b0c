#pragma once
// The smallest and largest sample of each channel over blocks of frames, at
// two block sizes, built once when a file opens. A pixel column of the
// waveform then looks at a few hundred values however long the file and
// however far it is zoomed out.
#include <cstdint>
#include <utility>
#include <vector>

namespace app::editor {

class PeakCache {
public:
    static constexpr int kFine = 256;          // frames per fine block
    static constexpr int kCoarsePerFine = 64;  // fine blocks per coarse block

    // Builds the cache over frames interleaved samples of channels channels,
    // on up to threads threads.
    void build(const int16_t* samples, int64_t frames, int channels, int threads);
    // The same for samples that lie in a file from dataOffset on: each thread
    // reads its part in large pieces. False when the file cannot be read.
    bool buildFromFile(const char* path, int64_t dataOffset, int64_t frames, int channels, int threads);
    void clear();

    // The smallest and largest sample of channel in the fine blocks that
    // frames [from, to) reach into. (0, 0) for an empty span.
    std::pair<int16_t, int16_t> range(int64_t from, int64_t to, int channel) const;

private:
    void start(int64_t frames, int channels);
    void buildCoarse();
    int64_t m_frames = 0;
    int m_channels = 0;
    // [block][channel] min, max.
    std::vector<int16_t> m_fine;
    std::vector<int16_t> m_coarse;
};

} // namespace app::editor
