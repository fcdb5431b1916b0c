#pragma once
// Reads one audio track of a CD as 44.1 kHz 16-bit stereo samples: through
// libcdio-paranoia (with its retries and repairs) from a real drive, by plain
// sector reads from a disc image. A track is named like a file:
// "/dev/sr0/Track01.cda", or "<image>.cue/Track03.cda" for an image drive.
//
//   CdTrackStream s;
//   if (s.open("/dev/sr0/Track02.cda", &error) == 0)
//       while ((n = s.read(buffer, 4096)) > 0) ...;   // n < 0: s.errorText()
//
// For FFmpeg-based code, openFormatContext() gives a format context that
// decodes the track like a raw PCM file, so a CD track probes, seeks and
// plays like any other source. One stream is used from one thread at a time.
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

struct AVFormatContext;

namespace app::cdrip {

class CdTrackStream {
public:
    CdTrackStream();
    ~CdTrackStream();
    CdTrackStream(const CdTrackStream&) = delete;
    CdTrackStream& operator=(const CdTrackStream&) = delete;

    // "/dev/sr0/Track01.cda" -> drive "/dev/sr0", track 1. False for any other path.
    static bool parseTrackPath(const QString& path, QString* drive, int* track);
    // The path of track (1-based) of a drive: drive, "/", "Track", two digits, ".cda".
    static QString trackPath(const QString& drive, int track);

    // How sectors are read: through paranoia on a real drive and plainly on an
    // image (Auto), or through paranoia on either (an image then exercises
    // the real drive's way of reading).
    enum class ReadMode { Auto, Paranoia };

    // Opens track (1-based) of the disc in the drive. 0, or a RipErrorCode with
    // *error set: no drive, no disc, no such track, a data track.
    int open(const QString& drive, int track, QString* error, ReadMode mode = ReadMode::Auto);
    // The same for a track path.
    int open(const QString& trackPath, QString* error);
    void close();

    // Sample frames of the track (whole sectors of 588 frames).
    qint64 frames() const;
    // The frame the next read starts at.
    qint64 position() const;
    // Moves to a frame within the track; false when outside it.
    bool seek(qint64 frame);

    // Reads up to maxFrames frames of interleaved samples in host byte order.
    // The count read, 0 at the end of the track, or -1 when sectors could not
    // be read (errorText() names the track and the place).
    qint64 read(int16_t* out, qint64 maxFrames);

    // True once a read failed; the text names the drive, the track and the position.
    bool failed() const;
    QString errorText() const;

    // A flag that, once set, makes reading give up (a damaged disc can hold
    // up a read for a long time while paranoia retries).
    void setAbortFlag(const std::atomic<bool>* abort);

    // A format context (FFmpeg's raw "s16le" input, 44.1 kHz stereo) reading
    // this track. The stream must stay open while the context lives; close the
    // context with avformat_close_input, before asking for another: one context
    // at a time reads the stream. Null with *error set on failure.
    AVFormatContext* openFormatContext(QString* error);

    // Bytes as FFmpeg's input asks for them: the count read, 0 at the end, -1 on a read error.
    int readBytes(uint8_t* out, int size);
    bool seekBytes(qint64 position);
    qint64 sizeBytes() const;
    qint64 bytePosition() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace app::cdrip
