// Measures start-up: the time from the process start to the main window
// shown with an empty items list, on the offscreen platform. Each run is a
// fresh process (this program started again with --child), running the real
// start-up: settings-key check, splash with its fade-in, the Options window,
// the target-format window and the main window.
//
//   bench_mainwindow_startup_bench [runs=10]
//
// Prints each run and the median. The time from the process start is read
// from the kernel's start time of the process (10 ms steps); the time from
// main() is measured with a monotonic clock.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "base/common/AppIdentity.h"
#include "base/common/RegistryRoutines.h"
#include "gui/mainwindow/StartUp.h"
#include "gui/mainwindow/frmMain.h"

namespace {

// Seconds since boot at which this process started, and now.
double processStartSinceBoot()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Field 22 (starttime), counted after the ")" that closes the command name.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    return fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
}

double nowSinceBoot()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

int child(int argc, char** argv, const QElapsedTimer& sinceMain)
{
    QApplication qapp(argc, argv);
    if (!app::Main(QString()))
        return 2;
    auto& w = app::frmMain();
    if (!w.isVisible())
        return 3;
    const double fromMain = double(sinceMain.nsecsElapsed()) / 1e6;
    const double fromStart = (nowSinceBoot() - processStartSinceBoot()) * 1000.0;
    std::printf("%.1f %.1f\n", fromStart, fromMain);
    return 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, sinceMain);

    QCoreApplication qapp(argc, argv);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 10;

    // A private installation: the settings keys exist, the lists folder is empty.
    QTemporaryDir root;
    qputenv("TREVANTO_CONFIG_DIR", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TREVANTO_HOME", QFile::encodeName(root.path() + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/xdg")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(root.path() + QStringLiteral("/home/Main"));
    app::InitAppIdentity();
    app::RegistryRoutines store;
    store.setHkey(app::HKEY_LOCAL_MACHINE);
    store.setKeyRoot(app::SettingsKeyRoot());
    if (store.CreateKey(QStringLiteral("General")) != QStringLiteral("0")) {
        std::fprintf(stderr, "cannot create the settings key\n");
        return 1;
    }

    std::printf("start-up to the main window shown (offscreen, empty list), %d runs after one warm-up\n", runs);
    std::vector<double> fromStart;
    std::vector<double> fromMain;
    for (int i = 0; i <= runs; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed (exit %d): %s\n", i, p.exitCode(), p.readAllStandardError().constData());
            return 1;
        }
        const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
        if (parts.size() != 2)
            return 1;
        if (i == 0)
            continue;  // the first run creates the empty list and warms the caches
        fromStart.push_back(parts[0].toDouble());
        fromMain.push_back(parts[1].toDouble());
        std::printf("  run %2d: %7.1f ms from process start, %7.1f ms from main()\n", i, fromStart.back(),
                    fromMain.back());
    }
    std::printf("median: %.1f ms from process start (goal < 500 ms), %.1f ms from main()\n", median(fromStart),
                median(fromMain));
    return 0;
}
