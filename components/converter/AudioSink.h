#pragma once
// One encoder writing one output file.
#include "components/converter/ConverterTypes.h"

#include <QString>
#include <atomic>
#include <cstdint>

namespace app::conv {

class AudioSink {
public:
    virtual ~AudioSink() = default;

    // The PCM layout write() takes; fixed from construction.
    virtual PcmFormat format() const = 0;

    // Creates the file at path (it may exist and is replaced) and writes its header.
    // Returns 0, or an ErrorCode with *error set.
    virtual int open(const QString& path, const TagSet& tags, QString* error) = 0;

    // frames sample frames in format(): one pointer per plane, or one for packed samples.
    virtual int write(const uint8_t* const* data, int frames, QString* error) = 0;

    // The same for packed samples in format(); a sink that stores such samples
    // exactly as they are (16-bit PCM into a WAVE file) may skip its encoder
    // and write bytes straight from the caller's buffer.
    virtual int writePacked(const uint8_t* samples, int frames, QString* error)
    {
        const uint8_t* const planes[1] = {samples};
        return write(planes, frames, error);
    }

    // Flushes the encoder, completes the file and closes it.
    virtual int finish(QString* error) = 0;

    // Closes the file without completing it; the caller removes it.
    virtual void cancel() = 0;

    // For encoders that work on long stretches at a time: a flag that, once
    // set, lets write() and finish() give up early (they then fail).
    virtual void setAbortFlag(const std::atomic<bool>*) {}
};

} // namespace app::conv
