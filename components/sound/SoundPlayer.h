#pragma once
// Plays one sound file on the default output device without blocking: the
// notify sound, and the Options window's sound test.
//
//   SoundPlayer player;
//   player.play(path);      // returns at once
//   player.isPlaying();
//   player.stop();          // also done by the destructor
//
// Any file FFmpeg decodes is played; it is decoded to 16-bit samples on a
// thread of the player and handed to SDL's audio output in chunks. The
// device is closed as soon as the sound has been played.
#include <QString>
#include <memory>

namespace app {

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Stops what is playing, then starts the file. False (and nothing
    // playing) when the file cannot be opened and decoded or no audio output
    // can be opened.
    bool play(const QString& path);
    // Stops at once; nothing happens when nothing plays.
    void stop();
    // True from a successful play until the last sample has been played or stop.
    bool isPlaying() const;
    // Waits until the sound has been played; false when it still plays after timeoutMs.
    bool waitUntilDone(int timeoutMs);

private:
    struct Run;
    std::unique_ptr<Run> m_run;
};

} // namespace app
