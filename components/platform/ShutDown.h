#pragma once
// Turning the computer off after a job.
//
//   if (!ShutdownSystem(kShutDownFlag))
//       MsgBox(LastShutDownError().description, ...);
//
// The request goes through a service so that tests can put a recorder in
// its place (tests/support/RecordingShutDown.h). The production service runs
// "systemctl poweroff" directly (no shell) and refuses, without starting
// anything, whenever the environment says the program runs under test:
// TREVANTO_NO_SHUTDOWN set to anything, or the offscreen display platform.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace app {

// The shut-down flag bits the countdown passes: 1 shut down (8 power off is
// taken as the same request).
inline constexpr int32_t kShutDownFlag = 1;
inline constexpr int32_t kPowerOffFlag = 8;

// The error numbers a refused request leaves.
inline constexpr uint32_t kErrShutdownFailed = 0x8004062B;
inline constexpr uint32_t kErrShutdownInvalidParameter = 0x8004062F;

// The answer of one shut-down request.
struct ShutDownAnswer {
    bool accepted = false;
    QString errorText; // why it was refused; empty when accepted
};

class ShutDownService {
public:
    virtual ~ShutDownService() = default;
    // Asks the system to power off. Returns at once with the system's answer.
    virtual ShutDownAnswer requestShutDown() = 0;
};

// The production service: starts the program with its arguments, without a
// shell, waits for it and takes a non-zero exit, a crash or a failure to
// start as a refusal (with the program's error output as the text).
class SystemShutDown final : public ShutDownService {
public:
    explicit SystemShutDown(QString program = QStringLiteral("systemctl"),
                            QStringList arguments = {QStringLiteral("poweroff")});
    ShutDownAnswer requestShutDown() override;

private:
    QString m_program;
    QStringList m_arguments;
};

// True when the real power-off must not run: TREVANTO_NO_SHUTDOWN is set
// (to any value, even empty) or the display platform is offscreen.
bool ShutDownSwitchedOff();

// The service in use (the production one unless another was installed).
ShutDownService& shutDownService();

// Installs a service (nullptr restores the production one); returns the one
// it replaces. The caller keeps ownership.
ShutDownService* setShutDownService(ShutDownService* service);

// The error record a failing ShutdownSystem leaves.
struct ShutDownError {
    uint32_t number = 0;
    QString source;      // the program's file name without extension, ".mShutDown"
    QString description;
};

// Asks the system to shut down. flags: the shut-down flag bits (0 to 31);
// values outside that range make no request and leave
// kErrShutdownInvalidParameter; a request without the shut-down or power-off
// bit (log off, restart) is refused as not offered here. Returns true when
// the request was accepted; otherwise LastShutDownError() says why.
bool ShutdownSystem(int32_t flags);

// The error record of the last ShutdownSystem that failed (number 0 when
// the last one succeeded or none ran yet).
ShutDownError LastShutDownError();

} // namespace app
