// Times the audio editor control opening a generated 60-minute WAV file
// (44.1 kHz stereo 16-bit, 635 MB) until its waveform is drawn, for a few
// rounds, and a redraw of the whole hour on its own. The file was just
// written, so it is read from the page cache.
//
//   bench_editor_open_bench [rounds]
#include "components/editor/cAudioEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/BenchWav.h"

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hour.wav"));
    std::printf("generating a 60-minute source...\n");
    if (!bench::writeStereoWav(path, 3600, 0.7, 4242, [](double t, double noise) {
            const double beat = 0.5 + 0.5 * std::sin(2 * M_PI * 0.1 * t);
            return beat * (0.5 * std::sin(2 * M_PI * 330 * t) + 0.1 * noise);
        })) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::vector<double> open, zoom;
    for (int r = 0; r < rounds; ++r) {
        app::cAudioEditor editor;
        editor.resize(1000, 240);
        int loaded = 0;
        QObject::connect(&editor, &app::cAudioEditor::FileLoaded, [&](int, int, int, int, int frames) { loaded = frames; });
        QElapsedTimer t;
        t.start();
        editor.OpenFile(path);
        const QPixmap drawn = editor.grab();   // paints the whole waveform
        open.push_back(t.nsecsElapsed() / 1e9);
        QCoreApplication::processEvents();
        if (loaded != 3600 * 44100 || drawn.isNull()) {
            std::fprintf(stderr, "the file did not load (%d frames)\n", loaded);
            return 1;
        }
        // One second in the middle, then the whole hour again.
        t.restart();
        editor.ZoomRestore();
        (void)editor.grab();
        const double whole = t.nsecsElapsed() / 1e9;
        zoom.push_back(whole);
        std::printf("round %d: open and draw %.3f s, redraw of the whole hour %.4f s\n", r + 1, open.back(), whole);
        std::fflush(stdout);
    }
    std::printf("%-36s %10s\n", "case", "median s");
    std::printf("%-36s %10.3f\n", "open 60-min WAV until drawn", median(open));
    std::printf("%-36s %10.4f\n", "redraw whole hour (1000 px)", median(zoom));
    return 0;
}
