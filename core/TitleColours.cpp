#include "core/TitleColours.h"

namespace app {
namespace {
int32_t g_appColor = 0;
int32_t g_textColor = 0;
} // namespace

int32_t AppTitleColor() { return g_appColor; }
int32_t AppTitleTextColor() { return g_textColor; }

void setAppTitleColours(int32_t appColor, int32_t textColor)
{
    g_appColor = appColor;
    g_textColor = textColor;
}

} // namespace app
