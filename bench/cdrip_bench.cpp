// Times the CD ripper control against the command lines on the same
// generated 10-minute disc image, alternating them for a few rounds, and
// prints the ratio of their median times (control / command line):
//   WAV: the control, cd-paranoia (full checks, its default) and cd-paranoia -Z
//        (plain reads, what the control does on an image), and a plain libcdio
//        sector-read loop into a WAV file synced once;
//   MP3: the control against cd-paranoia -Z | lame with the same settings.
//
//   bench_cdrip_bench [rounds] [wav]      (wav: the WAV cases only)
#include "components/cdrip/cAudioCDRipper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cdio/cdio.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

using app::cAudioCDRipper;

namespace {

// 600 s at 44100 Hz is 26,460,000 stereo frames of 4 bytes, or 105,840,000 bytes: exactly 45,000
// CD sectors of 2352 bytes, so the track ends on a whole sector.
constexpr int kSeconds = 600;

// One 10-minute audio track of a tone with some noise, as BIN/CUE.
bool writeImage(const QString& dir)
{
    QFile bin(dir + QStringLiteral("/disc.bin"));
    if (!bin.open(QIODevice::WriteOnly))
        return false;
    const qint64 frames = qint64(kSeconds) * 44100;
    // Holds 4704 interleaved stereo frames, which is 18,816 bytes or 8 sectors of 2352 bytes per
    // write.
    std::vector<qint16> block(2 * 4704);
    uint32_t noise = 12345;
    // The outer loop has no increment of its own; the inner loop advances i, and the last pass
    // takes only the frames left.
    for (qint64 i = 0; i < frames;) {
        const int n = int(std::min<qint64>(4704, frames - i));
        for (int k = 0; k < n; ++k, ++i) {
            // A linear congruential step; noise >> 8 is a 24-bit value, so dividing by 8388608 and
            // subtracting 1 gives a value in [-1, 2).
            noise = noise * 1664525u + 1013904223u;
            const double t = double(i) / 44100;
            // The peak is about 0.4 + 0.2 + 0.05 = 0.65, so x * 32767 stays inside the 16-bit
            // range; the right channel is the left at 0.8 times the level.
            const double x = 0.4 * std::sin(2 * M_PI * 440 * t) + 0.2 * std::sin(2 * M_PI * 1234.5 * t)
                + 0.05 * (double(noise >> 8) / 8388608.0 - 1.0);
            block[2 * k] = qint16(x * 32767);
            block[2 * k + 1] = qint16(x * 0.8 * 32767);
        }
        // The result of each write is not checked here; bin.error() is tested once at the end
        // instead.
        bin.write(reinterpret_cast<const char*>(block.data()), qint64(n) * 4);
    }
    // The sheet names disc.bin without a folder, so it must stay beside the bin; it holds one
    // audio track starting at 00:00:00.
    QFile cue(dir + QStringLiteral("/disc.cue"));
    return bin.error() == QFileDevice::NoError && cue.open(QIODevice::WriteOnly)
        && cue.write("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n") > 0;
}

// Meant to match the lame arguments in main: 128 kbit/s, 44.1 kHz, quality 5.
app::Mp3EncoderSettings mp3Settings()
{
    app::Mp3EncoderSettings s{};
    s.Bitrate = 128;
    s.SampleRate = 44100;
    s.Mode = 1;
    s.Quality = 5;
    s.Original = -1;
    s.WriteVbrTag = -1;
    return s;
}

// Returns the wall seconds from StartRip until Done, or -1 on Error. Format 1 gives WAV and 3
// gives MP3, as the cases use them. The environment variable is set before the ripper is
// constructed, and only the rip itself is timed, not the device search.
double timeControl(const QString& cue, int format, const QString& out)
{
    qputenv("TREVANTO_CD_IMAGES", QFile::encodeName(cue));
    cAudioCDRipper c;
    int index = -1;
    // Picks the device whose name equals the cue path; if none matches, -1 is passed to
    // setDeviceIndex.
    for (int i = 0; i < c.GetDeviceCount(); ++i)
        if (c.GetDeviceName(i) == cue)
            index = i;
    c.setDeviceIndex(index);
    c.setTrackNumber(1);
    c.setDestinationFormat(format);
    c.SetWAVFormat(app::WavFormatSettings{44100, 2, 16});
    c.SetMP3Format(mp3Settings());
    c.setDestinationFile(out);
    QEventLoop loop;
    bool ok = false;
    // The loop ends on either event, but ok is set only by Done.
    QObject::connect(&c, &cAudioCDRipper::Done, &loop, [&] { ok = true; loop.quit(); });
    QObject::connect(&c, &cAudioCDRipper::Error, &loop, [&](int code, const QString& text) {
        std::fprintf(stderr, "control: error %d: %s\n", code, qPrintable(text));
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    c.StartRip();
    loop.exec();
    return ok ? t.nsecsElapsed() / 1e9 : -1;
}

// Runs the programs as a pipeline, each one's output into the next one's input.
double timePipeline(const QList<QStringList>& commands)
{
    // Every stdout-to-stdin link is made before any process starts, as QProcess needs; the
    // unique_ptrs keep the processes alive until the function returns.
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < commands.size(); ++i) {
        procs.push_back(std::make_unique<QProcess>());
        if (i > 0)
            procs[i - 1]->setStandardOutputProcess(procs[i].get());
    }
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < commands.size(); ++i) {
        QStringList args = commands[i];
        const QString program = args.takeFirst();
        procs[i]->start(program, args);
    }
    bool ok = true;
    // Each process is waited for in turn, even after an earlier one has failed, so a failure
    // reports -1 only after the whole pipeline has ended; only the exit code is checked.
    for (int i = 0; i < commands.size(); ++i) {
        if (!procs[i]->waitForFinished(-1) || procs[i]->exitCode() != 0) {
            std::fprintf(stderr, "%s failed: %s\n", qPrintable(commands[i].first()),
                         procs[i]->readAllStandardError().constData());
            ok = false;
        }
    }
    return ok ? t.nsecsElapsed() / 1e9 : -1;
}

// libcdio's sector reads straight into a WAV file, synced once as the
// control syncs its file before the rename: the floor for the WAV case.
double timeSectorLoop(const QString& cue, const QString& out)
{
    // The time includes opening the image and writing the header, as the control's time includes
    // its own setup.
    QElapsedTimer t;
    t.start();
    CdIo_t* cd = cdio_open(QFile::encodeName(cue).constData(), DRIVER_BINCUE);
    if (!cd)
        return -1;
    const lsn_t first = cdio_get_track_lsn(cd, 1);
    const lsn_t end = cdio_get_track_lsn(cd, CDIO_CDROM_LEADOUT_TRACK);
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    // The track length in sectors times 2352 bytes; for this image, 45,000 × 2352 = 105,840,000
    // bytes.
    const quint32 data = quint32(end - first) * 2352;
    // Writes values in host byte order, directly from memory.
    auto put32 = [&](quint32 v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](quint16 v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF");
    put32(36 + data);
    f.write("WAVEfmt ");
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    // The byte rate is 44100 × 2 channels × 2 bytes, and the block align below is 2 × 2 = 4.
    put32(176400);
    put16(4);
    put16(16);
    f.write("data");
    put32(data);
    std::vector<char> buf(2352 * 64);
    // Reads 64 sectors at a time; 45,000 = 703 × 64 + 8, so the last read takes 8 sectors.
    for (lsn_t l = first; l < end; l += 64) {
        const int n = std::min<int>(64, end - l);
        if (cdio_read_audio_sectors(cd, buf.data(), l, unsigned(n)) != DRIVER_OP_SUCCESS)
            return -1;
        f.write(buf.data(), qint64(n) * 2352);
    }
    // The flush moves QFile's buffer into the descriptor; without it, fsync would miss the tail of
    // the data.
    if (!f.flush() || ::fsync(f.handle()) != 0)
        return -1;
    f.close();
    cdio_destroy(cd);
    return t.nsecsElapsed() / 1e9;
}

// For an even count this takes the upper middle value: {1,2,3,4} gives 3. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi returns 0 for text that is not a number, which the max then raises to 1 round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const bool wavOnly = argc > 2 && QByteArray(argv[2]) == "wav";
    QTemporaryDir dir;
    const QString cue = dir.filePath(QStringLiteral("disc.cue"));
    std::printf("generating a 10-minute disc image...\n");
    if (!writeImage(dir.path())) {
        std::fprintf(stderr, "cannot write the image in %s\n", qPrintable(dir.path()));
        return 1;
    }
    const QString wavOut = dir.filePath(QStringLiteral("out.wav"));
    const QString mp3Out = dir.filePath(QStringLiteral("out.mp3"));
    // Reads raw 16-bit signed little-endian 44.1 kHz PCM from stdin ("-"), which is what
    // cd-paranoia -r writes to stdout in the MP3 cases.
    const QStringList lame{"lame", "--quiet", "--noreplaygain", "-r", "-s", "44.1", "--bitwidth", "16", "--signed",
                           "--little-endian", "-b", "128", "-q", "5", "-m", "j", "-", mp3Out};
    struct Case {
        const char* name;
        std::function<double()> control;
        std::function<double()> other;
    };
    const std::vector<Case> cases = {
        {"wav vs cd-paranoia", [&] { return timeControl(cue, 1, wavOut); },
         [&] { return timePipeline({{"cd-paranoia", "-q", "-d", cue, "-w", "1", wavOut}}); }},
        {"wav vs cd-paranoia -Z", [&] { return timeControl(cue, 1, wavOut); },
         [&] { return timePipeline({{"cd-paranoia", "-q", "-Z", "-d", cue, "-w", "1", wavOut}}); }},
        {"wav vs libcdio loop", [&] { return timeControl(cue, 1, wavOut); },
         [&] { return timeSectorLoop(cue, wavOut); }},
        {"mp3 vs cd-paranoia|lame", [&] { return timeControl(cue, 3, mp3Out); },
         [&] { return timePipeline({{"cd-paranoia", "-q", "-d", cue, "-r", "1", "-"}, lame}); }},
        {"mp3 vs cd-paranoia -Z|lame", [&] { return timeControl(cue, 3, mp3Out); },
         [&] { return timePipeline({{"cd-paranoia", "-q", "-Z", "-d", cue, "-r", "1", "-"}, lame}); }},
    };
    std::printf("%-28s %10s %10s %8s\n", "case", "control s", "other s", "ratio");
    for (const Case& k : cases) {
        // With the wav argument, only cases whose name begins with "wav" run.
        if (wavOnly && !QByteArray(k.name).startsWith("wav"))
            continue;
        std::vector<double> mine, theirs;
        for (int r = 0; r < rounds; ++r) {
            ::sync(); // no run pays for the write-back of the one before
            // Both output paths are removed after every run, so neither side finds the other's
            // file, and the sync before each run keeps one run's write-back out of the next.
            mine.push_back(k.control());
            QFile::remove(wavOut);
            QFile::remove(mp3Out);
            ::sync();
            theirs.push_back(k.other());
            QFile::remove(wavOut);
            QFile::remove(mp3Out);
        }
        const double m = median(mine), t = median(theirs);
        // A ratio above 1 means the control was slower; a zero median for the command line prints
        // 0.
        std::printf("%-28s %10.3f %10.3f %8.2f\n", k.name, m, t, t > 0 ? m / t : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
