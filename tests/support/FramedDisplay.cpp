/*
 * Starts an Xvfb server, learns its display number from what it prints, then starts openbox on
 * that display and polls until openbox manages it. The first step to fail stops the rest and
 * leaves its reason in m_error. The destructor stops whatever still runs.
 */
#include "support/FramedDisplay.h"

#include <QThread>

namespace testsupport {

FramedDisplay::FramedDisplay()
{
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!m_server.waitForStarted(10000)) {
        m_error = "Xvfb did not start: " + m_server.errorString();
        return;
    }
    // Up to 100 waits of 100 ms, about ten seconds, for the number to arrive.
    for (int i = 0; i < 100 && !m_server.canReadLine(); ++i)
        m_server.waitForReadyRead(100);
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    if (number.isEmpty()) {
        m_error = "Xvfb gave no display number: " + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    // A line reading 99 gives the display :99.
    m_display = QLatin1Char(':') + number;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    m_wm.setProcessEnvironment(env);
    m_wm.setStandardOutputFile(QProcess::nullDevice());
    m_wm.setStandardErrorFile(QProcess::nullDevice());
    m_wm.start(QStringLiteral("openbox"), {});
    if (!m_wm.waitForStarted(10000)) {
        m_error = "openbox did not start: " + m_wm.errorString();
        return;
    }
    // The window manager is up once it has named itself on the root window.
    for (int i = 0; i < 100; ++i) {
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
        // Success returns with m_error still empty.
        if (probe.waitForFinished(5000) && probe.readAll().contains("window id"))
            return;
        QThread::msleep(100);
    }
    m_error = "openbox did not take the display";
}

FramedDisplay::~FramedDisplay()
{
    // The window manager goes first, while its server still runs; each gets 5 s to end before it
    // is killed.
    for (QProcess* p : {&m_wm, &m_server}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}

QProcessEnvironment FramedDisplay::environment() const
{
    // Starts empty rather than from the system environment, so the caller merges it into its own.
    QProcessEnvironment env;
    env.insert("DISPLAY", m_display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

} // namespace testsupport
