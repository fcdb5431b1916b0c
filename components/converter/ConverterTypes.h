#pragma once
// Small value types shared by the parts of the audio converter control.
#include <QString>

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace app::conv {

// The seven tag texts that travel with every conversion.
struct TagSet {
    QString title, artist, album, year, comment, genre, track;

    bool isEmpty() const
    {
        return title.isEmpty() && artist.isEmpty() && album.isEmpty() && year.isEmpty()
            && comment.isEmpty() && genre.isEmpty() && track.isEmpty();
    }
};

// The PCM layout an encoder sink takes.
struct PcmFormat {
    int sampleRate = 0;
    int channels = 0;
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
};

// Codes of the control's Error event.
enum ErrorCode : int {
    kErrNoSource = 1,          // no source file given, or it does not exist
    kErrSourceUnreadable = 2,  // not an audio file this build can decode
    kErrSourceDamaged = 3,     // truncated or damaged while decoding
    kErrNoDestination = 4,     // no destination path given
    kErrDestinationUnwritable = 5,
    kErrSameFile = 6,          // destination is the source file itself
    kErrBadRange = 7,          // range outside the source
    kErrUnsupportedFormat = 8, // target format or settings the encoder refuses
    kErrEncoder = 9,           // the encoder or the write failed midway
    kErrBusy = 10,             // a conversion is already running
    kErrNotAvailable = 11,     // target format not built into this program
};

} // namespace app::conv
