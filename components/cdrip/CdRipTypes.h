#pragma once
// Codes of the CD ripper control's Error event. The codes a rip shares with
// a conversion (destination, range, encoder) are the converter's own.
#include "components/converter/ConverterTypes.h"

namespace app::cdrip {

enum RipErrorCode : int {
    kErrNoDestination = conv::kErrNoDestination,               // 4
    kErrDestinationUnwritable = conv::kErrDestinationUnwritable, // 5
    kErrBadRange = conv::kErrBadRange,                         // 7
    kErrUnsupportedFormat = conv::kErrUnsupportedFormat,       // 8
    kErrEncoder = conv::kErrEncoder,                           // 9
    kErrBusy = conv::kErrBusy,                                 // 10
    kErrNoDrive = 20,        // no drive at the device index, or it cannot be opened
    kErrNoDisc = 21,         // the drive holds no disc (an image drive: its file is missing)
    kErrNoTrack = 22,        // the disc has no track of that number
    kErrDataTrack = 23,      // the track holds data, not audio
    kErrReadError = 24,      // sectors that could not be read, even with retries
};

// CD-DA: 44.1 kHz, 16-bit stereo, 588 sample frames in a 2352-byte sector, 75 sectors a second.
inline constexpr int kCdSampleRate = 44100;
inline constexpr int kCdChannels = 2;
inline constexpr int kCdFrameBytes = 4;
inline constexpr int kCdSectorBytes = 2352;
inline constexpr int kCdFramesPerSector = 588;
inline constexpr int kCdSectorsPerSecond = 75;

} // namespace app::cdrip
