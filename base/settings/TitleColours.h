#pragma once
// The title-strip colours that the small windows of the core apply when
// they load: the application colour and the title-text colour of the
// program options, g_lAppColor and g_lAppTextColor (colour numbers, red in
// the low byte; both black until the options say otherwise).
#include <cstdint>

namespace app {

int32_t AppTitleColor();
int32_t AppTitleTextColor();

// Sets both program options.
void setAppTitleColours(int32_t appColor, int32_t textColor);

} // namespace app
