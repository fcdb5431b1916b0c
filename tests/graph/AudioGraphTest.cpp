// The audio graphs, drawn offscreen: the amplitude wave and the spectrum of
// data made here, and of what the real player plays.
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "components/graph/cAudioGraph.h"
#include "components/platform/OleColor.h"
#include "components/player/cPlayer.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

constexpr uint32_t kBack = 0x402010;  // colour numbers: red in the low byte
constexpr uint32_t kFore = 0xFFFFFF;
constexpr uint32_t kGraph = 0x00FF00;

// Stereo 16-bit frames of a sine at amplitude (of full scale).
AudioDataHandle sine(double hz, double amplitude, int frames = 4096, int rate = 44100)
{
    auto d = std::make_shared<PlayerAudioData>();
    d->sampleRate = rate;
    d->channels = 2;
    d->samples.resize(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const auto v = int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / rate)));
        d->samples[size_t(i) * 2] = v;
        d->samples[size_t(i) * 2 + 1] = v;
    }
    return d;
}

struct Graph {
    explicit Graph(int style)
    {
        g.setGraphStyle(style);
        g.setBackgroundColor(kBack);
        g.setForeColor(kFore);
        g.setGraphColor(kGraph);
        g.resize(240, 80);
    }
    QImage image() { return g.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    cAudioGraph g;
};

int countColour(const QImage& img, uint32_t ole)
{
    const QRgb want = OleToColor(ole).rgb();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == want;
    return n;
}

// Inside the one-pixel border, is every pixel the background colour?
bool blank(const QImage& img)
{
    const QRgb back = OleToColor(kBack).rgb();
    for (int y = 1; y < img.height() - 1; ++y)
        for (int x = 1; x < img.width() - 1; ++x)
            if (img.pixel(x, y) != back)
                return false;
    return true;
}

TEST(AudioGraphTest, TheSpectrumOfAOneKilohertzTonePeaksAtOneKilohertz)
{
    for (double hz : {1000.0, 250.0, 5000.0}) {
        SCOPED_TRACE(hz);
        Graph freq(1);
        QSignalSpy value(&freq.g, &cAudioGraph::GraphValue);
        freq.g.SetData(sine(hz, 0.5));
        freq.g.Draw();
        ASSERT_EQ(value.count(), 1);
        const double binHz = 44100.0 / 4096;
        EXPECT_NEAR(value.at(0).at(0).toInt(), hz, binHz);

        // The tallest bar stands over that frequency.
        const QImage img = freq.image();
        ASSERT_FALSE(blank(img));
        const QRgb bar = OleToColor(kGraph).rgb();
        int bestX = -1, bestTop = img.height();
        for (int x = 1; x < img.width() - 1; ++x)
            for (int y = 1; y < img.height() - 1; ++y)
                if (img.pixel(x, y) == bar) {
                    if (y < bestTop) {
                        bestTop = y;
                        bestX = x;
                    }
                    break;
                }
        ASSERT_GE(bestX, 1);
        // The axis runs from 20 Hz to half the rate on a log scale, over the
        // 236 pixels of whole 4-pixel bars inside the border: a quarter octave
        // is about 6 pixels.
        const double expectedX = 1 + 236 * std::log(hz / 20.0) / std::log(22050.0 / 20.0);
        EXPECT_NEAR(bestX, expectedX, 6.0) << "tallest bar at x " << bestX;
    }
}

TEST(AudioGraphTest, TheAmplitudeGraphDrawsTheWaveAndReportsItsPeak)
{
    Graph amp(0);
    QSignalSpy value(&amp.g, &cAudioGraph::GraphValue);
    amp.g.SetData(sine(440, 0.5));
    amp.g.Draw();
    ASSERT_EQ(value.count(), 1);
    EXPECT_EQ(value.at(0).at(0).toInt(), 50);
    const QImage img = amp.image();
    EXPECT_FALSE(blank(img));
    // The wave reaches half way up and down from the middle line, in the fore colour.
    const QRgb wave = OleToColor(kFore).rgb();
    int top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 1; x < img.width() - 1; ++x)
            if (img.pixel(x, y) == wave) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int mid = 1 + (img.height() - 2) / 2;
    const double half = (img.height() - 3) / 2.0;
    EXPECT_NEAR(mid - top, half / 2, 2);
    EXPECT_NEAR(bottom - mid, half / 2, 2);

    // Silence: a flat line, peak 0.
    amp.g.SetData(sine(440, 0));
    amp.g.Draw();
    EXPECT_EQ(value.at(1).at(0).toInt(), 0);
}

TEST(AudioGraphTest, ClearEmptiesTheViewAndNoDataDrawsNothing)
{
    for (int style : {0, 1}) {
        SCOPED_TRACE(style);
        Graph graph(style);
        graph.g.SetData(sine(1000, 0.8));
        graph.g.Draw();
        ASSERT_FALSE(blank(graph.image()));
        graph.g.Clear();
        EXPECT_TRUE(blank(graph.image()));
        graph.g.Draw(); // Clear dropped the data too
        EXPECT_TRUE(blank(graph.image()));
        graph.g.SetData(nullptr);
        graph.g.Draw();
        EXPECT_TRUE(blank(graph.image()));
        graph.g.SetData(std::make_shared<PlayerAudioData>());
        graph.g.Draw();
        EXPECT_TRUE(blank(graph.image()));

        // Released, it still draws when given data again.
        graph.g.SetData(sine(1000, 0.8));
        graph.g.Release();
        EXPECT_TRUE(blank(graph.image()));
        graph.g.SetData(sine(1000, 0.8));
        graph.g.Draw();
        EXPECT_FALSE(blank(graph.image()));
    }
}

TEST(AudioGraphTest, ColoursComeFromTheirProperties)
{
    Graph freq(1);
    freq.g.SetData(sine(1000, 0.8));
    freq.g.Draw();
    const QImage before = freq.image();
    EXPECT_GT(countColour(before, kGraph), 50);
    EXPECT_GT(countColour(before, kFore), 3);
    freq.g.setGraphColor(0x0000FF); // red
    freq.g.setBackgroundColor(16576);
    const QImage after = freq.image();
    EXPECT_EQ(countColour(after, kGraph), 0);
    EXPECT_EQ(countColour(after, 0x0000FF), countColour(before, kGraph));
    EXPECT_EQ(after.pixel(120, 5), OleToColor(16576).rgb());
    EXPECT_EQ(freq.g.BorderStyle(), 1);

    // The design's defaults: background 16576, amplitude style.
    cAudioGraph fresh;
    EXPECT_EQ(fresh.BackgroundColor(), 16576u);
    EXPECT_EQ(fresh.GraphStyle(), 0);
}

// The real player feeding both graphs, as the window's graph timer does.
TEST(AudioGraphTest, GraphsDrawWhatThePlayerPlays)
{
    const QString dir = testenv::freshDir(QStringLiteral("graph"));
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir + QStringLiteral("/device.raw")));
    qputenv("SDL_DISKAUDIODELAY", "20");
    fixtures::WavSpec spec;
    spec.seconds = 3;
    spec.channels = 1;
    spec.frequency = 1000;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("tone.wav"), spec);
    ASSERT_FALSE(wav.isEmpty());

    cPlayer player;
    Graph amp(0), freq(1);
    QSignalSpy ampValue(&amp.g, &cAudioGraph::GraphValue);
    QSignalSpy freqValue(&freq.g, &cAudioGraph::GraphValue);
    ASSERT_EQ(player.Play(wav, -1), 0);
    qputenv("SDL_DISKAUDIODELAY", "0");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const AudioDataHandle d = player.AudioData();
        return d && d->frames() == 4096;
    }, 60000));
    amp.g.SetData(player.AudioData());
    amp.g.Draw();
    freq.g.SetData(player.AudioData());
    freq.g.Draw();
    player.Stop();
    ASSERT_EQ(ampValue.count(), 1);
    ASSERT_EQ(freqValue.count(), 1);
    EXPECT_NEAR(ampValue.at(0).at(0).toInt(), 50, 1);
    EXPECT_NEAR(freqValue.at(0).at(0).toInt(), 1000, 44100.0 / 4096);
    EXPECT_FALSE(blank(amp.image()));
    EXPECT_FALSE(blank(freq.image()));
}

} // namespace
