#pragma once
// The "MP3 CD Maker" and "WMA CD Maker" launches: one window,
// g_frmDataBurner3, for both; they differ in the title and the preset
// target format. The dispatcher calls them after its list gate:
//
//   LaunchMP3CDMaker(mainWindowSource);   // returns when the window closed
#include <QString>

namespace app {

class IJobSource;
class g_frmDataBurner3;

// The title and caption ("MP3 CD Maker" / "WMA CD Maker", the key), the count
// label, the preset format, the run's total seconds, the two (crossed) status
// panels, the disc name (the list's name made file-name safe); then the
// marked rows into the job grid. `key` is "MP3 CD Maker" or "WMA CD Maker".
void WriteDataCDMakerLaunch(g_frmDataBurner3& window, IJobSource& main, const QString& key);

// The whole launch: hourglass, load, writes, rows, default pointer, modal
// show; returns when the window has closed (and is gone).
void LaunchMP3CDMaker(IJobSource& main);
void LaunchWMACDMaker(IJobSource& main);

} // namespace app
