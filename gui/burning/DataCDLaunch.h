#pragma once
// The "MP3 CD Maker" and "WMA CD Maker" launches: one window,
// g_frmDataBurner3, for both; they differ in the title and the preset
// target format; the table of tools names both keys.
#include <QString>

namespace app {

class IJobSource;
class g_frmDataBurner3;

// The title and caption ("MP3 CD Maker" / "WMA CD Maker", the key), the
// launch header ("N items to burn."), the preset format, the disc name (the
// list's name made file-name safe); then the
// marked rows into the job grid. `key` is "MP3 CD Maker" or "WMA CD Maker".
void WriteDataCDMakerLaunch(g_frmDataBurner3& window, IJobSource& main, const QString& key);

} // namespace app
