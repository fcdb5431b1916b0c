#pragma once
// Audio files for tests, made on the spot: WAV files written by a small
// generator, other formats through sox or ffmpeg, and a probe of any file
// through ffprobe.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QList>

namespace fixtures {

struct WavSpec {
    int sampleRate = 44100;
    int channels = 2;
    int bits = 16;            // 8, 16, 24 or 32 (integer PCM)
    double seconds = 1.0;
    double frequency = 440.0; // each further channel is a fifth higher
    double amplitude = 0.5;   // of full scale
    bool noise = false;       // white noise instead of a tone
    quint32 seed = 1;         // for the noise
};

// Writes a PCM WAVE file. Returns false when the file cannot be written.
bool writeWav(const QString& path, const WavSpec& spec);

// A file in dir named name, written by writeWav; empty on failure.
QString makeWav(const QString& dir, const QString& name, const WavSpec& spec = {});

struct ToolResult {
    int exitCode = -1;        // -1: could not be started or timed out
    QByteArray out;
    QByteArray err;
    bool ok() const { return exitCode == 0; }
};

// Runs a program without a shell and waits for it.
ToolResult run(const QString& program, const QStringList& args, int timeoutMs = 60000);

// ffmpeg with -nostdin -y -v error in front of args.
ToolResult ffmpeg(const QStringList& args);
// sox with args as given.
ToolResult sox(const QStringList& args);

// Encodes input into output with ffmpeg, e.g. codecArgs {"-c:a", "libmp3lame", "-b:a", "128k"}.
// tags are written as -metadata key=value. Returns the output path, empty on failure.
QString encode(const QString& input, const QString& output, const QStringList& codecArgs,
               const QMap<QString, QString>& tags = {});

struct Probe {
    bool ok = false;
    QString formatName;       // ffprobe's format_name, e.g. "wav", "mp3", "asf"
    QString codecName;        // of the first audio stream
    QString codecTag;         // e.g. "0x0011"
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    double duration = 0;      // seconds, as the container or stream says
    qint64 bitRate = 0;       // of the stream, 0 when unknown
    QMap<QString, QString> tags;  // format and stream tags, keys in lower case
    QString error;
};

// ffprobe of the first audio stream of a file.
Probe probe(const QString& path);

// The same for many files, several ffprobe processes at a time.
QList<Probe> probeAll(const QStringList& paths);

// Sample frames of the first audio stream, decoded by ffmpeg; -1 on failure.
qint64 decodedFrames(const QString& path);

// The first audio stream decoded by ffmpeg to interleaved 16-bit samples; empty on failure.
QByteArray decodePcm16(const QString& path);

struct MutagenTags {
    bool ok = false;
    QString kind;                 // mutagen's class for the file, e.g. "OggVorbis", "ASF", "MonkeysAudio"
    QMap<QString, QString> tags;  // the first value of each tag, keys as the format spells them
    QString error;
};

// The tags of a file as mutagen (Debian's, under /usr/bin/python3) reads them.
MutagenTags mutagenTags(const QString& path);

} // namespace fixtures
