// Times cWaveTTS.SpeakToFile of a 200-word text against the engine's own
// command line (`espeak-ng -w out.wav text`, same voice, same 22050 Hz 16-bit
// mono output), alternating the two for a few rounds, and prints the ratio of
// their median times (control / command line). The first call of the control
// starts the engine; it is timed and shown apart.
//
//   bench_tts_bench [rounds]
#include "components/tts/SpeechEngine.h"
#include "components/tts/cWaveTTS.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Cycles the 37-word sentence until 200 words are gathered, putting a period after every 17th
// word. That places 11 periods inside the text, and the final join adds the twelfth after word
// 200.
QString twoHundredWords()
{
    const QStringList words = QStringLiteral(
        "the recorder keeps every sample it hears and writes them into a wave file while the meter shows how loud "
        "the input is so that nothing gets lost when the disk is slow or the program stops")
                                  .split(QLatin1Char(' '));
    QStringList out;
    for (int i = 0; out.size() < 200; ++i) {
        out << words[i % words.size()];
        if (out.size() % 17 == 0)
            out.last() += QLatin1Char('.');
    }
    return out.join(QLatin1Char(' ')) + QLatin1Char('.');
}

// Upper-middle element of the sorted copy, or -1 when empty; rounds is at least 1, so neither
// vector is ever empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    const QString text = twoHundredWords();
    // The same voice identifier is passed to espeak-ng with -v, so both sides speak with one
    // voice.
    const QString voice = QString::fromUtf8(app::speech::voices().value(0).identifier);

    app::cWaveTTS tts;
    tts.setFormatId(22);
    tts.setRate(0);
    tts.setVolume(100);
    const QString ours = dir.filePath(QStringLiteral("control.wav"));
    const QString theirs = dir.filePath(QStringLiteral("cli.wav"));

    // The first call is timed on its own and kept out of the medians. Times are kept in seconds
    // and printed in ms.
    QElapsedTimer t;
    t.start();
    if (tts.SpeakToFile(text, ours) != 0) {
        std::fprintf(stderr, "SpeakToFile failed\n");
        return 1;
    }
    const double first = t.nsecsElapsed() / 1e9;

    std::vector<double> control, cli;
    // Each round runs the control and then the command line, so slow drift in the machine's load
    // falls on both series alike.
    for (int r = 0; r < rounds; ++r) {
        t.restart();
        if (tts.SpeakToFile(text, ours) != 0)
            return 1;
        control.push_back(t.nsecsElapsed() / 1e9);

        QProcess p;
        t.restart();
        // The text goes to espeak-ng as one argument, without a shell. A two-minute timeout or a
        // non-zero exit stops the bench and prints the tool's error output.
        p.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), voice, QStringLiteral("-w"), theirs, text});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            std::fprintf(stderr, "espeak-ng failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        cli.push_back(t.nsecsElapsed() / 1e9);
    }
    // With medians of 0.8 s for the control and 0.4 s for espeak-ng, the ratio prints 2.00.
    const double c = median(control), e = median(cli);
    std::printf("text: %lld words, voice %s\n", qlonglong(text.split(QLatin1Char(' ')).size()), qPrintable(voice));
    std::printf("files: control %lld bytes, espeak-ng -w %lld bytes\n", QFileInfo(ours).size(), QFileInfo(theirs).size());
    std::printf("first SpeakToFile (engine start included): %.1f ms\n", first * 1000);
    std::printf("SpeakToFile median of %d: %.1f ms\n", rounds, c * 1000);
    std::printf("espeak-ng -w median of %d: %.1f ms\n", rounds, e * 1000);
    std::printf("ratio control / command line: %.2f (first call: %.2f)\n", c / e, first / e);
    return 0;
}
