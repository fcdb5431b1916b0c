#pragma once
// The status line of the splash window during start-up.
//
//   SetSplashStatus(QStringLiteral("Loading options..."));
//
// The splash window connects its status label while it is loaded; without
// it, or before g_bSplashUp is set, the call does nothing.
#include <QString>
#include <functional>

namespace app {

// When g_bSplashUp is true, gives the splash window's status label the text.
// Forces no repaint; never fails towards the caller.
void SetSplashStatus(const QString& text);

// Where SetSplashStatus writes (the splash window's status label); an empty
// function disconnects it.
void setSplashStatusSink(std::function<void(const QString&)> sink);

} // namespace app
