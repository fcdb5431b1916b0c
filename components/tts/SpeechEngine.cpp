/*
 * Drives the shared espeak-ng engine: it starts it once under one mutex, lists and orders its
 * voices, and speaks text through the engine's single callback. synthesize passes a per-call Run
 * through the engine's user data. The callback uses it to forward sample blocks to the audio sink
 * and word events to the word sink. The word events are mapped from code-point positions to UTF-16
 * offsets.
 */
#include "components/tts/SpeechEngine.h"

#include <espeak-ng/speak_lib.h>

#include <QVector>

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace app::speech {
namespace {

std::mutex& engineMutex()
{
    static std::mutex m;
    return m;
}

// What one synthesis hands to the engine's callback.
struct Run {
    const AudioSink* audio = nullptr;
    const WordSink* words = nullptr;
    QVector<int> utf16At; // UTF-16 position of each code point, and of the end
    bool stopped = false;
};

// The engine calls this for each block during espeak_Synth. The Run comes from the events' user
// data. A return of 1 asks the engine to abort, and once a sink has refused samples every later
// block is refused too.
int synthCallback(short* wav, int count, espeak_EVENT* events)
{
    Run* run = nullptr;
    for (espeak_EVENT* e = events; e; ++e) {
        if (e->user_data)
            run = static_cast<Run*>(e->user_data);
        if (run && e->type == espeakEVENT_WORD && run->words && *run->words) {
            const int points = int(run->utf16At.size()) - 1;
            // text_position counts code points from 1. Example: for "a😀 b" utf16At is [0,1,3,4,5];
            // the word "b" at position 4 with length 1 gives first 3 and last 4, so start 4 and
            // length 1.
            const int first = qBound(0, e->text_position - 1, points);
            const int last = qBound(first, first + e->length, points);
            WordMark mark;
            mark.sample = e->sample;
            mark.start = run->utf16At[first];
            mark.length = run->utf16At[last] - mark.start;
            if (mark.length > 0) // the engine also marks sounds it adds that cover no text
                (*run->words)(mark);
        }
        if (e->type == espeakEVENT_LIST_TERMINATED)
            break;
    }
    if (!run)
        return 0;
    if (run->stopped)
        return 1;
    if (wav && count > 0 && run->audio && *run->audio && !(*run->audio)(wav, count))
        run->stopped = true;
    return run->stopped ? 1 : 0;
}

// Starts the engine once; the caller holds the engine's lock.
int startEngine()
{
    // A failed start is stored as 0, so the engine is never initialised twice and callers see 0
    // after a failure.
    static int rate = -1;
    if (rate < 0) {
        rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate > 0)
            espeak_SetSynthCallback(synthCallback);
        else
            rate = 0;
    }
    return rate;
}

QByteArray userLanguage()
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        QByteArray v = qgetenv(name);
        if (v.isEmpty())
            continue;
        // Example: "en_US.UTF-8@euro" becomes "en-us"; from a list such as "de:en" only the first
        // entry is used.
        v = v.split(':').first();
        v = v.split('.').first().split('@').first().toLower().replace('_', '-');
        if (v == "c" || v == "posix")
            return "en";
        return v;
    }
    return "en";
}

} // namespace

int rateToWordsPerMinute(int rate)
{
    const int r = qBound(-10, rate, 10);
    const double base = 175.0;
    const double end = r >= 0 ? 450.0 : 80.0;
    // Example: rate 5 gives 175 × (450/175)^0.5 ≈ 280.6, so 281 words per minute; rate -5 gives ≈
    // 118.3, so 118.
    return int(std::lround(base * std::pow(end / base, std::abs(r) / 10.0)));
}

int volumeToAmplitude(int volume)
{
    return qBound(0, volume, 100);
}

const QList<Voice>& voices()
{
    // Built once, under the engine lock, on the first call from any thread.
    static const QList<Voice> list = [] {
        QList<Voice> all;
        std::lock_guard<std::mutex> lock(engineMutex());
        if (startEngine() <= 0)
            return all;
        const espeak_VOICE** v = espeak_ListVoices(nullptr);
        for (; v && *v; ++v) {
            Voice voice;
            voice.name = QString::fromUtf8((*v)->name);
            voice.identifier = (*v)->identifier;
            // languages: for each language a priority byte and a name ending in NUL; an empty one ends them.
            for (const char* p = (*v)->languages; p && *p;) {
                const QByteArray lang(p + 1);
                if (lang.isEmpty())
                    break;
                voice.languages.append(lang);
                p += 1 + lang.size() + 1;
            }
            all.append(voice);
        }
        // The user's language first: the exact tag ("en-us"), else its language ("en").
        const QByteArray want = userLanguage();
        const QByteArray base = want.split('-').first();
        // The engine's own choice for the language, the way it ranks its voices.
        qsizetype pick = -1;
        for (const QByteArray& lang : {want, base, QByteArray("en")}) {
            espeak_VOICE props{};
            props.languages = lang.constData();
            // Once a voice has been found, the remaining tags are skipped; a tag the engine cannot
            // match falls through to the next one.
            if (pick >= 0 || espeak_SetVoiceByProperties(&props) != EE_OK)
                continue;
            const espeak_VOICE* chosen = espeak_GetCurrentVoice();
            for (qsizetype i = 0; chosen && chosen->name && i < all.size() && pick < 0; ++i)
                if (all[i].name == QString::fromUtf8(chosen->name))
                    pick = i;
        }
        // A pick of 0 is already first; when no tag matched, the engine's order stays.
        if (pick > 0)
            all.move(pick, 0);
        return all;
    }();
    return list;
}

int sampleRate()
{
    std::lock_guard<std::mutex> lock(engineMutex());
    return startEngine();
}

bool synthesize(const QString& text, const Settings& settings, const AudioSink& audio, const WordSink& words)
{
    // Fetched before taking the lock, because voices() takes the same non-recursive mutex on its
    // first call.
    const QList<Voice>& all = voices();
    std::lock_guard<std::mutex> lock(engineMutex());
    if (startEngine() <= 0)
        return false;
    const int voice = settings.voice >= 0 && settings.voice < all.size() ? settings.voice : 0;
    if (!all.isEmpty() && espeak_SetVoiceByName(all[voice].identifier.constData()) != EE_OK)
        return false;
    espeak_SetParameter(espeakRATE, rateToWordsPerMinute(settings.rate), 0);
    espeak_SetParameter(espeakVOLUME, volumeToAmplitude(settings.volume), 0);

    Run run;
    run.audio = &audio;
    run.words = &words;
    const QList<uint> points = text.toUcs4();
    run.utf16At.reserve(points.size() + 1);
    // Records each code point's UTF-16 offset plus the end offset, so the callback turns an engine
    // position into a QString position by one lookup.
    int at = 0;
    for (const uint cp : points) {
        run.utf16At.append(at);
        at += QChar::requiresSurrogates(cp) ? 2 : 1;
    }
    run.utf16At.append(at);

    const QByteArray utf8 = text.toUtf8();
    unsigned flags = espeakCHARS_UTF8;
    if (settings.markup)
        flags |= espeakSSML;
    // The length counts the terminating NUL. In synchronous mode the callback runs inside this
    // call, so the stack-held Run outlives every use of it.
    const espeak_ERROR rc = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, flags,
                                         nullptr, &run);
    espeak_Synchronize();
    return rc == EE_OK;
}

} // namespace app::speech
