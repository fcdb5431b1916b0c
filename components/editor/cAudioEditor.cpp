/*
 * A widget that draws a file's waveform, one lane per channel, with a selection the mouse sets and
 * a view that Zoom, ZoomRestore and the wheel change. Drawing reads PeakCache summaries when
 * zoomed far out, or the WaveData samples themselves when zoomed in. Playback runs in m_playback,
 * and its completion comes back through a queued call checked against m_playSerial. SaveSelection
 * drives a SelectionWriter step by step inside the call, pumping events so that Abort and Release
 * can set the flags the loop checks.
 */
#include "components/editor/cAudioEditor.h"

#include "components/converter/ConverterTypes.h"
#include "components/editor/SelectionWriter.h"
#include "components/platform/OleColor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <thread>
#include <tuple>
#include <vector>

namespace app {

using namespace app::conv;

namespace {

// The fewest frames a zoom shows.
constexpr qint64 kMinView = 32;
// How often a save lets the window repaint and take clicks.
constexpr int kSaveEventsMs = 30;

// A path that does not exist has an empty canonical form, so it never matches anything.
bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The signals carry 32-bit values, so larger frame counts and times are pinned to the int range.
int clampToLong(qint64 v) { return int(std::clamp<qint64>(v, INT32_MIN, INT32_MAX)); }

} // namespace

// The colours are kept as OLE colour values and converted only when painting.
cAudioEditor::cAudioEditor(QWidget* parent)
    : WinControl(parent), m_foreColor(0x00800000), m_borderColor(0x00808080), m_backColor(0x00FFFFFF)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 32);
}

cAudioEditor::~cAudioEditor()
{
    // Stops a save loop that is still checking its flags, and makes any queued playback completion
    // stale.
    m_saveAbort = true;
    ++m_playSerial;
    m_playback.stop();
}

void cAudioEditor::setForeColor(uint32_t oleColor)
{
    m_foreColor = oleColor;
    update();
}

void cAudioEditor::setBorderColor(uint32_t oleColor)
{
    m_borderColor = oleColor;
    update();
}

void cAudioEditor::setBackColor(uint32_t oleColor)
{
    m_backColor = oleColor;
    update();
}

// Queued, so handlers run after the call that raised the error has returned.
void cAudioEditor::raiseErrorLater(int code, const QString& text)
{
    QMetaObject::invokeMethod(this, [this, code, text] { emit Error(code, text); }, Qt::QueuedConnection);
}

void cAudioEditor::OpenFile(const QString& path)
{
    Stop();
    m_peaks.clear();
    QString error;
    const int r = m_wave.open(path, &error);
    // View and selection are reset even when opening fails, in which case the file has 0 frames.
    m_viewStart = 0;
    m_viewLength = m_wave.frames();
    m_selStart = 0;
    m_selEnd = m_wave.frames();
    m_anchor = -1;
    if (r != 0) {
        update();
        raiseErrorLater(r, error);
        return;
    }
    // At least one and at most four threads build the peaks.
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (m_wave.isFileBacked()) {
        if (!m_peaks.buildFromFile(QFile::encodeName(path).constData(), m_wave.dataOffset(), m_wave.frames(),
                                   m_wave.channels(), threads)) {
            // A file-backed wave whose peaks cannot be built is closed, so the widget shows
            // nothing.
            m_wave.close();
            m_viewLength = m_selEnd = 0;
            update();
            raiseErrorLater(kErrSourceUnreadable, QStringLiteral("The file cannot be read: %1").arg(path));
            return;
        }
    } else {
        m_peaks.build(m_wave.samples(), m_wave.frames(), m_wave.channels(), threads);
    }
    update();

    const int rate = m_wave.sampleRate(), bits = m_wave.bitsPerSample(), channels = m_wave.channels();
    const qint64 frames = m_wave.frames();
    // Whole seconds, a half to the even neighbour.
    const int seconds = clampToLong(qint64(std::nearbyint(double(frames) / rate)));
    QMetaObject::invokeMethod(
        this, [this, rate, bits, channels, seconds, frames] {
            emit FileLoaded(rate, bits, channels, seconds, clampToLong(frames));
        },
        Qt::QueuedConnection);
}

qint64 cAudioEditor::frameAtX(int x) const
{
    const int w = width();
    if (w <= 0 || m_viewLength <= 0)
        return m_viewStart;
    const qint64 cx = std::clamp(x, 0, w);
    // The + w / 2 rounds to the nearest frame. For w 100, a view of 1000 and x 50, the result is
    // m_viewStart + 500. An x of w maps to the frame just past the view.
    return m_viewStart + (cx * m_viewLength + w / 2) / w;
}

int cAudioEditor::xOfFrame(qint64 frame) const
{
    if (m_viewLength <= 0)
        return 0;
    // Frames outside the view land just off either edge. This keeps the int conversion in range
    // and lets callers clip with min and max.
    return int(std::clamp<qint64>((frame - m_viewStart) * width() / m_viewLength, -1, width() + 1));
}

qint32 cAudioEditor::msOfFrame(qint64 frame) const
{
    const int rate = m_wave.sampleRate();
    // Rounds to the nearest millisecond. Frame 44 at 44100 Hz gives (44000 + 22050) / 44100 = 1.
    return rate > 0 ? clampToLong((frame * 1000 + rate / 2) / rate) : 0;
}

void cAudioEditor::setSelection(qint64 a, qint64 b)
{
    if (a > b)
        std::swap(a, b);
    // An unchanged selection emits nothing, so a drag that stays on one frame does not flood
    // SelectionChanged.
    if (a == m_selStart && b == m_selEnd)
        return;
    m_selStart = a;
    m_selEnd = b;
    update();
    emit SelectionChanged(clampToLong(a), clampToLong(b), msOfFrame(a), msOfFrame(b));
}

void cAudioEditor::setView(qint64 start, qint64 length)
{
    const qint64 frames = m_wave.frames();
    // A file shorter than kMinView is shown whole. With 0 frames, both the length and the start
    // become 0.
    length = std::clamp<qint64>(length, std::min(kMinView, frames), frames);
    start = std::clamp<qint64>(start, 0, frames - length);
    m_viewStart = start;
    m_viewLength = length;
    update();
}

void cAudioEditor::Zoom()
{
    if (m_wave.frames() <= 0)
        return;
    const qint64 length = m_selEnd - m_selStart;
    // The first Zoom fits the view to the selection. Once they match, each further Zoom halves the
    // view around the selection's centre, or around the caret when nothing is selected. A view of
    // 10000 with the caret at 5000 becomes 2500 to 7500.
    if (length > 0 && (m_selStart != m_viewStart || length != m_viewLength)) {
        setView(m_selStart, length);
        return;
    }
    const qint64 centre = length > 0 ? m_selStart + length / 2 : m_selStart;
    const qint64 half = std::max(kMinView, m_viewLength / 2);
    setView(centre - half / 2, half);
}

void cAudioEditor::ZoomRestore() { setView(0, m_wave.frames()); }

qint32 cAudioEditor::Play()
{
    if (m_wave.frames() <= 0)
        return kErrNoSource;
    const qint64 from = m_selStart;
    // With an empty selection, playback runs from the caret to the end of the file.
    const qint64 to = m_selEnd > m_selStart ? m_selEnd : m_wave.frames();
    const quint64 serial = ++m_playSerial;
    QString error;
    // The completion callback can run off the GUI thread, so it only queues onPlayDone with the
    // serial taken at start.
    const bool ok = m_playback.start(
        m_wave, from, to,
        [this, serial] {
            QMetaObject::invokeMethod(this, [this, serial] { onPlayDone(serial); }, Qt::QueuedConnection);
        },
        &error);
    return ok ? 0 : kErrNotAvailable;
}

void cAudioEditor::onPlayDone(quint64 serial)
{
    // A Stop or a newer Play changes m_playSerial, so the completion of earlier playback is
    // dropped.
    if (serial == m_playSerial)
        emit PlayDone();
}

bool cAudioEditor::IsPaused() const { return m_playback.isPaused(); }
void cAudioEditor::Pause() { m_playback.pause(); }
void cAudioEditor::Resume() { m_playback.resume(); }

void cAudioEditor::Stop()
{
    ++m_playSerial;
    m_playback.stop();
}

void cAudioEditor::SetSaveSource(const QString& path) { m_saveSource = path; }

void cAudioEditor::SaveSelection()
{
    // processEvents inside the loop below can call SaveSelection again, and this guard turns that
    // call away.
    if (m_saving)
        return;
    const QString source = m_saveSource.isEmpty() ? m_wave.path() : m_saveSource;
    const QString destination = m_destinationFile;
    if (destination.trimmed().isEmpty()) {
        emit Error(kErrNoDestination, QStringLiteral("No file to save the selection in was given"));
        return;
    }
    if (sameFile(source, destination)) {
        emit Error(kErrSameFile, QStringLiteral("The selection cannot be saved over its own file: %1").arg(destination));
        return;
    }
    if (m_rangeStart < 0 || m_rangeLength < 0) {
        emit Error(kErrBadRange, QStringLiteral("The range starts before the file or has a negative length"));
        return;
    }
    editor::SelectionWriter writer;
    QString error;
    if (int r = writer.open(source, &error); r != 0) {
        emit Error(r, error);
        return;
    }
    const qint64 rate = writer.sampleRate();
    // The millisecond range is rounded to frames. A start of 1500 ms at 44100 Hz gives (1500 *
    // 44100 + 500) / 1000 = 66150.
    qint64 from = (qint64(m_rangeStart) * rate + 500) / 1000;
    qint64 to = (qint64(m_rangeStart + qint64(m_rangeLength)) * rate + 500) / 1000;
    // The selection as it was reported: its exact frames, not the rounded milliseconds.
    if (sameFile(source, m_wave.path()) && m_rangeStart == msOfFrame(m_selStart)
        && qint64(m_rangeStart) + m_rangeLength == msOfFrame(m_selEnd)) {
        from = m_selStart;
        to = m_selEnd;
    }
    if (int r = writer.begin(destination, from, to, &error); r != 0) {
        writer.cancel();
        emit Error(r, error);
        return;
    }

    m_saving = true;
    m_saveAbort = false;
    m_released = false;
    // Clears m_saving on every return from here on, including errors and aborts.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_saving};
    int last = 0;
    emit Progress(0);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    bool firstPiece = true;
    for (;;) {
        const int r = writer.step(&error);
        if (r < 0) {
            writer.cancel();
            emit Error(-r, error);
            return;
        }
        // Progress is emitted only when the percentage rises. The final 100 waits until finish has
        // succeeded.
        if (writer.percent() > last && r > 0) {
            last = writer.percent();
            emit Progress(last);
        }
        if (r == 0)
            break;
        // Events run after the first piece and then every so often.
        if (firstPiece || sinceEvents.elapsed() >= kSaveEventsMs) {
            firstPiece = false;
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        // Abort or Release, run from processEvents, sets this flag. A save stopped by Release
        // emits no Aborted.
        if (m_saveAbort) {
            writer.cancel();
            if (!m_released)
                emit Aborted();
            return;
        }
    }
    if (int r = writer.finish(&error); r != 0) {
        writer.cancel();
        emit Error(r, error);
        return;
    }
    if (last < 100)
        emit Progress(100);
    emit SaveDone();
}

void cAudioEditor::Abort()
{
    // During a save, Abort only sets the flag; the save loop then cancels and emits Aborted
    // itself.
    if (m_saving) {
        m_saveAbort = true;
        return;
    }
    if (m_playback.isPlaying()) {
        Stop();
        QMetaObject::invokeMethod(this, [this] { emit Aborted(); }, Qt::QueuedConnection);
    }
}

void cAudioEditor::Release()
{
    // A running save is stopped without an Aborted signal, because the widget is being emptied
    // anyway.
    if (m_saving) {
        m_released = true;
        m_saveAbort = true;
    }
    Stop();
    m_peaks.clear();
    m_wave.close();
    m_viewStart = m_viewLength = m_selStart = m_selEnd = 0;
    m_anchor = -1;
    update();
}

void cAudioEditor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor back = OleToColor(m_backColor);
    const QColor fore = OleToColor(m_foreColor);
    const QColor border = OleToColor(m_borderColor);
    p.fillRect(rect(), back);
    const int w = width(), h = height();
    const int channels = m_wave.channels();
    if (m_wave.frames() > 0 && m_viewLength > 0 && channels > 0) {
        // The selection behind the waveform.
        const int x0 = std::max(0, xOfFrame(m_selStart));
        const int x1 = std::min(w, xOfFrame(m_selEnd));
        QColor shade = fore;
        shade.setAlpha(60);
        if (x1 > x0)
            p.fillRect(QRect(x0, 0, x1 - x0, h), shade);
        else if (x0 < w)
            p.fillRect(QRect(x0, 0, 1, h), fore);

        const double lane = double(h) / channels;
        QColor middle = border;
        middle.setAlpha(120);
        p.setPen(middle);
        for (int c = 0; c < channels; ++c) {
            const int mid = int(lane * c + lane / 2);
            p.drawLine(0, mid, w - 1, mid);
        }
        p.setPen(fore);
        std::vector<QLine> lines;
        lines.reserve(size_t(w) * size_t(channels));
        // Maps a full-scale sample to half a lane less one pixel, so peaks stay inside their lane.
        const double scale = (lane / 2 - 1) / 32768.0;
        // Zoomed in closer than the peak blocks: the samples of the view itself.
        std::vector<int16_t> near;
        // Below 512 frames per pixel, the fine peak blocks are too coarse, so the view's own
        // samples are read. The extra frame covers frameAtX(w), which is one frame past the view.
        if (m_viewLength < qint64(w) * 2 * editor::PeakCache::kFine) {
            near.resize(size_t(m_viewLength + 1) * size_t(channels));
            m_wave.read(m_viewStart, m_viewLength + 1, near.data());
        }
        for (int x = 0; x < w; ++x) {
            const qint64 a = frameAtX(x);
            // Every column covers at least one frame, even when zoomed in beyond one frame per
            // pixel.
            const qint64 b = std::max(a + 1, frameAtX(x + 1));
            for (int c = 0; c < channels; ++c) {
                int16_t mn = 0, mx = 0;
                if (near.empty()) {
                    std::tie(mn, mx) = m_peaks.range(a, b, c);
                } else {
                    mn = mx = near[size_t((a - m_viewStart) * channels + c)];
                    // The bound keeps f inside the viewLength + 1 frames that were read into near.
                    for (qint64 f = a + 1; f < b && f <= m_viewStart + m_viewLength; ++f) {
                        const int16_t v = near[size_t((f - m_viewStart) * channels + c)];
                        mn = std::min(mn, v);
                        mx = std::max(mx, v);
                    }
                }
                const double mid = lane * c + lane / 2;
                // Screen y grows downward, so the maximum gives the top end of the line.
                lines.emplace_back(x, int(std::lround(mid - mx * scale)), x, int(std::lround(mid - mn * scale)));
            }
        }
        p.drawLines(lines.data(), int(lines.size()));
    }
    p.setPen(border);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void cAudioEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_wave.frames() <= 0)
        return WinControl::mousePressEvent(event);
    // m_anchor is -1 whenever no drag is under way; press starts a drag at the clicked frame with
    // an empty selection.
    m_anchor = frameAtX(int(event->position().x()));
    setSelection(m_anchor, m_anchor);
}

void cAudioEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (m_anchor < 0 || !(event->buttons() & Qt::LeftButton))
        return WinControl::mouseMoveEvent(event);
    setSelection(m_anchor, frameAtX(int(event->position().x())));
}

void cAudioEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_anchor < 0 || event->button() != Qt::LeftButton)
        return WinControl::mouseReleaseEvent(event);
    setSelection(m_anchor, frameAtX(int(event->position().x())));
    m_anchor = -1;
}

void cAudioEditor::wheelEvent(QWheelEvent* event)
{
    const qint64 frames = m_wave.frames();
    // The wheel scrolls only when zoomed in. Otherwise the event goes to the base class.
    if (frames <= 0 || m_viewLength >= frames)
        return WinControl::wheelEvent(event);
    const QPoint d = event->angleDelta();
    // One notch is 120 units. A horizontal delta takes precedence over a vertical one.
    const int steps = (d.x() != 0 ? d.x() : d.y()) / 120;
    // Each notch moves the view by a tenth of its length, and setView keeps it inside the file.
    setView(m_viewStart - steps * std::max<qint64>(1, m_viewLength / 10), m_viewLength);
    event->accept();
}

} // namespace app
