/*
 * Checks MP3 settings against what MPEG frames can carry, then builds a LAME encoder and wraps it
 * in an AudioSink that writes the MP3 file. makeMp3Sink refuses any setting the frame format
 * cannot take with kErrUnsupportedFormat before LAME is started, and hands the configured encoder
 * to Mp3Sink, which owns it from then on. The sink writes the ID3v2 tag in open and the encoded
 * frames in write. In finish it writes the flushed frames, then the ID3v1 tag, then, when asked,
 * the rewritten VBR header. It takes 16-bit interleaved PCM at the chosen rate and channel count.
 */
#include "components/converter/Mp3Sink.h"

#include "components/converter/OutputFile.h"

#include "components/converter/Id3Writer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include <lame/lame.h>

namespace app::conv {
namespace {

// Bit rates a frame header can carry, by MPEG version of the sample rate.
constexpr int kMpeg1Rates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
// The rates below 32 kHz share this table, whose highest entry is 160.
constexpr int kMpeg2Rates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// The VBR header with its LAME extension.
constexpr int kLameHeaderBytes = 156;

// 32, 44.1 and 48 kHz select the MPEG-1 table; the six lower rates select the other.
bool isMpeg1(int sampleRate) { return sampleRate >= 32000; }

bool isMp3SampleRate(int rate)
{
    for (int r : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000})
        if (r == rate)
            return true;
    return false;
}

bool isFrameBitrate(int kbps, int sampleRate)
{
    const auto& table = isMpeg1(sampleRate) ? kMpeg1Rates : kMpeg2Rates;
    return std::find(std::begin(table), std::end(table), kbps) != std::end(table);
}

int lowestBitrate(int sampleRate) { return isMpeg1(sampleRate) ? 32 : 8; }
int highestBitrate(int sampleRate) { return isMpeg1(sampleRate) ? 320 : 160; }

// Installed for LAME's error, debug and message output, so the encoder prints nothing.
void quiet(const char*, va_list) {}

class Mp3Sink final : public AudioSink {
public:
    // Takes ownership of gf, which the destructor closes.
    Mp3Sink(lame_t gf, int rate, int channels, bool vbrTag)
        : m_gf(gf), m_format{rate, channels, AV_SAMPLE_FMT_S16}, m_vbrTag(vbrTag)
    {
    }
    ~Mp3Sink() override
    {
        lame_close(m_gf);
    }

    PcmFormat format() const override { return m_format; }

    int open(const QString& path, const TagSet& tags, QString* error) override
    {
        // "wb+" opens for reading as well as writing, which lame_mp3_tags_fid needs when it goes
        // back into the file.
        if (int r = m_file.open(path, "wb+", error); r != 0)
            return r;
        // Built from the tags given here but written only near the end of finish.
        m_id3v1 = id3v1Tag(tags);
        return put(id3v2Tag(tags), error);
    }

    int write(const uint8_t* const* data, int frames, QString* error) override
    {
        // Interleaved S16 gives a stereo frame two shorts, so block done starts at 2 * done for
        // two channels and at done for one.
        const auto* pcm = reinterpret_cast<const short*>(data[0]);
        for (int done = 0; done < frames;) {
            // At most 8192 frames per call keeps the buffer bounded. Its size of 1.25 × frames +
            // 7200 bytes is LAME's documented worst case, 17440 bytes for a full block.
            const int n = std::min(frames - done, 8192);
            m_buf.resize(size_t(n) * 5 / 4 + 7200);
            const int bytes = m_format.channels == 2
                ? lame_encode_buffer_interleaved(m_gf, const_cast<short*>(pcm + 2 * done), n, m_buf.data(),
                                                 int(m_buf.size()))
                : lame_encode_buffer(m_gf, pcm + done, nullptr, n, m_buf.data(), int(m_buf.size()));
            // A negative count is LAME's error code and goes into the text.
            if (bytes < 0) {
                *error = QStringLiteral("The MP3 encoder failed (%1)").arg(bytes);
                return kErrEncoder;
            }
            if (int r = put(m_buf.data(), size_t(bytes), error); r != 0)
                return r;
            done += n;
        }
        return 0;
    }

    int finish(QString* error) override
    {
        // 7200 bytes is the most LAME's flush can return.
        m_buf.resize(7200);
        const int bytes = lame_encode_flush(m_gf, m_buf.data(), int(m_buf.size()));
        if (bytes < 0) {
            *error = QStringLiteral("The MP3 encoder failed (%1)").arg(bytes);
            return kErrEncoder;
        }
        if (int r = put(m_buf.data(), size_t(bytes), error); r != 0)
            return r;
        if (int r = put(m_id3v1, error); r != 0)
            return r;
        // Rewrites the VBR/Info header frame at the front, behind the ID3v2 tag.
        if (m_vbrTag)
            lame_mp3_tags_fid(m_gf, m_file.get());
        return m_file.finish(error);
    }

    // Only closes the file; the encoder is closed by the destructor, and removing the file is left
    // to the sink's owner.
    void cancel() override { m_file.close(); }

private:
    int put(const QByteArray& bytes, QString* error)
    {
        return put(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()), error);
    }
    int put(const unsigned char* bytes, size_t size, QString* error) { return m_file.put(bytes, size, error); }

    lame_t m_gf;
    PcmFormat m_format;
    bool m_vbrTag;
    OutputFile m_file;
    QByteArray m_id3v1;
    std::vector<unsigned char> m_buf;
};

std::unique_ptr<AudioSink> refuse(lame_t gf, int* code, QString* error, const QString& text)
{
    // gf is null for every refusal made before lame_init.
    if (gf)
        lame_close(gf);
    *code = kErrUnsupportedFormat;
    *error = text;
    return nullptr;
}

} // namespace

std::unique_ptr<AudioSink> makeMp3Sink(const Mp3EncoderSettings& s, const SourceInfo& source, int* code,
                                       QString* error)
{
    const int rate = s.SampleRate;
    // The sink never resamples, so a rate outside these nine is refused here.
    if (!isMp3SampleRate(rate))
        return refuse(nullptr, code, error, QStringLiteral("MP3 does not take a sample rate of %1 Hz").arg(rate));
    if (s.Mode < 0 || s.Mode > 5)
        return refuse(nullptr, code, error, QStringLiteral("Unknown MP3 channel mode %1").arg(s.Mode));
    if (s.Quality < 0 || s.Quality > 9)
        return refuse(nullptr, code, error, QStringLiteral("MP3 quality must be 0 to 9, not %1").arg(s.Quality));
    if (s.VbrMode < 0 || s.VbrMode > 4)
        return refuse(nullptr, code, error, QStringLiteral("Unknown MP3 bit rate mode %1").arg(s.VbrMode));

    // MPEG-1 allows 32 to 320 kbit/s, the lower rates 8 to 160.
    const int low = lowestBitrate(rate), high = highestBitrate(rate);
    const bool variable = s.VbrMode != 0;
    // A constant bit rate must be an exact table entry. For example, 144 passes only below 32000
    // Hz.
    if (!variable && !isFrameBitrate(s.Bitrate, rate))
        return refuse(nullptr, code, error,
                      QStringLiteral("MP3 at %1 Hz cannot be coded at a constant %2 kbit/s").arg(rate).arg(s.Bitrate));
    // The minimum and maximum settings go through Mp3BitrateAt, and a zero from it is taken as a
    // setting not in its list.
    const int vbrMin = Mp3BitrateAt(s.VbrMinBitrate), vbrMax = Mp3BitrateAt(s.VbrMaxBitrate);
    if (variable) {
        if (vbrMin == 0 || vbrMax == 0)
            return refuse(nullptr, code, error, QStringLiteral("The MP3 minimum or maximum bit rate is not in the list"));
        if (vbrMin < low || vbrMax > high || vbrMin > vbrMax)
            return refuse(nullptr, code, error,
                          QStringLiteral("MP3 at %1 Hz takes variable bit rates from %2 to %3 kbit/s, not %4 to %5")
                              .arg(rate).arg(low).arg(high).arg(vbrMin).arg(vbrMax));
        // Mode 3 is average bit rate and uses AbrBitrate instead of VbrQuality; the other variable
        // modes need a quality of 0 to 9.
        if (s.VbrMode != 3 && (s.VbrQuality < 0 || s.VbrQuality > 9))
            return refuse(nullptr, code, error,
                          QStringLiteral("MP3 variable bit rate quality must be 0 to 9, not %1").arg(s.VbrQuality));
        // The average must fit both the frame limits and the chosen minimum and maximum. With 64
        // to 192 at 44100 Hz, an average of 224 is refused.
        if (s.VbrMode == 3 && (s.AbrBitrate < std::max(low, vbrMin) || s.AbrBitrate > std::min(high, vbrMax)))
            return refuse(nullptr, code, error,
                          QStringLiteral("The MP3 average bit rate %1 kbit/s lies outside %2 to %3 kbit/s")
                              .arg(s.AbrBitrate).arg(std::max(low, vbrMin)).arg(std::min(high, vbrMax)));
    }

    // Mono mode takes one channel; "not set" keeps the source's; the others two.
    const int channels = s.Mode == 3 ? 1 : s.Mode == 4 ? std::clamp(source.channels, 1, 2) : 2;
    if (!variable && s.WriteVbrTag != 0) {
        // The header frame of a constant bit rate file has that bit rate too, and
        // LAME leaves the header out where it does not fit such a frame.
        const int frameBytes = (isMpeg1(rate) ? 144000 : 72000) * s.Bitrate / rate;
        const int sideInfo = (isMpeg1(rate) ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17)) + 4
            + (s.ErrorProtection != 0 ? 2 : 0);
        // At 44100 Hz stereo, 144000 × 56 / 44100 gives a 182-byte frame, short of 36 + 156 = 192.
        // So 56 kbit/s is refused and 64 kbit/s, a 208-byte frame, passes.
        if (frameBytes < sideInfo + kLameHeaderBytes)
            return refuse(nullptr, code, error,
                          QStringLiteral("The MP3 VBR header does not fit a %1 kbit/s frame at %2 Hz")
                              .arg(s.Bitrate).arg(rate));
    }
    lame_t gf = lame_init();
    if (!gf)
        return refuse(nullptr, code, error, QStringLiteral("The MP3 encoder cannot start"));
    lame_set_errorf(gf, quiet);
    lame_set_debugf(gf, quiet);
    lame_set_msgf(gf, quiet);
    lame_set_num_channels(gf, channels);
    lame_set_in_samplerate(gf, rate);   // the reader resamples; LAME never does
    lame_set_out_samplerate(gf, rate);
    lame_set_quality(gf, s.Quality);
    lame_set_copyright(gf, s.Copyright != 0);
    lame_set_original(gf, s.Original != 0);
    lame_set_error_protection(gf, s.ErrorProtection != 0);
    lame_set_strict_ISO(gf, s.StrictIso != 0);
    lame_set_bWriteVbrTag(gf, s.WriteVbrTag != 0);
    // The sink writes both ID3 tags itself, so LAME's own tag writing is off.
    lame_set_write_id3tag_automatic(gf, 0);
    // Mode 5 is joint stereo with mid/side forced on every frame.
    switch (s.Mode) {
    case 0: lame_set_mode(gf, STEREO); break;
    case 1: lame_set_mode(gf, JOINT_STEREO); break;
    case 2: lame_set_mode(gf, DUAL_CHANNEL); break;
    case 3: lame_set_mode(gf, MONO); break;
    case 4: break;   // LAME chooses
    case 5:
        lame_set_mode(gf, JOINT_STEREO);
        lame_set_force_ms(gf, 1);
        break;
    }
    // The setting maps straight onto LAME's vbr_mode values, in which 0 is constant bit rate and 3
    // is average bit rate.
    lame_set_VBR(gf, vbr_mode(s.VbrMode));
    if (!variable) {
        lame_set_brate(gf, s.Bitrate);
    } else {
        lame_set_VBR_min_bitrate_kbps(gf, vbrMin);
        lame_set_VBR_max_bitrate_kbps(gf, vbrMax);
        // Without the hard minimum, LAME may go below the minimum bit rate for silent frames.
        lame_set_VBR_hard_min(gf, s.VbrForceMinBitrate != 0);
        if (s.VbrMode == 3)
            lame_set_VBR_mean_bitrate_kbps(gf, s.AbrBitrate);
        else
            lame_set_VBR_quality(gf, float(s.VbrQuality));
    }
    // A setting that LAME rejects only at this stage also ends in kErrUnsupportedFormat, and
    // refuse closes the encoder that was already started.
    if (lame_init_params(gf) < 0)
        return refuse(gf, code, error, QStringLiteral("The MP3 encoder refuses these settings"));
    return std::make_unique<Mp3Sink>(gf, rate, channels, s.WriteVbrTag != 0);
}

} // namespace app::conv
