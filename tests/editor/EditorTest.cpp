// The audio editor control on files the tests make: what it reports on
// opening, selecting with the mouse, zooming, saving the selection and
// playing it through SDL's disk device.
#include "components/editor/cAudioEditor.h"
#include "components/converter/ConverterTypes.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using app::cAudioEditor;
using namespace app::conv;

namespace {

// Polls the condition, handling events for up to 20 ms and then sleeping 2 ms, so that queued
// signals from the editor's threads are delivered. Returns false after the timeout (60 s by
// default) instead of hanging.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

struct Event {
    QString name;
    QList<int> values;
};

// Records every event of an editor.
class Recorder {
public:
    // Each signal appends an Event with its int arguments. m_ctx is the context of every
    // connection, so destroying a Recorder disconnects its lambdas; tests create several Recorders
    // on one editor.
    explicit Recorder(cAudioEditor& e)
    {
        auto add = [this](const QString& name, QList<int> v) {
            events << Event{name, v};
            // onEvent runs synchronously inside the signal, letting a test act in the middle of an
            // operation, e.g. abort a save.
            if (onEvent)
                onEvent(events.last());
        };
        QObject::connect(&e, &cAudioEditor::FileLoaded, &m_ctx, [add](int a, int b, int c, int d, int f) {
            add(QStringLiteral("FileLoaded"), {a, b, c, d, f});
        });
        QObject::connect(&e, &cAudioEditor::SelectionChanged, &m_ctx,
                         [add](int a, int b, int c, int d) { add(QStringLiteral("SelectionChanged"), {a, b, c, d}); });
        QObject::connect(&e, &cAudioEditor::Progress, &m_ctx, [add](int p) { add(QStringLiteral("Progress"), {p}); });
        QObject::connect(&e, &cAudioEditor::SaveDone, &m_ctx, [add] { add(QStringLiteral("SaveDone"), {}); });
        QObject::connect(&e, &cAudioEditor::Aborted, &m_ctx, [add] { add(QStringLiteral("Aborted"), {}); });
        QObject::connect(&e, &cAudioEditor::Error, &m_ctx,
                         [add](int code, const QString&) { add(QStringLiteral("Error"), {code}); });
        QObject::connect(&e, &cAudioEditor::PlayDone, &m_ctx, [add] { add(QStringLiteral("PlayDone"), {}); });
    }

    QStringList names() const
    {
        QStringList n;
        for (const Event& e : events)
            n << e.name;
        return n;
    }
    // Returns the newest event of that name, or nullptr if there is none yet.
    const Event* last(const QString& name) const
    {
        for (qsizetype i = events.size() - 1; i >= 0; --i)
            if (events[i].name == name)
                return &events[i];
        return nullptr;
    }
    // Returns false if the event has not arrived within waitUntil's timeout.
    bool waitFor(const QString& name) { return waitUntil([&] { return last(name) != nullptr; }); }

    QList<Event> events;
    std::function<void(const Event&)> onEvent;

private:
    QObject m_ctx;
};

// The bytes of a WAVE file's "fmt " and "data" chunks.
struct WavChunks {
    QByteArray fmt, data;
};

// Walks the chunks after the 12-byte RIFF/WAVE header, reading each chunk's little-endian 32-bit
// size. If the file cannot be opened, both chunks are empty.
WavChunks chunksOf(const QString& path)
{
    QFile f(path);
    WavChunks c;
    if (!f.open(QIODevice::ReadOnly))
        return c;
    const QByteArray all = f.readAll();
    // mid clamps to the bytes present, so a data size larger than the file yields only what is
    // left.
    for (qsizetype at = 12; at + 8 <= all.size();) {
        const quint32 size = quint32(uint8_t(all[at + 4])) | quint32(uint8_t(all[at + 5])) << 8
            | quint32(uint8_t(all[at + 6])) << 16 | quint32(uint8_t(all[at + 7])) << 24;
        const QByteArray id = all.mid(at, 4);
        if (id == "fmt ")
            c.fmt = all.mid(at + 8, size);
        else if (id == "data")
            c.data = all.mid(at + 8, size);
        // Chunks are padded to even length, so an odd size skips one pad byte: size 3 puts the
        // next chunk 12 bytes on.
        at += 8 + size + (size & 1);
    }
    return c;
}

void sendMouse(QWidget& w, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // Only x matters for selecting; y is the widget's middle.
    const QPointF local(x, w.height() / 2);
    QMouseEvent e(type, local, w.mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// Press, two moves with the left button held, then release, as a real drag sends them.
void drag(QWidget& w, int fromX, int toX)
{
    sendMouse(w, QEvent::MouseButtonPress, fromX, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, (fromX + toX) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, toX, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, toX, Qt::LeftButton, Qt::NoButton);
}

// A 5-second 44.1 kHz stereo tone in an editor 500 pixels wide: 441 frames, 10 ms a column.
class EditorTest : public ::testing::Test {
protected:
    // 5 s at 44100 Hz is 220500 frames; over 500 pixels that is 441 frames, or 10 ms, a column.
    void SetUp() override
    {
        dir = testenv::freshDir(QStringLiteral("editor"));
        fixtures::WavSpec spec;
        spec.seconds = 5;
        spec.frequency = 220;
        wav = fixtures::makeWav(dir, QStringLiteral("tone.wav"), spec);
        ASSERT_FALSE(wav.isEmpty());
        editor.resize(500, 160);
    }

    void open(Recorder& r, const QString& path)
    {
        editor.OpenFile(path);
        ASSERT_TRUE(r.waitFor(QStringLiteral("FileLoaded")));
    }

    QString dir, wav;
    cAudioEditor editor;
};

TEST_F(EditorTest, FileLoadedReportsTheFormatAndLength)
{
    struct Case {
        const char* name;
        int rate, channels, bits;
        double seconds;
        int lengthSeconds;
    };
    // Whole seconds round to the even neighbour.
    const QList<Case> cases{{"cd stereo", 44100, 2, 16, 5, 5},
                            {"8-bit mono", 22050, 1, 8, 2.5, 2},
                            {"24-bit", 48000, 2, 24, 1.5, 2},
                            {"short", 8000, 1, 16, 0.25, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fixtures::WavSpec spec;
        spec.sampleRate = k.rate;
        spec.channels = k.channels;
        spec.bits = k.bits;
        spec.seconds = k.seconds;
        const QString path = fixtures::makeWav(dir, QStringLiteral("%1.wav").arg(k.name), spec);
        // A fresh Recorder per file; the previous one is destroyed, and disconnected, at the end
        // of each pass.
        Recorder r(editor);
        open(r, path);
        // FileLoaded carries rate, bits, channels, whole seconds and frames, e.g. 22050 × 2.5 =
        // 55125 frames with 2.5 s rounding to 2.
        const qint64 frames = qint64(k.rate * k.seconds);
        EXPECT_EQ(r.last(QStringLiteral("FileLoaded"))->values,
                  (QList<int>{k.rate, k.bits, k.channels, k.lengthSeconds, int(frames)}));
        EXPECT_EQ(editor.totalFrames(), frames);
        EXPECT_EQ(editor.selectionStart(), 0);
        EXPECT_EQ(editor.selectionEnd(), frames);
    }

    // Not only WAVE files: an MP3 opens too.
    const QString mp3 = fixtures::encode(wav, dir + QStringLiteral("/tone.mp3"), {"-c:a", "libmp3lame"});
    ASSERT_FALSE(mp3.isEmpty());
    Recorder r(editor);
    open(r, mp3);
    // The MP3 reports exactly the WAV's 220500 frames, so encoder padding is not counted.
    EXPECT_EQ(r.last(QStringLiteral("FileLoaded"))->values, (QList<int>{44100, 16, 2, 5, 220500}));
}

TEST_F(EditorTest, AFileThatCannotBeOpenedGivesAnError)
{
    QFile text(dir + QStringLiteral("/notes.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no sound here");
    text.close();
    // Both a missing file and non-audio bytes must give only Error, no loaded frames, and a
    // non-zero Play result.
    for (const QString& path : {dir + QStringLiteral("/missing.wav"), text.fileName()}) {
        Recorder r(editor);
        editor.OpenFile(path);
        ASSERT_TRUE(r.waitFor(QStringLiteral("Error")));
        EXPECT_EQ(r.names(), QStringList{"Error"});
        EXPECT_EQ(editor.totalFrames(), 0);
        EXPECT_NE(editor.Play(), 0);
    }
}

TEST_F(EditorTest, DraggingSelectsInSamplesAndMilliseconds)
{
    Recorder r(editor);
    open(r, wav);
    drag(editor, 100, 350);
    // x 100 and 350 at 441 frames a column give frames 44100 and 154350, that is 1000 and 3500 ms.
    EXPECT_EQ(r.last(QStringLiteral("SelectionChanged"))->values, (QList<int>{44100, 154350, 1000, 3500}));
    EXPECT_EQ(editor.selectionStart(), 44100);
    EXPECT_EQ(editor.selectionEnd(), 154350);
    // Right to left gives the same span; past the edge stops at the end of the file.
    drag(editor, 350, 100);
    EXPECT_EQ(r.last(QStringLiteral("SelectionChanged"))->values, (QList<int>{44100, 154350, 1000, 3500}));
    // x 250 gives 110250; x 900 lies past the 500-pixel width and stops at frame 220500 (5000 ms).
    drag(editor, 250, 900);
    EXPECT_EQ(r.last(QStringLiteral("SelectionChanged"))->values, (QList<int>{110250, 220500, 2500, 5000}));
}

TEST_F(EditorTest, ZoomShowsTheSelectionAndZoomRestoreTheWholeFile)
{
    Recorder r(editor);
    open(r, wav);
    EXPECT_EQ(editor.viewStart(), 0);
    EXPECT_EQ(editor.viewLength(), 220500);
    // Nothing selected but the whole file: half of it, around the middle.
    editor.Zoom();
    // The middle half of 220500 frames starts at 220500 / 4 = 55125 and runs 110250 frames.
    EXPECT_EQ(editor.viewStart(), 55125);
    EXPECT_EQ(editor.viewLength(), 110250);
    editor.ZoomRestore();
    drag(editor, 100, 350);
    editor.Zoom();
    EXPECT_EQ(editor.viewStart(), 44100);
    EXPECT_EQ(editor.viewLength(), 110250);
    EXPECT_EQ(editor.frameAtX(0), 44100);
    EXPECT_EQ(editor.frameAtX(500), 154350);
    // A drag now selects at the finer scale: 220.5 frames a column.
    drag(editor, 0, 200);
    // Trace: x 0 is 44100 and x 200 is 44100 + 200 × 220.5 = 88200, or 1000 to 2000 ms.
    EXPECT_EQ(r.last(QStringLiteral("SelectionChanged"))->values, (QList<int>{44100, 88200, 1000, 2000}));
    editor.ZoomRestore();
    EXPECT_EQ(editor.viewStart(), 0);
    EXPECT_EQ(editor.viewLength(), 220500);
}

TEST_F(EditorTest, SaveSelectionWritesExactlyTheSelectedFrames)
{
    Recorder r(editor);
    open(r, wav);
    const WavChunks source = chunksOf(wav);
    ASSERT_EQ(source.data.size(), 220500 * 4);
    drag(editor, 100, 350);
    const Event sel = *r.last(QStringLiteral("SelectionChanged"));

    // What the analyser does: the range from the reported milliseconds.
    const QString out = dir + QStringLiteral("/part.wav");
    editor.SetSaveSource(wav);
    editor.setDestinationFile(out);
    // The range is given as start ms and length ms (3500 − 1000), as the SelectionChanged values
    // report them.
    editor.setRangeStart(sel.values[2]);
    editor.setRangeLength(sel.values[3] - sel.values[2]);
    // Cleared so the first event of the save itself can be checked to be Progress.
    r.events.clear();
    editor.SaveSelection();
    // Complete when the call returns.
    ASSERT_EQ(r.names().last(), QStringLiteral("SaveDone"));
    EXPECT_EQ(r.events.first().name, QStringLiteral("Progress"));
    EXPECT_EQ(r.last(QStringLiteral("Progress"))->values, QList<int>{100});
    const WavChunks part = chunksOf(out);
    EXPECT_EQ(part.fmt, source.fmt);
    // Frames 44100 to 154350, at 4 bytes a frame.
    EXPECT_TRUE(part.data == source.data.mid(44100 * 4, 110250 * 4));

    // A selection off the millisecond grid still saves its own frames.
    drag(editor, 101, 353);
    const Event odd = *r.last(QStringLiteral("SelectionChanged"));
    // 101 × 441 = 44541 and 353 × 441 = 155673; the file must hold exactly those 111132 frames.
    EXPECT_EQ(odd.values.mid(0, 2), (QList<int>{44541, 155673}));
    editor.setRangeStart(odd.values[2]);
    editor.setRangeLength(odd.values[3] - odd.values[2]);
    editor.SaveSelection();
    EXPECT_TRUE(chunksOf(out).data == source.data.mid(44541 * 4, (155673 - 44541) * 4));

    // Any other range is cut at the frames of its milliseconds.
    editor.setRangeStart(250);
    editor.setRangeLength(500);
    editor.SaveSelection();
    // 250 ms is frame 11025 and 500 ms is 22050 frames at 44.1 kHz.
    EXPECT_TRUE(chunksOf(out).data == source.data.mid(11025 * 4, 22050 * 4));
    EXPECT_EQ(fixtures::probe(out).duration, 0.5);
}

TEST_F(EditorTest, SaveSelectionKeepsOtherSampleFormatsAndDecodesOtherFiles)
{
    fixtures::WavSpec spec;
    spec.bits = 24;
    spec.channels = 1;
    spec.sampleRate = 48000;
    spec.seconds = 2;
    const QString deep = fixtures::makeWav(dir, QStringLiteral("deep.wav"), spec);
    const QString out = dir + QStringLiteral("/cut.wav");
    Recorder r(editor);
    // The file is never opened in the editor; SetSaveSource alone names what to cut.
    editor.SetSaveSource(deep);
    editor.setDestinationFile(out);
    editor.setRangeStart(500);
    editor.setRangeLength(1000);
    editor.SaveSelection();
    ASSERT_EQ(r.names().last(), QStringLiteral("SaveDone"));
    const WavChunks src = chunksOf(deep), cut = chunksOf(out);
    EXPECT_EQ(cut.fmt, src.fmt);
    // 24-bit mono is 3 bytes a frame: 500 ms at 48 kHz starts at byte 72000 and 1000 ms spans
    // 48000 frames.
    EXPECT_TRUE(cut.data == src.data.mid(24000 * 3, 48000 * 3));

    // An OGG file is decoded and written as 16-bit PCM.
    const QString ogg = fixtures::encode(wav, dir + QStringLiteral("/tone.ogg"), {"-c:a", "libvorbis"});
    ASSERT_FALSE(ogg.isEmpty());
    editor.SetSaveSource(ogg);
    editor.setRangeStart(1000);
    editor.setRangeLength(2000);
    editor.SaveSelection();
    ASSERT_EQ(r.names().last(), QStringLiteral("SaveDone"));
    const fixtures::Probe p = fixtures::probe(out);
    EXPECT_EQ(p.codecName, QStringLiteral("pcm_s16le"));
    EXPECT_EQ(p.channels, 2);
    EXPECT_EQ(fixtures::decodedFrames(out), 88200);
    const QByteArray decoded = fixtures::decodePcm16(ogg);
    // From 1000 ms, 2000 ms of the OGG is frames 44100 to 132300 of its decoded PCM.
    EXPECT_TRUE(chunksOf(out).data == decoded.mid(44100 * 4, 88200 * 4));
}

TEST_F(EditorTest, SaveSelectionCanBeAbortedAndReportsErrorsWithoutAFile)
{
    fixtures::WavSpec spec;
    // Thirty seconds of noise, so the save runs long enough to report progress several times.
    spec.seconds = 30;
    spec.noise = true;
    const QString noise = fixtures::makeWav(dir, QStringLiteral("noise.wav"), spec);
    Recorder r(editor);
    open(r, noise);
    editor.SetSaveSource(noise);
    editor.setRangeStart(0);
    editor.setRangeLength(30000);
    const QString out = dir + QStringLiteral("/saved.wav");
    editor.setDestinationFile(out);
    // The listing includes hidden files, so a temporary or partial output left behind would show.
    const QStringList before = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    r.events.clear();
    // The window's Abort button, pressed while the save reports progress.
    r.onEvent = [&](const Event& e) {
        if (e.name == QLatin1String("Progress") && e.values[0] >= 10)
            editor.Abort();
    };
    editor.SaveSelection();
    r.onEvent = nullptr;
    EXPECT_EQ(r.names().last(), QStringLiteral("Aborted"));
    EXPECT_FALSE(r.names().contains(QStringLiteral("SaveDone")));
    EXPECT_FALSE(editor.isSaving());
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), before);

    // The window goes on taking events while the save runs: here a click on Abort.
    r.events.clear();
    bool ranWhileSaving = false;
    // This fires only if SaveSelection handles events while it works; ranWhileSaving records that
    // it did.
    QTimer::singleShot(0, &editor, [&] {
        ranWhileSaving = editor.isSaving();
        editor.Abort();
    });
    editor.SaveSelection();
    EXPECT_TRUE(ranWhileSaving);
    EXPECT_EQ(r.names().last(), QStringLiteral("Aborted"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), before);

    struct Case {
        const char* name;
        QString destination;
        int code;
    };
    // Each bad destination must give exactly one Error with its code and leave the folder
    // unchanged.
    const QList<Case> cases{{"no destination", QString(), kErrNoDestination},
                            {"missing folder", dir + QStringLiteral("/sub/x.wav"), kErrDestinationUnwritable},
                            {"over its own file", noise, kErrSameFile}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        r.events.clear();
        editor.setDestinationFile(k.destination);
        editor.SaveSelection();
        ASSERT_EQ(r.names(), QStringList{"Error"});
        EXPECT_EQ(r.events.last().values, QList<int>{k.code});
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), before);
    }
}

// SDL's disk device writes what it plays into a file.
class EditorPlaybackTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        output = dir + QStringLiteral("/device.raw");
        // With the disk driver, SDL writes what it plays to SDL_DISKAUDIOFILE; a delay of 0 lets
        // playback run as fast as possible.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIODELAY", "0");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
    }
    // The environment outlives the test, and one test raises the delay to 250, so it is put back
    // here.
    void TearDown() override { qputenv("SDL_DISKAUDIODELAY", "0"); }

    QByteArray played() const
    {
        QFile f(output);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString output;
};

// Silence in signed 16-bit PCM is all zero bytes.
bool allZero(const QByteArray& b)
{
    return std::all_of(b.begin(), b.end(), [](char c) { return c == 0; });
}

TEST_F(EditorPlaybackTest, PlaysExactlyTheSelectionThenPlayDone)
{
    Recorder r(editor);
    open(r, wav);
    drag(editor, 100, 350);
    ASSERT_EQ(editor.Play(), 0);
    ASSERT_TRUE(r.waitFor(QStringLiteral("PlayDone")));
    EXPECT_FALSE(editor.isPlaying());
    const QByteArray expected = chunksOf(wav).data.mid(44100 * 4, 110250 * 4);
    const QByteArray out = played();
    // The selection's 110250 frames must appear as one unbroken run in the device output.
    const qsizetype at = out.indexOf(expected);
    ASSERT_GE(at, 0) << "played " << out.size() << " bytes";
    // Around it only the silence the device plays while it starts and stops.
    EXPECT_TRUE(allZero(out.left(at)));
    EXPECT_TRUE(allZero(out.mid(at + expected.size())));
}

TEST_F(EditorPlaybackTest, PauseResumeStopAndAbort)
{
    Recorder r(editor);
    open(r, wav);
    // 250 ms between device buffers: the five seconds play for many seconds.
    qputenv("SDL_DISKAUDIODELAY", "250");
    ASSERT_EQ(editor.Play(), 0);
    EXPECT_TRUE(editor.isPlaying());
    EXPECT_FALSE(editor.IsPaused());
    editor.Pause();
    EXPECT_TRUE(editor.IsPaused());
    editor.Resume();
    EXPECT_FALSE(editor.IsPaused());
    editor.Stop();
    EXPECT_FALSE(editor.isPlaying());

    ASSERT_EQ(editor.Play(), 0);
    editor.Abort();
    EXPECT_FALSE(editor.isPlaying());
    ASSERT_TRUE(r.waitFor(QStringLiteral("Aborted")));
    EXPECT_FALSE(r.names().contains(QStringLiteral("PlayDone")));

    // Nothing runs: Abort raises nothing.
    r.events.clear();
    // processEvents delivers any queued signal, so an empty list shows that Abort emitted nothing
    // when nothing was running.
    editor.Abort();
    QCoreApplication::processEvents();
    EXPECT_TRUE(r.events.isEmpty());
}

// Five seconds of 44.1 kHz stereo with a shape to see: a swelling tone on
// the left, decaying plucks on the right.
QString writeShapedWav(const QString& dir)
{
    const int rate = 44100, frames = 5 * rate;
    QByteArray pcm(frames * 4, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // The left amplitude is 0.15 + 0.75 × |sin(πt / 1.25)|: 0.9 at 0.625 s and 0.15 at 1.25 s.
        // The right decays afresh every 0.625 s.
        const double left = (0.15 + 0.75 * std::abs(std::sin(M_PI * t / 1.25))) * std::sin(2 * M_PI * 220 * t);
        const double right = 0.8 * std::exp(-6 * std::fmod(t, 0.625)) * std::sin(2 * M_PI * 330 * t);
        // Peaks stay at or below 0.9 of full scale, so the qint16 conversion stays in range.
        qToLittleEndian(qint16(left * 32767), pcm.data() + 4 * i);
        qToLittleEndian(qint16(right * 32767), pcm.data() + 4 * i + 2);
    }
    QByteArray head("RIFF");
    auto put32 = [&head](quint32 v) { head.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&head](quint16 v) { head.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    put32(36 + quint32(pcm.size()));
    head += "WAVEfmt ";
    put32(16);
    // WAVE format 1 (PCM), 2 channels, the rate, the byte rate of rate × 4, a block align of 4 and
    // 16 bits.
    put16(1);
    put16(2);
    put32(rate);
    put32(rate * 4);
    put16(4);
    put16(16);
    head += "data";
    put32(quint32(pcm.size()));
    const QString path = dir + QStringLiteral("/shaped.wav");
    QFile f(path);
    // A failed open or short write returns an empty path, which the caller asserts against.
    if (!f.open(QIODevice::WriteOnly) || f.write(head + pcm) != head.size() + pcm.size())
        return {};
    return path;
}

TEST_F(EditorTest, TheWaveformAndTheSelectionAreDrawn)
{
    const QString shaped = writeShapedWav(dir);
    ASSERT_FALSE(shaped.isEmpty());
    Recorder r(editor);
    editor.resize(640, 200);
    editor.setBackColor(0x00FFFFFF);    // white
    editor.setForeColor(0x00800000);    // navy
    // Colours are 0x00BBGGRR: 0x00808000 is red 0, green 128, blue 128, the pixel checked at x 0.
    editor.setBorderColor(0x00808000);  // teal
    open(r, shaped);
    drag(editor, 160, 400);   // 1.25 s to 3.125 s
    const QImage image = editor.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Counts the pixels in [x0, x1) × [y0, y1) that match the predicate.
    auto count = [&](int x0, int x1, int y0, int y1, const std::function<bool(QColor)>& what) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                n += what(image.pixelColor(x, y));
        return n;
    };
    const auto navy = [](QColor c) { return c == QColor(0, 0, 128); };
    const auto white = [](QColor c) { return c == QColor(255, 255, 255); };
    // The waveform in both lanes, outside and inside the selection; its
    // height follows the sound (the left swells, so its quietest column
    // is far lower than its loudest).
    EXPECT_GT(count(10, 150, 1, 100, navy), 140 * 10);
    EXPECT_GT(count(10, 150, 100, 199, navy), 140 * 5);
    EXPECT_GT(count(170, 390, 1, 100, navy), 220 * 10);
    auto columnHeight = [&](int x) { return count(x, x + 1, 1, 100, navy); };
    // At 640 pixels, column 80 is 0.625 s (left amplitude 0.9) and column 160 is 1.25 s (0.15), a
    // ratio of 6 against the required 3.
    EXPECT_GT(columnHeight(80), 3 * columnHeight(160));   // 0.625 s is loud, 1.25 s quiet
    // Outside the selection the background shows; inside it is shaded.
    EXPECT_GT(count(10, 150, 1, 199, white), 0);
    // The selection is shaded, so no background white may show between x 170 and 390.
    EXPECT_EQ(count(170, 390, 1, 199, white), 0);
    EXPECT_GT(count(410, 630, 1, 199, white), 0);
    EXPECT_EQ(image.pixelColor(0, 100), QColor(0, 128, 128));

    // A screenshot is saved only when this variable names a folder.
    const QString shots = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        EXPECT_TRUE(editor.grab().save(shots + QStringLiteral("/audio-editor.png"), "PNG"));
    }

    // Narrow, so each column spans many peak blocks: the same shape.
    editor.resize(100, 200);
    const QImage narrow = editor.grab().toImage();
    auto narrowHeight = [&](int x) {
        int n = 0;
        for (int y = 1; y < 100; ++y)
            n += narrow.pixelColor(x, y) == QColor(0, 0, 128);
        return n;
    };
    // At 100 pixels, column 12 is 0.6 s and column 25 is 1.25 s.
    EXPECT_GT(narrowHeight(12), 3 * narrowHeight(25));   // 0.625 s and 1.25 s again
    EXPECT_GT(narrowHeight(25), 0);
}

TEST_F(EditorPlaybackTest, AFileCutShortAfterOpeningReadsAsSilence)
{
    Recorder r(editor);
    open(r, wav);
    // Another program cuts the file to one second while it is shown.
    ASSERT_TRUE(QFile::resize(wav, 44 + 44100 * 4));
    const QImage image = editor.grab().toImage();
    EXPECT_FALSE(image.isNull());
    drag(editor, 50, 150);   // 0.5 s to 1.5 s
    ASSERT_EQ(editor.Play(), 0);
    ASSERT_TRUE(r.waitFor(QStringLiteral("PlayDone")));
    // The selection is frames 22050 to 66150, but only up to 44100 remain; those 22050 frames must
    // be played, followed only by silence.
    const QByteArray first = chunksOf(wav).data.mid(22050 * 4);
    ASSERT_EQ(first.size(), 22050 * 4);
    const QByteArray out = played();
    const qsizetype at = out.indexOf(first);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(allZero(out.mid(at + first.size())));

    // Saving what is no longer there fails and leaves nothing.
    const QString saved = dir + QStringLiteral("/saved.wav");
    editor.SetSaveSource(wav);
    editor.setDestinationFile(saved);
    editor.setRangeStart(500);
    editor.setRangeLength(1000);
    editor.SaveSelection();
    // The save fails with Error, and no output file is left.
    EXPECT_EQ(r.names().last(), QStringLiteral("Error"));
    EXPECT_FALSE(QFile::exists(saved));
}

} // namespace
