// The speech control with espeak-ng; what it speaks aloud goes to SDL's disk
// driver, what it speaks into files is read back.
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "components/tts/SpeechEngine.h"
#include "components/tts/SpeechFormats.h"
#include "components/tts/cWaveTTS.h"
#include "components/wave/WaveFile.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "support/WaveTestSupport.h"

using namespace app;
using namespace wavetest;

namespace {

const QString kSentence = QStringLiteral("The quick brown fox jumps over the lazy dog, twice a day.");

// A WAVE header together with the bytes of its data chunk.
struct Sound {
    wavefile::Header header;
    QByteArray data;
};

Sound readWave(const QString& path)
{
    Sound s;
    // If the header cannot be read, data stays empty, so the sound counts as zero seconds long and
    // silent.
    if (wavefile::readHeader(path, s.header))
        s.data = readFile(path).mid(int(s.header.dataOffset), int(s.header.dataBytes));
    return s;
}

// The largest sample magnitude of channel c, in 16-bit units.
int peakOf(const Sound& s, int channel = 0)
{
    // Samples of 8 bits are unsigned with 128 as zero and are scaled by 256, so byte 0 gives
    // -32768 and byte 255 gives 32512.
    const int bits = s.header.format.wBitsPerSample;
    const int block = s.header.format.nBlockAlign;
    int peak = 0;
    // Starts at the channel's offset inside a frame and steps one block at a time. For 16-bit
    // stereo, channel 1 is read at bytes 2, 6, 10, and so on.
    for (int at = channel * bits / 8; at + bits / 8 <= s.data.size(); at += block) {
        const int v = bits == 8 ? (int(quint8(s.data[at])) - 128) * 256 : int(qint16(le16At(s.data, at)));
        peak = qMax(peak, std::abs(v));
    }
    return peak;
}

double secondsOf(const Sound& s)
{
    // For example, 88200 bytes at 44100 bytes a second (16-bit mono at 22050 Hz) is 2.0 seconds. A
    // rate of zero gives 0 rather than a division by zero.
    return s.header.format.nAvgBytesPerSec ? double(s.data.size()) / s.header.format.nAvgBytesPerSec : 0;
}

TEST(SpeechVoices, VoicesOutputsAndFormatsAreListed)
{
    cWaveTTS tts;
    ASSERT_GT(tts.GetVoiceCount(), 50);
    QStringList names;
    // Voices are numbered from 1, and index 0 or one past the count gives an empty name.
    for (int i = 1; i <= tts.GetVoiceCount(); ++i)
        names << tts.GetVoiceName(i);
    EXPECT_TRUE(names.first().startsWith(QStringLiteral("English"))) << names.first().toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("German")));
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_TRUE(tts.GetVoiceName(0).isEmpty());
    EXPECT_TRUE(tts.GetVoiceName(tts.GetVoiceCount() + 1).isEmpty());

    EXPECT_EQ(tts.GetOutputCount(), 1);
    EXPECT_EQ(tts.GetOutputName(1), QStringLiteral("System audio output device"));
    EXPECT_TRUE(tts.GetOutputName(2).isEmpty());

    QSignalSpy found(&tts, &cWaveTTS::FormatFound);
    tts.EnumFormats();
    // FormatFound is raised once for each of the 36 formats, all before EnumFormats returns.
    ASSERT_EQ(found.count(), 36) << "raised before EnumFormats returns";
    QMap<QString, int> ids;
    for (const QList<QVariant>& args : found)
        ids[args.at(0).toString()] = args.at(1).toInt();
    EXPECT_EQ(ids.value(QStringLiteral("SAFT8kHz8BitMono")), 4);
    EXPECT_EQ(ids.value(QStringLiteral("SAFT11kHz16BitStereo")), 11);
    EXPECT_EQ(ids.value(QStringLiteral("SAFT22kHz16BitMono")), 22);
    EXPECT_EQ(ids.value(QStringLiteral("SAFT44kHz16BitStereo")), 35);
    EXPECT_EQ(ids.value(QStringLiteral("SAFT48kHz16BitStereo")), 39);
    // 22 is the format used when none is chosen.
    EXPECT_EQ(tts.FormatId(), 22);
    tts.setFormatId(3);
    EXPECT_EQ(tts.FormatId(), 22) << "an unknown id is refused";
}

TEST(SpeechMapping, RateAndVolumeOntoTheEngine)
{
    // The rate is clamped: -20 and -10 both give 80 words a minute, and 10 and 11 both give 450.
    const QList<QPair<int, int>> rates{{-20, 80}, {-10, 80}, {-5, 118}, {0, 175}, {1, 192}, {5, 281}, {10, 450}, {11, 450}};
    for (const auto& [rate, wpm] : rates)
        EXPECT_EQ(speech::rateToWordsPerMinute(rate), wpm) << rate;
    // The volume is clamped to the range 0 to 100.
    EXPECT_EQ(speech::volumeToAmplitude(-1), 0);
    EXPECT_EQ(speech::volumeToAmplitude(50), 50);
    EXPECT_EQ(speech::volumeToAmplitude(150), 100);
}

// A sentence spoken into files of two formats: the headers say so, the sound
// is there and as long in both, and stereo carries the voice on both channels.
TEST(SpeechToFile, WritesTheChosenFormat)
{
    const QString dir = testenv::freshDir(QStringLiteral("tts"));
    cWaveTTS tts;
    const QString mono = dir + QStringLiteral("/mono.wav");
    tts.setFormatId(22);
    ASSERT_EQ(tts.SpeakToFile(kSentence, mono), 0);
    const QString stereo = dir + QStringLiteral("/stereo.wav");
    tts.setFormatId(35);
    ASSERT_EQ(tts.SpeakToFile(kSentence, stereo), 0);
    const QString narrow = dir + QStringLiteral("/narrow.wav");
    tts.setFormatId(4);
    ASSERT_EQ(tts.SpeakToFile(kSentence, narrow), 0);

    struct Case { QString path; int rate, bits, channels; };
    double firstLength = 0;
    for (const Case& c : {Case{mono, 22050, 16, 1}, Case{stereo, 44100, 16, 2}, Case{narrow, 8000, 8, 1}}) {
        SCOPED_TRACE(c.path.toStdString());
        const Sound s = readWave(c.path);
        const WAVEFORMATEX& f = s.header.format;
        EXPECT_EQ(f.wFormatTag, 1);
        EXPECT_EQ(int(f.nSamplesPerSec), c.rate);
        EXPECT_EQ(f.wBitsPerSample, c.bits);
        EXPECT_EQ(f.nChannels, c.channels);
        // A block holds one sample for each channel. For 16-bit stereo at 44100 Hz that is 4
        // bytes, and 176400 bytes a second.
        EXPECT_EQ(f.nBlockAlign, c.bits / 8 * c.channels);
        EXPECT_EQ(f.nAvgBytesPerSec, quint32(c.rate * c.bits / 8 * c.channels));
        EXPECT_EQ(QFileInfo(c.path).size(), 44 + s.data.size()) << "a plain 44-byte header";
        const double secs = secondsOf(s);
        EXPECT_GT(secs, 2.0);  // 12 words at 175 words a minute
        EXPECT_LT(secs, 7.0);
        if (firstLength == 0)
            firstLength = secs;
        // All three files hold the same speech, so they must be of nearly the same length.
        EXPECT_NEAR(secs, firstLength, 0.05) << "the same speech (the engine may end a first run a few ms apart)";
        EXPECT_GT(peakOf(s), 8000) << "not silent";
        const fixtures::Probe p = fixtures::probe(c.path);
        EXPECT_TRUE(p.ok) << p.error.toStdString();
        // An outside probe has to read the file as a valid WAVE of the same duration, within 10
        // ms.
        EXPECT_NEAR(p.duration, secs, 0.01);
    }
    const Sound s = readWave(stereo);
    // Each 4-byte stereo frame must have its left sample equal to its right one.
    for (int at = 0; at + 4 <= s.data.size(); at += 4)
        ASSERT_EQ(le16At(s.data, at), le16At(s.data, at + 2)) << "the same voice on both channels";
}

// Rate and volume change what is written.
TEST(SpeechToFile, RateAndVolumeTakeEffect)
{
    const QString dir = testenv::freshDir(QStringLiteral("tts"));
    cWaveTTS tts;
    auto speak = [&](int rate, int volume) {
        tts.setRate(rate);
        tts.setVolume(volume);
        const QString path = dir + QStringLiteral("/r%1v%2.wav").arg(rate).arg(volume);
        EXPECT_EQ(tts.SpeakToFile(kSentence, path), 0);
        return readWave(path);
    };
    const Sound slow = speak(-10, 100), fast = speak(10, 100), quiet = speak(0, 25), loud = speak(0, 100);
    // From the rate table, -10 gives 80 words a minute and 10 gives 450, about 5.6 times faster,
    // so a ratio above 3 leaves room.
    EXPECT_GT(secondsOf(slow), 3 * secondsOf(fast));
    EXPECT_NEAR(double(peakOf(quiet)) / peakOf(loud), 0.25, 0.08);
}

TEST(SpeechToFile, AnUnwritableFileIsAnError)
{
    cWaveTTS tts;
    const QString path = testenv::freshDir(QStringLiteral("tts")) + QStringLiteral("/missing/folder/x.wav");
    // The folder does not exist, so the file cannot be created; Speak reports this error and
    // leaves no file behind.
    EXPECT_EQ(tts.SpeakToFile(kSentence, path), cWaveTTS::TtsErrFileWrite);
    EXPECT_FALSE(QFileInfo::exists(path));
}

class SpeakAloud : public ::testing::Test {
protected:
    void SetUp() override { dir = testenv::freshDir(QStringLiteral("say")); }

    // Turns the recorded WordPosition signals into (start, length) pairs.
    QList<QPair<int, int>> words(const QSignalSpy& spy) const
    {
        QList<QPair<int, int>> out;
        for (const QList<QVariant>& args : spy)
            out.append({args.at(0).toInt(), args.at(1).toInt()});
        return out;
    }
    QString dir;
};

// Word positions count as a QString does: "é" and "ö" are one each, a
// character outside the basic plane two.
TEST_F(SpeakAloud, WordPositionsSelectTheWords)
{
    // Points SDL's disk driver at a file in the test directory, so the sound spoken aloud can be
    // measured.
    EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(dir + QStringLiteral("/spoken.raw")));
    cWaveTTS tts;
    QSignalSpy word(&tts, &cWaveTTS::WordPosition);
    QSignalSpy done(&tts, &cWaveTTS::SpeakDone);
    const QString text = QStringLiteral("héllo wörld ok");
    ASSERT_EQ(tts.Speak(text), 0);
    EXPECT_TRUE(tts.IsSpeaking());
    EXPECT_EQ(word.count(), 0) << "events come after Speak returns";
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    EXPECT_FALSE(tts.IsSpeaking());
    const QList<QPair<int, int>> got = words(word);
    ASSERT_EQ(got.size(), 3);
    QStringList selected;
    for (const auto& [start, length] : got)
        selected << text.mid(start, length);
    EXPECT_EQ(selected, (QStringList{"héllo", "wörld", "ok"}));
    const QByteArray spoken = readFile(dir + QStringLiteral("/spoken.raw"));
    // 22050 * 2 / 2 is 22050 bytes, half a second of 16-bit mono sound at 22050 Hz.
    EXPECT_GT(spoken.size(), 22050 * 2 / 2) << "more than half a second of sound reached the device";

    // After a character that takes two UTF-16 units the positions still match.
    word.clear();
    // "Ab " takes units 0 to 2 and the clef takes units 3 and 4, so "wörld" starts at 6 (size 14 -
    // 8) and "ok" at 12 (14 - 2).
    const QString wide = QStringLiteral("Ab \U0001D11E wörld ok");
    ASSERT_EQ(tts.Speak(wide), 0);
    ASSERT_TRUE(waitFor([&] { return done.count() == 2; }));
    const QList<QPair<int, int>> wideWords = words(word);
    ASSERT_GE(wideWords.size(), 3);
    EXPECT_EQ(wide.mid(wideWords.first().first, wideWords.first().second), QStringLiteral("Ab"));
    EXPECT_EQ(wideWords.last(), qMakePair(int(wide.size() - 2), 2));
    EXPECT_EQ(wideWords.at(wideWords.size() - 2), qMakePair(int(wide.size() - 8), 5));
}

// Stop ends the speech at once: the device is closed, and nothing of that
// speech is reported afterwards, while the next speech is.
TEST_F(SpeakAloud, StopEndsPromptlyWithNoFurtherEvents)
{
    const QString first = dir + QStringLiteral("/first.raw");
    EnvGuard slow("SDL_DISKAUDIODELAY", "40"); // about real time for 50 ms buffers
    cWaveTTS tts;
    QSignalSpy word(&tts, &cWaveTTS::WordPosition);
    QSignalSpy done(&tts, &cWaveTTS::SpeakDone);
    {
        EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(first));
        // Three sentences run much longer than the wait below. The file keeps receiving sound
        // after this block, and the checks further down rely on that.
        ASSERT_EQ(tts.Speak(kSentence + QLatin1Char(' ') + kSentence + QLatin1Char(' ') + kSentence), 0);
    }
    // Waiting for two words makes sure the speech is really under way before it is stopped.
    ASSERT_TRUE(waitFor([&] { return word.count() >= 2; }));
    EXPECT_EQ(tts.Stop(), 0);
    EXPECT_FALSE(tts.IsSpeaking());
    const qint64 heard = QFileInfo(first).size();
    // 22050 * 2 * 6 is six seconds of 16-bit mono at 22050 Hz, less than the three sentences take.
    EXPECT_LT(heard, 22050 * 2 * 6) << "far less than the whole speech was played";
    const qsizetype wordsBefore = word.count();

    // A second speech: everything the first one had on its way is delivered before it.
    EnvGuard fast("SDL_DISKAUDIODELAY", "0");
    EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(dir + QStringLiteral("/second.raw")));
    ASSERT_EQ(tts.Speak(QStringLiteral("ok")), 0);
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    const QList<QPair<int, int>> got = words(word);
    // The only word added is the second speech's "ok".
    ASSERT_EQ(got.size(), wordsBefore + 1) << "no word of the stopped speech after Stop: " << QTest::toString(got);
    EXPECT_EQ(got.last(), qMakePair(0, 2));
    EXPECT_EQ(QFileInfo(first).size(), heard) << "the first device played nothing after Stop";
}

// Without flag 2 a second Speak waits for the first; with it, it replaces it.
TEST_F(SpeakAloud, QueuedOrPurgedBySpeakFlags)
{
    EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(dir + QStringLiteral("/spoken.raw")));
    cWaveTTS tts;
    QSignalSpy word(&tts, &cWaveTTS::WordPosition);
    QSignalSpy done(&tts, &cWaveTTS::SpeakDone);
    tts.setSpeakFlags(cWaveTTS::FlagAsync | cWaveTTS::FlagPlainText);
    ASSERT_EQ(tts.Speak(QStringLiteral("one two")), 0);
    ASSERT_EQ(tts.Speak(QStringLiteral("three")), 0);
    ASSERT_TRUE(waitFor([&] { return done.count() == 2; }));
    // Positions count from the start of each speech's own text, so "three" starts at 0 again.
    EXPECT_EQ(words(word), (QList<QPair<int, int>>{{0, 3}, {4, 3}, {0, 5}}));

    word.clear();
    done.clear();
    // 11 sets bits 1, 2 and 8, so it is asynchronous and purges as well.
    tts.setSpeakFlags(11);
    // A slowed device keeps the first speech playing when the second one arrives.
    EnvGuard slow("SDL_DISKAUDIODELAY", "40");
    ASSERT_EQ(tts.Speak(kSentence), 0);
    ASSERT_EQ(tts.Speak(QStringLiteral("three")), 0);
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    EXPECT_EQ(words(word), (QList<QPair<int, int>>{{0, 5}})) << "only the second speech is heard";
}

// Without flag 1 Speak returns when the speech has been played; its events follow.
TEST_F(SpeakAloud, SynchronousSpeakReturnsWhenSpoken)
{
    const QString device = dir + QStringLiteral("/spoken.raw");
    EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(device));
    cWaveTTS tts;
    QSignalSpy word(&tts, &cWaveTTS::WordPosition);
    QSignalSpy done(&tts, &cWaveTTS::SpeakDone);
    tts.setSpeakFlags(cWaveTTS::FlagPlainText);
    ASSERT_EQ(tts.Speak(QStringLiteral("héllo wörld ok")), 0);
    EXPECT_FALSE(tts.IsSpeaking());
    // More than 22050 bytes, half a second of 16-bit mono, is on the device already.
    EXPECT_GT(QFileInfo(device).size(), 22050) << "the sound was played before Speak returned";
    // SpeakDone is delivered only once the event loop runs, so it comes after Speak has returned.
    EXPECT_EQ(done.count(), 0);
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    // "héllo" starts at 0, "wörld" at 6 and "ok" at 12, with "é" and "ö" one unit each.
    EXPECT_EQ(words(word), (QList<QPair<int, int>>{{0, 5}, {6, 5}, {12, 2}}));
}

} // namespace
