/*
 * Starts a rip with the recorder attached before any setting or start, then returns the final
 * event.
 */
#include "RipperHarness.h"

namespace riptest {

Event rip(app::cAudioCDRipper& c, int track, const QString& destination)
{
    Recorder r(c);
    c.setTrackNumber(track);
    c.setDestinationFile(destination);
    c.StartRip();
    return r.finish();
}

} // namespace riptest
