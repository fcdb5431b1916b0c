// Measures the items list on 1,000 files (half MP3, half WAV) in the real
// main window on the offscreen platform:
//   open   - opening a list file of 1,000 records (cTreeView1_NodeClick)
//   add    - adding the same 1,000 files to an empty list (AddFilesToList,
//            with the save and the status that follow it)
//   probe  - a bare in-process FFmpeg probe loop over the same files
//            (avformat_open_input, avformat_find_stream_info, close)
//
//   bench_lists_bench [runs=3] [seconds of each file=30]
//
// Prints each run's times, then the medians and each one's ratio to the probe loop.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/RegistryRoutines.h"
#include "base/lists/ItemsListFile.h"
#include "base/settings/AppState.h"
#include "components/winctl/cGrid.h"
#include "gui/mainwindow/frmMain.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/g_frmAudioProp.h"

namespace {

// The number of files copied and listed; the loop below alternates extensions, giving 500 MP3 and
// 500 WAV.
constexpr int kFiles = 1000;

// Sorts the copy and takes the element at size / 2, which for an even count is the upper middle:
// {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives 3. An empty vector gives 0, but runs is at least 1,
// so every vector here holds at least one value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// True only when the program finishes within two minutes, exits normally and returns 0; a timeout,
// a crash or a non-zero exit code all give false.
bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Wall time in milliseconds of opening, probing and closing each file in turn. A file that fails
// to open is skipped, but the time spent trying still counts.
double probeLoop(const QStringList& files)
{
    QElapsedTimer t;
    t.start();
    for (const QString& f : files) {
        AVFormatContext* ctx = nullptr;
        if (avformat_open_input(&ctx, QFile::encodeName(f).constData(), nullptr, nullptr) == 0) {
            avformat_find_stream_info(ctx, nullptr);
            avformat_close_input(&ctx);
        }
    }
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    // The configuration, home and XDG folders all point into the temporary folder. The platform is
    // set before QApplication is built, so the application starts offscreen.
    qputenv("TREVANTO_CONFIG_DIR", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TREVANTO_HOME", QFile::encodeName(root.path() + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/xdg")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // Arguments below 1, or ones that are not numbers (atoi gives 0), become 1.
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 3;
    const int seconds = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 30;
    av_log_set_level(AV_LOG_ERROR);

    // The lists folder under the home folder set above; the list files written below go here.
    const QString lists = root.path() + QStringLiteral("/home/Main/");
    QDir().mkpath(lists);
    app::InitAppIdentity();
    app::RegistryRoutines store;
    store.setHkey(app::HKEY_LOCAL_MACHINE);
    store.setKeyRoot(app::SettingsKeyRoot());
    // The settings store gets these three keys before any window is loaded.
    for (const char* key : {"General", "Events", "ID3 Tags"})
        store.CreateKey(QLatin1String(key));

    // The media: one WAV and its MP3, copied under 500 names each.
    const QString media = root.path() + QStringLiteral("/media/");
    QDir().mkpath(media);
    if (!run(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                        QStringLiteral("sine=frequency=440:duration=%1:sample_rate=44100").arg(seconds), "-ac", "2",
                                        media + "src.wav"})
        || !run(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-y", "-i", media + "src.wav", "-c:a",
                                           "libmp3lame", "-b:a", "128k", "-metadata", "title=Bench",
                                           media + "src.mp3"})) {
        std::fprintf(stderr, "ffmpeg could not make the media\n");
        return 1;
    }
    QStringList files;
    QVector<app::ListRecord> records;
    // Even indexes copy the MP3 and odd ones the WAV, named item0000.mp3, item0001.wav ...
    // item0999.wav. Each path goes both into the probe list and into a record of the list file.
    for (int i = 0; i < kFiles; ++i) {
        const QString ext = i % 2 ? QStringLiteral("wav") : QStringLiteral("mp3");
        const QString path = media + QStringLiteral("item%1.").arg(i, 4, 10, QLatin1Char('0')) + ext;
        QFile::copy(media + "src." + ext, path);
        files << path;
        app::ListRecord r;
        r.incIcon = 1;
        r.itemName = QFileInfo(path).fileName();
        r.file = path;
        r.rangeAll = QStringLiteral("1");
        records << r;
    }
    const QString full = lists + QStringLiteral("Full.flst");
    const QString empty = lists + QStringLiteral("Empty.flst");
    // Full.flst is written once and then reopened in every run.
    app::WriteListFile(full, app::BuildListText(records));

    app::frmOptions().Load();
    app::g_frmAudioProp().Load();
    auto& w = app::frmMain();
    w.Load();
    w.show();

    std::vector<double> opens, adds, probes;
    for (int r = 0; r < runs; ++r) {
        probes.push_back(probeLoop(files));

        QElapsedTimer t;
        t.start();
        // Only the click that opens the full list is timed. The row check after it makes sure the
        // time covers all 1,000 rows.
        w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(full));
        opens.push_back(double(t.nsecsElapsed()) / 1e6);
        if (w.cGrid1->Rows() != kFiles) {
            std::fprintf(stderr, "the list opened with %d rows\n", w.cGrid1->Rows());
            return 1;
        }

        // Untimed preparation: the empty list is written again each run, and the tree is rebuilt
        // so it shows a file written after the window loaded. Opening that file makes the timed
        // add start from an empty list.
        app::WriteListFile(empty, QStringLiteral("\r\n"));
        w.setTree();
        w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(empty));
        t.restart();
        w.AddPathsToList(files);
        adds.push_back(double(t.nsecsElapsed()) / 1e6);
        if (w.cGrid1->Rows() != kFiles) {
            std::fprintf(stderr, "adding gave %d rows\n", w.cGrid1->Rows());
            return 1;
        }
        std::printf("run %d: open %.1f ms, add %.1f ms, probe loop %.1f ms\n", r + 1, opens.back(), adds.back(),
                    probes.back());
    }
    // Each ratio divides by the median probe time: an open median of 450 ms against a probe median
    // of 150 ms prints 3.00 x.
    const double p = median(probes);
    std::printf("median of %d runs over %d files (500 MP3, 500 WAV, %d s each):\n", runs, kFiles, seconds);
    std::printf("  open a list : %.1f ms  (%.2f x the probe loop)\n", median(opens), median(opens) / p);
    std::printf("  add files   : %.1f ms  (%.2f x the probe loop)\n", median(adds), median(adds) / p);
    std::printf("  probe loop  : %.1f ms\n", p);
    app::g_bAppExiting = true;
    w.Unload();
    return 0;
}
