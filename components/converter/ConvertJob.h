#pragma once
// Everything one conversion needs, copied from the control when it starts,
// so the caller may change the control's properties while it runs.
#include "components/converter/ConverterTypes.h"
#include "base/common/EncoderSettings.h"

#include <QString>

namespace app::conv {

// The target formats, as the control's DestinationFormat codes them.
enum TargetFormat : int {
    kTargetWav = 1,
    kTargetAcm = 2,
    kTargetMp3 = 3,
    kTargetWma = 4,
    kTargetOgg = 5,
    kTargetApe = 6,
};

struct ConvertJob {
    QString source;
    QString destination;
    int target = kTargetWav;

    WavFormatSettings wav{44100, 2, 16};
    QString acmTag;
    QString acmFormat;
    // Until a settings call: 128 kbit/s joint stereo at 44.1 kHz; Vorbis quality 0.5.
    Mp3EncoderSettings mp3{128, 128, 0, 0, 1, -1, 0, 44100, 5, 0, 0, 0, 0, 0, 9, 11, 5, 0, 0};
    WmaEncoderSettings wma{};
    OggEncoderSettings ogg{0, 0, 50};
    int apeLevel = 0;

    bool ranged = false;
    qint64 rangeStartSecs = 0;
    qint64 rangeLengthSecs = 0;   // 0 or less: to the end of the source

    TagSet tags;
};

} // namespace app::conv
