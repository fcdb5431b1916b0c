#pragma once
// The text-to-speech control: speaks a text on an output device, or into a
// wave file, with espeak-ng (SpeechEngine.h).
//
// Voices are the engine's voices (the user's language first); outputs are
// SDL's playback devices. Indexes passed to GetVoiceName and GetOutputName
// count from 1; VoiceIndex and OutputIndex count from 0, and -1 is the first
// voice and the system's default output. Formats: SpeechFormats.h.
//
// SpeakFlags (the control starts with 11):
//   1  Speak returns at once and the speech goes on (else Speak returns when
//      it has been spoken; its events arrive afterwards)
//   2  a Speak while speaking stops the current speech first (else it is
//      spoken after the current one)
//   8  the text is plain text (else SSML markup in it is obeyed)
// Rate -10..10 and Volume 0..100 map onto the engine as SpeechEngine.h says.
//
// While Speak's sound plays, WordPosition gives each word as it is reached
// (start and length in UTF-16 code units, as a text box counts), and
// SpeakDone follows the end of each spoken text. Stop ends the speech at once;
// no event of it follows. SpeakToFile raises no events.
#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <memory>

class QTimer;

namespace app {

class cWaveTTS : public QObject {
    Q_OBJECT
public:
    enum ErrorCode : qint32 {
        TtsNoError = 0,
        TtsErrEngine = 1,     // the speech engine cannot start or speak
        TtsErrNoAudio = 2,    // the sound system cannot be started
        TtsErrBadOutput = 3,  // no output at that position
        TtsErrOutputOpen = 4, // the output refused to open
        TtsErrBadFormat = 5,  // no format with that id
        TtsErrFileWrite = 6,  // the wave file cannot be written
    };
    enum Flags : qint32 { FlagAsync = 1, FlagPurgeBeforeSpeak = 2, FlagPlainText = 8 };

    explicit cWaveTTS(QObject* parent = nullptr);
    ~cWaveTTS() override;

    qint32 GetVoiceCount() const;
    QString GetVoiceName(qint32 index) const;
    qint32 GetOutputCount() const;
    QString GetOutputName(qint32 index) const;
    // Raises FormatFound for every format before it returns.
    void EnumFormats();

    bool IsSpeaking() const;

    qint32 OutputIndex() const { return m_outputIndex; }
    void setOutputIndex(qint32 index) { m_outputIndex = index; }
    qint32 VoiceIndex() const { return m_voiceIndex; }
    void setVoiceIndex(qint32 index) { m_voiceIndex = index; }
    qint32 Rate() const { return m_rate; }
    void setRate(qint32 rate) { m_rate = qBound(-10, rate, 10); }
    qint32 Volume() const { return m_volume; }
    void setVolume(qint32 volume) { m_volume = qBound(0, volume, 100); }
    qint32 SpeakFlags() const { return m_flags; }
    void setSpeakFlags(qint32 flags) { m_flags = flags; }
    qint32 FormatId() const { return m_formatId; }
    // An id that names no format is refused; the format stays.
    void setFormatId(qint32 id);

    qint32 Speak(const QString& text);
    qint32 Stop();
    // Speaks text into a PCM wave file of the format and returns when the file is complete.
    qint32 SpeakToFile(const QString& text, const QString& path);
    // Stops speaking; no event follows.
    void Release();

signals:
    void FormatFound(const QString& Name, qint32 Id);
    void WordPosition(qint32 Start, qint32 Length);
    void SpeakDone();

private:
    struct Session;
    struct Request {
        QString text;
        qint32 output, voice, rate, volume, flags, format;
    };

    qint32 start(const Request& request);
    void sessionEnded(quint64 generation);
    void deliverWord(quint64 generation, qint32 start, qint32 length);
    void endSession();

    qint32 m_outputIndex = -1;
    qint32 m_voiceIndex = -1;
    qint32 m_rate = 0;
    qint32 m_volume = 100;
    qint32 m_flags = FlagAsync | FlagPurgeBeforeSpeak | FlagPlainText;
    qint32 m_formatId = 22;
    std::unique_ptr<Session> m_session;
    std::deque<Request> m_waiting;
    quint64 m_generation = 0; // of the sessions
    quint64 m_epoch = 0;      // raised by Stop: events of earlier speech are dropped
    QTimer* m_watch = nullptr;
};

} // namespace app
