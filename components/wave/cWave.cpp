/*
 * Records a capture device into a PCM wave file, plays wave files on an output device, and can
 * echo a recording to a second output, the pre-screen. A Recording or Playback owns an SDL device
 * whose callback runs on SDL's audio thread, writes or reads the file there and posts levels and
 * its end to the Qt thread as queued calls tagged with a generation. Finishing raises that
 * generation so late calls are dropped, and Release also raises the epoch tagging the Done events
 * of RecordStop and PlayStop. A timer polls the devices, and failures keep a detail per code for
 * GetErrorText.
 */
#include "components/wave/cWave.h"

#include "components/sound/SdlAudio.h"
#include "components/wave/WaveFile.h"
#include "components/wave/WaveLevel.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace app {
namespace {

// The largest data chunk a RIFF file can describe.
constexpr qint64 kMaxDataBytes = qint64(0xFFFFFFFFu) - 36;

// Only formats whose derived fields agree are recorded: 44100 Hz 16-bit stereo needs block align 4
// and 176400 bytes per second.
bool recordableFormat(const WAVEFORMATEX& f)
{
    return f.wFormatTag == wavefile::kFormatPcm && (f.nChannels == 1 || f.nChannels == 2)
           && (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 1000
           && f.nSamplesPerSec <= 192000 && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8
           && f.nAvgBytesPerSec == f.nBlockAlign * f.nSamplesPerSec;
}

SDL_AudioSpec specFor(const WAVEFORMATEX& f, qint16 bufferBytes)
{
    SDL_AudioSpec s{};
    s.freq = int(f.nSamplesPerSec);
    s.format = f.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    s.channels = Uint8(f.nChannels);
    // A byte count becomes frames kept within 64..16384: 1600 bytes at block 4 give 400 frames,
    // and 0 or a negative size gives 64.
    const int frames = qMax<int>(0, bufferBytes) / qMax<int>(1, f.nBlockAlign);
    s.samples = Uint16(qBound(64, frames, 16384));
    return s;
}

// The device name for a position of a list; nullptr for the default (-1).
bool deviceName(qint32 index, bool capture, QByteArray& name)
{
    // The default device is reported as an empty name, which callers pass to SDL as a null
    // pointer.
    if (index == -1) {
        name.clear();
        return true;
    }
    if (index < 0 || index >= sdlaudio::deviceCount(capture))
        return false;
    name = sdlaudio::deviceName(index, capture).toUtf8();
    return true;
}

// Writes all len bytes at the file's offset or, with at >= 0, at that place
// (the file's offset then stays); on failure errno says why.
bool writeAll(int fd, const void* data, size_t len, size_t& written, off_t at = -1)
{
    written = 0;
    const char* p = static_cast<const char*>(data);
    while (written < len) {
        // With at >= 0 each pass writes at at + written, so the file's own offset never moves;
        // partial writes loop for the rest, and written reports the bytes done even on failure,
        // which captured uses to keep whole frames.
        const ssize_t n = at < 0 ? ::write(fd, p + written, len - written)
                                 : ::pwrite(fd, p + written, len - written, at + off_t(written));
        // A write interrupted by a signal before any bytes moved is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO; // no progress and no reason: count it as a failed write
            return false;
        }
        written += size_t(n);
    }
    return true;
}

// Writes the four bytes at the offset; on failure errno says why.
bool putSize(int fd, quint32 value, off_t offset)
{
    char bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    size_t written = 0;
    return writeAll(fd, bytes, sizeof bytes, written, offset);
}

bool writeSizes(int fd, qint64 dataBytes)
{
    // Both sizes of the 44-byte header: the RIFF size at 36 + dataBytes and the data chunk's size
    // at dataBytes.
    return putSize(fd, quint32(36 + dataBytes), wavefile::kRiffSizeOffset)
           && putSize(fd, quint32(dataBytes), wavefile::kDataSizeOffset);
}

} // namespace

// The output device that hears what is recorded.
struct cWave::PreScreen {
    // Opened without a callback; the recording's callback feeds it with SDL_QueueAudio.
    SDL_AudioDeviceID device = 0;
    WAVEFORMATEX format;
    SDL_AudioStream* convert = nullptr; // from the recording's format, when it differs
    ~PreScreen()
    {
        if (device)
            SDL_CloseAudioDevice(device);
        if (convert)
            SDL_FreeAudioStream(convert);
    }
};

struct cWave::Recording {
    cWave* owner = nullptr;
    // Tags the levels and the end this recording posts; finishRecording raises the control's
    // counter, so posts still queued are dropped.
    quint64 generation = 0;
    SDL_AudioDeviceID device = 0;
    int fd = -1;
    WAVEFORMATEX format;
    // Read in the callback: paused frames are still metered but neither written nor sent to the
    // pre-screen.
    std::atomic<bool> paused{false};
    // Set once by end(); after it the callback ignores further buffers.
    std::atomic<bool> ended{false};
    int loudPeak = 1;          // silence cut: a frame at least this loud is sound
    bool cut = false;
    int writeErrno = 0;        // the failed write that ended it (read once the device is closed)
    PreScreen* pre = nullptr;  // changed only with the device locked

    // Owned by the device's thread while it runs.
    qint64 dataBytes = 0;
    qint64 soundEnd = 0;       // data bytes up to the end of the last loud frame
    // Bytes since the header sizes were last rewritten.
    qint64 sinceRewrite = 0;
    // Frames and peak gathered for the current meter window.
    int meterFrames = 0;
    int meterPeak = 0;

    ~Recording()
    {
        if (device)
            SDL_CloseAudioDevice(device);
        if (fd >= 0)
            ::close(fd);
    }

    void end()
    {
        // Reached from the audio thread (size limit or write failure) and from the watch timer;
        // the exchange posts recordingEnded at most once.
        if (!ended.exchange(true)) {
            QPointer<cWave> o(owner);
            const quint64 g = generation;
            QMetaObject::invokeMethod(owner, [o, g] { if (o) o->recordingEnded(g); }, Qt::QueuedConnection);
        }
    }

    static void callback(void* user, Uint8* stream, int len)
    {
        static_cast<Recording*>(user)->captured(stream, len);
    }

    void captured(const Uint8* stream, int len)
    {
        if (ended)
            return;
        // Bytes past the last whole frame of a buffer are ignored.
        const int block = format.nBlockAlign;
        const int frames = len / block;
        const bool meter = owner->m_meterIn;
        const bool keep = !paused;
        // A meter window is a twentieth of a second: 2205 frames at 44100 Hz, each window posting
        // the level of its peak.
        const int meterWindow = qMax(1, int(format.nSamplesPerSec / 20));
        qint64 loudEnd = -1;
        for (int i = 0; i < frames; ++i) {
            const int peak = wavelevel::framePeak(stream + i * block, format.nChannels, format.wBitsPerSample);
            // loudEnd becomes the byte offset in this buffer just past the last frame at or above
            // loudPeak; it stays -1 when no frame was loud.
            if (keep && cut && peak >= loudPeak)
                loudEnd = qint64(i + 1) * block;
            if (meter) {
                meterPeak = qMax(meterPeak, peak);
                if (++meterFrames >= meterWindow) {
                    const qint16 level = qint16(wavelevel::levelOf(meterPeak));
                    QPointer<cWave> o(owner);
                    const quint64 g = generation;
                    QMetaObject::invokeMethod(owner, [o, g, level] { if (o) o->deliverLevel(g, level); },
                                              Qt::QueuedConnection);
                    meterFrames = 0;
                    meterPeak = 0;
                }
            }
        }
        if (!keep)
            return;
        const qint64 bytes = qint64(frames) * block;
        // A buffer that would carry the data past the RIFF limit ends the recording before any of
        // it is written, so both sizes fit in 32 bits.
        if (dataBytes + bytes > kMaxDataBytes) {
            end(); // the file cannot describe more
            return;
        }
        size_t written = 0;
        if (!writeAll(fd, stream, size_t(bytes), written)) {
            writeErrno = errno;
            // A full disk: keep the whole frames that made it.
            const qint64 whole = qint64(written) - qint64(written) % block;
            if (loudEnd > whole)
                loudEnd = whole;
            if (loudEnd > 0)
                soundEnd = dataBytes + loudEnd;
            dataBytes += whole;
            end();
            return;
        }
        if (loudEnd > 0)
            soundEnd = dataBytes + loudEnd;
        dataBytes += bytes;
        sinceRewrite += bytes;
        // Every half second of sound, e.g. every 88200 bytes at 44100 Hz 16-bit stereo, so a file
        // left unfinished describes most of its data; a failure here is not checked, and
        // finishRecording writes the sizes again.
        if (sinceRewrite >= qint64(format.nAvgBytesPerSec) / 2) {
            sinceRewrite = 0;
            writeSizes(fd, dataBytes);
        }
        // SDL holds the device lock while it runs the callback, so pre cannot change under this
        // read.
        if (pre && pre->device) {
            if (pre->convert) {
                // When formats differ, the sound goes through the SDL_AudioStream and what it has
                // ready is drained into the queue in 16 KiB pieces.
                if (SDL_AudioStreamPut(pre->convert, stream, int(bytes)) == 0) {
                    Uint8 out[16384];
                    int got;
                    while ((got = SDL_AudioStreamGet(pre->convert, out, sizeof out)) > 0)
                        SDL_QueueAudio(pre->device, out, Uint32(got));
                }
            } else {
                SDL_QueueAudio(pre->device, stream, Uint32(bytes));
            }
        }
    }
};

struct cWave::Playback {
    cWave* owner = nullptr;
    quint64 generation = 0;
    SDL_AudioDeviceID device = 0;
    FILE* file = nullptr;
    wavefile::Header header;
    int fileBlock = 0;         // bytes of a frame in the file
    int deviceBlock = 0;       // bytes of a frame on the device (24-bit samples play as 32-bit ones)
    bool widen24 = false;
    Uint8 silence = 0;
    // Written by the callback and read by GetPlayPercent and GetPlaySeconds on the Qt thread.
    std::atomic<qint64> framesDone{0};
    // Whole frames in the data chunk, from the header's data size.
    qint64 framesTotal = 0;
    std::atomic<bool> ended{false};
    // Holds the 24-bit frames read before they are widened into the device buffer.
    QByteArray scratch;

    ~Playback()
    {
        if (device)
            SDL_CloseAudioDevice(device);
        if (file)
            std::fclose(file);
    }

    static void callback(void* user, Uint8* stream, int len)
    {
        static_cast<Playback*>(user)->fill(stream, len);
    }

    void fill(Uint8* stream, int len)
    {
        const qint64 done = framesDone;
        // The frames that fit the device buffer, capped by those left in the data chunk.
        const qint64 want = qMin<qint64>(len / deviceBlock, framesTotal - done);
        qint64 got = 0;
        if (want > 0) {
            if (widen24) {
                scratch.resize(int(want * fileBlock));
                got = qint64(std::fread(scratch.data(), size_t(fileBlock), size_t(want), file));
                const auto* in = reinterpret_cast<const Uint8*>(scratch.constData());
                const qint64 samples = got * fileBlock / 3;
                // Each 3-byte little-endian sample becomes the top three bytes of a 32-bit one
                // with a zero low byte: 24-bit stereo reads 6-byte frames and writes 8-byte ones.
                for (qint64 i = 0; i < samples; ++i) {
                    stream[4 * i] = 0;
                    std::memcpy(stream + 4 * i + 1, in + 3 * i, 3);
                }
            } else {
                got = qint64(std::fread(stream, size_t(deviceBlock), size_t(want), file));
            }
        }
        // A short read, or the end of the data, leaves the rest of the buffer silent.
        std::memset(stream + got * deviceBlock, silence, size_t(len - got * deviceBlock));
        framesDone = done + got;
        // The first call that reads nothing posts the end; ended is shared with watchDevices, so
        // only one end is posted.
        if (got == 0 && !ended.exchange(true)) {
            // Everything was handed to the device a buffer ago.
            QPointer<cWave> o(owner);
            const quint64 g = generation;
            QMetaObject::invokeMethod(owner, [o, g] { if (o) o->playbackEnded(g); }, Qt::QueuedConnection);
        }
    }
};

cWave::cWave(QObject* parent) : QObject(parent)
{
    m_watch = new QTimer(this);
    // The timer runs while a recording or playback exists and stops itself when neither does.
    m_watch->setInterval(250);
    connect(m_watch, &QTimer::timeout, this, &cWave::watchDevices);
}

cWave::~cWave()
{
    Release();
}

void cWave::postDone(void (cWave::*event)())
{
    // The event is posted, so it arrives after the calling method returns, and is dropped if
    // Release raised the epoch meanwhile.
    const quint64 epoch = m_epoch;
    QMetaObject::invokeMethod(
        this, [this, epoch, event] { if (epoch == m_epoch) emit (this->*event)(); }, Qt::QueuedConnection);
}

qint32 cWave::fail(qint32 code, const QString& detail)
{
    // One detail is kept per code, replacing the one left by an earlier failure with the same
    // code.
    m_errorDetail[code] = detail;
    return code;
}

qint32 cWave::GetDeviceCount(qint32 kind)
{
    // Any kind other than the two lists counts no devices.
    if (kind != OutputDevices && kind != InputDevices)
        return 0;
    return sdlaudio::deviceCount(kind == InputDevices);
}

qint32 cWave::GetDeviceInfo(const qint32& index, WaveDeviceInfo& info, qint32 kind)
{
    // info is cleared first, so a failure returns it empty.
    info = WaveDeviceInfo{};
    if (kind != OutputDevices && kind != InputDevices)
        return fail(WaveErrBadDevice);
    const bool capture = kind == InputDevices;
    if (index < 0 || index >= sdlaudio::deviceCount(capture))
        return fail(WaveErrBadDevice);
    info.Name = sdlaudio::deviceName(index, capture);
    // The driver is the one SDL is running, the same for every device.
    const char* driver = SDL_GetCurrentAudioDriver();
    info.Driver = driver ? QString::fromUtf8(driver) : QString();
    SDL_AudioSpec spec{};
    // Rate and channels stay 0 when SDL cannot report the device's spec.
    if (SDL_GetAudioDeviceSpec(index, capture ? 1 : 0, &spec) == 0) {
        info.SampleRate = quint32(qMax(0, spec.freq));
        info.Channels = spec.channels;
    }
    return WaveNoError;
}

QString cWave::GetErrorText(const qint32& code) const
{
    QString text;
    switch (code) {
    case WaveNoError: return QStringLiteral("The operation completed successfully.");
    case WaveErrNoAudio: text = QStringLiteral("The sound system cannot be started."); break;
    case WaveErrBadDevice: text = QStringLiteral("The sound device does not exist."); break;
    case WaveErrDeviceOpen: text = QStringLiteral("The sound device cannot be opened."); break;
    case WaveErrBadFormat: text = QStringLiteral("The wave format is not supported."); break;
    case WaveErrFileCreate: text = QStringLiteral("The wave file cannot be created."); break;
    case WaveErrFileOpen: text = QStringLiteral("The wave file cannot be opened."); break;
    case WaveErrNotWave: text = QStringLiteral("The file is not a wave file that can be played."); break;
    case WaveErrBusy: text = QStringLiteral("A recording is already running."); break;
    case WaveErrNotRecording: text = QStringLiteral("Nothing is being recorded."); break;
    case WaveErrNotPlaying: text = QStringLiteral("Nothing is playing."); break;
    case WaveErrFileWrite: text = QStringLiteral("The wave file cannot be written."); break;
    default: return QStringLiteral("Unknown error %1.").arg(code);
    }
    const auto it = m_errorDetail.find(code);
    // A detail is appended in parentheses, e.g. "The wave file cannot be created. (no file name)".
    if (it != m_errorDetail.end() && !it->second.isEmpty())
        text += QStringLiteral(" (") + it->second + QLatin1Char(')');
    return text;
}

QString cWave::FormatTime(const qint32& seconds) const
{
    // Hours are not padded and negatives count as 0: 3725 gives "1:02:05".
    const qint32 s = qMax<qint32>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// ---- Pre-screen ----

qint32 cWave::PreScreenOpen(const WAVEFORMATEX& format, qint32 outputDevice)
{
    if (!recordableFormat(format))
        return fail(WaveErrBadFormat);
    if (!sdlaudio::init())
        return fail(WaveErrNoAudio, sdlaudio::lastError());
    QByteArray name;
    if (!deviceName(outputDevice, false, name))
        return fail(WaveErrBadDevice);
    // The current pre-screen is closed only after the checks pass but before the new device opens,
    // so a failure to open leaves none.
    PreScreenClose();
    auto pre = std::make_unique<PreScreen>();
    pre->format = format;
    // A 1600-byte buffer, e.g. 400 frames at block 4.
    SDL_AudioSpec want = specFor(format, 1600);
    want.callback = nullptr; // fed with SDL_QueueAudio
    SDL_AudioSpec have{};
    pre->device = SDL_OpenAudioDevice(name.isEmpty() ? nullptr : name.constData(), 0, &want, &have, 0);
    if (!pre->device)
        return fail(WaveErrDeviceOpen, sdlaudio::lastError());
    // Unpaused at once: it plays only what the recording queues.
    SDL_PauseAudioDevice(pre->device, 0);
    m_pre = std::move(pre);
    attachPreScreen();
    return WaveNoError;
}

qint32 cWave::PreScreenClose()
{
    // The recording is detached under its device lock before the PreScreen is freed, so its
    // callback never uses a freed one.
    if (m_rec && m_rec->device) {
        SDL_LockAudioDevice(m_rec->device);
        m_rec->pre = nullptr;
        SDL_UnlockAudioDevice(m_rec->device);
    }
    m_pre.reset();
    return WaveNoError;
}

void cWave::attachPreScreen()
{
    // Runs from PreScreenOpen and RecordStart, whichever comes second, and does nothing until both
    // exist.
    if (!m_rec || !m_rec->device || !m_pre)
        return;
    const WAVEFORMATEX& in = m_rec->format;
    const WAVEFORMATEX& out = m_pre->format;
    // Both callers reach here while the recording holds no pre-screen pointer (a new recording, or
    // one PreScreenClose detached), so the converter can be replaced before the lock is taken.
    if (m_pre->convert) {
        SDL_FreeAudioStream(m_pre->convert);
        m_pre->convert = nullptr;
    }
    // All 18 bytes are compared, cbSize included; only identical formats skip the conversion.
    if (std::memcmp(&in, &out, sizeof in) != 0) {
        m_pre->convert = SDL_NewAudioStream(in.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, Uint8(in.nChannels),
                                            int(in.nSamplesPerSec), out.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB,
                                            Uint8(out.nChannels), int(out.nSamplesPerSec));
        // If no converter can be made, the pre-screen stays detached and silent.
        if (!m_pre->convert)
            return;
    }
    SDL_LockAudioDevice(m_rec->device);
    m_rec->pre = m_pre.get();
    SDL_UnlockAudioDevice(m_rec->device);
}

// ---- Recording ----

qint32 cWave::RecordStart(const qint32& device, const QString& path, const WAVEFORMATEX& format, qint16 bufferSize)
{
    if (m_rec)
        return fail(WaveErrBusy);
    // Cleared once the start is not refused as busy, so a new attempt does not report the last
    // recording's end error.
    m_recordEndError = 0;
    if (!recordableFormat(format))
        return fail(WaveErrBadFormat,
                    QStringLiteral("PCM, 8 or 16 bits, 1 or 2 channels, 1000 to 192000 samples per second"));
    if (!sdlaudio::init())
        return fail(WaveErrNoAudio, sdlaudio::lastError());
    QByteArray name;
    if (!deviceName(device, true, name))
        return fail(WaveErrBadDevice);
    if (path.isEmpty())
        return fail(WaveErrFileCreate, QStringLiteral("no file name"));

    auto rec = std::make_unique<Recording>();
    rec->owner = this;
    rec->generation = ++m_recGeneration;
    rec->format = format;
    rec->cut = m_cutSilence;
    // The silence cut settings are taken now; later changes affect only the next recording.
    rec->loudPeak = wavelevel::thresholdPeak(m_cutSilenceVal);

    SDL_AudioSpec want = specFor(format, bufferSize);
    want.callback = &Recording::callback;
    want.userdata = rec.get();
    SDL_AudioSpec have{};
    // The device opens paused; nothing is captured before the file is ready.
    rec->device = SDL_OpenAudioDevice(name.isEmpty() ? nullptr : name.constData(), 1, &want, &have, 0);
    if (!rec->device)
        return fail(WaveErrDeviceOpen, sdlaudio::lastError());

    // An existing file is truncated; the header goes first with sizes of 0.
    rec->fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // Returning here destroys rec, closing the device it opened.
    if (rec->fd < 0)
        return fail(WaveErrFileCreate, QString::fromLocal8Bit(std::strerror(errno)));
    const QByteArray header = wavefile::pcmHeader(format, 0);
    size_t written = 0;
    if (!writeAll(rec->fd, header.constData(), size_t(header.size()), written)) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        // The Recording is destroyed before the file is removed, closing both the device and the
        // descriptor.
        rec.reset();
        QFile::remove(path);
        return fail(WaveErrFileCreate, why);
    }

    m_rec = std::move(rec);
    attachPreScreen();
    // Capturing starts only after the header is written and the pre-screen attached.
    SDL_PauseAudioDevice(m_rec->device, 0);
    m_watch->start();
    return WaveNoError;
}

void cWave::finishRecording()
{
    if (!m_rec)
        return;
    // m_rec is emptied first, so every query sees no recording from here on.
    std::unique_ptr<Recording> rec = std::move(m_rec);
    SDL_CloseAudioDevice(rec->device); // waits for a running callback
    rec->device = 0;
    ++m_recGeneration;                 // levels still queued are dropped
    qint64 bytes = rec->dataBytes;
    // With the silence cut everything after the last loud frame is dropped, and a recording with
    // no loud frame keeps no data at all.
    if (rec->cut)
        bytes = rec->soundEnd;
    // Every last step is tried, so the file is as complete as the disk lets it
    // be; the first one that fails is the reason, unless a write during the
    // recording failed before it.
    int endErrno = rec->writeErrno;
    auto step = [&endErrno](bool done) {
        if (!done && endErrno == 0)
            endErrno = errno ? errno : EIO;
    };
    // Cut what follows the kept samples: the silent tail, or the part of a frame a full disk split.
    step(::ftruncate(rec->fd, wavefile::kPcmHeaderBytes + bytes) == 0);
    step(writeSizes(rec->fd, bytes));
    step(::fsync(rec->fd) == 0);
    // WaveErrFileWrite with its reason, or 0 when every step worked.
    m_recordEndError = endErrno ? fail(WaveErrFileWrite, QString::fromLocal8Bit(std::strerror(endErrno))) : 0;
    if (!m_play)
        m_watch->stop();
}

qint32 cWave::RecordStop()
{
    if (!m_rec)
        return fail(WaveErrNotRecording);
    finishRecording();
    // A stop by call posts DoneRecord; an end the recording reached by itself is emitted directly
    // in recordingEnded.
    postDone(&cWave::DoneRecord);
    return WaveNoError;
}

void cWave::recordingEnded(quint64 generation)
{
    // Ends posted by a recording that was since stopped or replaced carry an old generation and
    // are ignored.
    if (!m_rec || m_rec->generation != generation)
        return;
    finishRecording();
    emit DoneRecord();
}

qint32 cWave::RecordPause()
{
    if (!m_rec)
        return fail(WaveErrNotRecording);
    // The device keeps capturing while paused, so the meter still moves; only writing and the
    // pre-screen stop.
    m_rec->paused = true;
    return WaveNoError;
}

bool cWave::IsRecordPaused() const
{
    return m_rec && m_rec->paused;
}

qint32 cWave::RecordUnPause()
{
    if (!m_rec)
        return fail(WaveErrNotRecording);
    m_rec->paused = false;
    return WaveNoError;
}

void cWave::deliverLevel(quint64 generation, qint16 level)
{
    // Levels from an older recording, or arriving after the meter was switched off, are dropped.
    if (m_rec && m_rec->generation == generation && m_meterIn)
        emit MeterLevel(level);
}

void cWave::watchDevices()
{
    // A device that went away (unplugged, its server gone) ends its work.
    if (m_rec && SDL_GetAudioDeviceStatus(m_rec->device) == SDL_AUDIO_STOPPED)
        m_rec->end();
    // ended is shared with Playback::fill, so only one of them posts the end.
    if (m_play && SDL_GetAudioDeviceStatus(m_play->device) == SDL_AUDIO_STOPPED && !m_play->ended.exchange(true)) {
        QPointer<cWave> o(this);
        const quint64 g = m_play->generation;
        QMetaObject::invokeMethod(this, [o, g] { if (o) o->playbackEnded(g); }, Qt::QueuedConnection);
    }
    if (!m_rec && !m_play)
        m_watch->stop();
}

// ---- Playback ----

qint32 cWave::GetWaveInfo(const QString& path, WaveFileInfo& info)
{
    info = WaveFileInfo{};
    wavefile::Header h;
    QString why;
    // A missing file gives WaveErrFileOpen; a file that parses badly gives WaveErrNotWave with
    // readHeader's reason.
    if (!QFileInfo(path).isFile())
        return fail(WaveErrFileOpen, QStringLiteral("no such file"));
    if (!wavefile::readHeader(path, h, &why))
        return fail(WaveErrNotWave, why);
    info.wFormatTag = h.format.wFormatTag;
    info.nChannels = h.format.nChannels;
    info.nSamplesPerSec = h.format.nSamplesPerSec;
    info.nAvgBytesPerSec = h.format.nAvgBytesPerSec;
    info.nBlockAlign = h.format.nBlockAlign;
    info.wBitsPerSample = h.format.wBitsPerSample;
    info.cbSize = h.format.cbSize;
    const QFileInfo fi(path);
    info.FileName = fi.fileName();
    info.FilePath = fi.absoluteFilePath();
    // Rounded to the nearest second: 1,000,000 bytes at 176400 per second give 6; a zero byte rate
    // leaves 0.
    if (h.format.nAvgBytesPerSec > 0)
        info.SecondsLength = qint32(std::nearbyint(double(h.dataBytes) / h.format.nAvgBytesPerSec));
    return WaveNoError;
}

qint32 cWave::PlayStart(const QString& path, qint16 outputDevice, qint16 bufferSize)
{
    if (!QFileInfo(path).isFile())
        return fail(WaveErrFileOpen, QStringLiteral("no such file"));
    auto play = std::make_unique<Playback>();
    QString why;
    // The header is read into the new Playback before the current one is touched, so a file
    // refused by the checks below leaves it playing.
    if (!wavefile::readHeader(path, play->header, &why))
        return fail(WaveErrNotWave, why);
    const WAVEFORMATEX& f = play->header.format;
    const quint16 bits = f.wBitsPerSample;
    const bool isFloat = play->header.sampleFormat == wavefile::kFormatFloat;
    SDL_AudioSpec want{};
    // Extensible files are matched by their sub-format; 24-bit PCM plays as 32-bit, widened in
    // fill, and 32-bit PCM plays as it is.
    if (play->header.sampleFormat == wavefile::kFormatPcm && bits == 8)
        want.format = AUDIO_U8;
    else if (play->header.sampleFormat == wavefile::kFormatPcm && bits == 16)
        want.format = AUDIO_S16LSB;
    else if (play->header.sampleFormat == wavefile::kFormatPcm && (bits == 24 || bits == 32))
        want.format = AUDIO_S32LSB;
    else if (isFloat && bits == 32)
        want.format = AUDIO_F32LSB;
    else
        return fail(WaveErrNotWave, QStringLiteral("only PCM of 8, 16, 24 or 32 bits and 32-bit float play"));
    // The block align must equal channels times bytes per sample, so frames can be counted from
    // bytes.
    if (f.nChannels < 1 || f.nChannels > 8 || f.nSamplesPerSec < 1000 || f.nSamplesPerSec > 384000
        || f.nBlockAlign != f.nChannels * bits / 8)
        return fail(WaveErrNotWave, QStringLiteral("a format this player cannot play"));
    if (!sdlaudio::init())
        return fail(WaveErrNoAudio, sdlaudio::lastError());
    QByteArray name;
    if (!deviceName(outputDevice, false, name))
        return fail(WaveErrBadDevice);

    play->file = std::fopen(QFile::encodeName(path).constData(), "rb");
    // On failure errno comes from fopen or fseek.
    if (!play->file || std::fseek(play->file, long(play->header.dataOffset), SEEK_SET) != 0)
        return fail(WaveErrFileOpen, QString::fromLocal8Bit(std::strerror(errno)));
    play->owner = this;
    play->fileBlock = f.nBlockAlign;
    play->widen24 = bits == 24;
    play->deviceBlock = play->widen24 ? f.nChannels * 4 : f.nBlockAlign;
    play->framesTotal = play->header.dataBytes / f.nBlockAlign;

    // The current playback is stopped only once the new file is open, and its DonePlay is posted;
    // with nothing playing, PlayStop fails and stores a detail for WaveErrNotPlaying, which is
    // then removed.
    PlayStop();
    m_errorDetail.erase(WaveErrNotPlaying);
    play->generation = ++m_playGeneration;
    want.freq = int(f.nSamplesPerSec);
    want.channels = Uint8(f.nChannels);
    // Counted in file frames: 4096 bytes at block 4 give 1024 frames, kept within 64..16384.
    want.samples = Uint16(qBound(64, qMax<int>(0, bufferSize) / play->fileBlock, 16384));
    want.callback = &Playback::callback;
    want.userdata = play.get();
    SDL_AudioSpec have{};
    play->device = SDL_OpenAudioDevice(name.isEmpty() ? nullptr : name.constData(), 0, &want, &have, 0);
    if (!play->device)
        return fail(WaveErrDeviceOpen, sdlaudio::lastError());
    play->silence = have.silence;
    // Rate, total and frames done outlive the playback, for GetPlayPercent and GetPlaySeconds.
    m_lastPlayRate = f.nSamplesPerSec;
    m_lastPlayTotal = play->framesTotal;
    m_lastPlayFrames = 0;
    m_play = std::move(play);
    SDL_PauseAudioDevice(m_play->device, 0);
    m_watch->start();
    return WaveNoError;
}

void cWave::finishPlayback()
{
    if (!m_play)
        return;
    std::unique_ptr<Playback> play = std::move(m_play);
    // Closing waits for a running fill, so framesDone is final when read; raising the generation
    // drops a queued playbackEnded.
    SDL_CloseAudioDevice(play->device);
    play->device = 0;
    m_lastPlayFrames = play->framesDone;
    ++m_playGeneration;
    if (!m_rec)
        m_watch->stop();
}

void cWave::playbackEnded(quint64 generation)
{
    if (!m_play || m_play->generation != generation)
        return;
    finishPlayback();
    // After an end reached by itself m_lastPlayFrames keeps the frames played, so the percent
    // stays where playback ended.
    emit DonePlay();
}

qint32 cWave::PlayStop()
{
    if (!m_play)
        return fail(WaveErrNotPlaying);
    finishPlayback();
    // A stopped playback reads 0 percent and 0 seconds, unlike one that ended by itself.
    m_lastPlayFrames = 0;
    postDone(&cWave::DonePlay);
    return WaveNoError;
}

bool cWave::IsPlaying() const
{
    return m_play != nullptr; // until the end is handled and DonePlay raised
}

qint32 cWave::PlayPause()
{
    if (!m_play)
        return fail(WaveErrNotPlaying);
    // A paused device gets no callbacks, so framesDone and the file position hold until it is
    // unpaused.
    SDL_PauseAudioDevice(m_play->device, 1);
    return WaveNoError;
}

qint32 cWave::PlayUnPause()
{
    if (!m_play)
        return fail(WaveErrNotPlaying);
    SDL_PauseAudioDevice(m_play->device, 0);
    return WaveNoError;
}

qint32 cWave::GetPlayPercent() const
{
    const qint64 done = m_play ? m_play->framesDone.load() : m_lastPlayFrames;
    const qint64 total = m_play ? m_play->framesTotal : m_lastPlayTotal;
    if (total <= 0)
        return 0;
    // Integer percent, truncated: 22050 of 88200 frames give 25.
    return qint32(std::clamp<qint64>(done * 100 / total, 0, 100));
}

qint32 cWave::GetPlaySeconds() const
{
    const qint64 done = m_play ? m_play->framesDone.load() : m_lastPlayFrames;
    const quint32 rate = m_play ? m_play->header.format.nSamplesPerSec : m_lastPlayRate;
    // Whole seconds, truncated; 0 when no rate is known.
    return rate ? qint32(done / rate) : 0;
}

void cWave::Release()
{
    ++m_epoch; // events already queued are dropped
    // Raising both generations drops levels and ends already posted; no Done event is posted here.
    ++m_recGeneration;
    ++m_playGeneration;
    if (m_rec)
        finishRecording();
    if (m_play)
        finishPlayback();
    PreScreenClose();
    m_lastPlayFrames = 0;
    m_lastPlayTotal = 0;
    if (m_watch)
        m_watch->stop();
}

} // namespace app
