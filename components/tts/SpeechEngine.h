#pragma once
// The speech synthesizer behind cWaveTTS: espeak-ng in its synchronous mode,
// one engine for the whole program (calls from any thread take turns).
//
// Sound comes as 16-bit mono samples at sampleRate() (22050 Hz); word marks
// give each word's first sample and its place in the text in UTF-16 code
// units, as a QString (and so a text box) counts them.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace app::speech {

struct Voice {
    QString name;          // "English (America)"
    QByteArray identifier; // "gmw/en-US": what selects the voice
    QList<QByteArray> languages; // "en-us", ...: the languages it speaks, best first
};

// The voices: first the one for the user's language (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG; English when none fits), then the others in the engine's order.
const QList<Voice>& voices();

// 0 when the engine cannot start.
int sampleRate();

struct WordMark {
    qint64 sample = 0; // first sample of the word's sound
    int start = 0;     // UTF-16 position of the word in the text
    int length = 0;    // its UTF-16 length
};

struct Settings {
    int voice = -1;      // position in voices(); out of range: the first voice
    int rate = 0;        // -10..10, see rateToWordsPerMinute
    int volume = 100;    // 0..100, see volumeToAmplitude
    bool markup = false; // SSML markup in the text is obeyed
};

// Words per minute for a rate of -10..10: 0 is the engine's normal 175; each
// step up multiplies by (450/175)^(1/10) and each step down by (80/175)^(1/10),
// so 10 is the engine's fastest (450) and -10 its slowest (80). Rates outside
// -10..10 count as the nearest end.
int rateToWordsPerMinute(int rate);
// The engine's volume for 0..100: the same number, a linear amplitude in
// percent of the engine's normal loudness (100).
int volumeToAmplitude(int volume);

// Called with each block of samples; returning false stops the speech.
using AudioSink = std::function<bool(const qint16* samples, int count)>;
using WordSink = std::function<void(const WordMark& word)>;

// Speaks text into the sinks and returns when done or stopped; false when the
// engine failed (not when a sink stopped it).
bool synthesize(const QString& text, const Settings& settings, const AudioSink& audio, const WordSink& words);

} // namespace app::speech
