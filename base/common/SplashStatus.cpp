/*
 * Forwards status texts to one replaceable callback, dropping them while g_bSplashUp is false or
 * no callback is set.
 */
#include "base/common/SplashStatus.h"

#include "base/common/AppIdentity.h"

namespace app {
namespace {
std::function<void(const QString&)>& sink()
{
    static std::function<void(const QString&)> s;
    return s;
}
} // namespace

void SetSplashStatus(const QString& text)
{
    if (!g_bSplashUp || !sink())
        return;
    sink()(text);
}

void setSplashStatusSink(std::function<void(const QString&)> s)
{
    sink() = std::move(s);
}

} // namespace app
