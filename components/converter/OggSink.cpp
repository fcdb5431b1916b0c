/*
 * Encodes planar float PCM to Ogg Vorbis. makeOggSink checks the settings, clamps the channel
 * count and configures the vorbis_info through setUp before handing out the sink. open writes the
 * three Vorbis header packets, with the tag texts as comments, and flushes them to the file. write
 * feeds samples to the analysis buffer, and drain turns finished blocks into packets and pages;
 * finish marks the end of the input and drains the rest. The libvorbis and libogg states are set
 * up only in open, and m_started tells the destructor whether they must be cleared.
 */
#include "components/converter/OggSink.h"

#include "components/converter/OutputFile.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <vorbis/vorbisenc.h>

namespace app::conv {
namespace {

class OggSink final : public AudioSink {
public:
    // The sink asks its source for planar float at the source's own rate. vorbis_analysis_buffer
    // takes that layout plane by plane.
    OggSink(int rate, int channels) : m_format{rate, channels, AV_SAMPLE_FMT_FLTP}
    {
        vorbis_info_init(&m_vi);
    }
    // m_vd, m_vb and m_os exist only once open has reached their init calls. m_vi was initialised
    // in the constructor, so it is cleared in every case.
    ~OggSink() override
    {
        if (m_started) {
            ogg_stream_clear(&m_os);
            vorbis_block_clear(&m_vb);
            vorbis_dsp_clear(&m_vd);
        }
        vorbis_info_clear(&m_vi);
    }

    // 0 or the libvorbisenc error.
    int setUp(const OggEncoderSettings& s)
    {
        // Mode 2 is managed bitrate with only a nominal rate; the two -1s leave the maximum and
        // minimum unset. NominalBitrate is in kbit/s, so 128 becomes 128000. Any other mode goes
        // to VBR, where Quality 0..100 becomes 0.0..1.0; for example, 40 gives 0.4.
        if (s.Mode == 2)
            return vorbis_encode_init(&m_vi, m_format.channels, m_format.sampleRate, -1,
                                      long(s.NominalBitrate) * 1000, -1);
        return vorbis_encode_init_vbr(&m_vi, m_format.channels, m_format.sampleRate, float(s.Quality) / 100.0f);
    }

    PcmFormat format() const override { return m_format; }

    int open(const QString& path, const TagSet& tags, QString* error) override
    {
        if (int r = m_file.open(path, "wb", error); r != 0)
            return r;
        vorbis_comment vc;
        vorbis_comment_init(&vc);
        // Blank or whitespace-only texts are left out. Other texts are trimmed and stored as
        // UTF-8.
        auto add = [&vc](const char* key, const QString& value) {
            if (!value.trimmed().isEmpty())
                vorbis_comment_add_tag(&vc, key, value.trimmed().toUtf8().constData());
        };
        add("TITLE", tags.title);
        add("ARTIST", tags.artist);
        add("ALBUM", tags.album);
        add("DATE", tags.year);
        add("COMMENT", tags.comment);
        add("GENRE", tags.genre);
        add("TRACKNUMBER", tags.track);

        vorbis_analysis_init(&m_vd, &m_vi);
        vorbis_block_init(&m_vd, &m_vb);
        // The stream serial number is random, and clearing the top bit keeps it non-negative as an
        // int.
        ogg_stream_init(&m_os, int(QRandomGenerator::global()->generate() & 0x7fffffff));
        m_started = true;
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&m_vd, &vc, &header, &comments, &codebooks);
        ogg_stream_packetin(&m_os, &header);
        ogg_stream_packetin(&m_os, &comments);
        ogg_stream_packetin(&m_os, &codebooks);
        // The comment structure is cleared only after its packet has been made and put into the
        // stream.
        vorbis_comment_clear(&vc);
        // The audio starts on a page of its own.
        ogg_page page;
        // ogg_stream_flush forces out pages even when they are not full, and returns 0 once
        // nothing is left.
        while (ogg_stream_flush(&m_os, &page) != 0)
            if (!putPage(page, error))
                return kErrDestinationUnwritable;
        return 0;
    }

    int write(const uint8_t* const* data, int frames, QString* error) override
    {
        // Input goes in chunks of at most 4096 frames, each drained before the next. For example,
        // 10000 frames go in as 4096, 4096 and 1808.
        for (int done = 0; done < frames;) {
            const int n = std::min(frames - done, 4096);
            float** buffer = vorbis_analysis_buffer(&m_vd, n);
            // data holds one float plane per channel, and done offsets into each plane.
            for (int c = 0; c < m_format.channels; ++c)
                std::memcpy(buffer[c], reinterpret_cast<const float*>(data[c]) + done, sizeof(float) * size_t(n));
            vorbis_analysis_wrote(&m_vd, n);
            if (int r = drain(error); r != 0)
                return r;
            done += n;
        }
        return 0;
    }

    int finish(QString* error) override
    {
        // Writing zero frames tells libvorbis the input has ended. The drain that follows then
        // gives out the last blocks before the file is flushed and closed.
        vorbis_analysis_wrote(&m_vd, 0);
        if (int r = drain(error); r != 0)
            return r;
        return m_file.finish(error);
    }

    // Only the file is closed; the encoder states are left for the destructor.
    void cancel() override { m_file.close(); }

private:
    int drain(QString* error)
    {
        // Each block that is ready is analysed and passed through the bitrate manager, which may
        // hold packets back. Each packet it releases goes into the stream, and each full page is
        // written header first, then body.
        while (vorbis_analysis_blockout(&m_vd, &m_vb) == 1) {
            if (vorbis_analysis(&m_vb, nullptr) < 0 || vorbis_bitrate_addblock(&m_vb) < 0) {
                *error = QStringLiteral("The OGG encoder failed");
                return kErrEncoder;
            }
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_vd, &packet) == 1) {
                ogg_stream_packetin(&m_os, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_os, &page) != 0) {
                    if (!putPage(page, error))
                        return kErrDestinationUnwritable;
                    if (ogg_page_eos(&page))
                        break;
                }
            }
        }
        return 0;
    }

    bool putPage(const ogg_page& page, QString* error)
    {
        return m_file.put(page.header, size_t(page.header_len), error) == 0
               && m_file.put(page.body, size_t(page.body_len), error) == 0;
    }

    PcmFormat m_format;
    vorbis_info m_vi;
    vorbis_dsp_state m_vd{};
    vorbis_block m_vb{};
    ogg_stream_state m_os{};
    bool m_started = false;
    OutputFile m_file;
};

} // namespace

std::unique_ptr<AudioSink> makeOggSink(const OggEncoderSettings& s, const SourceInfo& source, int* code,
                                       QString* error)
{
    *code = kErrUnsupportedFormat;
    // *code is set to unsupported up front so that every early return here reports it. Only a sink
    // whose setup succeeded gets 0.
    if (s.Mode != 0 && s.Mode != 2) {
        *error = QStringLiteral("Unknown OGG mode %1").arg(s.Mode);
        return nullptr;
    }
    if (s.Mode == 0 && (s.Quality < 0 || s.Quality > 100)) {
        *error = QStringLiteral("OGG quality must be 0 to 100, not %1").arg(s.Quality);
        return nullptr;
    }
    if (s.Mode == 2 && s.NominalBitrate <= 0) {
        *error = QStringLiteral("OGG nominal bit rate must be above 0, not %1").arg(s.NominalBitrate);
        return nullptr;
    }
    // The rate comes from the source, and the channel count is clamped to 1..8. A 10-channel
    // source is therefore encoded as 8, which format() then asks for.
    const int channels = std::clamp(source.channels, 1, 8);
    auto sink = std::make_unique<OggSink>(source.sampleRate, channels);
    // The vorbis_encode_init calls fail for rate, channel and quality or bitrate combinations they
    // cannot set up. The message names the mode that was tried.
    if (sink->setUp(s) != 0) {
        *error = s.Mode == 2
            ? QStringLiteral("The OGG encoder cannot code %1 Hz, %2 channel(s) at a nominal %3 kbit/s")
                  .arg(source.sampleRate).arg(channels).arg(s.NominalBitrate)
            : QStringLiteral("The OGG encoder cannot code %1 Hz, %2 channel(s) at quality %3")
                  .arg(source.sampleRate).arg(channels).arg(s.Quality);
        return nullptr;
    }
    *code = 0;
    return sink;
}

} // namespace app::conv
