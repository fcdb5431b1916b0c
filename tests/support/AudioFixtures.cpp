/*
 * Produces and inspects audio files for tests. writeWav builds a 44-byte RIFF header and the PCM
 * samples in memory and writes them in one go. The other helpers launch ffmpeg, ffprobe, sox or
 * python3 through run and turn their output into ToolResult, Probe or MutagenTags. ffprobe is
 * asked for JSON limited to the first audio stream, which parseProbe reads, and probeAll runs up
 * to six probes at once while keeping results in input order. Failures come back as empty paths,
 * -1, ok() false or an error text, never as exceptions.
 */
#include "support/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <memory>
#include <vector>

namespace fixtures {
namespace {

// Writes the low byte first, since WAVE fields are little-endian.
void put16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

void put32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// A small xorshift generator, so noise files are the same on every run.
struct Noise {
    quint32 state;
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to [-1, 1): 0 gives -1 and 2^31 gives 0.
        return double(state) / 2147483648.0 - 1.0;
    }
};

Probe parseProbe(const QByteArray& json)
{
    Probe p;
    // Invalid JSON gives an empty object, which ends up in the "no audio stream" branch.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonArray streams = root.value(QStringLiteral("streams")).toArray();
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    if (streams.isEmpty()) {
        p.error = QStringLiteral("no audio stream");
        return p;
    }
    const QJsonObject s = streams.first().toObject();
    p.ok = true;
    p.formatName = format.value(QStringLiteral("format_name")).toString();
    p.codecName = s.value(QStringLiteral("codec_name")).toString();
    p.codecTag = s.value(QStringLiteral("codec_tag")).toString();
    // sample_rate, duration and bit_rate are read as JSON strings and converted, so a missing or
    // non-numeric value becomes 0.
    p.sampleRate = s.value(QStringLiteral("sample_rate")).toString().toInt();
    p.channels = s.value(QStringLiteral("channels")).toInt();
    p.bitsPerSample = s.value(QStringLiteral("bits_per_sample")).toInt();
    // The stream's duration is used when present; otherwise the container's is taken.
    const QString d = s.contains(QStringLiteral("duration")) ? s.value(QStringLiteral("duration")).toString()
                                                             : format.value(QStringLiteral("duration")).toString();
    p.duration = d.toDouble();
    p.bitRate = s.value(QStringLiteral("bit_rate")).toString().toLongLong();
    // Format tags are read before stream tags, and keys are lower-cased. On a clash, such as
    // "TITLE" against "title" or format against stream, the first value seen is kept.
    for (const QJsonObject& o : {format.value(QStringLiteral("tags")).toObject(), s.value(QStringLiteral("tags")).toObject()})
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!p.tags.contains(it.key().toLower()))
                p.tags.insert(it.key().toLower(), it.value().toString());
    return p;
}

QStringList probeArgs(const QString& path)
{
    return {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
            QStringLiteral("-show_entries"),
            QStringLiteral("format=format_name,duration:format_tags:stream=codec_name,codec_tag,sample_rate,"
                           "channels,bits_per_sample,duration,bit_rate:stream_tags"),
            QStringLiteral("-of"), QStringLiteral("json"), path};
}

} // namespace

bool writeWav(const QString& path, const WavSpec& spec)
{
    const int bytes = spec.bits / 8;
    const qint64 frames = qint64(std::llround(spec.seconds * spec.sampleRate));
    // For example, 1 s at 44100 Hz, 2 channels and 16 bits gives 44100 × 2 × 2 = 176400 bytes.
    const quint32 dataSize = quint32(frames * spec.channels * bytes);
    QByteArray b;
    b.reserve(int(44 + dataSize));
    b.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the data.
    put32(b, 36 + dataSize);
    b.append("WAVEfmt ");
    // The fmt chunk is 16 bytes: format 1 (integer PCM), channels, rate, byte rate, block align,
    // bits.
    put32(b, 16);
    put16(b, 1);
    put16(b, quint16(spec.channels));
    put32(b, quint32(spec.sampleRate));
    put32(b, quint32(spec.sampleRate * spec.channels * bytes));
    put16(b, quint16(spec.channels * bytes));
    put16(b, quint16(spec.bits));
    b.append("data");
    put32(b, dataSize);

    // Seed 0 is replaced by 1, because a zero xorshift state would stay zero.
    Noise noise{spec.seed ? spec.seed : 1};
    // This is the signed full scale: 32767 for 16 bits and 127 for 8 bits.
    const double full = std::ldexp(1.0, spec.bits - 1) - 1;
    for (qint64 i = 0; i < frames; ++i) {
        for (int c = 0; c < spec.channels; ++c) {
            // Each channel is 1.5 times the previous one's frequency: 440, 660, then 990 Hz.
            const double f = spec.frequency * std::pow(1.5, c);
            const double x = spec.noise ? noise.next() : std::sin(2 * M_PI * f * double(i) / spec.sampleRate);
            const auto v = qint64(std::llround(x * spec.amplitude * full));
            // 8-bit WAVE samples are unsigned, with 128 as silence. Wider samples are written as
            // the low bytes of v in two's-complement, low byte first.
            if (spec.bits == 8) {
                b.append(char(quint8(v + 128)));
            } else {
                for (int k = 0; k < bytes; ++k)
                    b.append(char((quint64(v) >> (8 * k)) & 0xff));
            }
        }
    }
    QFile f(path);
    // Returns false if the file cannot be opened or the write comes up short.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

QString makeWav(const QString& dir, const QString& name, const WavSpec& spec)
{
    const QString path = QDir(dir).filePath(name);
    return writeWav(path, spec) ? path : QString();
}

ToolResult run(const QString& program, const QStringList& args, int timeoutMs)
{
    ToolResult r;
    QProcess p;
    p.start(program, args);
    // A program that fails to start leaves exitCode at -1 and the output empty.
    if (!p.waitForStarted(10000))
        return r;
    // Closing stdin gives a tool waiting for input an end of file instead of a hang.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        // On timeout the process is killed, exitCode stays -1 and any output is dropped.
        p.kill();
        p.waitForFinished(1000);
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // A crash counts as -1 whatever exitCode holds.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

ToolResult ffmpeg(const QStringList& args)
{
    return run(QStringLiteral("ffmpeg"),
               QStringList{QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-v"),
                           QStringLiteral("error")} + args);
}

ToolResult sox(const QStringList& args) { return run(QStringLiteral("sox"), args); }

QString encode(const QString& input, const QString& output, const QStringList& codecArgs,
               const QMap<QString, QString>& tags)
{
    QStringList args{QStringLiteral("-i"), input};
    args << codecArgs;
    for (auto it = tags.begin(); it != tags.end(); ++it)
        args << QStringLiteral("-metadata") << it.key() + QLatin1Char('=') + it.value();
    args << output;
    // Success needs both exit code 0 and the output file on disk.
    return ffmpeg(args).ok() && QFile::exists(output) ? output : QString();
}

Probe probe(const QString& path)
{
    const ToolResult r = run(QStringLiteral("ffprobe"), probeArgs(path));
    if (!r.ok()) {
        Probe p;
        p.error = QString::fromUtf8(r.err).trimmed();
        return p;
    }
    return parseProbe(r.out);
}

QList<Probe> probeAll(const QStringList& paths)
{
    QList<Probe> results(paths.size());
    const int width = 6;
    // Batches of up to six processes start together and are waited for in order, so the next batch
    // starts only after the current one is done.
    for (int first = 0; first < paths.size(); first += width) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = first; i < std::min<int>(first + width, paths.size()); ++i) {
            running.push_back(std::make_unique<QProcess>());
            running.back()->start(QStringLiteral("ffprobe"), probeArgs(paths[i]));
        }
        for (size_t k = 0; k < running.size(); ++k) {
            QProcess& p = *running[k];
            const int i = first + int(k);
            // A process that failed to start or timed out also lands here, keeping whatever stderr
            // it has while ok stays false.
            if (!p.waitForFinished(60000) || p.exitCode() != 0) {
                results[i].error = QString::fromUtf8(p.readAllStandardError()).trimmed();
                continue;
            }
            results[i] = parseProbe(p.readAllStandardOutput());
        }
    }
    return results;
}

QByteArray decodePcm16(const QString& path)
{
    const ToolResult r = ffmpeg({QStringLiteral("-i"), path, QStringLiteral("-map"), QStringLiteral("0:a:0"),
                                 QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-c:a"),
                                 QStringLiteral("pcm_s16le"), QStringLiteral("-")});
    return r.ok() ? r.out : QByteArray();
}

MutagenTags mutagenTags(const QString& path)
{
    // The script prints one JSON object holding the file's class name and each tag's first value
    // as text. A file mutagen cannot identify gives kind "NoneType" and no tags.
    static const char* const script =
        "import json, sys, mutagen\n"
        "f = mutagen.File(sys.argv[1])\n"
        "tags = {}\n"
        "if f is not None and f.tags is not None:\n"
        "    d = f.tags.as_dict() if hasattr(f.tags, 'as_dict') else {k: f.tags[k] for k in f.tags.keys()}\n"
        "    for k, v in d.items():\n"
        "        v = v if isinstance(v, list) else [v]\n"
        "        tags[k] = str(v[0]) if v else ''\n"
        "print(json.dumps({'kind': type(f).__name__, 'tags': tags}))\n";
    MutagenTags m;
    // With -c the script runs inline, and path becomes sys.argv[1].
    const ToolResult r = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!r.ok()) {
        m.error = QString::fromUtf8(r.err).trimmed();
        return m;
    }
    // Unparseable output leaves kind and tags empty while ok is still true.
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    m.ok = true;
    m.kind = root.value(QStringLiteral("kind")).toString();
    const QJsonObject tags = root.value(QStringLiteral("tags")).toObject();
    for (auto it = tags.begin(); it != tags.end(); ++it)
        m.tags.insert(it.key(), it.value().toString());
    return m;
}

qint64 decodedFrames(const QString& path)
{
    const ToolResult r = ffmpeg({QStringLiteral("-i"), path, QStringLiteral("-map"), QStringLiteral("0:a:0"),
                                 QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-f"),
                                 QStringLiteral("s16le"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"),
                                 QStringLiteral("-")});
    // The audio is downmixed to one 16-bit channel, so each frame is 2 bytes: 1 s at 44100 Hz
    // gives 88200 bytes, or 44100 frames.
    return r.ok() ? r.out.size() / 2 : -1;
}

} // namespace fixtures
