#include "base/common/MainWindowExit.h"

namespace app {
namespace {
std::function<bool()>& exitSequence()
{
    static std::function<bool()> f;
    return f;
}
} // namespace

bool RunMainWindowExit()
{
    // A copy: the sequence may unregister itself while it runs.
    const std::function<bool()> f = exitSequence();
    return f ? f() : true;
}

void setMainWindowExit(std::function<bool()> f)
{
    exitSequence() = std::move(f);
}

bool hasMainWindowExit() { return bool(exitSequence()); }

} // namespace app
