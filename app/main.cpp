// The program's entry point.
#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

#include "base/common/AppIdentity.h"
#include "base/common/Installation.h"
#include "base/mainwindow/StartUpRules.h"
#include "gui/mainwindow/StartUp.h"

namespace {

// "trevanto --install <dir>": the set-up step. Needs no display.
int runInstall(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: trevanto --install <folder holding trevanto.reg and share/>\n";
        return 2;
    }
    QStringList done;
    QString error;
    const bool ok = app::InstallFromFolder(QString::fromLocal8Bit(argv[2]), done, error);
    for (const QString& line : done)
        out << line << '\n';
    out.flush();
    if (!ok) {
        err << "trevanto --install: " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--install") == 0)
        return runInstall(argc, argv);

    QApplication qapp(argc, argv);
    // The program ends with the main window's unload, not when its last
    // window is hidden (the main window may sit in the tray).
    QApplication::setQuitOnLastWindowClosed(false);
    app::InitAppIdentity();
    QApplication::setApplicationName(app::g_sProductName);
    QApplication::setApplicationVersion(app::g_sFullVersion);
    if (!app::Main(app::ArgumentText(QApplication::arguments().mid(1))))
        return 0;
    return qapp.exec();
}
