#pragma once
// The preview player control: plays one file at a time on a sound device and
// tells its length, position and format, and the samples it is playing.
//
// The file is decoded on a thread of the player (PlayerSource: FFmpeg for
// files, a registered opener for CD tracks), converted to the device's
// format and played through SDL's audio output. The position comes from the
// samples the device has taken and played. PlayDone is always queued to the
// thread the player lives on (the UI thread), after the call that ended the
// playback has returned.
#include "components/player/PlayerAudioData.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace app {

class cPlayer : public QObject {
    Q_OBJECT
public:
    explicit cPlayer(QObject* parent = nullptr);
    ~cPlayer() override;

    // Starts playing the file from its beginning on the device (-1: the
    // default one, else its number among the output devices). 0 = playing;
    // any other code (PlayerCode): nothing plays. A playback already running
    // is stopped first (with its PlayDone).
    int32_t Play(const QString& path, int32_t device);
    // Ends the playback; IsPlaying is false at once and PlayDone follows.
    void Stop();
    // Holds the playback at its position / continues it.
    void Pause();
    void Resume();
    bool IsPaused() const;
    // True from a successful Play until Stop or until the end of the file
    // has been reported (held playback included).
    bool IsPlaying() const;
    // The text of a Play or LoadFile code; for the latest failure with the
    // library's own words added.
    QString GetErrorText(int32_t code) const;

    // Opens a file for its facts only; a playback going on is not touched.
    // 0 = opened: Length, SamplesPerSec, Channels and Bitrate describe it.
    int32_t LoadFile(const QString& path);
    // Seconds of the file last loaded or played.
    double Length() const;
    // Whole seconds played of the current playback (0 when nothing plays).
    int32_t GetPosition() const;
    // Moves the playback to that second (kept within the file); the next
    // sample played is exactly that second's first sample.
    void Seek(int32_t seconds);
    // "0:00:00": hours, then minutes and seconds with two digits each.
    QString FormatTime(int32_t seconds) const;
    // The samples being played now, for the graphs; null while nothing plays.
    AudioDataHandle AudioData() const;
    // Format of the file last loaded (or played): sample rate, channels
    // (1 = mono) and bit rate in kbit/s; 0 when unknown or not opened.
    int32_t SamplesPerSec() const;
    int32_t Channels() const;
    int32_t Bitrate() const;
    // Stops without PlayDone and frees the device; for the window's unload.
    void Release();

    // The position to the sample frame (seconds, not rounded).
    double PositionSeconds() const;
    // Moves the playback to a sample frame of the source.
    void SeekFrame(int64_t frame);
    // Milliseconds from the latest Play call to the first samples handed to
    // the device; -1 while none were.
    double FirstBufferDelayMs() const;

signals:
    void PlayDone();

private:
    struct Engine;
    void endOfFile(quint64 id);
    void tearDown();

    std::unique_ptr<Engine> m_engine;
    quint64 m_nextId = 1;
    double m_firstBufferMs = -1;
    // Facts of the file last loaded or played.
    double m_length = 0;
    int32_t m_rate = 0;
    int32_t m_channels = 0;
    int32_t m_bitrate = 0;
    int32_t m_lastError = 0;
    QString m_lastDetail;
};

} // namespace app
