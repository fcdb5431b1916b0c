/*
 * Plain getters and one setter over the two global title-colour options, with no checking or
 * conversion.
 */
#include "base/settings/TitleColours.h"

#include "base/settings/ProgramOptions.h"

namespace app {

int32_t AppTitleColor() { return g_lAppColor; }
int32_t AppTitleTextColor() { return g_lAppTextColor; }

void setAppTitleColours(int32_t appColor, int32_t textColor)
{
    g_lAppColor = appColor;
    g_lAppTextColor = textColor;
}

} // namespace app
