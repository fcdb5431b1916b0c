#pragma once
// Where the preview player takes its samples from. A file is read through
// FFmpeg (FfmpegPlayerSource); other kinds of source (a CD drive's track)
// plug in through an opener registered here, which the player asks first.
//
//   app::registerPlayerSourceOpener([](const QString& path, PlayerSourceResult* r) {
//       if (!isMyKindOfPath(path))
//           return false;              // not mine: the next opener is asked
//       r->source = openMine(path, &r->code, &r->detail);   // or a code on failure
//       return true;
//   });
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace app {

struct PlayerSourceInfo {
    int sampleRate = 0;
    int channels = 0;                          // of the source, 1 = mono
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE; // of the blocks read() hands out
    double seconds = 0;                        // length; 0 when unknown
    int32_t bitrateKbps = 0;                   // 0 when unknown
};

class PlayerSource {
public:
    virtual ~PlayerSource() = default;

    virtual const PlayerSourceInfo& info() const = 0;

    // The next block of samples in info().sampleFormat: > 0 sample frames,
    // with *planes (one pointer for packed formats, one per channel for
    // planar ones) valid until the next call; 0 at the end; < 0 when the
    // source cannot be read on (treated as its end).
    virtual int read(const uint8_t* const** planes) = 0;

    // Positions the source so that the next read() starts exactly at that
    // sample frame (0 = the beginning). False when it cannot.
    virtual bool seek(int64_t frame) = 0;
};

// Codes of cPlayer.Play and cPlayer.LoadFile (their texts: cPlayer.GetErrorText).
enum PlayerCode : int32_t {
    kPlayerOk = 0,
    kPlayerNoFile = 1,        // no path given, or nothing at that path
    kPlayerNotAudio = 2,      // not a file this build can decode
    kPlayerNoDevice = 3,      // the sound device cannot be opened
    kPlayerBadDevice = 4,     // no sound device with that number
    kPlayerNoCdReader = 5,    // a CD track, and nothing that reads CD tracks is set up
    kPlayerCdUnreadable = 6,  // the CD track cannot be read
    kPlayerNotStarted = 7,    // the playback could not be started
};

struct PlayerSourceResult {
    std::unique_ptr<PlayerSource> source;
    int32_t code = kPlayerOk;  // when no source: why
    QString detail;            // when no source: the library's own words, if any
};

// An opener returns false when the path is not its kind (the next one is
// asked), true when it has handled it: then r holds the source or the code.
using PlayerSourceOpener = std::function<bool(const QString& path, PlayerSourceResult* r)>;

// Adds an opener; the latest added is asked first. Call on the UI thread,
// before playing.
void registerPlayerSourceOpener(PlayerSourceOpener opener);
// Removes every opener registered (tests).
void clearPlayerSourceOpeners();

// Whether a path names a CD track ("/dev/sr0/Track01.cda", an image drive's
// ".../disc.cue/Track02.cda"): its name is "Track", digits and ".cda".
bool isCdTrackPath(const QString& path);

// Opens a path for playing: the registered openers first, then, for a CD
// track nobody took, kPlayerNoCdReader; anything else through FFmpeg.
PlayerSourceResult openPlayerSource(const QString& path);

} // namespace app
