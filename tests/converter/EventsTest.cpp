// The order, thread and count of the control's conversion events.
#include "components/converter/cAudioConverter.h"
#include "components/converter/ConverterTypes.h"
#include "components/converter/SourceReader.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "ConverterHarness.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using app::cAudioConverter;
using convtest::Event;
using convtest::Recorder;

namespace {

// Value-initialized first, so every field not set here is zero. Used by the tests that need real
// conversion work between the Progress events.
app::WavFormatSettings resampleTo48k()
{
    app::WavFormatSettings s{};
    s.SamplesPerSec = 48000;
    s.Channels = 2;
    s.BitsPerSample = 16;
    return s;
}

// Two seconds of audio. The other tests count its output as 2 * 44100 frames. The name parameter
// lets one folder hold several of these files.
QString shortWav(const QString& dir, const QString& name = QStringLiteral("short.wav"))
{
    fixtures::WavSpec spec;
    spec.seconds = 2;
    return fixtures::makeWav(dir, name, spec);
}

// Long enough that an abort lands while the conversion runs.
QString longWav(const QString& dir)
{
    fixtures::WavSpec spec;
    spec.seconds = 120;
    spec.noise = true;
    return fixtures::makeWav(dir, QStringLiteral("long.wav"), spec);
}

// Expects exactly one non-Progress event, of the given kind, and no event after it. It also checks
// that every event, Progress included, ran on the UI thread, and that Progress values never fall
// and never pass 100. last starts at -1, so a first Progress of 0 passes.
void expectOneFinalOnUiThread(const Recorder& r, const QString& finalName)
{
    const QList<Event> finals = r.finals();
    ASSERT_EQ(finals.size(), 1);
    EXPECT_EQ(finals.first().name, finalName);
    EXPECT_EQ(r.events().last().name, finalName) << "no event may follow the final one";
    int last = -1;
    for (const Event& e : r.events()) {
        EXPECT_TRUE(e.onUiThread) << e.name.toStdString();
        if (e.name == QLatin1String("Progress")) {
            EXPECT_GE(e.value, last);
            EXPECT_LE(e.value, 100);
            last = e.value;
        }
    }
}

} // namespace

TEST(ConverterEvents, DoneArrivesQueuedOnTheUiThreadAfterProgress)
{
    const QString dir = testenv::freshDir(QStringLiteral("ev-done"));
    cAudioConverter c;
    Recorder r(c);
    c.SetWAVFormat(resampleTo48k());
    c.setSourceFile(shortWav(dir));
    c.setDestinationFile(dir + QStringLiteral("/out.wav"));
    // StartConvert returns at once and the work runs on the control's worker. The events it raises
    // reach the recorder only when the event loop runs.
    c.StartConvert();
    // The work is over, but nothing is raised until the event loop runs.
    ASSERT_TRUE(Recorder::waitForWorker(c));
    EXPECT_TRUE(r.events().isEmpty());
    // At least one Progress and the Done are queued. The loop has not run yet, so the recorder has
    // seen none of them.
    EXPECT_GE(c.pendingEvents(), 2); // progress and the finish, queued
    ASSERT_TRUE(r.waitFinals());
    // waitFinals stops at the first final event. drain then lets every remaining queued call run,
    // so an extra event after Done would be caught.
    ASSERT_TRUE(Recorder::drain(c));
    expectOneFinalOnUiThread(r, QStringLiteral("Done"));
    EXPECT_GE(r.events().size(), 2);
    // The event just before Done is the Progress at 100 percent.
    EXPECT_EQ(r.events().at(r.events().size() - 2).value, 100);
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/out.wav")));
}

TEST(ConverterEvents, ErrorArrivesQueuedOnTheUiThread)
{
    const QString dir = testenv::freshDir(QStringLiteral("ev-error"));
    cAudioConverter c;
    Recorder r(c);
    c.setSourceFile(dir + QStringLiteral("/missing.wav"));
    c.setDestinationFile(dir + QStringLiteral("/out.wav"));
    c.StartConvert();
    ASSERT_TRUE(Recorder::waitForWorker(c));
    EXPECT_TRUE(r.events().isEmpty());
    // Exactly one call is queued: the Error, with no Progress before it, because the missing
    // source fails before any conversion.
    EXPECT_EQ(c.pendingEvents(), 1);
    ASSERT_TRUE(r.waitFinals());
    ASSERT_TRUE(Recorder::drain(c));
    expectOneFinalOnUiThread(r, QStringLiteral("Error"));
    EXPECT_EQ(r.finals().first().value, app::conv::kErrNoSource);
    EXPECT_FALSE(r.finals().first().text.isEmpty());
}

TEST(ConverterEvents, AbortStopsTheConversionAndLeavesNoFile)
{
    const QString src = testenv::freshDir(QStringLiteral("ev-abort-src"));
    const QString dest = testenv::freshDir(QStringLiteral("ev-abort-dest"));
    const QString source = longWav(src);
    cAudioConverter c;
    Recorder r(c);
    // The handler runs on the UI thread inside processEvents, so Abort is called there while the
    // worker is still converting. Every later Progress calls Abort again.
    r.onEvent = [&c](const Event& e) {
        if (e.name == QLatin1String("Progress"))
            c.Abort();
    };
    c.SetWAVFormat(resampleTo48k());
    c.setSourceFile(source);
    c.setDestinationFile(dest + QStringLiteral("/out.wav"));
    c.StartConvert();
    ASSERT_TRUE(r.waitFinals());
    ASSERT_TRUE(Recorder::drain(c));
    expectOneFinalOnUiThread(r, QStringLiteral("Aborted"));
    // Neither the output nor any temporary file may remain in the destination folder.
    EXPECT_TRUE(convtest::filesIn(dest).isEmpty()) << convtest::filesIn(dest).join(' ').toStdString();

    // Abort while idle does nothing; the control converts again afterwards.
    r.onEvent = nullptr;
    r.clear();
    c.Abort();
    // No new destination is set: the earlier out.wav destination still applies, and this time the
    // file must appear.
    c.setSourceFile(shortWav(src));
    c.StartConvert();
    ASSERT_TRUE(r.waitFinals());
    EXPECT_EQ(r.finals().first().name, QStringLiteral("Done"));
    EXPECT_EQ(convtest::filesIn(dest), QStringList{QStringLiteral("out.wav")});
}

TEST(ConverterEvents, AbortRightAfterStartStillEndsInAborted)
{
    const QString src = testenv::freshDir(QStringLiteral("ev-abort2-src"));
    const QString dest = testenv::freshDir(QStringLiteral("ev-abort2-dest"));
    cAudioConverter c;
    Recorder r(c);
    c.setSourceFile(shortWav(src));
    c.setDestinationFile(dest + QStringLiteral("/out.wav"));
    c.StartConvert();
    // The worker has finished the file; Done is queued but not delivered.
    ASSERT_TRUE(Recorder::waitForWorker(c));
    ASSERT_TRUE(r.events().isEmpty());
    // Abort comes after the worker has finished the file but before Done is delivered. The result
    // must still be Aborted, and the finished file must be removed.
    c.Abort();
    ASSERT_TRUE(r.waitFinals());
    ASSERT_TRUE(Recorder::drain(c));
    expectOneFinalOnUiThread(r, QStringLiteral("Aborted"));
    EXPECT_TRUE(convtest::filesIn(dest).isEmpty());
}

TEST(ConverterEvents, HandlersChainTheNextConversionFromDoneAndError)
{
    const QString dir = testenv::freshDir(QStringLiteral("ev-chain"));
    const QString good = shortWav(dir, QStringLiteral("good.wav"));
    struct Row {
        QString source;
        QString destination;
        int rangeStart;   // -1: whole item
    };
    const QList<Row> rows = {
        {good, dir + QStringLiteral("/r1.wav"), 1},
        {dir + QStringLiteral("/missing.wav"), dir + QStringLiteral("/r2.wav"), -1},
        {good, dir + QStringLiteral("/r3.wav"), -1},
    };
    cAudioConverter c;
    Recorder r(c);
    // Index of the next row to start, advanced by startRow. A call past the end does nothing,
    // which ends the chain.
    int next = 0;
    auto startRow = [&] {
        if (next >= rows.size())
            return;
        const Row& row = rows[next++];
        // next has already been incremented, so the titles are 1-based: the third row gets "row
        // 3".
        c.setTagTitle(QStringLiteral("row %1").arg(next));
        c.setSourceFile(row.source);
        // The range is set only for rows that ask for one. Rows without a range set nothing, so
        // the third row shows whether the first row's range carried over.
        if (row.rangeStart >= 0) {
            c.setRangeStart(row.rangeStart);
            c.setRangeLength(1);
        }
        c.setDestinationFile(row.destination);
        // For the second and third rows this runs inside the Done or Error handler. The control
        // must accept a new start while it is delivering its final event.
        c.StartConvert();
    };
    r.onEvent = [&](const Event& e) {
        if (e.name == QLatin1String("Done") || e.name == QLatin1String("Error"))
            startRow();
    };
    startRow();
    ASSERT_TRUE(r.waitFinals(3));
    ASSERT_TRUE(Recorder::drain(c));
    const QList<Event> finals = r.finals();
    ASSERT_EQ(finals.size(), 3);
    EXPECT_EQ(finals[0].name, QStringLiteral("Done"));
    EXPECT_EQ(finals[1].name, QStringLiteral("Error"));
    EXPECT_EQ(finals[2].name, QStringLiteral("Done"));
    // A one-second range starting at second 1 gives 44100 frames.
    EXPECT_EQ(fixtures::decodedFrames(rows[0].destination), 44100);
    EXPECT_FALSE(QFile::exists(rows[1].destination));
    // The third row had no range of its own: it is whole.
    EXPECT_EQ(fixtures::decodedFrames(rows[2].destination), 2 * 44100);
    EXPECT_EQ(fixtures::probe(rows[2].destination).tags.value("title"), QStringLiteral("row 3"));
}

TEST(ConverterEvents, StartWhileRunningIsRefusedWithAnError)
{
    const QString src = testenv::freshDir(QStringLiteral("ev-busy-src"));
    const QString dest = testenv::freshDir(QStringLiteral("ev-busy-dest"));
    cAudioConverter c;
    Recorder r(c);
    c.setSourceFile(longWav(src));
    c.setDestinationFile(dest + QStringLiteral("/a.wav"));
    // The second StartConvert below comes while this conversion still runs. The range and the
    // b.wav destination are set only for that refused call.
    c.StartConvert();
    c.setRangeStart(1);
    c.setRangeLength(1);
    c.setDestinationFile(dest + QStringLiteral("/b.wav"));
    c.StartConvert();
    ASSERT_TRUE(r.waitFinals(2));
    ASSERT_TRUE(Recorder::drain(c));
    // The refusal is raised at once, the running conversion's Done when it
    // ends: which of the two the event loop delivers first depends on how
    // fast the file is converted, so only their kinds are checked.
    QStringList kinds;
    for (const Event& e : r.finals())
        kinds << QStringLiteral("%1 %2").arg(e.name).arg(e.value);
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("Done 0"), QStringLiteral("Error %1").arg(app::conv::kErrBusy)}));
    // Only the first conversion wrote a file. The refused one created nothing.
    EXPECT_EQ(convtest::filesIn(dest), QStringList{QStringLiteral("a.wav")});

    // The range went with the refused conversion: the next one, without a range, is whole.
    c.setSourceFile(shortWav(src));
    c.setDestinationFile(dest + QStringLiteral("/c.wav"));
    c.StartConvert();
    ASSERT_TRUE(r.waitFinals(3));
    EXPECT_EQ(r.finals().last().name, QStringLiteral("Done"));
    EXPECT_EQ(fixtures::decodedFrames(dest + QStringLiteral("/c.wav")), 2 * 44100);
}

TEST(ConverterEvents, AnAbortReachesTheReaderWhileItDecodesItsWayToALateRange)
{
    // A compressed source is decoded from its start so that a range stays exact
    // to the sample; on a long file that takes seconds, and an abort must not
    // wait for it.
    const QString dir = testenv::freshDir(QStringLiteral("ev-skip"));
    fixtures::WavSpec spec;
    spec.seconds = 4;
    const QString mp3 = fixtures::encode(fixtures::makeWav(dir, QStringLiteral("a.wav"), spec),
                                         dir + QStringLiteral("/a.mp3"), {"-c:a", "libmp3lame"});
    ASSERT_FALSE(mp3.isEmpty());
    // One pass with the abort flag already set before reading, one with it clear, so the abort can
    // only be seen during the skip to the range.
    for (const bool aborted : {true, false}) {
        SCOPED_TRACE(aborted ? "aborted" : "running");
        app::conv::SourceReader reader;
        QString error;
        ASSERT_EQ(reader.open(mp3, &error), 0) << error.toStdString();
        const std::atomic<bool> abort{aborted};
        reader.setAbortFlag(&abort);
        // Start and length are in frames: one second, starting three seconds into the four-second
        // file.
        ASSERT_EQ(reader.setRange(3 * 44100, 44100, &error), 0);
        reader.setOutput({44100, 2, AV_SAMPLE_FMT_S16});
        const uint8_t* const* data = nullptr;
        qint64 frames = 0;
        int n = 0;
        // read returns a positive frame count per block, 0 at the end and a negative value on
        // failure.
        while ((n = reader.read(&data, &error)) > 0)
            frames += n;
        if (aborted) {
            EXPECT_LT(n, 0);
            // The aborted pass ends with an error before any frame of the range is delivered.
            EXPECT_EQ(frames, 0);
            EXPECT_EQ(reader.framesRead(), 0);
        } else {
            EXPECT_EQ(n, 0) << error.toStdString();
            EXPECT_EQ(frames, 44100);
        }
    }
}

TEST(ConverterEvents, ReleaseOrDestructionDuringAConversionEndsItSilently)
{
    const QString src = testenv::freshDir(QStringLiteral("ev-release-src"));
    const QString dest = testenv::freshDir(QStringLiteral("ev-release-dest"));
    const QString source = longWav(src);
    {
        cAudioConverter c;
        Recorder r(c);
        c.SetWAVFormat(resampleTo48k());
        c.setSourceFile(source);
        c.setDestinationFile(dest + QStringLiteral("/a.wav"));
        c.StartConvert();
        // The first event shows that the conversion is under way before Release is called.
        ASSERT_TRUE(Recorder::waitUntil([&] { return !r.events().isEmpty(); }, 60000));
        c.Release();
        // Events raised before Release are dropped, so the check below sees only what arrived
        // after it.
        r.clear();
        // What the ended run had queued runs, and raises nothing.
        ASSERT_TRUE(Recorder::drain(c));
        EXPECT_TRUE(r.events().isEmpty());
        EXPECT_TRUE(convtest::filesIn(dest).isEmpty());
    }
    {
        // Held in a unique_ptr so the control can be destroyed at a chosen moment, in the middle
        // of a conversion.
        auto c = std::make_unique<cAudioConverter>();
        c->setSourceFile(source);
        c->setDestinationFile(dest + QStringLiteral("/b.wav"));
        c->StartConvert();
        // The worker is writing its temporary file (renamed only from the
        // event loop, which does not run here) when the control goes.
        QDeadlineTimer deadline(60000);
        // Polls the folder without running the event loop, until the worker's temporary file shows
        // up.
        while (convtest::filesIn(dest).isEmpty() && !deadline.hasExpired())
            QThread::msleep(1);
        ASSERT_EQ(convtest::filesIn(dest).size(), 1);
        // Destroying the control must stop the worker and remove the temporary file.
        c.reset();
        EXPECT_TRUE(convtest::filesIn(dest).isEmpty());
    }
}

TEST(ConverterEvents, EveryTargetAbortsAndFailsWithoutLeavingAFile)
{
    const QString src = testenv::freshDir(QStringLiteral("ev-targets-src"));
    const QString dest = testenv::freshDir(QStringLiteral("ev-targets-dest"));
    const QString source = longWav(src);
    // A source whose second half is missing: the damage shows only while converting.
    fixtures::WavSpec spec;
    spec.seconds = 8;
    const QString whole = fixtures::makeWav(src, QStringLiteral("whole.wav"), spec);
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString cut = src + QStringLiteral("/cut.wav");
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Only the first half of the bytes is copied. The start of the file is intact, so opening it
    // succeeds.
    out.write(in.read(in.size() / 2));
    out.close();

    struct Target {
        const char* name;
        std::function<void(cAudioConverter&)> setUp;
    };
    // Each entry selects a destination format number and gives that format's settings.
    const Target targets[] = {
        {"wav", [](cAudioConverter& c) { c.setDestinationFormat(1); c.SetWAVFormat(resampleTo48k()); }},
        {"acm", [](cAudioConverter& c) { c.setDestinationFormat(2); c.SetACMFormat("Microsoft ADPCM", "22050 Hz, 4 Bit, Mono"); }},
        {"mp3", [](cAudioConverter& c) {
             app::Mp3EncoderSettings s{};
             s.Bitrate = 192;
             s.SampleRate = 44100;
             s.Mode = 1;
             s.Quality = 2;
             // -1 switches the flag on.
             s.WriteVbrTag = -1;
             c.setDestinationFormat(3);
             c.SetMP3Format(s);
         }},
        {"wma", [](cAudioConverter& c) { c.setDestinationFormat(4); c.SetWMAFormat({0, 0}); }},
        {"ogg", [](cAudioConverter& c) { c.setDestinationFormat(5); c.SetOGGFormat({0, 0, 60}); }},
        {"ape", [](cAudioConverter& c) { c.setDestinationFormat(6); c.SetAPELevel(0); }},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        // A fresh control per target. The same control then runs an aborted conversion and a
        // damaged one, so it must recover after the abort.
        cAudioConverter c;
        t.setUp(c);
        {
            Recorder r(c);
            // Aborting only on a Progress above zero makes sure the encoder has started writing
            // before it is stopped.
            r.onEvent = [&c](const Event& e) {
                if (e.name == QLatin1String("Progress") && e.value > 0)
                    c.Abort();
            };
            c.setSourceFile(source);
            c.setDestinationFile(dest + QStringLiteral("/aborted.") + t.name);
            c.StartConvert();
            ASSERT_TRUE(r.waitFinals());
            ASSERT_TRUE(Recorder::drain(c));
            expectOneFinalOnUiThread(r, QStringLiteral("Aborted"));
        }
        {
            Recorder r(c);
            c.setSourceFile(cut);
            c.setDestinationFile(dest + QStringLiteral("/damaged.") + t.name);
            c.StartConvert();
            ASSERT_TRUE(r.waitFinals());
            ASSERT_TRUE(Recorder::drain(c));
            expectOneFinalOnUiThread(r, QStringLiteral("Error"));
            EXPECT_EQ(r.finals().first().value, app::conv::kErrSourceDamaged);
        }
        // The folder is shared by all targets, so this also shows that no earlier target left a
        // file behind.
        EXPECT_TRUE(convtest::filesIn(dest).isEmpty()) << convtest::filesIn(dest).join(' ').toStdString();
    }
}
