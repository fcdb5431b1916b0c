/*
 * Keeps the one registered main window; each registration replaces the last.
 */
#include "base/settings/IMainWindowLink.h"

namespace app {
namespace {
IMainWindowLink* g_link = nullptr;
}

IMainWindowLink* mainWindowLink() { return g_link; }

void setMainWindowLink(IMainWindowLink* link) { g_link = link; }

} // namespace app
