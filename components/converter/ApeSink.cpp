/*
 * Adapts the project's APE writer to the AudioSink interface. makeApeSink checks the level and
 * fixes a packed 16-bit format at the source's rate with one or two channels. open() keeps the
 * tags and opens the writer, write() passes samples straight through, and finish() hands the tags
 * over as the file is completed.
 */
#include "components/converter/ApeSink.h"

#include "components/apeenc/ApeWriter.h"

#include <algorithm>

namespace app::conv {
namespace {

class ApeSink final : public AudioSink {
public:
    ApeSink(int level, int rate, int channels) : m_level(level), m_format{rate, channels, AV_SAMPLE_FMT_S16} {}
    ~ApeSink() override
    {
        // A sink destroyed while still open drops the unfinished file rather than completing it.
        if (m_open)
            m_writer.cancel();
    }

    PcmFormat format() const override { return m_format; }

    int open(const QString& path, const TagSet& tags, QString* error) override
    {
        m_tags = app::ape::ApeTags{tags.title, tags.artist, tags.album, tags.year,
                                   tags.comment, tags.genre, tags.track};
        if (!m_writer.open(path, m_format.sampleRate, m_format.channels, 16, m_level, error))
            return kErrDestinationUnwritable;
        m_open = true;
        return 0;
    }

    int write(const uint8_t* const* data, int frames, QString* error) override
    {
        // The format is packed S16, so the single plane holds interleaved samples, and frames
        // counts sample frames, not int16 values.
        if (!m_writer.write(reinterpret_cast<const int16_t*>(data[0]), size_t(frames), error))
            return failureCode();
        return 0;
    }

    int finish(QString* error) override
    {
        // Cleared before finishing, so the destructor or a later cancel() never cancels a writer
        // that has already finished or failed.
        m_open = false;
        return m_writer.finish(m_tags, error) ? 0 : failureCode();
    }

    void cancel() override
    {
        if (m_open)
            m_writer.cancel();
        m_open = false;
    }

    void setAbortFlag(const std::atomic<bool>* abort) override { m_writer.setAbortFlag(abort); }

private:
    int failureCode() const { return m_writer.fileFailed() ? kErrDestinationUnwritable : kErrEncoder; }

    app::ape::ApeWriter m_writer;
    app::ape::ApeTags m_tags;
    int m_level;
    PcmFormat m_format;
    bool m_open = false;
};

} // namespace

std::unique_ptr<AudioSink> makeApeSink(int level, const SourceInfo& source, int* code, QString* error)
{
    if (level < 0 || level > 4) {
        *code = kErrUnsupportedFormat;
        *error = QStringLiteral("APE compression level must be 0 to 4, not %1").arg(level);
        return nullptr;
    }
    // Mono and stereo keep their layout; more channels are written as stereo, and a count of zero
    // or less becomes mono.
    return std::make_unique<ApeSink>(level, source.sampleRate, std::clamp(source.channels, 1, 2));
}

} // namespace app::conv
