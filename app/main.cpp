// The program's entry point.
#include <QApplication>

#include "core/AppIdentity.h"

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    app::InitAppIdentity();
    QApplication::setApplicationName(app::g_sProductName);
    QApplication::setApplicationVersion(app::g_sFullVersion);
    return 0;
}
