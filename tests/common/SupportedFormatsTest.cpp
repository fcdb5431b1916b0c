// The input filter and the six target formats.
#include <gtest/gtest.h>

#include "base/common/SupportedFormats.h"
#include "support/MemoryBoxes.h"

using namespace app;

TEST(SupportedFormats, TheFilterIsTwentyFourNulEndedTexts)
{
    const QString filter = GetAudioFilter();
    EXPECT_EQ(filter.count(QChar(0)), 24);
    EXPECT_TRUE(filter.endsWith(QChar(0)));
    const QStringList parts = filter.split(QChar(0));
    EXPECT_EQ(parts[0], QStringLiteral("All supported audio files (*.acm;*.wav;*.aiff;*.aif;*.aifc;*.ape;*.cda;*.mp3;*.ogg;*.au;*.snd;*.voc;*.vox;*.wav;*.wma;)"));
    EXPECT_EQ(parts[1], QStringLiteral("*.acm;*.wav;*.aiff;*.aif;*.aifc;*.ape;*.cda;*.mp3;*.ogg;*.au;*.snd;*.voc;*.vox;*.wav;*.wma;"));
    EXPECT_EQ(parts[6], QStringLiteral("Monkey's Audio files (*.ape)"));
    EXPECT_EQ(parts[22], QStringLiteral("Windows Media Audio files (*.wma)"));
    EXPECT_EQ(parts[23], QStringLiteral("*.wma"));
}

TEST(SupportedFormats, SupportedFilesAreJudgedByTheirExactExtension)
{
    for (const char* yes : {"/m/file.MP3", "file.wav", "noextension", "a.AIFC", "t.cda", "/my.dir/x.vox"})
        EXPECT_TRUE(SupportAudioFile(QString::fromLatin1(yes))) << yes;
    // Parts of extensions, and words of the descriptions, are not extensions.
    for (const char* no : {"file.mp", "file.a", "file.audio", "file.ogg2", "file.txt", "/my.mp3/readme.txt", "x.legacy"})
        EXPECT_FALSE(SupportAudioFile(QString::fromLatin1(no))) << no;
    EXPECT_EQ(SupportedAudioExtensions().size(), 14);
}

TEST(SupportedFormats, FillDestinationFormatsListsTheSixTexts)
{
    // The six switches are put back as they were, so the test runs the same
    // again in the same process.
    struct KeepSwitches {
        int32_t* const all[6] = {&g_lDestIncWAV, &g_lDestIncACM, &g_lDestIncMP3,
                                 &g_lDestIncWMA, &g_lDestIncOGG, &g_lDestIncAPE};
        int32_t saved[6];
        KeepSwitches() { for (int i = 0; i < 6; ++i) saved[i] = *all[i]; }
        ~KeepSwitches() { for (int i = 0; i < 6; ++i) *all[i] = saved[i]; }
    } keep;
    EXPECT_EQ(g_lDestIncAPE, 0);  // nothing has filled a box yet in this run
    testenv::MemoryComboBox box;
    box.addItem(QStringLiteral("APE - Monkey's Audio (*.ape)"));
    box.setListIndex(0);
    FillDestinationFormats(box);
    EXPECT_EQ(box.items, DestinationFormatList());
    EXPECT_EQ(box.items.first(), QStringLiteral("WAV - Waveform Audio Format (*.wav)"));
    EXPECT_EQ(box.items.last(), QStringLiteral("APE - Monkey 's Audio (*.ape)"));
    EXPECT_EQ(box.text(), QString());
    for (int32_t s : {g_lDestIncWAV, g_lDestIncACM, g_lDestIncMP3, g_lDestIncWMA, g_lDestIncOGG, g_lDestIncAPE})
        EXPECT_EQ(s, 1);

    g_lDestIncWMA = 0;  // a switch that is off hides its format until the next fill turns it on
    FillDestinationFormats(box);
    EXPECT_EQ(box.count(), 6);
}

TEST(SupportedFormats, DestinationFormatIndexAndExtension)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"MP3 - MPEG-1 Audio Layer 3 (*.mp3)", 2}, {"mp3 anything", 2}, {"APE - Monkey's Audio (*.ape)", 5},
        {"", 0}, {"FLAC", 0}, {"og", 0}, {"ogg", 4}, {"ACM - Waveform ACM Codecs (*.wav)", 1}, {"wma", 3},
    };
    for (const auto& [text, index] : cases)
        EXPECT_EQ(GetDestinationFormatIndex(QString::fromLatin1(text)), index) << text;
    const char* const extensions[] = {"wav", "acm", "mp3", "wma", "ogg", "ape"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(DestinationFormatExtension(i), QString::fromLatin1(extensions[i]));
    EXPECT_EQ(DestinationFormatExtension(6), QString());
}
