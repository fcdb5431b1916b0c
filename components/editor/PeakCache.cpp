/*
 * Builds a two-level min/max summary of interleaved 16-bit samples. The fine level holds one min
 * and max pair per channel for each block of kFine frames. buildCoarse then folds each
 * kCoarsePerFine fine blocks into one coarse pair. build scans samples held in memory and
 * buildFromFile reads them from a file with pread; both split the blocks across threads that write
 * disjoint parts of m_fine. range answers a frame span from coarse pairs for whole coarse blocks
 * inside it, and from fine pairs for its edges.
 */
#include "components/editor/PeakCache.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace app::editor {

namespace {

// Min and max of each channel over blocks [first, last) of blockFrames frames.
void scanBlocks(const int16_t* samples, int64_t frames, int channels, int blockFrames, int64_t first,
                int64_t last, int16_t* out)
{
    // Block b, channel c is stored at out[(b*channels + c)*2] as min, followed by max. The last
    // block may be short because f1 is clamped to frames.
    for (int64_t b = first; b < last; ++b) {
        const int64_t f0 = b * blockFrames;
        const int64_t f1 = std::min(frames, f0 + blockFrames);
        const int16_t* p = samples + f0 * channels;
        int16_t* o = out + b * channels * 2;
        // Stereo has its own loop that reads both channels per frame; other channel counts make
        // one pass per channel.
        if (channels == 2) {
            // Seeding from the block's first frame is sound because every block below ceil(frames
            // / blockFrames) has at least one frame.
            int16_t lmin = p[0], lmax = p[0], rmin = p[1], rmax = p[1];
            for (int64_t i = 0, n = f1 - f0; i < n; ++i) {
                const int16_t l = p[2 * i], r = p[2 * i + 1];
                lmin = std::min(lmin, l);
                lmax = std::max(lmax, l);
                rmin = std::min(rmin, r);
                rmax = std::max(rmax, r);
            }
            o[0] = lmin;
            o[1] = lmax;
            o[2] = rmin;
            o[3] = rmax;
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            int16_t mn = p[c], mx = p[c];
            for (int64_t i = 0, n = f1 - f0; i < n; ++i) {
                const int16_t v = p[i * channels + c];
                mn = std::min(mn, v);
                mx = std::max(mx, v);
            }
            o[2 * c] = mn;
            o[2 * c + 1] = mx;
        }
    }
}

void fold(const int16_t* blocks, int64_t from, int64_t to, int channel, int channels, int16_t& mn, int16_t& mx)
{
    for (int64_t b = from; b < to; ++b) {
        mn = std::min(mn, blocks[(b * channels + channel) * 2]);
        mx = std::max(mx, blocks[(b * channels + channel) * 2 + 1]);
    }
}

} // namespace

void PeakCache::clear()
{
    m_frames = 0;
    m_channels = 0;
    m_fine.clear();
    m_coarse.clear();
}

void PeakCache::start(int64_t frames, int channels)
{
    clear();
    m_frames = frames;
    m_channels = channels;
    // Rounded up so a partial last block gets its own entry: frames = 2*kFine + 1 gives 3 blocks.
    const int64_t fineCount = (frames + kFine - 1) / kFine;
    m_fine.assign(size_t(fineCount * channels * 2), 0);
}

void PeakCache::buildCoarse()
{
    const int64_t fineCount = (m_frames + kFine - 1) / kFine;
    const int64_t coarseCount = (fineCount + kCoarsePerFine - 1) / kCoarsePerFine;
    m_coarse.assign(size_t(coarseCount * m_channels * 2), 0);
    for (int64_t b = 0; b < coarseCount; ++b) {
        const int64_t f0 = b * kCoarsePerFine, f1 = std::min(fineCount, f0 + kCoarsePerFine);
        for (int c = 0; c < m_channels; ++c) {
            // Seeded with the extremes reversed so the first folded pair replaces both; every
            // coarse block covers at least one fine block.
            int16_t mn = INT16_MAX, mx = INT16_MIN;
            fold(m_fine.data(), f0, f1, c, m_channels, mn, mx);
            m_coarse[size_t((b * m_channels + c) * 2)] = mn;
            m_coarse[size_t((b * m_channels + c) * 2 + 1)] = mx;
        }
    }
}

void PeakCache::build(const int16_t* samples, int64_t frames, int channels, int threads)
{
    clear();
    if (!samples || frames <= 0 || channels <= 0)
        return;
    start(frames, channels);
    const int64_t fineCount = (frames + kFine - 1) / kFine;
    // At least one thread and no more than one per 1024 fine blocks, so small inputs run on the
    // calling thread alone.
    threads = int(std::clamp<int64_t>(threads, 1, std::max<int64_t>(1, fineCount / 1024)));
    std::vector<std::thread> pool;
    // Thread t takes blocks [t*per, (t+1)*per) and the calling thread does the first range itself;
    // ranges starting past the end start no thread.
    const int64_t per = (fineCount + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        const int64_t a = t * per, b = std::min(fineCount, a + per);
        if (a < b)
            pool.emplace_back(scanBlocks, samples, frames, channels, kFine, a, b, m_fine.data());
    }
    scanBlocks(samples, frames, channels, kFine, 0, std::min(fineCount, per), m_fine.data());
    for (std::thread& th : pool)
        th.join();
    buildCoarse();
}

bool PeakCache::buildFromFile(const char* path, int64_t dataOffset, int64_t frames, int channels, int threads)
{
    clear();
    if (frames <= 0 || channels <= 0)
        return false;
    start(frames, channels);
    const int64_t fineCount = (frames + kFine - 1) / kFine;
    threads = int(std::clamp<int64_t>(threads, 1, std::max<int64_t>(1, fineCount / 1024)));
    // Pieces of 4096 fine blocks: 2 MB of CD stereo.
    constexpr int64_t kPieceBlocks = 4096;
    const int64_t pieces = (fineCount + kPieceBlocks - 1) / kPieceBlocks;
    std::atomic<int64_t> next{0};
    std::atomic<bool> failed{false};
    // Each worker opens its own descriptor and claims whole pieces from the shared counter next.
    // The first open or read failure sets failed, and all workers stop after their current piece.
    auto work = [&] {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            failed = true;
            return;
        }
        // Large enough for one full piece: kPieceBlocks * kFine frames of every channel.
        std::unique_ptr<int16_t[]> buffer(new int16_t[size_t(kPieceBlocks * kFine * channels)]);
        for (int64_t piece; !failed && (piece = next++) < pieces;) {
            const int64_t b0 = piece * kPieceBlocks, b1 = std::min(fineCount, b0 + kPieceBlocks);
            const int64_t f0 = b0 * kFine, f1 = std::min(frames, b1 * kFine);
            const int64_t bytes = (f1 - f0) * channels * 2;
            auto* dst = reinterpret_cast<char*>(buffer.get());
            for (int64_t got = 0; got < bytes;) {
                // pread may return fewer bytes than asked, so the loop goes on from the offset
                // already read. A return of 0, meaning the file ends before the piece does, counts
                // as failure.
                const ssize_t n = ::pread(fd, dst + got, size_t(bytes - got), dataOffset + f0 * channels * 2 + got);
                if (n <= 0) {
                    failed = true;
                    break;
                }
                got += n;
            }
            if (failed)
                break;
            // The piece as if it were the whole file: blocks from 0.
            scanBlocks(buffer.get(), f1 - f0, channels, kFine, 0, b1 - b0, m_fine.data() + b0 * channels * 2);
        }
        ::close(fd);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& th : pool)
        th.join();
    if (failed) {
        // The cache is emptied on failure, so range returns {0, 0} for every query.
        clear();
        return false;
    }
    buildCoarse();
    return true;
}

std::pair<int16_t, int16_t> PeakCache::range(int64_t from, int64_t to, int channel) const
{
    from = std::max<int64_t>(0, from);
    to = std::min(m_frames, to);
    if (to <= from || channel < 0 || channel >= m_channels)
        return {0, 0};
    int16_t mn = INT16_MAX, mx = INT16_MIN;
    // b0 and b1 bound the fine blocks touching [from, to), widened to whole blocks, so the result
    // may include samples just outside the span. c0 and c1 bound the coarse blocks lying wholly
    // inside those fine blocks.
    int64_t b0 = from / kFine;
    const int64_t b1 = (to + kFine - 1) / kFine;
    const int64_t c0 = (b0 + kCoarsePerFine - 1) / kCoarsePerFine;
    const int64_t c1 = b1 / kCoarsePerFine;
    // Example with K = kCoarsePerFine and fine blocks [1, 3K+1): first fine blocks 1 to K-1 are
    // folded, then coarse 1 and 2, then fine 3K alone.
    if (c1 > c0) {
        fold(m_fine.data(), b0, c0 * kCoarsePerFine, channel, m_channels, mn, mx);
        fold(m_coarse.data(), c0, c1, channel, m_channels, mn, mx);
        b0 = c1 * kCoarsePerFine;
    }
    // With no whole coarse block inside, every fine block in the span is folded directly.
    fold(m_fine.data(), b0, b1, channel, m_channels, mn, mx);
    return {mn, mx};
}

} // namespace app::editor
