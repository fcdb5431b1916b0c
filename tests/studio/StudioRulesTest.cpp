// The texts of the analyser's selection labels and the names of the speech
// files, without windows.
#include <QLocale>
#include <gtest/gtest.h>

#include "base/common/PathHelpers.h"
#include "base/mainwindow/CommandRules.h"
#include "base/studio/StudioRules.h"

using namespace app;

// The cases pin half-second rounding to even: 1500 ms and 2500 ms both show 0:00:02, while 3500 ms
// shows 0:00:04. 3723600 ms is 3723.6 s, which rounds to 3724 s, or 1:02:04. Every label must also
// read back through AnalyserLabelMs to the milliseconds that made it.
TEST(StudioRules, TimeLabelsRoundHalfSecondsToEvenAndReadBack)
{
    struct Case {
        qint64 ms;
        const char* text;
    } cases[] = {
        {0, "0 ms [0:00:00]"},       {1000, "1000 ms [0:00:01]"}, {1500, "1500 ms [0:00:02]"},
        {2500, "2500 ms [0:00:02]"}, {3500, "3500 ms [0:00:04]"}, {499, "499 ms [0:00:00]"},
        {3723600, "3723600 ms [1:02:04]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnalyserTimeText(c.ms), c.text);
        EXPECT_EQ(AnalyserLabelMs(c.text), c.ms);
    }
    // A label with no leading number reads as 0, and a bare number without the " ms" suffix still
    // reads as its value.
    EXPECT_EQ(AnalyserLabelMs(""), 0);
    EXPECT_EQ(AnalyserLabelMs("abc ms"), 0);
    EXPECT_EQ(AnalyserLabelMs("42"), 42);
}

TEST(StudioRules, SpeechFileNamesCarryTheTargetsRealExtension)
{
    // The time 14:05:09 appears in the name as 14-05-09, so the expected names keep the zero
    // padding and use dashes where the colons were.
    const QDateTime at(QDate(2026, 12, 13), QTime(14, 5, 9));
    // The short date of the C locale (the test main pins it), made a file name.
    const QString date = QStringLiteral("13-Dec-2026");
    // Only ACM differs: its dialog extension is "acm", but the file name takes the real "wav".
    struct Case {
        const char* target;
        const char* dialogExt;
        const char* realExt;
    } cases[] = {
        {"WAV - Waveform Audio Format (*.wav)", "wav", "wav"},
        {"ACM - Compressed Waveform Audio (*.wav)", "acm", "wav"},
        {"MP3 - MPEG-1 Audio Layer 3 (*.mp3)", "mp3", "mp3"},
        {"WMA - Windows Media Audio files (*.wma)", "wma", "wma"},
        {"OGG - Ogg Vorbis (*.ogg)", "ogg", "ogg"},
        {"APE - Monkey's Audio (*.ape)", "ape", "ape"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpeechDialogExtension(c.target), c.dialogExt);
        EXPECT_EQ(SpeechFormatExtension(c.target), c.realExt);
        EXPECT_EQ(SpeechItemFileName(at, c.target), "TTS_14-05-09_" + date + "." + c.realExt) << c.target;
    }
    // Even a bare format name gives a name free of ':' and '/', which the time or date parts could
    // otherwise bring into a path.
    EXPECT_FALSE(SpeechItemFileName(at, "MP3").contains(':'));
    EXPECT_FALSE(SpeechItemFileName(at, "MP3").contains('/'));
    // A target that names no known format gets no extension.
    EXPECT_EQ(SpeechFormatExtension("XYZ"), "");
}
