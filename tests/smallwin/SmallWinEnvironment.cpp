// What every test of this executable runs under: the real shut-down is
// switched off twice over (the environment variable, and a service that
// fails the test if anything reaches it), timers tick only when a test fires
// them, and a message box that no test expected fails that test.
#include <gtest/gtest.h>

#include "components/platform/ShutDown.h"
#include "components/platform/Timer.h"
#include "base/common/AppIdentity.h"
#include "support/ScriptedMessages.h"

namespace {

class NoShutDown final : public app::ShutDownService {
public:
    app::ShutDownAnswer requestShutDown() override
    {
        ADD_FAILURE() << "a shut-down was requested without a recorder";
        return app::ShutDownAnswer{false, QStringLiteral("not in tests")};
    }
};

class SmallWinEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        qputenv("TREVANTO_NO_SHUTDOWN", "1");
        app::setShutDownService(&m_guard);
        app::cTimer::setManualMode(true);
        app::InitAppIdentity();
    }
    void TearDown() override { app::setShutDownService(nullptr); }

private:
    NoShutDown m_guard;
};

[[maybe_unused]] const bool g_strictMessages = testsupport::InstallStrictMessagesForAllTests();
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new SmallWinEnvironment);

} // namespace
