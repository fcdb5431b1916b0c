#pragma once
// The audio editor control: shows an audio file as a waveform, lets the user
// select a span with the mouse, zooms on the selection, plays the selection
// (or the whole file) and saves the selection as a WAVE file.
//
// Any file FFmpeg decodes opens; a 16-bit PCM WAVE file is read where it
// lies, so an hour of sound opens and draws at once. The waveform is drawn
// from the smallest and largest sample under each pixel column, out of a
// cache of peaks built when the file opens. Playback runs through SDL on a
// thread of the control; PlayDone reaches the control's thread queued.
// SaveSelection works on the calling thread and returns when the file is
// complete, raising Progress on the way and letting the window repaint and
// take an Abort meanwhile.
#include "components/editor/EditorPlayback.h"
#include "components/editor/PeakCache.h"
#include "components/editor/WaveData.h"
#include "components/winctl/WinControl.h"

#include <QString>
#include <atomic>
#include <cstdint>

namespace app {

class cAudioEditor : public WinControl
{
    Q_OBJECT

public:
    explicit cAudioEditor(QWidget* parent = nullptr);
    ~cAudioEditor() override;

    // Colour numbers: the waveform, the frame around it, the background.
    uint32_t ForeColor() const { return m_foreColor; }
    void setForeColor(uint32_t oleColor);
    uint32_t BorderColor() const { return m_borderColor; }
    void setBorderColor(uint32_t oleColor);
    uint32_t BackColor() const { return m_backColor; }
    void setBackColor(uint32_t oleColor);

    // Loads and draws the file; FileLoaded follows, or Error when it cannot
    // be opened. The whole file is selected.
    void OpenFile(const QString& path);

    // Plays the selection, or from its start to the end when it is empty.
    // 0 when playback started (PlayDone follows at its end), else an error code.
    qint32 Play();
    bool IsPaused() const;
    void Pause();
    void Resume();
    // Stops playback without PlayDone.
    void Stop();

    // Shows the selection across the whole width (or, with nothing new to
    // show, half the span around its middle); ZoomRestore shows the whole file.
    void Zoom();
    void ZoomRestore();

    // The file SaveSelection cuts the range from.
    void SetSaveSource(const QString& path);
    QString DestinationFile() const { return m_destinationFile; }
    void setDestinationFile(const QString& path) { m_destinationFile = path; }
    // The range SaveSelection writes, in milliseconds.
    qint32 RangeStart() const { return m_rangeStart; }
    void setRangeStart(qint32 ms) { m_rangeStart = ms; }
    qint32 RangeLength() const { return m_rangeLength; }
    void setRangeLength(qint32 ms) { m_rangeLength = ms; }

    // Writes the range of the save source into DestinationFile as a WAVE
    // file; when the range is the selection as SelectionChanged reported it,
    // exactly its sample frames. Raises Progress, then one of SaveDone,
    // Aborted or Error, all before it returns.
    void SaveSelection();

    // Stops a running save or playback; Aborted follows. Nothing happens when idle.
    void Abort();
    // Stops everything without an event and closes the file.
    void Release();

    // The state behind the picture, for the window and for checks.
    qint64 viewStart() const { return m_viewStart; }
    qint64 viewLength() const { return m_viewLength; }
    qint64 selectionStart() const { return m_selStart; }
    qint64 selectionEnd() const { return m_selEnd; }
    qint64 totalFrames() const { return m_wave.frames(); }
    bool isPlaying() const { return m_playback.isPlaying(); }
    bool isSaving() const { return m_saving; }
    // The sample frame under a pixel column, and the column of a frame.
    qint64 frameAtX(int x) const;
    int xOfFrame(qint64 frame) const;
    // Milliseconds of a frame as SelectionChanged reports them.
    qint32 msOfFrame(qint64 frame) const;

signals:
    void FileLoaded(int SamplesPerSec, int BitsPerSample, int Channels, int LengthSeconds, int TotalSamples);
    void SelectionChanged(int SampleStart, int SampleEnd, int MsStart, int MsEnd);
    void Progress(int Percent);
    void SaveDone();
    void Aborted();
    void Error(int code, const QString& text);
    void PlayDone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void setSelection(qint64 a, qint64 b);
    void setView(qint64 start, qint64 length);
    void raiseErrorLater(int code, const QString& text);
    void onPlayDone(quint64 serial);

    uint32_t m_foreColor;
    uint32_t m_borderColor;
    uint32_t m_backColor;

    editor::WaveData m_wave;
    editor::PeakCache m_peaks;
    editor::EditorPlayback m_playback;
    quint64 m_playSerial = 0;

    qint64 m_viewStart = 0;
    qint64 m_viewLength = 0;
    qint64 m_selStart = 0;
    qint64 m_selEnd = 0;
    qint64 m_anchor = -1;   // the frame a drag started on

    QString m_saveSource;
    QString m_destinationFile;
    qint32 m_rangeStart = 0;
    qint32 m_rangeLength = 0;
    bool m_saving = false;
    bool m_saveAbort = false;
    bool m_released = false;   // a save ends without an event
};

} // namespace app
