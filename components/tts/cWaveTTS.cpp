/*
 * Speaks text through SDL audio. start() opens a paused output device for a Session, a worker
 * thread runs the engine and appends converted bytes and word marks to the session under its
 * mutex, and the device callback copies those bytes out and posts each reached word and the end
 * back to the Qt thread. Posted events carry the session's generation or the control's epoch, so
 * events of a replaced or stopped speech are dropped when they arrive. Speak queues Requests while
 * a session runs, and sessionEnded starts them in turn. A timer ends a session whose device
 * stopped, and SpeakToFile runs the engine synchronously into a wave file instead.
 */
#include "components/tts/cWaveTTS.h"

#include "base/common/FileReplacement.h"
#include "components/sound/SdlAudio.h"
#include "components/tts/SpeechEngine.h"
#include "components/tts/SpeechFormats.h"
#include "components/wave/WaveFile.h"

#include <QPointer>
#include <QTimer>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace app {
namespace {

// Frames per device buffer: about 50 ms, so a word is shown close to when it is heard.
Uint16 bufferFrames(int rate)
{
    // Returns the smallest power of two from 256 up that covers at least a twentieth of a second.
    // At 22050 Hz the loop goes 256, 512, 1024, 2048 and stops because 2048 * 20 = 40960 is not
    // below 22050, giving 2048 frames (about 93 ms); at 8000 Hz it stops at 512.
    int frames = 256;
    while (frames * 20 < rate)
        frames *= 2;
    return Uint16(frames);
}

} // namespace

// One text being spoken: the engine fills the sound on a thread of its own,
// the device's callback plays it and hands each word on as it is reached.
struct cWaveTTS::Session {
    // A word's position in output frames, with start and length as the engine's WordMark gives
    // them.
    struct Word {
        qint64 frame;
        qint32 start, length;
    };

    cWaveTTS* owner = nullptr;
    // Identifies this session to sessionEnded, which ignores an end posted by a session that is no
    // longer current.
    quint64 generation = 0;
    // The control's epoch when the session started, carried on each posted word so deliverWord
    // drops words once Stop or a purging Speak has raised the epoch.
    quint64 epoch = 0;
    SDL_AudioDeviceID device = 0;
    speech::AudioFormat format;
    // The device's silence byte as SDL reports it, used to pad buffers when the sound runs short.
    Uint8 silence = 0;
    // Set by the destructor; the engine's sound callback returns false on it, so synthesis stops
    // early.
    std::atomic<bool> abort{false};
    // Set once, by fill or by the watch timer, whichever sees the end first, so sessionEnded is
    // posted at most once.
    std::atomic<bool> ended{false};
    std::thread worker;

    std::mutex lock; // guards what follows
    QByteArray sound;
    // A byte offset into sound; sound only grows during a session, so played bytes stay in memory
    // until the session is destroyed.
    qint64 readPos = 0;
    std::vector<Word> words;
    // Index of the first word not yet posted; words are appended in the engine's order and posted
    // in that order.
    size_t nextWord = 0;
    bool synthDone = false;

    ~Session()
    {
        // abort goes first so the worker's sound callback refuses further sound while the worker
        // is joined; the device is closed before the join, so fill is no longer running when the
        // members are destroyed.
        abort = true;
        if (device)
            SDL_CloseAudioDevice(device); // waits for a running callback
        if (worker.joinable())
            worker.join();
    }

    void synthesize(const QString& text, const speech::Settings& settings)
    {
        // Runs on the worker thread; the converter lives here, so only this thread touches it,
        // including outputFrame for word marks.
        speech::FormatConverter convert(speech::sampleRate(), format);
        if (convert.ok()) {
            speech::synthesize(
                text, settings,
                [&](const qint16* samples, int count) {
                    if (abort)
                        return false;
                    // Conversion happens outside the lock, which is held only for the append, so
                    // fill on the audio thread waits at most for an append.
                    const QByteArray bytes = convert.convert(samples, count);
                    std::lock_guard<std::mutex> g(lock);
                    sound.append(bytes);
                    return !abort.load();
                },
                [&](const speech::WordMark& w) {
                    std::lock_guard<std::mutex> g(lock);
                    // Word positions are mapped from the engine's sample count into the output
                    // format's frames, the unit fill compares against readPos / block.
                    words.push_back(Word{convert.outputFrame(w.sample), w.start, w.length});
                });
        }
        // After an abort the frames still in the resampler are dropped; otherwise flush adds them.
        // synthDone is set even when the converter could not be made, and then the session plays
        // no sound and ends through fill.
        const QByteArray tail = abort ? QByteArray() : convert.flush();
        std::lock_guard<std::mutex> g(lock);
        sound.append(tail);
        synthDone = true;
    }

    static void callback(void* user, Uint8* stream, int len) { static_cast<Session*>(user)->fill(stream, len); }

    void fill(Uint8* stream, int len)
    {
        // Runs on SDL's audio thread. Only whole frames are copied and the rest of the buffer is
        // silence: with block 2, len 4096 and 5 bytes available, n = 4, and the fifth byte waits
        // for a later call.
        const int block = format.blockAlign();
        std::lock_guard<std::mutex> g(lock);
        const qint64 available = sound.size() - readPos;
        const qint64 n = qMin<qint64>(available, len) / block * block;
        if (n > 0)
            std::memcpy(stream, sound.constData() + readPos, size_t(n));
        std::memset(stream + n, silence, size_t(len - n));
        readPos += n;
        const qint64 frames = readPos / block;
        QPointer<cWaveTTS> o(owner);
        // A word is posted once playback has passed its frame; once synthesis is done and this
        // call took everything available, every remaining word is posted, including words at or
        // past the last frame.
        while (nextWord < words.size() && (words[nextWord].frame < frames || (synthDone && available == n))) {
            const Word w = words[nextWord++];
            const quint64 e = epoch;
            // The QPointer makes the queued call do nothing if the control is gone; the epoch lets
            // deliverWord drop the word after a Stop.
            QMetaObject::invokeMethod(owner, [o, e, w] { if (o) o->deliverWord(e, w.start, w.length); },
                                      Qt::QueuedConnection);
        }
        // The last sound was handed to the device a buffer ago.
        if (synthDone && available == 0 && !ended.exchange(true)) {
            const quint64 gen = generation;
            QMetaObject::invokeMethod(owner, [o, gen] { if (o) o->sessionEnded(gen); }, Qt::QueuedConnection);
        }
    }
};

cWaveTTS::cWaveTTS(QObject* parent) : QObject(parent)
{
    // Every 250 ms the timer checks whether the session's device stopped; ended.exchange keeps
    // this check and fill from both posting the end, and the timer stops itself once no session is
    // left.
    m_watch = new QTimer(this);
    m_watch->setInterval(250);
    connect(m_watch, &QTimer::timeout, this, [this] {
        // An output that went away ends its speech.
        if (m_session && SDL_GetAudioDeviceStatus(m_session->device) == SDL_AUDIO_STOPPED
            && !m_session->ended.exchange(true))
            sessionEnded(m_session->generation);
        if (!m_session)
            m_watch->stop();
    });
}

cWaveTTS::~cWaveTTS()
{
    Release();
}

qint32 cWaveTTS::GetVoiceCount() const
{
    return qint32(speech::voices().size());
}

QString cWaveTTS::GetVoiceName(qint32 index) const
{
    const QList<speech::Voice>& all = speech::voices();
    // index counts from 1: index 1 is voices()[0], and an index out of range gives an empty name.
    return index >= 1 && index <= all.size() ? all[index - 1].name : QString();
}

qint32 cWaveTTS::GetOutputCount() const
{
    return sdlaudio::deviceCount(false);
}

QString cWaveTTS::GetOutputName(qint32 index) const
{
    // index counts from 1 while sdlaudio counts from 0.
    return sdlaudio::deviceName(index - 1, false);
}

void cWaveTTS::EnumFormats()
{
    for (const speech::AudioFormat& f : speech::audioFormats())
        emit FormatFound(f.name, f.id);
}

void cWaveTTS::setFormatId(qint32 id)
{
    if (speech::formatById(id))
        m_formatId = id;
}

bool cWaveTTS::IsSpeaking() const
{
    // True while a session runs or requests wait, so a finished session with a queue behind it
    // still counts as speaking.
    return m_session != nullptr || !m_waiting.empty();
}

qint32 cWaveTTS::Speak(const QString& text)
{
    // The properties are captured now, so changing them later affects neither this text nor a
    // queued one.
    const Request request{text, m_outputIndex, m_voiceIndex, m_rate, m_volume, m_flags, m_formatId};
    if (m_session) {
        // Without the purge flag the text waits its turn and Speak returns at once, even when
        // FlagAsync is off.
        if (!(request.flags & FlagPurgeBeforeSpeak)) {
            m_waiting.push_back(request);
            return TtsNoError;
        }
        ++m_epoch; // the words still on their way belong to the speech being dropped
        m_waiting.clear();
        endSession();
    }
    const qint32 code = start(request);
    if (code != TtsNoError || (request.flags & FlagAsync))
        return code;
    // Spoken to the end before returning; the events follow, queued.
    while (m_session && !m_session->ended && SDL_GetAudioDeviceStatus(m_session->device) != SDL_AUDIO_STOPPED)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The poll keeps the event loop from running, so words and sessionEnded stay queued;
    // endSession empties m_session, so the queued sessionEnded of this generation does nothing,
    // and SpeakDone is posted here instead, tagged with the epoch so a Stop before it arrives
    // drops it.
    endSession();
    const quint64 epoch = m_epoch;
    QMetaObject::invokeMethod(this, [this, epoch] { if (epoch == m_epoch) emit SpeakDone(); }, Qt::QueuedConnection);
    return TtsNoError;
}

qint32 cWaveTTS::start(const Request& request)
{
    // Checks run in this order: format, engine, sound system, output; -1 means the system's
    // default output, passed to SDL as a null name.
    const speech::AudioFormat* format = speech::formatById(request.format);
    if (!format)
        return TtsErrBadFormat;
    if (speech::sampleRate() <= 0)
        return TtsErrEngine;
    if (!sdlaudio::init())
        return TtsErrNoAudio;
    QByteArray name;
    if (request.output != -1) {
        if (request.output < 0 || request.output >= sdlaudio::deviceCount(false))
            return TtsErrBadOutput;
        name = sdlaudio::deviceName(request.output, false).toUtf8();
    }

    // The session's address goes to SDL as userdata and to the worker; it stays valid when the
    // unique_ptr moves into m_session. On any failure below, the unique_ptr destroys the session
    // before it becomes current.
    auto session = std::make_unique<Session>();
    session->owner = this;
    session->generation = ++m_generation;
    session->epoch = m_epoch;
    session->format = *format;
    SDL_AudioSpec want{}, have{};
    want.freq = format->rate;
    want.format = format->bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = Uint8(format->channels);
    want.samples = bufferFrames(format->rate);
    want.callback = &Session::callback;
    want.userdata = session.get();
    // SDL opens the device paused, so fill does not run until the worker is started and the
    // session is current.
    session->device = SDL_OpenAudioDevice(name.isEmpty() ? nullptr : name.constData(), 0, &want, &have, 0);
    if (!session->device)
        return TtsErrOutputOpen;
    session->silence = have.silence;

    speech::Settings settings;
    settings.voice = request.voice;
    settings.rate = request.rate;
    settings.volume = request.volume;
    settings.markup = !(request.flags & FlagPlainText);
    Session* s = session.get();
    const QString text = request.text;
    // The text and settings are copied into the thread, which reads nothing from the control.
    session->worker = std::thread([s, text, settings] { s->synthesize(text, settings); });
    m_session = std::move(session);
    SDL_PauseAudioDevice(m_session->device, 0);
    m_watch->start();
    return TtsNoError;
}

void cWaveTTS::endSession()
{
    // Destroying the session stops the engine, closes the device and joins the worker, so this
    // blocks until synthesis returns.
    m_session.reset();
}

void cWaveTTS::deliverWord(quint64 epoch, qint32 start, qint32 length)
{
    // Words posted before the last Stop or purging Speak carry an older epoch and are dropped.
    if (epoch == m_epoch)
        emit WordPosition(start, length);
}

void cWaveTTS::sessionEnded(quint64 generation)
{
    // Ends posted by sessions that were stopped or replaced carry an old generation and are
    // ignored.
    if (!m_session || m_session->generation != generation)
        return;
    endSession();
    const quint64 epoch = m_epoch;
    emit SpeakDone();
    // A handler may have stopped everything or started a new speech.
    while (epoch == m_epoch && !m_session && !m_waiting.empty()) {
        const Request next = m_waiting.front();
        m_waiting.pop_front();
        // A request whose start fails is dropped and its error discarded; the loop then tries the
        // next one.
        start(next);
    }
}

qint32 cWaveTTS::Stop()
{
    // Raising the epoch drops words and SpeakDone events already queued; a queued sessionEnded
    // then finds no session and does nothing.
    ++m_epoch;
    m_waiting.clear();
    endSession();
    return TtsNoError;
}

qint32 cWaveTTS::SpeakToFile(const QString& text, const QString& path)
{
    // Uses the control's current properties and never touches a running session; it blocks until
    // the whole text is written.
    const speech::AudioFormat* format = speech::formatById(m_formatId);
    if (!format)
        return TtsErrBadFormat;
    const int engineRate = speech::sampleRate();
    if (engineRate <= 0)
        return TtsErrEngine;
    speech::FormatConverter convert(engineRate, *format);
    if (!convert.ok())
        return TtsErrEngine;
    FileReplacement file(path);
    if (!file.open())
        return TtsErrFileWrite;
    WAVEFORMATEX wf;
    wf.wFormatTag = wavefile::kFormatPcm;
    wf.nChannels = quint16(format->channels);
    wf.nSamplesPerSec = quint32(format->rate);
    wf.nBlockAlign = quint16(format->blockAlign());
    // For the default format 22 (22050 Hz, 16-bit mono) this gives block align 2 and 44100 bytes
    // per second.
    wf.nAvgBytesPerSec = wf.nBlockAlign * wf.nSamplesPerSec;
    wf.wBitsPerSample = quint16(format->bits);
    // The header goes first with a data size of 0 and is rewritten with the real size once the
    // sound is complete.
    bool written = file.write(wavefile::pcmHeader(wf, 0));
    qint64 bytes = 0;
    auto put = [&](const QByteArray& b) {
        written = written && file.write(b);
        bytes += b.size();
        // The engine's sound callback returns this, so synthesis is told to stop once a write
        // failed or the data passed 0xFFFFFFFF - 36 bytes, the most the RIFF size field can hold
        // beside the 36 header bytes it also counts; written stays false from the first failure
        // on.
        return written && bytes <= qint64(0xFFFFFFFFu) - 36;
    };
    speech::Settings settings;
    settings.voice = m_voiceIndex;
    settings.rate = m_rate;
    settings.volume = m_volume;
    settings.markup = !(m_flags & FlagPlainText);
    const bool spoken = speech::synthesize(
        text, settings, [&](const qint16* samples, int count) { return put(convert.convert(samples, count)); }, {});
    if (!spoken)
        return TtsErrEngine;
    if (!put(convert.flush()) || !file.seek(0) || !file.write(wavefile::pcmHeader(wf, quint32(bytes))))
        return TtsErrFileWrite;
    // Every earlier error return skips commit, so only a complete file reaches it.
    return file.commit() ? TtsNoError : TtsErrFileWrite;
}

void cWaveTTS::Release()
{
    // Stop leaves the timer to stop itself on its next tick, so it is stopped here directly.
    Stop();
    if (m_watch)
        m_watch->stop();
}

} // namespace app
