#pragma once
// A display of its own (Xvfb) with a window manager (openbox) that frames
// its windows, for the tests that need real fonts and real frames. Both
// programs end with the object; every wait on them is bounded.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

class FramedDisplay {
public:
    FramedDisplay();
    ~FramedDisplay();
    FramedDisplay(const FramedDisplay&) = delete;
    FramedDisplay& operator=(const FramedDisplay&) = delete;

    // Empty when both run; else why not.
    QString error() const { return m_error; }
    // DISPLAY and QT_QPA_PLATFORM=xcb, to add to a child's environment.
    QProcessEnvironment environment() const;

private:
    QProcess m_server;
    QProcess m_wm;
    QString m_display;
    QString m_error;
};

} // namespace testsupport
