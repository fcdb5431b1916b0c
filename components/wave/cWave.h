#pragma once
// The wave recorder and player control: records from a capture device into a
// PCM wave file and plays wave files on an output device, through SDL's audio
// devices.
//
// Devices: kind 1 lists the output (playback) devices, kind 2 the input
// (capture) devices; a device is named by its 0-based position in its list,
// and -1 is the system's default device of that direction.
//
// Recording: RecordStart opens the device and the file and returns at once;
// the samples are written as they come, and the sizes in the file's header
// are rewritten every half second of sound, so a file whose writer dies is
// still a valid wave file up to the last rewrite. RecordStop (or a device
// that is lost, or a write that fails) ends it: the header is completed, the
// trailing silence is cut when CutSilence is on, the file is synced, and
// DoneRecord follows; RecordEndError then tells whether a write failed, during
// the recording or in these last steps.
// While MeterIn is on, MeterLevel reports the input level (see WaveLevel.h)
// once per 50 ms of sound, also while paused.
//
// Playback: PlayStart plays a PCM (8, 16, 24, 32 bit), float or extensible
// wave file and returns at once; DonePlay follows when it has been played or
// stopped.
//
// Buffer sizes are bytes of the format in use (1600 bytes hold 9 ms at 44100
// Hz, 16 bits, stereo); a device buffer holds at least 64 sample frames.
// Every event reaches the control's thread queued, never inside the call that
// caused it. Error codes and their texts: see GetErrorText.
#include "components/wave/WaveTypes.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <map>
#include <memory>

class QTimer;

namespace app {

class cWave : public QObject {
    Q_OBJECT
public:
    enum DeviceKind : qint32 { OutputDevices = 1, InputDevices = 2 };
    enum ErrorCode : qint32 {
        WaveNoError = 0,
        WaveErrNoAudio = 1,        // the sound system cannot be started
        WaveErrBadDevice = 2,      // no device at that position
        WaveErrDeviceOpen = 3,     // the device refused to open
        WaveErrBadFormat = 4,      // the wave format record cannot be recorded or played
        WaveErrFileCreate = 5,     // the destination cannot be created
        WaveErrFileOpen = 6,       // the file to play cannot be opened
        WaveErrNotWave = 7,        // the file is no wave file this control plays
        WaveErrBusy = 8,           // a recording already runs
        WaveErrNotRecording = 9,
        WaveErrNotPlaying = 10,
        WaveErrFileWrite = 11,     // the file being recorded into cannot be written
    };

    explicit cWave(QObject* parent = nullptr);
    ~cWave() override;

    qint32 GetDeviceCount(qint32 kind);
    qint32 GetDeviceInfo(const qint32& index, WaveDeviceInfo& info, qint32 kind);

    bool MeterIn() const { return m_meterIn; }
    void setMeterIn(bool on) { m_meterIn = on; }
    bool CutSilence() const { return m_cutSilence; }
    void setCutSilence(bool on) { m_cutSilence = on; }
    // Threshold of the silence cut in meter levels (WaveLevel.h): 20 is -50 dBFS.
    qint32 CutSilenceVal() const { return m_cutSilenceVal; }
    void setCutSilenceVal(qint32 level) { m_cutSilenceVal = level; }

    qint32 PreScreenOpen(const WAVEFORMATEX& format, qint32 outputDevice);
    qint32 PreScreenClose();

    qint32 RecordStart(const qint32& device, const QString& path, const WAVEFORMATEX& format, qint16 bufferSize);
    qint32 RecordStop();
    qint32 RecordPause();
    bool IsRecordPaused() const;
    qint32 RecordUnPause();
    // WaveErrFileWrite when the last recording's file could not be written in
    // full: a write during the recording failed (a full disk cut it short), or
    // one of its last steps did (cutting the file to the kept samples, writing
    // the header's sizes, syncing it to the disk); else 0. GetErrorText gives
    // the system's reason of the first failure, a write during the recording
    // first. Set when the recording ends, cleared by the next RecordStart.
    qint32 RecordEndError() const { return m_recordEndError; }

    QString GetErrorText(const qint32& code) const;
    QString FormatTime(const qint32& seconds) const;

    bool IsPlaying() const;
    qint32 GetWaveInfo(const QString& path, WaveFileInfo& info);
    qint32 PlayStart(const QString& path, qint16 outputDevice, qint16 bufferSize);
    qint32 PlayStop();
    qint32 PlayPause();
    qint32 PlayUnPause();
    qint32 GetPlayPercent() const;
    qint32 GetPlaySeconds() const;

    // Stops playback, recording and pre-screen without further events and
    // frees the devices.
    void Release();

signals:
    void MeterLevel(qint16 level);
    void DoneRecord();
    void DonePlay();

private:
    struct Recording;
    struct Playback;
    struct PreScreen;

    qint32 fail(qint32 code, const QString& detail = {});
    void postDone(void (cWave::*event)());
    void finishRecording();
    void finishPlayback();
    void recordingEnded(quint64 generation);
    void playbackEnded(quint64 generation);
    void deliverLevel(quint64 generation, qint16 level);
    void watchDevices();
    void attachPreScreen();

    std::atomic<bool> m_meterIn{false};
    bool m_cutSilence = false;
    qint32 m_cutSilenceVal = 20;
    std::unique_ptr<Recording> m_rec;
    std::unique_ptr<Playback> m_play;
    std::unique_ptr<PreScreen> m_pre;
    quint64 m_recGeneration = 0;
    quint64 m_playGeneration = 0;
    quint64 m_epoch = 0;
    qint64 m_lastPlayFrames = 0;
    qint64 m_lastPlayTotal = 0;
    quint32 m_lastPlayRate = 0;
    std::map<qint32, QString> m_errorDetail;
    qint32 m_recordEndError = 0;
    QTimer* m_watch = nullptr;
};

} // namespace app
