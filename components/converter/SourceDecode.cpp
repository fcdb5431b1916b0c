/*
 * Decodes and reshapes audio for SourceReader::Impl. nextFrame pulls decoded frames from FFmpeg,
 * feeding packets of the chosen stream when the decoder asks. convert turns a slice of the current
 * frame into the output PcmFormat, either by pointing at the frame's own planes or through
 * swresample into outBuf. clip caps output at the range length scaled to the output rate. Once
 * input has ended, drain empties the resampler and pads with silence until outProduced reaches the
 * length the consumed input implies. Results come back through outPtrs, which point into the frame
 * or outBuf and change on the next call.
 */
#include "components/converter/SourceReaderImpl.h"

#include <algorithm>

namespace app::conv {

// Returns 1 with a frame in frame, 0 when the decoder is fully drained, or a negative error code.
// The decoder is always asked first, and a packet is read only on EAGAIN.
int SourceReader::Impl::nextFrame(QString* error)
{
    for (;;) {
        int r = avcodec_receive_frame(dec, frame);
        if (r == 0) {
            ++decoded;
            return 1;
        }
        if (r == AVERROR_EOF)
            return 0;
        if (r != AVERROR(EAGAIN)) {
            // A frame the decoder could not make: skip it as players do, unless nothing decodes at all.
            if (++badPackets > 64 && decoded == 0) {
                *error = QStringLiteral("The source file is damaged: %1").arg(avErrorText(r));
                return -kErrSourceDamaged;
            }
            continue;
        }
        // After the null flush packet no more packets are read.
        if (demuxDone)
            return 0;
        r = av_read_frame(fmt, pkt);
        if (r < 0) {
            // End of file, or a cut-off tail: the length check decides whether that is damage.
            demuxDone = true;
            // Sending a null packet puts the decoder into draining, so later receives give its
            // buffered frames and then AVERROR_EOF.
            avcodec_send_packet(dec, nullptr);
            continue;
        }
        // Packets of other streams are released unused.
        if (pkt->stream_index != streamIndex) {
            av_packet_unref(pkt);
            continue;
        }
        r = avcodec_send_packet(dec, pkt);
        av_packet_unref(pkt);
        // A packet the decoder rejects counts toward the same limit of 64 as a frame it could not
        // make.
        if (r < 0 && r != AVERROR(EAGAIN) && ++badPackets > 64 && decoded == 0) {
            *error = QStringLiteral("The source file is damaged: %1").arg(avErrorText(r));
            return -kErrSourceDamaged;
        }
    }
}

// Grows outBuf to hold at least frames samples per channel and never shrinks it. At least 4096
// frames are allocated, so small requests keep reusing one buffer. On failure outCap stays 0, so
// the next call tries again.
bool SourceReader::Impl::ensureCapacity(int frames)
{
    if (frames <= outCap)
        return true;
    // outBuf[0] holds the single allocation behind all the plane pointers, so it is freed before
    // the pointer array.
    if (outBuf)
        av_freep(&outBuf[0]);
    av_freep(&outBuf);
    outCap = 0;
    const int cap = std::max(frames, 4096);
    if (av_samples_alloc_array_and_samples(&outBuf, nullptr, out.channels, cap, out.sampleFormat, 0) < 0)
        return false;
    outCap = cap;
    return true;
}

int SourceReader::Impl::setUpConverter(QString* error)
{
    // This runs on the first decoded frame, so it sees what the decoder actually gives. swrReady
    // is set first, so a failed setup is not attempted again.
    swrReady = true;
    const auto inFmt = AVSampleFormat(frame->format);
    AVChannelLayout inLayout{};
    // A frame with no ordered layout gets the default layout for its channel count. If the frame
    // gives no count, the header's count is used.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout, frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels
                                                                               : info.channels);
    else
        av_channel_layout_copy(&inLayout, &frame->ch_layout);
    // The rate falls back to the header's rate in the same way.
    const int inRate = frame->sample_rate > 0 ? frame->sample_rate : info.sampleRate;

    // The comparison covers format, rate and channel count, not channel order. When all three
    // match, no resampler is made.
    passThrough = inFmt == out.sampleFormat && inRate == out.sampleRate
        && inLayout.nb_channels == out.channels;
    if (!passThrough) {
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, out.channels);
        // The output layout is the default for out.channels. For example, a 6-channel source with
        // out.channels 2 is downmixed by swresample.
        int r = swr_alloc_set_opts2(&swr, &outLayout, out.sampleFormat, out.sampleRate, &inLayout, inFmt,
                                    inRate, 0, nullptr);
        if (r >= 0)
            r = swr_init(swr);
        av_channel_layout_uninit(&outLayout);
        if (r < 0) {
            av_channel_layout_uninit(&inLayout);
            *error = QStringLiteral("The source audio cannot be converted for the encoder (%1)").arg(avErrorText(r));
            return -kErrUnsupportedFormat;
        }
    }
    av_channel_layout_uninit(&inLayout);
    return 0;
}

int SourceReader::Impl::clip(int n) const
{
    // rangeStart and rangeEnd count source frames. The range length is rescaled to the output
    // rate, rounded to nearest; for example, 44100 frames at 44100 Hz become 48000 at 48000 Hz. n
    // is then cut so that outProduced stops there.
    if (rangeEnd == kNoEnd)
        return n;
    const qint64 target = av_rescale_rnd(rangeEnd - rangeStart, out.sampleRate, info.sampleRate, AV_ROUND_NEAR_INF);
    return int(std::clamp<qint64>(target - outProduced, 0, n));
}

// offset and count are in frames of the current frame. Returns the frames now in outPtrs, which
// can be 0 while the resampler fills its delay, or a negative code.
int SourceReader::Impl::convert(qint64 offset, int count, QString* error)
{
    if (!swrReady) {
        if (int r = setUpConverter(error); r < 0)
            return r;
    }
    const auto inFmt = AVSampleFormat(frame->format);
    const int bps = av_get_bytes_per_sample(inFmt);
    const int planes = av_sample_fmt_is_planar(inFmt) ? frame->ch_layout.nb_channels : 1;
    // A planar plane advances one sample size per frame, while a packed frame spans all channels.
    // For example, packed s16 stereo steps 4 bytes.
    const qint64 step = av_sample_fmt_is_planar(inFmt) ? bps : qint64(bps) * frame->ch_layout.nb_channels;
    const uint8_t* in[AV_NUM_DATA_POINTERS] = {};
    for (int p = 0; p < planes && p < AV_NUM_DATA_POINTERS; ++p)
        in[p] = frame->extended_data[p] + offset * step;

    int n = 0;
    if (passThrough) {
        for (int p = 0; p < planes && p < AV_NUM_DATA_POINTERS; ++p)
            outPtrs[p] = in[p];
        n = count;
    } else {
        // swr_get_out_samples bounds the output for count input frames plus what is buffered, and
        // outBuf is grown to that bound first.
        const int need = swr_get_out_samples(swr, count);
        if (need < 0 || !ensureCapacity(need)) {
            *error = QStringLiteral("Out of memory while converting");
            return -kErrEncoder;
        }
        n = swr_convert(swr, outBuf, outCap, in, count);
        if (n < 0) {
            *error = QStringLiteral("Resampling failed (%1)").arg(avErrorText(n));
            return -kErrEncoder;
        }
        // Pointers past the output's plane count are nulled: packed output has one plane, planar
        // output has out.channels.
        for (int p = 0; p < AV_NUM_DATA_POINTERS; ++p)
            outPtrs[p] = p < (av_sample_fmt_is_planar(out.sampleFormat) ? out.channels : 1) ? outBuf[p] : nullptr;
    }
    n = clip(n);
    outProduced += n;
    return n;
}

// Called again and again after input ends, returning one batch per call. First the resampler's
// buffered tail is flushed, cut to the expected length. Then silence fills any shortfall. A call
// with nothing left marks the reader Finished and returns 0.
int SourceReader::Impl::drain(QString* error)
{
    if (swr) {
        const int need = swr_get_out_samples(swr, 0);
        if (need > 0) {
            if (!ensureCapacity(need)) {
                *error = QStringLiteral("Out of memory while converting");
                return -kErrEncoder;
            }
            int n = swr_convert(swr, outBuf, outCap, nullptr, 0);
            if (n > 0) {
                for (int p = 0; p < AV_NUM_DATA_POINTERS; ++p)
                    outPtrs[p] = p < (av_sample_fmt_is_planar(out.sampleFormat) ? out.channels : 1) ? outBuf[p]
                                                                                                   : nullptr;
                // The target is the consumed source frames rescaled to the output rate. For
                // example, 22050 frames at 22050 Hz become 44100 at 44100 Hz.
                const qint64 target = av_rescale_rnd(consumed, out.sampleRate, info.sampleRate, AV_ROUND_NEAR_INF);
                n = int(std::clamp<qint64>(target - outProduced, 0, n));
                if (n > 0) {
                    outProduced += n;
                    return n;
                }
            }
        }
    }
    // A resampler may give a frame or two less than the exact length: fill with silence.
    const qint64 target = av_rescale_rnd(consumed, out.sampleRate, info.sampleRate, AV_ROUND_NEAR_INF);
    if (outProduced < target) {
        // Padding comes at most 4096 frames per call; a 5000-frame shortfall gives 4096, then 904.
        const int pad = int(std::min<qint64>(target - outProduced, 4096));
        if (!ensureCapacity(pad)) {
            *error = QStringLiteral("Out of memory while converting");
            return -kErrEncoder;
        }
        av_samples_set_silence(outBuf, 0, pad, out.channels, out.sampleFormat);
        for (int p = 0; p < AV_NUM_DATA_POINTERS; ++p)
            outPtrs[p] = p < (av_sample_fmt_is_planar(out.sampleFormat) ? out.channels : 1) ? outBuf[p] : nullptr;
        outProduced += pad;
        return pad;
    }
    stage = Stage::Finished;
    return 0;
}

} // namespace app::conv
