#include "core/TitleColours.h"

// The program options own the two colours. Builds without the settings
// subsystem keep a copy of their own here.
#if __has_include("settings/ProgramOptions.h")
#include "settings/ProgramOptions.h"
#define TREVANTO_HAS_PROGRAM_OPTIONS 1
#endif

namespace app {

#ifndef TREVANTO_HAS_PROGRAM_OPTIONS
namespace {
int32_t g_lAppColor = 0;
int32_t g_lAppTextColor = 0;
} // namespace
#endif

int32_t AppTitleColor() { return g_lAppColor; }
int32_t AppTitleTextColor() { return g_lAppTextColor; }

void setAppTitleColours(int32_t appColor, int32_t textColor)
{
    g_lAppColor = appColor;
    g_lAppTextColor = textColor;
}

} // namespace app
