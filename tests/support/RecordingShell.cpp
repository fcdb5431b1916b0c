/*
 * Installs itself as the shell service at construction and restores the one it replaced at
 * destruction, so overlapping recorders must end in reverse order; each request is recorded and
 * answered from setAnswer.
 */
#include "support/RecordingShell.h"

#include <QStringList>

namespace testenv {

RecordingShell::RecordingShell()
    : m_previous(app::setShellService(this))
{
}

RecordingShell::~RecordingShell()
{
    app::setShellService(m_previous);
}

bool RecordingShell::openTarget(const QUrl& url, const QString& workingFolder, QWidget* owner)
{
    m_opened.push_back(Request{url, workingFolder, owner});
    return m_answer;
}

QStringList RecordingShell::openedTargets() const
{
    QStringList targets;
    for (const Request& r : m_opened)
        targets << (r.url.isLocalFile() ? r.url.toLocalFile() : r.url.toString());
    return targets;
}

} // namespace testenv
