#pragma once
// Encodes APE frames on several threads and hands them back in the order
// they were submitted. Frames are independent of each other, so the bytes do
// not depend on the number of workers. At most window() frames are in flight
// (queued, being encoded or encoded but not yet taken), which bounds memory;
// their buffers are reused frame after frame.
//
// With one worker there is no thread at all: submit() encodes in the caller.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace app::ape::detail {

class FrameEncoder;

struct EncodedFrame {
    std::vector<int16_t> pcm; // interleaved samples; its size is the frame's capacity
    size_t blocks = 0;        // sample frames in pcm
    std::vector<uint8_t> bytes;
    bool done = false;
    bool ok = false; // false: the encoding was aborted
};

class FramePool {
public:
    // workers < 1 counts as 1. abort (may be null) stops the encoding of
    // every frame in flight, as stop() does.
    FramePool(int channels, int level, int workers, const std::atomic<bool>* abort);
    ~FramePool();
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;

    size_t window() const { return m_window; }
    size_t inFlight() const { return m_inFlight.size(); }

    // Hands blocks sample frames of pcm to the workers; pcm gets a free
    // buffer of the same size back. Call only while inFlight() < window().
    void submit(std::vector<int16_t>& pcm, size_t blocks);

    // The oldest frame in flight once it is encoded; null when none is in
    // flight, or when it is still being encoded and wait is false.
    std::unique_ptr<EncodedFrame> takeOldest(bool wait);

    // Gives a taken frame's buffers back for reuse.
    void recycle(std::unique_ptr<EncodedFrame> frame);

    // Makes every frame in flight give up quickly and waits for the workers.
    void stop();

private:
    void workerLoop();
    void encodeOne(FrameEncoder& encoder, EncodedFrame& frame);

    const int m_channels;
    const int m_level;
    const int m_workers;
    const size_t m_window;
    const std::atomic<bool>* m_abort;
    std::atomic<bool> m_stop{false};

    std::unique_ptr<FrameEncoder> m_inline; // one worker: encodes in the caller
    std::vector<std::thread> m_threads;     // started as frames arrive, up to m_workers

    std::mutex m_mutex;
    std::condition_variable m_work; // a frame was queued, or stop
    std::condition_variable m_done; // a frame was encoded
    std::deque<EncodedFrame*> m_queue;
    bool m_quit = false;

    std::deque<std::unique_ptr<EncodedFrame>> m_inFlight; // submission order; touched by the caller only
    std::vector<std::unique_ptr<EncodedFrame>> m_free;
};

} // namespace app::ape::detail
