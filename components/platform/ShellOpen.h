#pragma once
// Opening a file, a folder or a web address with the desktop's program for
// it, as a double-click in the file manager or a click on a link does.
//
//   ShellOpen(this, g_sSupportPage);
//   ShellOpen(this, destinationFolder);
//
// The request goes through a service that tests replace by a recorder
// (tests/support/RecordingShell.h). Nothing is run through a shell: the
// desktop service (xdg-open) gets the target as one URL.
#include <QString>
#include <QUrl>

class QWidget;

namespace app {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens the URL. workingFolder is the folder relative targets were
    // resolved against (the program folder). Returns whether the desktop
    // accepted the request.
    virtual bool openTarget(const QUrl& url, const QString& workingFolder, QWidget* owner) = 0;
};

// The production service: QDesktopServices. It opens nothing when the
// program runs on the offscreen platform (nobody could see the result).
class DesktopShellService final : public ShellService {
public:
    bool openTarget(const QUrl& url, const QString& workingFolder, QWidget* owner) override;
};

// The service in use (the production one unless another was installed).
ShellService& shellService();

// Installs a service (nullptr restores the production one); returns the one
// it replaces. The caller keeps ownership.
ShellService* setShellService(ShellService* service);

// The URL a target opens as: a web, mail or file address as it stands
// (http, https, ftp, mailto, file); any other text is a path, a relative one
// taken inside the program folder. An empty target gives an invalid URL.
QUrl ShellTargetUrl(const QString& target);

// Asks the desktop to open the target, with the program folder as working
// folder. Nothing is shown when it cannot be opened; the result says whether
// the desktop accepted the request.
bool ShellOpen(QWidget* owner, const QString& target);

} // namespace app
