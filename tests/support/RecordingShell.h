#pragma once
// A shell-open service for tests: records every target the program asks the
// desktop to open, opens nothing. Installs itself for its lifetime.
//
//   testenv::RecordingShell shell;
//   ... ShellOpen(window, folder) ...
//   ASSERT_EQ(shell.opened().size(), 1u);
#include <QString>
#include <QUrl>
#include <vector>

#include "components/platform/ShellOpen.h"

class QWidget;

namespace testenv {

class RecordingShell final : public app::ShellService {
public:
    struct Request {
        QUrl url;
        QString workingFolder;
        QWidget* owner = nullptr;
    };

    RecordingShell();           // installs itself
    ~RecordingShell() override; // puts the previous service back

    // What the next requests answer (true: the desktop accepted).
    void setAnswer(bool accepted) { m_answer = accepted; }

    const std::vector<Request>& opened() const { return m_opened; }
    // The targets as text: web addresses as they stand, files as paths.
    QStringList openedTargets() const;

    bool openTarget(const QUrl& url, const QString& workingFolder, QWidget* owner) override;

private:
    app::ShellService* m_previous = nullptr;
    std::vector<Request> m_opened;
    bool m_answer = true;
};

} // namespace testenv
