/*
 * Lists the output formats the speech can be written in and converts the engine's mono 16-bit
 * samples into one of them. audioFormats builds a fixed table once, and formatById looks entries
 * up in it. FormatConverter wraps one libswresample context configured from an input rate and one
 * table entry. convert is called for each block and flush once at the end, and outputFrame maps an
 * input sample index to the output rate.
 */
#include "components/tts/SpeechFormats.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace app::speech {

const QList<AudioFormat>& audioFormats()
{
    static const QList<AudioFormat> list = [] {
        QList<AudioFormat> all;
        const struct { int rate; int khz; } rates[] = {{8000, 8},   {11025, 11}, {12000, 12}, {16000, 16}, {22050, 22},
                                                       {24000, 24}, {32000, 32}, {44100, 44}, {48000, 48}};
        // Ids run consecutively from 4 in rate, then bits, then channel order. So 8000 Hz gives 4
        // for 8-bit mono, 5 for 8-bit stereo, 6 for 16-bit mono and 7 for 16-bit stereo, and the
        // 36 entries end at 39.
        qint32 id = 4;
        for (const auto& r : rates)
            for (const int bits : {8, 16})
                for (const int channels : {1, 2}) {
                    AudioFormat f;
                    f.id = id++;
                    f.rate = r.rate;
                    f.bits = bits;
                    f.channels = channels;
                    f.name = QStringLiteral("SAFT%1kHz%2Bit%3")
                                 .arg(r.khz)
                                 .arg(bits)
                                 .arg(channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
                    all.append(f);
                }
        return all;
    }();
    return list;
}

const AudioFormat* formatById(qint32 id)
{
    // Returns a pointer into the static list, which stays valid for the whole program; an unknown
    // id gives null.
    for (const AudioFormat& f : audioFormats())
        if (f.id == id)
            return &f;
    return nullptr;
}

struct FormatConverter::Impl {
    SwrContext* swr = nullptr;
    AudioFormat format;
    int inputRate = 0;
    ~Impl() { swr_free(&swr); }

    // The buffer is sized from the resampler's upper bound and cut down to the frames produced.
    // Null samples drain what the resampler holds back. A missing context, an error or an empty
    // result all give an empty array.
    QByteArray run(const qint16* samples, int count)
    {
        if (!swr)
            return {};
        const int capacity = swr_get_out_samples(swr, count);
        if (capacity <= 0)
            return {};
        QByteArray out(capacity * format.blockAlign(), Qt::Uninitialized);
        uint8_t* dst = reinterpret_cast<uint8_t*>(out.data());
        const uint8_t* src = reinterpret_cast<const uint8_t*>(samples);
        const int got = swr_convert(swr, &dst, capacity, samples ? &src : nullptr, count);
        if (got <= 0)
            return {};
        out.truncate(got * format.blockAlign());
        return out;
    }
};

// If any set-up step fails, the context is freed, so ok() is false and every convert or flush
// returns empty.
FormatConverter::FormatConverter(int inputRate, const AudioFormat& format) : d(std::make_unique<Impl>())
{
    d->format = format;
    d->inputRate = inputRate;
    AVChannelLayout in = AV_CHANNEL_LAYOUT_MONO;
    AVChannelLayout out{};
    av_channel_layout_default(&out, format.channels);
    const AVSampleFormat outFmt = format.bits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
    // Mono goes to both channels of stereo at full level (not 3 dB down).
    if (swr_alloc_set_opts2(&d->swr, &out, outFmt, format.rate, &in, AV_SAMPLE_FMT_S16, inputRate, 0, nullptr) < 0
        || av_opt_set_double(d->swr, "center_mix_level", 1.0, 0) < 0 || swr_init(d->swr) < 0)
        swr_free(&d->swr);
    av_channel_layout_uninit(&out);
}

FormatConverter::~FormatConverter() = default;

bool FormatConverter::ok() const { return d->swr != nullptr; }

QByteArray FormatConverter::convert(const qint16* samples, int count) { return d->run(samples, count); }

QByteArray FormatConverter::flush() { return d->run(nullptr, 0); }

qint64 FormatConverter::outputFrame(qint64 inputSample) const
{
    // Truncates toward zero. Example: from 22050 Hz to 44100 Hz, input sample 1001 maps to output
    // frame 2002, and to 8000 Hz it maps to 363.
    return d->inputRate > 0 ? inputSample * d->format.rate / d->inputRate : 0;
}

} // namespace app::speech
