// The target-format settings: defaults, reading rules, the OK writer and the
// encoder records built from the variables.
#include <QMap>

#include "SettingsFixture.h"
#include "base/settings/TargetFormatSettings.h"

using namespace app;
using namespace settingstest;

namespace {

// The three tags are listed out of order on purpose: the loaded tag box comes back sorted as
// A-Law, GSM 6.10, PCM, so the loader does not keep this order.
const QStringList kTags = {QStringLiteral("PCM"), QStringLiteral("GSM 6.10"), QStringLiteral("A-Law")};
// Two codec names give the WMA codec box positions 0 and 1; the round trip selects position 1 to
// check that a position other than the default is stored.
const QStringList kCodecs = {QStringLiteral("Codec One"), QStringLiteral("Codec Two")};

// Builds a CodecFormatSource whose two callbacks answer from fixed lists, so the format boxes fill
// the same way on every load and their expected texts can be written out.
CodecFormatSource fakeSource()
{
    CodecFormatSource s;
    // Formats per ACM tag; QMap::value returns an empty list for a tag that is not in the map, so
    // an unknown tag gives an empty format box.
    s.acmFormats = [](const QString& tag) {
        static const QMap<QString, QStringList> formats = {
            {QStringLiteral("PCM"), {QStringLiteral("44100 Hz, 16 Bit, Stereo"), QStringLiteral("8000 Hz, 8 Bit, Mono")}},
            {QStringLiteral("GSM 6.10"), {QStringLiteral("8000 Hz, Mono, 13 kbit/s")}},
            {QStringLiteral("A-Law"), {QStringLiteral("44100 Hz, 8 Bit, Stereo"), QStringLiteral("8000 Hz, 8 Bit, Mono")}},
        };
        return formats.value(tag);
    };
    // Every codec number gets three entries named after it, so codec 0 gives "c0 fmt 0" as its
    // first entry and codec 1 gives "c1 fmt 0" to "c1 fmt 2".
    s.wmaFormats = [](int32_t codec) {
        return QStringList{QStringLiteral("c%1 fmt 0").arg(codec), QStringLiteral("c%1 fmt 1").arg(codec),
                           QStringLiteral("c%1 fmt 2").arg(codec)};
    };
    return s;
}

class TargetFormatSettingsTest : public SettingsTest {
protected:
    // Loads the controls in two steps: PrepareTargetFormatControls fills the lists from the codec
    // names, the tags and the source, then GetTargetFormatOptions reads the store, selects stored
    // values among those entries and sets the g_ globals.
    static TargetFormatControls loaded(const QStringList& codecs = kCodecs, const QStringList& tags = kTags)
    {
        TargetFormatControls c;
        PrepareTargetFormatControls(c, codecs, tags, fakeSource());
        GetTargetFormatOptions(c, fakeSource());
        return c;
    }
};

TEST_F(TargetFormatSettingsTest, AnEmptyStoreGivesTheDefaults)
{
    const TargetFormatControls c = loaded();
    // The expected texts are what an empty store gives after loading.
    EXPECT_EQ(c.cboSamplesWAV.text(), QStringLiteral("44100"));
    EXPECT_EQ(c.cboBitrateWAV.text(), QStringLiteral("16"));
    EXPECT_EQ(c.cboChannelsWAV.text(), QStringLiteral("Mono"));
    EXPECT_EQ(c.cboTags.text(), QStringLiteral("PCM"));
    EXPECT_EQ(c.cboFormats.text(), QStringLiteral("44100 Hz, 16 Bit, Stereo"));
    EXPECT_EQ(c.cboMP3Bitrate.text(), QStringLiteral("128"));
    // The quality entries end in a space, so the expected text is "5 " and not "5".
    EXPECT_EQ(c.cboMP3Quality.text(), QStringLiteral("5 "));
    EXPECT_EQ(c.cboMP3Samplerate.text(), QStringLiteral("44100"));
    EXPECT_EQ(c.cboMP3Mode.text(), QStringLiteral("STEREO_MODE = 0"));
    // All seven MP3 check boxes start unchecked (0).
    for (int16_t box : {c.chkMP3ErrorProtect, c.chkMP3Original, c.chkMP3Copyright, c.chkMP3StrictISO,
                        c.chkMP3VBRTag, c.chkMP3VBRForceMinBitrate, c.chkMP3ABR})
        EXPECT_EQ(box, 0);
    EXPECT_EQ(c.cboMP3VBRQuality.text(), QStringLiteral("5 "));
    EXPECT_EQ(c.cboMP3MinBitrate.text(), QStringLiteral("96"));
    EXPECT_EQ(c.cboMP3MaxBitrate.text(), QStringLiteral("128"));
    EXPECT_EQ(c.cboMP3ABRBitrate.text(), QStringLiteral("96"));
    // The label text is itself a stored setting: "Advanced..." comes with the advanced panel
    // hidden, while a stored "Simple..." shows it after a reload.
    EXPECT_EQ(c.lblMP3Advanced, QStringLiteral("Advanced..."));
    EXPECT_FALSE(c.picMP3AdvancedVisible);
    EXPECT_EQ(c.cboWMACodecs.index(), 0);
    EXPECT_EQ(c.cboWMAFormat.text(), QStringLiteral("c0 fmt 0"));
    EXPECT_FALSE(c.ptnQualityOGG);
    EXPECT_FALSE(c.optOggBit);
    EXPECT_EQ(c.sldOGG, 0);
    EXPECT_EQ(c.cboOggBitNom.text(), QStringLiteral("32"));
    EXPECT_EQ(c.cboAPELevel.text(), QStringLiteral("Fast"));

    // The loader also sets these globals, and the encoder records below are built from them; the
    // controls are not read for that.
    EXPECT_EQ(g_lWavSamples, 44100);
    EXPECT_EQ(g_lWavBits, 16);
    // The channel global keeps the box position, 0 for Mono, while the WAV record turns it into a
    // count: position 0 gives 1 channel and position 1 gives 2.
    EXPECT_EQ(g_lWavChannels, 0);
    EXPECT_EQ(g_sAcmTag, QStringLiteral("PCM"));
    EXPECT_EQ(g_lMp3Quality, 5);
    EXPECT_EQ(g_lOggBitrate, 32);

    const WavFormatSettings wav = TargetWavSettings();
    EXPECT_EQ(wav.Channels, 1);
    EXPECT_EQ(wav.SamplesPerSec, 44100);
    EXPECT_EQ(wav.BitsPerSample, 16);
    const Mp3EncoderSettings mp3 = TargetMp3Settings();
    EXPECT_EQ(mp3.VbrMode, 0);
    EXPECT_EQ(mp3.WriteVbrTag, 0);
    // The record does not hold the box texts: min 96 and max 128 arrive as 9 and 11, just as 8 and
    // 320 arrive as 0 and 18 in the round trip.
    EXPECT_EQ(mp3.VbrMinBitrate, 9);
    EXPECT_EQ(mp3.VbrMaxBitrate, 11);
    EXPECT_EQ(mp3.VbrQuality, 5);
    EXPECT_EQ(mp3.Bitrate, 128);
    EXPECT_EQ(mp3.AbrBitrate, 96);
    // With neither OGG option on, Mode, Quality and NominalBitrate are all 0, even though
    // g_lOggBitrate holds 32: the nominal bitrate is filled in only in bitrate mode.
    const OggEncoderSettings ogg = TargetOggSettings();
    EXPECT_EQ(ogg.Mode, 0);
    EXPECT_EQ(ogg.Quality, 0);
    EXPECT_EQ(ogg.NominalBitrate, 0);
    EXPECT_EQ(TargetWmaSettings().CodecIndex, 0);
}

// No codec names and no tags: the boxes have nothing to select and their position is -1.
TEST_F(TargetFormatSettingsTest, WithoutCodecsTheListsStayEmptyAndStoreMinusOne)
{
    TargetFormatControls c = loaded({}, {});
    EXPECT_EQ(c.cboWMACodecs.index(), -1);
    EXPECT_EQ(c.cboWMAFormat.count(), 0);
    EXPECT_EQ(c.cboTags.count(), 0);
    EXPECT_EQ(g_lWmaCodec, -1);
    EXPECT_EQ(g_lWmaFormat, -1);
    // The writer stores -1 as text for both WMA boxes and an empty string for the empty tag box.
    StoreTargetFormatOptions(c, fakeSource());
    EXPECT_EQ(stored(QStringLiteral("Formats\\WMA"), QStringLiteral("cboWMACodecs")), QStringLiteral("-1"));
    EXPECT_EQ(stored(QStringLiteral("Formats\\WMA"), QStringLiteral("cboWMAFormat")), QStringLiteral("-1"));
    EXPECT_EQ(stored(QStringLiteral("Formats\\ACM"), QStringLiteral("cboTags")), QString());
    const WmaEncoderSettings wma = TargetWmaSettings();
    EXPECT_EQ(wma.CodecIndex, -1);
    EXPECT_EQ(wma.FormatIndex, -1);
}

// Sets every control away from its default, writes with the OK writer, checks each stored text and
// the total value count, then reloads and compares the whole control set.
TEST_F(TargetFormatSettingsTest, EverySettingWrittenByOkReadsBackAfterARestart)
{
    TargetFormatControls c = loaded();
    c.cboSamplesWAV.selectText(QStringLiteral("22050"));
    c.cboBitrateWAV.selectText(QStringLiteral("8"));
    c.cboChannelsWAV.selectIndex(1);
    c.cboTags.selectText(QStringLiteral("GSM 6.10"));
    // A new tag needs a refill before the format box holds GSM 6.10's only entry; that entry is
    // what then gets stored as cboFormats.
    RefillAcmFormats(c, fakeSource());
    c.cboMP3Bitrate.selectText(QStringLiteral("8 "));
    c.cboMP3Quality.selectText(QStringLiteral("2 "));
    c.cboMP3Samplerate.selectText(QStringLiteral("48000"));
    c.cboMP3Mode.selectIndex(5);
    c.chkMP3ErrorProtect = 1;
    c.chkMP3Original = 0;
    c.chkMP3Copyright = 1;
    c.chkMP3StrictISO = 1;
    c.cboMP3VBRQuality.selectText(QStringLiteral("9 "));
    c.cboMP3MinBitrate.selectText(QStringLiteral("8 "));
    c.cboMP3MaxBitrate.selectText(QStringLiteral("320"));
    c.chkMP3VBRTag = 1;
    c.chkMP3VBRForceMinBitrate = 1;
    c.chkMP3ABR = 1;
    c.cboMP3ABRBitrate.selectText(QStringLiteral("224"));
    c.lblMP3Advanced = QStringLiteral("Simple...");
    c.cboWMACodecs.selectIndex(1);
    // A new codec needs a refill too; codec 1 has three formats, so position 2 is valid.
    RefillWmaFormats(c, fakeSource());
    c.cboWMAFormat.selectIndex(2);
    c.optOggBit = true;
    c.ptnQualityOGG = false;
    c.sldOGG = 70;
    c.cboOggBitNom.selectText(QStringLiteral("196"));
    c.cboAPELevel.selectIndex(4);
    StoreTargetFormatOptions(c, fakeSource());

    // Each row gives the subkey under Formats\, the value name and the expected text. Check boxes
    // store "1"/"0" and the OGG option buttons store "True"/"False"; some boxes store their text
    // and others their position.
    struct Row { const char* subkey; const char* name; const char* text; };
    const Row rows[] = {
        {"WAV", "cboSamplesWAV", "22050"}, {"WAV", "cboBitrateWAV", "8"}, {"WAV", "cboChannelsWAV", "1"},
        {"ACM", "cboTags", "GSM 6.10"}, {"ACM", "cboFormats", "8000 Hz, Mono, 13 kbit/s"},
        {"MP3", "cboMP3Bitrate", "8 "}, {"MP3", "cboMP3Quality", "2 "}, {"MP3", "cboMP3Samplerate", "48000"},
        {"MP3", "cboMP3Mode", "5"}, {"MP3", "chkMP3ErrorProtect", "1"}, {"MP3", "chkMP3Original", "0"},
        {"MP3", "chkMP3Copyright", "1"}, {"MP3", "chkMP3StrictISO", "1"}, {"MP3", "cboMP3VBRQuality", "9 "},
        {"MP3", "cboMP3MinBitrate", "8 "}, {"MP3", "cboMP3MaxBitrate", "320"}, {"MP3", "chkMP3VBRTag", "1"},
        {"MP3", "chkMP3VBRForceMinBitrate", "1"}, {"MP3", "chkMP3ABR", "1"}, {"MP3", "cboMP3ABRBitrate", "224"},
        {"MP3", "lblMP3Advanced", "Simple..."},
        {"WMA", "cboWMACodecs", "1"}, {"WMA", "cboWMAFormat", "2"},
        {"OGG", "ptnQualityOGG", "False"}, {"OGG", "sldOGG", "70"}, {"OGG", "optOggBit", "True"},
        {"OGG", "cboOggBitNom", "196"},
        {"APE", "cboAPELevel", "4"},
    };
    // The streamed subkey\name says which row failed.
    for (const Row& r : rows) {
        const QString sub = QStringLiteral("Formats\\") + QLatin1String(r.subkey);
        EXPECT_EQ(stored(sub, QLatin1String(r.name)), QLatin1String(r.text)) << r.subkey << "\\" << r.name;
    }
    int count = 0;
    for (const QString& sub : kSettingsSubkeys)
        if (sub.startsWith(QStringLiteral("Formats\\")))
            count += int(RegistryRoutines::EnumRegistryValues(HKEY_LOCAL_MACHINE, SettingsKeyRoot() + "\\" + sub).size());
    EXPECT_EQ(count, int(std::size(rows)));

    // A fresh load from the store acts as a restart.
    TargetFormatControls again = loaded();
    // chkMP3VBR is not written, so it is copied across before the structs are compared as a whole.
    again.chkMP3VBR = c.chkMP3VBR;  // not a setting
    EXPECT_EQ(again, c);
    // The stored "Simple..." label opens with the advanced panel visible.
    EXPECT_TRUE(again.picMP3AdvancedVisible);

    EXPECT_EQ(g_lWavSamples, 22050);
    EXPECT_EQ(g_lWavBits, 8);
    // Box position 1 gives a record with 2 channels.
    EXPECT_EQ(TargetWavSettings().Channels, 2);
    EXPECT_EQ(g_sAcmTag, QStringLiteral("GSM 6.10"));
    EXPECT_EQ(g_sAcmFormat, QStringLiteral("8000 Hz, Mono, 13 kbit/s"));
    EXPECT_EQ(g_lMp3Bitrate, 8);
    EXPECT_EQ(g_lMp3Quality, 2);
    EXPECT_EQ(g_lMp3Mode, 5);
    EXPECT_EQ(g_lMp3VBRQuality, 9);
    // "8 " and "320" arrive as 0 and 18, which are not the texts.
    EXPECT_EQ(g_lMp3MinBitrate, 0);
    EXPECT_EQ(g_lMp3MaxBitrate, 18);
    EXPECT_EQ(g_lMp3ABRBitrate, 224);
    EXPECT_EQ(g_lWmaCodec, 1);
    EXPECT_EQ(g_lWmaFormat, 2);
    EXPECT_TRUE(g_bOggBitrate);
    EXPECT_EQ(g_lOggQuality, 70);
    EXPECT_EQ(g_lOggBitrate, 196);
    EXPECT_EQ(g_lApeLevel, 4);

    const Mp3EncoderSettings mp3 = TargetMp3Settings();
    // In the record, checked boxes arrive as -1 and unchecked ones as 0.
    EXPECT_EQ(mp3.ErrorProtection, -1);
    EXPECT_EQ(mp3.Original, 0);
    EXPECT_EQ(mp3.StrictIso, -1);
    EXPECT_EQ(mp3.VbrForceMinBitrate, -1);
    EXPECT_EQ(mp3.Mode, 5);
    EXPECT_EQ(mp3.SampleRate, 48000);
    EXPECT_EQ(mp3.pad18 | mp3.pad30 | mp3.pad38 | mp3.pad54, 0);
    const OggEncoderSettings ogg = TargetOggSettings();
    // Bitrate mode gives Mode 2 with the box's 196, and Quality stays 0 although the slider is at
    // 70.
    EXPECT_EQ(ogg.Mode, 2);
    EXPECT_EQ(ogg.NominalBitrate, 196);
    EXPECT_EQ(ogg.Quality, 0);
}

// The VBR tag alone gives mode 4. ABR gives mode 3 with or without the tag, and neither gives 0.
// WriteVbrTag follows the tag only: -1 when on, 0 when off.
TEST_F(TargetFormatSettingsTest, VbrTagAndAverageBitrateDecideTheVbrMode)
{
    struct Case { bool tag; bool abr; int32_t mode; int16_t writeTag; };
    for (const Case& k : {Case{true, false, 4, -1}, Case{true, true, 3, -1}, Case{false, true, 3, 0},
                          Case{false, false, 0, 0}}) {
        // The globals are set directly with no load, because TargetMp3Settings reads them.
        g_bMp3VBRTag = k.tag;
        g_bMp3ABR = k.abr;
        const Mp3EncoderSettings s = TargetMp3Settings();
        EXPECT_EQ(s.VbrMode, k.mode) << k.tag << k.abr;
        EXPECT_EQ(s.WriteVbrTag, k.writeTag) << k.tag << k.abr;
    }
}

// Quality mode also gives Mode 0, like an empty store, but here Quality carries the slider's 70
// and NominalBitrate stays 0.
TEST_F(TargetFormatSettingsTest, OggQualityMode)
{
    store(QStringLiteral("Formats\\OGG"), QStringLiteral("ptnQualityOGG"), QStringLiteral("True"));
    store(QStringLiteral("Formats\\OGG"), QStringLiteral("sldOGG"), QStringLiteral("70"));
    store(QStringLiteral("Formats\\OGG"), QStringLiteral("optOggBit"), QStringLiteral("False"));
    const TargetFormatControls c = loaded();
    EXPECT_TRUE(c.ptnQualityOGG);
    const OggEncoderSettings ogg = TargetOggSettings();
    EXPECT_EQ(ogg.Mode, 0);
    EXPECT_EQ(ogg.NominalBitrate, 0);
    EXPECT_EQ(ogg.Quality, 70);
}

// When both options are stored as on, the bitrate option wins and the quality button is cleared on
// load; a stored "1" also counts as on.
TEST_F(TargetFormatSettingsTest, BothOggOptionsStoredLeaveTheBitrateOptionSelected)
{
    store(QStringLiteral("Formats\\OGG"), QStringLiteral("ptnQualityOGG"), QStringLiteral("True"));
    store(QStringLiteral("Formats\\OGG"), QStringLiteral("optOggBit"), QStringLiteral("1"));
    store(QStringLiteral("Formats\\OGG"), QStringLiteral("cboOggBitNom"), QStringLiteral("128"));
    const TargetFormatControls c = loaded();
    EXPECT_FALSE(c.ptnQualityOGG);
    EXPECT_TRUE(c.optOggBit);
    EXPECT_EQ(TargetOggSettings().Mode, 2);
    EXPECT_EQ(TargetOggSettings().NominalBitrate, 128);
}

// The tag is applied first so the format box holds that tag's list, and only then is the stored
// format looked up in it.
TEST_F(TargetFormatSettingsTest, TheStoredTagChoosesTheFormatListBeforeTheFormatIsApplied)
{
    store(QStringLiteral("Formats\\ACM"), QStringLiteral("cboTags"), QStringLiteral("A-Law"));
    store(QStringLiteral("Formats\\ACM"), QStringLiteral("cboFormats"), QStringLiteral("8000 Hz, 8 Bit, Mono"));
    TargetFormatControls c = loaded();
    // The tags come back sorted, whatever order they were given in.
    EXPECT_EQ(c.cboTags.entries(), (QStringList{QStringLiteral("A-Law"), QStringLiteral("GSM 6.10"), QStringLiteral("PCM")}));
    EXPECT_EQ(c.cboFormats.entries(), fakeSource().acmFormats(QStringLiteral("A-Law")));
    EXPECT_EQ(g_sAcmFormat, QStringLiteral("8000 Hz, 8 Bit, Mono"));

    // A format the tag does not have: the tag's first format stays.
    store(QStringLiteral("Formats\\ACM"), QStringLiteral("cboFormats"), QStringLiteral("8000 Hz, Mono, 13 kbit/s"));
    // A format missing from A-Law's list is not taken; the global gets A-Law's first format
    // instead.
    c = loaded();
    EXPECT_EQ(g_sAcmFormat, QStringLiteral("44100 Hz, 8 Bit, Stereo"));
}

// Rejected values: "129" is not a bitrate entry, "5" lacks the trailing space, mode 6 is past the
// last position, 101 is above the slider's range and "x" is not a number.
TEST_F(TargetFormatSettingsTest, ValuesOutsideTheirListsLeaveTheLoadDefaults)
{
    const QString mp3 = QStringLiteral("Formats\\MP3");
    store(mp3, QStringLiteral("cboMP3Bitrate"), QStringLiteral("129"));
    store(mp3, QStringLiteral("cboMP3Quality"), QStringLiteral("5"));  // the entry is "5 "
    store(mp3, QStringLiteral("cboMP3Mode"), QStringLiteral("6"));
    store(QStringLiteral("Formats\\OGG"), QStringLiteral("sldOGG"), QStringLiteral("101"));
    store(QStringLiteral("Formats\\APE"), QStringLiteral("cboAPELevel"), QStringLiteral("x"));
    const TargetFormatControls c = loaded();
    EXPECT_EQ(c.cboMP3Bitrate.text(), QStringLiteral("128"));
    EXPECT_EQ(c.cboMP3Quality.text(), QStringLiteral("5 "));
    EXPECT_EQ(c.cboMP3Mode.index(), 0);
    // The slider ends at 50 here but at 0 from an empty store, so a rejected value does not end
    // the same way as an absent one.
    EXPECT_EQ(c.sldOGG, 50);
    EXPECT_EQ(c.cboAPELevel.index(), 0);
}

TEST_F(TargetFormatSettingsTest, AMissingSubkeyGivesTheAbsentValues)
{
    // Only the MP3 subkey exists after this; the other Formats subkeys are missing when loading
    // and storing.
    testenv::resetInstallation();
    installKeys({QStringLiteral("Formats\\MP3")});
    TargetFormatControls c = loaded();
    c.chkMP3ABR = 1;
    c.cboMP3Bitrate.selectText(QStringLiteral("320"));
    // After the store, the box set to 1 reads 0 and the mode position reads 0, while the bitrate
    // text keeps the 320 set just before.
    StoreTargetFormatOptions(c, fakeSource());
    // Boxes off, positions 0, texts as they were.
    EXPECT_EQ(c.chkMP3ABR, 0);
    EXPECT_EQ(c.chkMP3Copyright, 0);
    EXPECT_EQ(c.cboMP3Bitrate.text(), QStringLiteral("320"));
    EXPECT_EQ(c.cboMP3Mode.index(), 0);
    EXPECT_EQ(c.lblMP3Advanced, QStringLiteral("Advanced..."));
}

// A control that encodes, recording the settings it is handed.
struct RecordingEncoder {
    // Each setter call is recorded as one line of text, in call order.
    QStringList calls;
    void setDestinationFormat(int32_t code) { calls << QStringLiteral("format %1").arg(code); }
    void SetWAVFormat(const WavFormatSettings& s) { calls << QStringLiteral("wav %1 %2").arg(s.SamplesPerSec).arg(s.Channels); }
    void SetACMFormat(const QString& tag, const QString& fmt) { calls << QStringLiteral("acm %1|%2").arg(tag, fmt); }
    void SetMP3Format(const Mp3EncoderSettings& s) { calls << QStringLiteral("mp3 %1").arg(s.Bitrate); }
    void SetWMAFormat(const WmaEncoderSettings& s) { calls << QStringLiteral("wma %1 %2").arg(s.CodecIndex).arg(s.FormatIndex); }
    void SetOGGFormat(const OggEncoderSettings& s) { calls << QStringLiteral("ogg %1").arg(s.Mode); }
    void SetAPELevel(int32_t level) { calls << QStringLiteral("ape %1").arg(level); }
};

// For each destination text, ApplyTargetFormat first sends the format code (1 to 6, by position in
// DestinationFormatList) and then calls only that format's setter, with values taken from the
// globals.
TEST_F(TargetFormatSettingsTest, EachFormatGetsItsOneSetter)
{
    loaded();
    // The ACM tag and format and the APE level are set to values that are not the loaded defaults,
    // so the recorded calls show they come from these globals.
    g_sAcmTag = QStringLiteral("PCM");
    g_sAcmFormat = QStringLiteral("8000 Hz, 8 Bit, Mono");
    g_lApeLevel = 3;
    struct Case { QString text; QStringList calls; };
    // The last case is a lower-case "ogg", which is not an entry of the list, and it still chooses
    // format 5 with the OGG setter.
    const Case cases[] = {
        {DestinationFormatList()[0], {QStringLiteral("format 1"), QStringLiteral("wav 44100 1")}},
        {DestinationFormatList()[1], {QStringLiteral("format 2"), QStringLiteral("acm PCM|8000 Hz, 8 Bit, Mono")}},
        {DestinationFormatList()[2], {QStringLiteral("format 3"), QStringLiteral("mp3 128")}},
        {DestinationFormatList()[3], {QStringLiteral("format 4"), QStringLiteral("wma 0 0")}},
        {DestinationFormatList()[4], {QStringLiteral("format 5"), QStringLiteral("ogg 0")}},
        {DestinationFormatList()[5], {QStringLiteral("format 6"), QStringLiteral("ape 3")}},
        {QStringLiteral("ogg"), {QStringLiteral("format 5"), QStringLiteral("ogg 0")}},
    };
    for (const Case& k : cases) {
        // A new recorder for each case keeps one case's calls out of the next.
        RecordingEncoder e;
        ApplyTargetFormat(e, k.text);
        EXPECT_EQ(e.calls, k.calls) << k.text.toStdString();
    }
}

} // namespace
