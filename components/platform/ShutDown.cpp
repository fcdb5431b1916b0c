/*
 * Turns a shut-down request into a run of an outside power-off program, guarded by a test switch.
 * ShutdownSystem checks the flag bits and asks the installed service, or else a function-local
 * SystemShutDown. It then records the outcome in the file-wide g_lastError, which
 * LastShutDownError returns. SystemShutDown starts its program without a shell and waits for it.
 * It turns a failure to start, a timeout, a crash or a non-zero exit into a refusal text. When the
 * program is named systemctl and ShutDownSwitchedOff reports a test environment, nothing is
 * started at all.
 */
#include "components/platform/ShutDown.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

namespace app {
namespace {

// The start wait and the answer wait are both used by blocking QProcess calls below.
constexpr int kStartTimeoutMs = 10000;
// Long enough for the user to answer an authentication prompt.
constexpr int kAnswerTimeoutMs = 120000;

ShutDownService* g_service = nullptr;
ShutDownError g_lastError;

SystemShutDown& productionService()
{
    static SystemShutDown service;
    return service;
}

ShutDownAnswer refused(const QString& text) { return ShutDownAnswer{false, text}; }

// The source is the executable's base name plus ".mShutDown"; without an application object, or
// with an empty name, a fixed fallback name is used.
QString errorSource()
{
    QString name;
    if (QCoreApplication::instance())
        name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("trevanto");
    return name + QStringLiteral(".mShutDown");
}

void recordError(uint32_t number, const QString& description)
{
    // Overwrites any earlier record, so only the latest failure is kept.
    g_lastError = ShutDownError{number, errorSource(), description};
}

} // namespace

bool ShutDownSwitchedOff()
{
    // Being set is enough; an empty value counts as well.
    if (qEnvironmentVariableIsSet("TREVANTO_NO_SHUTDOWN"))
        return true;
    if (qEnvironmentVariable("QT_QPA_PLATFORM").trimmed().startsWith(QLatin1String("offscreen")))
        return true;
    // The cast checks that a GUI application exists before its platform name is asked for; a plain
    // QCoreApplication, or none, gives false here.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
           && QGuiApplication::platformName() == QLatin1String("offscreen");
}

SystemShutDown::SystemShutDown(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments))
{
}

ShutDownAnswer SystemShutDown::requestShutDown()
{
    // The real power-off never runs under test, whatever service is installed.
    if (QFileInfo(m_program).fileName() == QLatin1String("systemctl") && ShutDownSwitchedOff())
        return refused(QStringLiteral(
            "the shut-down is switched off here (TREVANTO_NO_SHUTDOWN is set or there is no display)"));

    QProcess process;
    process.setProgram(m_program);
    process.setArguments(m_arguments);
    // Input comes from the null device, so the program cannot wait on this process's standard
    // input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(kStartTimeoutMs))
        return refused(m_program + QStringLiteral(": ") + process.errorString());
    // Blocking on purpose: no event loop runs while the program ends its
    // windows, and the command answers within moments.
    if (!process.waitForFinished(kAnswerTimeoutMs)) {
        // After a timeout the program is killed and waited on for up to a second before the
        // refusal is returned.
        process.kill();
        process.waitForFinished(1000);
        return refused(m_program + QStringLiteral(" did not answer"));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return refused(m_program + QStringLiteral(" ended abnormally"));
    if (process.exitCode() != 0) {
        // The refusal text is the error output, else standard output, else a generated line such
        // as "systemctl ended with exit code 1".
        QString text = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (text.isEmpty())
            text = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
        if (text.isEmpty())
            text = m_program + QStringLiteral(" ended with exit code ") + QString::number(process.exitCode());
        return refused(text);
    }
    return ShutDownAnswer{true, QString()};
}

ShutDownService& shutDownService()
{
    return g_service ? *g_service : productionService();
}

ShutDownService* setShutDownService(ShutDownService* service)
{
    ShutDownService* previous = g_service;
    g_service = service;
    return previous;
}

bool ShutdownSystem(int32_t flags)
{
    // The whole value is range-checked before any request; for example, 40 is rejected even though
    // it contains the power-off bit 8.
    if (flags < 0 || flags > 31) {
        recordError(kErrShutdownInvalidParameter,
                    QStringLiteral("Invalid parameter to ShutdownSystem: ") + QString::number(flags));
        return false;
    }
    // Either bit is enough: 1, 8 and 9 pass, while 2 or 4 alone is refused.
    if ((flags & (kShutDownFlag | kPowerOffFlag)) == 0) {
        recordError(kErrShutdownFailed,
                    QStringLiteral("ShutdownSystem failed: only turning the computer off is offered"));
        return false;
    }
    const ShutDownAnswer answer = shutDownService().requestShutDown();
    if (!answer.accepted) {
        recordError(kErrShutdownFailed, QStringLiteral("ShutdownSystem failed: ") + answer.errorText);
        return false;
    }
    // A success resets the record to number 0 with empty texts.
    g_lastError = ShutDownError{};
    return true;
}

ShutDownError LastShutDownError() { return g_lastError; }

} // namespace app
