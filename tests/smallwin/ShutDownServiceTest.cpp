/*
 * Tests of SystemShutDown and of its guard, ShutDownSwitchedOff. While the guard holds,
 * requestShutDown refuses with a "switched off" text for any program, including a default-built
 * service. The cases that reach the command show how its result becomes a ShutDownAnswer: an exit
 * status of zero is accepted, and a refusal carries the program's error text, its exit code, its
 * name when it cannot start, or an abnormal-end text after a crash. EnvOverride changes one
 * environment variable for a scope, so each trigger of the guard can be tested alone.
 */
#include <gtest/gtest.h>

#include "components/platform/ShutDown.h"

using namespace app;

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : m_name(name)
    {
        // Whether the variable was set is kept apart from its value, because an unset variable and
        // one set to an empty string differ to the guard.
        m_wasSet = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvOverride()
    {
        // Restores the exact earlier state: the old value if there was one, otherwise no variable
        // at all.
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet = false;
};

TEST(SystemShutDownService, TheRealPowerOffRefusesUnderTest)
{
    // Both guards hold in every test run; stop here if either is missing.
    ASSERT_TRUE(qEnvironmentVariableIsSet("TREVANTO_NO_SHUTDOWN"));
    // Checked before any request, so a missing guard stops the test before a real power-off could
    // be reached.
    ASSERT_TRUE(ShutDownSwitchedOff());

    for (const QString& program : {QStringLiteral("systemctl"), QStringLiteral("/usr/bin/systemctl"),
                                   QStringLiteral("/bin/systemctl")}) {
        SCOPED_TRACE(program.toStdString());
        // Checked again on every pass, since each pass makes a request.
        ASSERT_TRUE(ShutDownSwitchedOff());
        const ShutDownAnswer a = SystemShutDown(program, {QStringLiteral("poweroff")}).requestShutDown();
        EXPECT_FALSE(a.accepted);
        EXPECT_TRUE(a.errorText.contains(QStringLiteral("switched off"))) << a.errorText.toStdString();
    }
    ASSERT_TRUE(ShutDownSwitchedOff());
    EXPECT_FALSE(SystemShutDown().requestShutDown().accepted);
}

TEST(SystemShutDownService, EachGuardAloneSwitchesThePowerOffOff)
{
    {
        EnvOverride empty("TREVANTO_NO_SHUTDOWN", "");
        EXPECT_TRUE(ShutDownSwitchedOff()) << "set but empty still counts";
    }
    {
        EnvOverride unset("TREVANTO_NO_SHUTDOWN", nullptr);
        // With the variable unset, the offscreen Qt platform alone switches the power-off off. The
        // two overrides are undone in reverse order at the end of the block.
        EnvOverride platform("QT_QPA_PLATFORM", "offscreen");
        EXPECT_TRUE(ShutDownSwitchedOff());
    }
}

TEST(SystemShutDownService, AnswersOfTheCommandAreTakenAsTheyCome)
{
    struct Case {
        const char* what;
        QString program;
        QStringList args;
        bool accepted;
        QString textHas;
    };
    const QString sh = QStringLiteral("/bin/sh");
    const std::vector<Case> cases = {
        {"success", QStringLiteral("true"), {}, true, QString()},
        {"refusal with a reason", sh,
         {QStringLiteral("-c"), QStringLiteral("echo 'Interactive authentication required.' >&2; exit 1")}, false,
         QStringLiteral("Interactive authentication required.")},
        {"refusal without a reason", sh, {QStringLiteral("-c"), QStringLiteral("exit 3")}, false,
         QStringLiteral("exit code 3")},
        {"a program that cannot start", QStringLiteral("/nonexistent/trevanto-poweroff"), {}, false,
         QStringLiteral("/nonexistent/trevanto-poweroff")},
        {"a crash", sh, {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, false, QStringLiteral("abnormally")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These runs reach the command itself, so the guard does not refuse them.
        const ShutDownAnswer a = SystemShutDown(c.program, c.args).requestShutDown();
        EXPECT_EQ(a.accepted, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(a.errorText.isEmpty());
        } else {
            EXPECT_TRUE(a.errorText.contains(c.textHas)) << a.errorText.toStdString();
        }
    }
}

} // namespace
