#pragma once
// Reads any audio file FFmpeg can decode: its format, length and tags, and
// its samples converted to the layout an encoder asks for.
#include "components/converter/ConverterTypes.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

struct AVFormatContext;

namespace app::conv {

struct SourceInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;      // the file's own bits for PCM and lossless codecs, 16 for lossy ones
    qint64 durationMs = 0;
    qint64 declaredFrames = -1; // length the file's header promises, in sample frames; -1 unknown
    QString formatName;
    QString codecName;
    TagSet tags;
};

// Opens a file, reads its format and tags and closes it again.
// Returns 0, or an ErrorCode with *error set.
int probeSource(const QString& path, SourceInfo* info, QString* error);

class SourceReader {
public:
    SourceReader();
    ~SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    // 0, or an ErrorCode with *error set.
    int open(const QString& path, QString* error);
    // Reads from a format context its owner has already opened (custom input,
    // such as a CD track); the reader takes it over and closes it. name stands
    // for the source in error texts.
    int open(AVFormatContext* opened, const QString& name, QString* error);
    const SourceInfo& info() const;

    // The layout of the samples read() hands out. Call once, before read().
    void setOutput(const PcmFormat& out);

    // Limits reading to a part of the source, in source sample frames;
    // length < 0 reads to the end. Call before read().
    int setRange(qint64 startFrame, qint64 lengthFrames, QString* error);

    // A flag that, once set, makes read() give up while it decodes its way
    // to the start of the range: a late start in a long compressed source
    // would otherwise hold up an abort for seconds.
    void setAbortFlag(const std::atomic<bool>* abort);

    // The next block in the output layout: > 0 frames, with the data valid
    // until the next call; 0 at the end; < 0 a negated ErrorCode with *error set
    // (also when the abort flag was set).
    // The whole output holds exactly round(source frames read * output rate /
    // source rate) frames.
    int read(const uint8_t* const** data, QString* error);

    // Source frames read so far, and how many the part or the file should give (-1 unknown).
    qint64 framesRead() const;
    qint64 framesExpected() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace app::conv
