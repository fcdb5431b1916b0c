/*
 * Keeps every submitted frame in m_inFlight in submission order and gives it either to the
 * caller's own encoder (one worker) or, through m_queue, to worker threads that each own a
 * FrameEncoder. A worker sets a frame's done flag under m_mutex and signals m_done. takeOldest
 * waits on that signal for the front frame only, so frames come back in order even when later ones
 * finish first. Taken frames return through recycle into m_free, and the next submit reuses their
 * buffers.
 */
#include "components/apeenc/ApeFramePool.h"

#include "components/apeenc/ApeFrameEncoder.h"

#include <algorithm>

namespace app::ape::detail {

FramePool::FramePool(int channels, int level, int workers, const std::atomic<bool>* abort)
    : m_channels(channels),
      m_level(level),
      m_workers(std::max(1, workers)),
      // One frame more than there are workers: the caller fills the next
      // frame while every worker is busy.
      m_window(size_t(std::max(1, workers)) + 1),
      m_abort(abort)
{
    if (m_workers == 1)
        m_inline = std::make_unique<FrameEncoder>(channels, level);
}

FramePool::~FramePool()
{
    stop();
}

void FramePool::encodeOne(FrameEncoder& encoder, EncodedFrame& frame)
{
    frame.bytes.clear();
    // encode appends to bytes, so a reused frame must be emptied first; ok is false when abort or
    // m_stop cut the frame short.
    frame.ok = encoder.encode(frame.pcm.data(), static_cast<int>(frame.blocks), frame.bytes, m_abort, &m_stop);
}

void FramePool::submit(std::vector<int16_t>& pcm, size_t blocks)
{
    std::unique_ptr<EncodedFrame> frame;
    if (!m_free.empty()) {
        frame = std::move(m_free.back());
        m_free.pop_back();
    } else {
        frame = std::make_unique<EncodedFrame>();
        // A new frame's buffer is sized like the caller's, so the swap below hands the caller back
        // a buffer of that size.
        frame->pcm.resize(pcm.size());
    }
    frame->pcm.swap(pcm);
    frame->blocks = blocks;
    frame->done = false;
    EncodedFrame* raw = frame.get();
    m_inFlight.push_back(std::move(frame));

    if (m_inline) {
        encodeOne(*m_inline, *raw);
        raw->done = true;
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(raw);
    }
    // A worker of its own for each frame in flight, up to the pool's size.
    if (m_threads.size() < size_t(m_workers) && m_threads.size() < m_inFlight.size())
        m_threads.emplace_back([this] { workerLoop(); });
    m_work.notify_one();
}

std::unique_ptr<EncodedFrame> FramePool::takeOldest(bool wait)
{
    if (m_inFlight.empty())
        return nullptr;
    EncodedFrame* oldest = m_inFlight.front().get();
    if (!m_inline) {
        std::unique_lock lock(m_mutex);
        // done is read under the mutex because workers set it while holding the same mutex.
        if (!oldest->done && !wait)
            return nullptr;
        m_done.wait(lock, [oldest] { return oldest->done; });
    }
    std::unique_ptr<EncodedFrame> frame = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    return frame;
}

void FramePool::recycle(std::unique_ptr<EncodedFrame> frame)
{
    if (frame)
        m_free.push_back(std::move(frame));
}

void FramePool::stop()
{
    // m_stop makes encoders already running return early; m_quit makes idle workers leave their
    // loop.
    m_stop.store(true);
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_work.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    m_queue.clear();
    m_inFlight.clear();
}

void FramePool::workerLoop()
{
    FrameEncoder encoder(m_channels, m_level);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        // Quit is tested before the queue, so frames still queued when stop runs are never encoded
        // and are dropped with m_inFlight.
        if (m_quit)
            return;
        EncodedFrame* frame = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        encodeOne(encoder, *frame);
        lock.lock();
        frame->done = true;
        m_done.notify_all();
    }
}

} // namespace app::ape::detail
