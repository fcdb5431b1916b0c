#pragma once
// Writes lossless APE files (file version 3.99) from 16-bit PCM, with an
// APEv2 tag at the end.
//
// Usage: open(), write() any number of times, then finish() or cancel().
// The file at `path` is created by open() and is only complete after a
// successful finish(); cancel(), a failed finish() and the destructor of an
// unfinished writer remove it.
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace app::ape {

struct ApeTags {
    QString title, artist, album, year, comment, genre, track;
};

class ApeWriter {
public:
    ApeWriter();
    ~ApeWriter();
    ApeWriter(const ApeWriter&) = delete;
    ApeWriter& operator=(const ApeWriter&) = delete;

    // level 0..4: fast, normal, high, extra high, insane. Refuses bits other
    // than 16, channels other than 1 or 2, a level outside 0..4 and a rate
    // <= 0, and fails when the file cannot be created.
    bool open(const QString& path, int sampleRate, int channels, int bitsPerSample, int level,
              QString* error);

    // frames sample frames, channels interleaved.
    bool write(const int16_t* interleaved, size_t frames, QString* error);

    // Encodes what is left, writes header, seek table and tag, closes the
    // file. An input without a single sample cannot be stored as APE: the
    // file is removed and an error returned.
    bool finish(const ApeTags& tags, QString* error);

    // Stops and removes the partial file. Harmless when nothing is open.
    void cancel();

    // Whether the last failed write() or finish() failed on the file (a full
    // disk, say) rather than in the encoder.
    bool fileFailed() const { return m_fileFailed; }

    // A flag that, once set, stops the encoding of the frames in flight (a
    // frame of the slow levels holds up to 27 s of audio); write() or
    // finish() then fail and remove the file as cancel() does. Set it before
    // open(); it is kept across files.
    void setAbortFlag(const std::atomic<bool>* abort);

    // Threads that encode frames, from the next open() on: 0 (the default)
    // for one per core, 1 to encode in the calling thread. The file's bytes
    // are the same whatever the count.
    void setWorkers(int workers) { m_workers = workers; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_d;
    const std::atomic<bool>* m_abort = nullptr;
    int m_workers = 0;
    bool m_fileFailed = false;
};

} // namespace app::ape
