// Entry point of every test executable.
//
// Each run gets its own settings folder, program folder and autostart folder,
// and its own home, cache, runtime and temporary folders, so no test (nor a
// tool a test starts) reads or writes the user's real ones or leaves files
// elsewhere in /tmp. Windows run on the offscreen platform unless a display
// was asked for, the real power-off is switched off, and neither the
// desktop nor the shut-down is reached by a test that did not put a recorder
// in its place. The locale and time zone are the same on every machine, a
// disc lookup that names no server of its test's own is refused on this
// machine instead of reaching the internet, and the CD drives are the disc
// images a test lists, never the machine's own.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/cdrip/CdDisc.h"
#include "components/platform/ShellOpen.h"
#include "components/platform/ShutDown.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace {

// The shell service of every test that installs no recorder of its own: it
// opens nothing (no browser, no file manager, no network) and fails the test.
class NoDesktopShell final : public app::ShellService {
public:
    bool openTarget(const QUrl& url, const QString&, QWidget*) override
    {
        ADD_FAILURE() << "the desktop was asked to open " << url.toString().toStdString()
                      << " without a testenv::RecordingShell";
        return false;
    }
};

// The shut-down service of every test that installs no recorder of its own:
// it never reaches the system and fails the test.
class NoShutDown final : public app::ShutDownService {
public:
    app::ShutDownAnswer requestShutDown() override
    {
        ADD_FAILURE() << "a shut-down was requested without a testenv::RecordingShutDown";
        return app::ShutDownAnswer{false, QStringLiteral("not in tests")};
    }
};

// A folder below the run's root, made now, for an environment variable.
bool pointAtFolder(const char* variable, const QString& folder, QFileDevice::Permissions permissions = {})
{
    if (!QDir().mkpath(folder))
        return false;
    if (permissions && !QFile::setPermissions(folder, permissions))
        return false;
    qputenv(variable, QFile::encodeName(folder));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TREVANTO_NO_SHUTDOWN", "1");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIODELAY", "0");
    qputenv("PYTHONDONTWRITEBYTECODE", "1");
    testenv::pinLocaleAndTimeZone();

    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    const QString run = root.path();
    const bool folders = pointAtFolder("HOME", run + QStringLiteral("/user-home"))
                         && pointAtFolder("XDG_CACHE_HOME", run + QStringLiteral("/user-cache"))
                         && pointAtFolder("XDG_DATA_HOME", run + QStringLiteral("/user-data"))
                         && pointAtFolder("XDG_STATE_HOME", run + QStringLiteral("/user-state"))
                         && pointAtFolder("XDG_RUNTIME_DIR", run + QStringLiteral("/user-runtime"),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
                         && pointAtFolder("TMPDIR", run + QStringLiteral("/tmp"))
                         // Every test has the virtual disc writer, writing its images here.
                         && pointAtFolder("TREVANTO_BURN_DIR", run + QStringLiteral("/burn"));
    if (!folders)
        return 2;
    // What SDL's disk driver "plays" when a test names no file of its own.
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(run + QStringLiteral("/sdlaudio.raw")));
    testenv::setRoot(run);

    QApplication app(argc, argv);
    testenv::pointDiscDatabaseAtAClosedPort();
    // A CD drive of the machine (/dev/sr0) never joins the image drives a test lists.
    app::cdrip::setMachineDrivesListed(false);
    ::testing::InitGoogleTest(&argc, argv);
    // A message box that a test did not script fails that test instead of blocking.
    testsupport::InstallStrictMessagesForAllTests();
    NoDesktopShell noDesktop;
    app::setShellService(&noDesktop);
    NoShutDown noShutDown;
    app::setShutDownService(&noShutDown);
    const int result = RUN_ALL_TESTS();
    app::setShutDownService(nullptr);
    app::setShellService(nullptr);
    return result;
}
