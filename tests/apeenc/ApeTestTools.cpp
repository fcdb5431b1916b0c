/*
 * Drives both ends of the APE encoder tests. encodeFile feeds interleaved samples to an ApeWriter
 * in pieces and names the step that failed. decodeWithFfmpeg demuxes and decodes in-process and
 * re-interleaves FFmpeg's planar frames. decodeWithJmac runs the Java decoder as a child process
 * and parses the WAV file it writes. firstMismatch compares decoded samples with the input, and
 * jmacJar's path is the jar that every Java run starts.
 */
#include "ApeTestTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace apetest {

QString encodeFile(const QString& path, const std::vector<int16_t>& pcm, int rate, int channels, int level,
                   const app::ape::ApeTags& tags, size_t chunk, int workers)
{
    app::ape::ApeWriter writer;
    writer.setWorkers(workers);
    QString error;
    if (!writer.open(path, rate, channels, 16, level, &error))
        return QStringLiteral("open: ") + error;
    // Counts whole sample frames: 10 samples in 2 channels give 5 frames, and a trailing odd
    // sample is never written.
    const size_t frames = pcm.size() / size_t(channels);
    if (chunk == 0)
        chunk = std::max<size_t>(frames, 1);
    for (size_t pos = 0; pos < frames; pos += chunk) {
        // The last piece is whatever remains: 80000 frames in pieces of 73727 give writes of 73727
        // and 6273.
        if (!writer.write(pcm.data() + pos * channels, std::min(chunk, frames - pos), &error))
            return QStringLiteral("write: ") + error;
    }
    if (!writer.finish(tags, &error))
        return QStringLiteral("finish: ") + error;
    return {};
}

Decoded decodeWithFfmpeg(const QString& path)
{
    Decoded out;
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) {
        out.error = QStringLiteral("ffmpeg cannot open the file");
        return out;
    }
    AVCodecContext* cc = nullptr;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto cleanup = [&] {
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&cc);
        avformat_close_input(&fmt);
    };
    // The container tags are collected before the stream check, so they are filled in even when
    // that check fails.
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(fmt->metadata, "", e, AV_DICT_IGNORE_SUFFIX)))
        out.tags.insert(QString::fromUtf8(e->key), QString::fromUtf8(e->value));

    if (avformat_find_stream_info(fmt, nullptr) < 0 || fmt->nb_streams != 1
        || fmt->streams[0]->codecpar->codec_id != AV_CODEC_ID_APE) {
        out.error = QStringLiteral("not an APE stream");
        cleanup();
        return out;
    }
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_APE);
    cc = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(cc, fmt->streams[0]->codecpar);
    // With CRC checks on and explode set, a frame whose CRC does not match makes the decoder
    // return an error, which surfaces as a decoding error here.
    cc->err_recognition |= AV_EF_CRCCHECK | AV_EF_EXPLODE;
    // Planar 16-bit output is required because drain casts each channel's plane to int16_t.
    if (avcodec_open2(cc, codec, nullptr) < 0 || cc->sample_fmt != AV_SAMPLE_FMT_S16P) {
        out.error = QStringLiteral("cannot open the APE decoder for 16-bit output");
        cleanup();
        return out;
    }
    out.rate = cc->sample_rate;
    out.channels = cc->ch_layout.nb_channels;

    // Takes every frame the decoder has ready and puts sample i of channel c at base + i *
    // channels + c. EAGAIN (needs more input) and EOF count as success; any other code is a
    // failure.
    auto drain = [&]() -> bool {
        int r;
        while ((r = avcodec_receive_frame(cc, frame)) == 0) {
            const size_t base = out.pcm.size();
            out.pcm.resize(base + size_t(frame->nb_samples) * out.channels);
            for (int c = 0; c < out.channels; ++c) {
                const auto* src = reinterpret_cast<const int16_t*>(frame->extended_data[c]);
                for (int i = 0; i < frame->nb_samples; ++i)
                    out.pcm[base + size_t(i) * out.channels + c] = src[i];
            }
        }
        return r == AVERROR(EAGAIN) || r == AVERROR_EOF;
    };
    int r;
    while ((r = av_read_frame(fmt, pkt)) >= 0) {
        const int sent = avcodec_send_packet(cc, pkt);
        // The packet is released right after sending so the same AVPacket can be reused on the
        // next read.
        av_packet_unref(pkt);
        if (sent < 0 || !drain()) {
            out.error = QStringLiteral("ffmpeg reports a decoding error");
            cleanup();
            return out;
        }
    }
    if (r != AVERROR_EOF) {
        out.error = QStringLiteral("ffmpeg reports a read error");
    } else {
        // A null packet flushes the decoder so the frames it still buffers come out in the final
        // drain.
        avcodec_send_packet(cc, nullptr);
        if (!drain())
            out.error = QStringLiteral("ffmpeg reports a decoding error at the end");
    }
    cleanup();
    return out;
}

long long firstMismatch(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    const size_t n = std::min(a.size(), b.size());
    // Only the common prefix is compared. If a has 5 samples and b has the same first 3, the
    // result is 3.
    const auto it = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
    if (it.first != a.begin() + static_cast<std::ptrdiff_t>(n))
        return it.first - a.begin();
    return a.size() == b.size() ? -1 : static_cast<long long>(n);
}

QString jmacJar()
{
    const QString jar = QStringLiteral("/usr/share/java/jmac.jar");
    return QFileInfo::exists(jar) ? jar : QString();
}

namespace {

QString runJmac(const QStringList& args, int* exitCode)
{
    QProcess p;
    // Merging the channels puts the exception trace into the output that the callers search.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // No performance-data file in /tmp, and the JVM's temporary files in the run's folders.
    p.start(QStringLiteral("java"), QStringList{QStringLiteral("-XX:-UsePerfData"),
                                                QStringLiteral("-Djava.io.tmpdir=") + QDir::tempPath(),
                                                QStringLiteral("-jar"), jmacJar()}
                                        + args);
    // After two minutes the exit code is set to -1, so callers treat the run as a failure.
    if (!p.waitForFinished(120000)) {
        *exitCode = -1;
        return QStringLiteral("jmac did not finish");
    }
    *exitCode = p.exitCode();
    return QString::fromLocal8Bit(p.readAll());
}

} // namespace

QString jmacVerifyProblems(const QString& apePath)
{
    int code = 0;
    const QString output = runJmac({QStringLiteral("v"), apePath}, &code);
    // The tool's exit code alone does not show a bad file, so its output is searched. A missing
    // "Verifying" line also counts as a problem.
    if (code != 0 || output.contains(QLatin1String("Exception")) || output.contains(QLatin1String("Invalid"))
        || !output.contains(QLatin1String("Verifying")))
        return output.isEmpty() ? QStringLiteral("exit code %1").arg(code) : output;
    return {};
}

Decoded decodeWithJmac(const QString& apePath, const QString& wavPath)
{
    Decoded out;
    int code = 0;
    const QString output = runJmac({QStringLiteral("d"), apePath, wavPath}, &code);
    if (code != 0 || output.contains(QLatin1String("Exception"))) {
        out.error = output;
        return out;
    }
    QFile f(wavPath);
    if (!f.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("jmac wrote no WAV file");
        return out;
    }
    const QByteArray wav = f.readAll();
    // Walk the RIFF chunks for "fmt " and "data".
    qsizetype pos = 12;
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        const auto size = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        const char* body = wav.constData() + pos + 8;
        // In the fmt chunk the channel count is at offset 2 and the sample rate at offset 4.
        if (id == "fmt " && size >= 16) {
            out.channels = qFromLittleEndian<quint16>(body + 2);
            out.rate = static_cast<int>(qFromLittleEndian<quint32>(body + 4));
        } else if (id == "data") {
            // The declared size is clamped to the bytes actually present, then halved for 16-bit
            // samples.
            const qsizetype n = std::min<qsizetype>(size, wav.size() - pos - 8) / 2;
            out.pcm.resize(size_t(n));
            for (qsizetype i = 0; i < n; ++i)
                out.pcm[size_t(i)] = qFromLittleEndian<qint16>(body + 2 * i);
            return out;
        }
        // Chunks are padded to an even length: a 17-byte chunk advances pos by 8 + 17 + 1 = 26.
        pos += 8 + size + (size & 1);
    }
    out.error = QStringLiteral("no data chunk in jmac's WAV file");
    return out;
}

} // namespace apetest
