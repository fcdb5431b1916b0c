/*
 * Keeps the target-format settings in three places that must agree: the window's controls, a
 * settings store with one subkey per format, and the global variables. PrepareTargetFormatControls
 * fills the codec and tag lists on top of the load defaults. GetTargetFormatOptions then applies
 * each stored value to its control and copies the control into its variable.
 * StoreTargetFormatOptions gathers every control into one batch, commits it and reads everything
 * back. The refill functions rebuild a dependent format list when the selected compressed-WAV tag
 * or WMA codec changes, and the Target*Settings functions turn the variables into zeroed encoder
 * records.
 */
#include "base/settings/TargetFormatSettings.h"

#include "base/common/RegistryRoutines.h"
#include "base/settings/StoredValues.h"

namespace app {
namespace {

// Each kbps value is padded on the right to at least two characters, so 8 becomes "8 " while 128
// stays "128".
QStringList bitrates()
{
    QStringList list;
    for (int32_t kbps : Mp3BitrateList)
        list << QString::number(kbps).leftJustified(2, QLatin1Char(' '));
    return list;
}

QStringList qualities()
{
    QStringList list;
    for (int q = 0; q <= 9; ++q)
        list << QString::number(q) + QLatin1Char(' ');
    return list;
}

int16_t flag(bool on) { return on ? kFlagOn : kFlagOff; }

// One stored value of the current subkey.
class Reader {
public:
    // Keeps a reference to the caller's store, so each read uses the subkey the store was last set
    // to.
    explicit Reader(RegistryRoutines& store) : m_store(store) {}
    QString operator()(const char* name) const { return ReadStoredText(m_store, QLatin1String(name)); }

private:
    RegistryRoutines& m_store;
};

class Writer {
public:
    // Each value is added to the batch under the batch's current subkey; nothing reaches the store
    // until the batch is committed.
    explicit Writer(StoredTextBatch& store) : m_store(store) {}
    void text(const char* name, const ListState& list) { put(name, list.text()); }
    void position(const char* name, const ListState& list) { put(name, PositionText(list)); }
    void box(const char* name, int16_t box) { put(name, BoxText(box)); }
    void option(const char* name, bool on) { put(name, OptionText(on)); }
    void put(const char* name, const QString& value) { m_store.add(QLatin1String(name), value); }

private:
    StoredTextBatch& m_store;
};

// The variables from the controls as they stand, as GetTargetFormatOptions
// sets them from the controls it has read.
void variablesFromControls(const TargetFormatControls& c)
{
    // Makes the same assignments as GetTargetFormatOptions without reading the store. The numeric
    // lists go through LeadingNumber of their text, while channels, mode, the VBR lists, WMA and
    // APE keep the list position.
    g_lWavSamples = LeadingNumber(c.cboSamplesWAV.text());
    g_lWavBits = LeadingNumber(c.cboBitrateWAV.text());
    g_lWavChannels = c.cboChannelsWAV.index();
    g_sAcmTag = c.cboTags.text();
    g_sAcmFormat = c.cboFormats.text();
    g_lMp3Bitrate = LeadingNumber(c.cboMP3Bitrate.text());
    g_lMp3Quality = LeadingNumber(c.cboMP3Quality.text());
    g_lMp3Samplerate = LeadingNumber(c.cboMP3Samplerate.text());
    g_lMp3Mode = c.cboMP3Mode.index();
    // A check box counts as on for any nonzero state.
    g_bMp3ErrorProtect = c.chkMP3ErrorProtect != 0;
    g_bMp3Original = c.chkMP3Original != 0;
    g_bMp3Copyright = c.chkMP3Copyright != 0;
    g_bMp3StrictISO = c.chkMP3StrictISO != 0;
    g_lMp3VBRQuality = c.cboMP3VBRQuality.index();
    g_lMp3MinBitrate = c.cboMP3MinBitrate.index();
    g_lMp3MaxBitrate = c.cboMP3MaxBitrate.index();
    g_bMp3VBRTag = c.chkMP3VBRTag != 0;
    g_bMp3VBRForceMinBitrate = c.chkMP3VBRForceMinBitrate != 0;
    g_bMp3ABR = c.chkMP3ABR != 0;
    g_lMp3ABRBitrate = LeadingNumber(c.cboMP3ABRBitrate.text());
    g_lWmaCodec = c.cboWMACodecs.index();
    g_lWmaFormat = c.cboWMAFormat.index();
    g_bOggQuality = c.ptnQualityOGG;
    g_lOggQuality = c.sldOGG;
    g_bOggBitrate = c.optOggBit;
    g_lOggBitrate = LeadingNumber(c.cboOggBitNom.text());
    g_lApeLevel = c.cboAPELevel.index();
}

// Selecting an option of the OGG group deselects the other one.
void applyOggOption(const QString& stored, bool& option, bool& other)
{
    // The other option is cleared only when ApplyStoredOption returns true and leaves this option
    // on; otherwise both stay as they were.
    if (ApplyStoredOption(stored, option) && option)
        other = false;
}

} // namespace

const QStringList& WavSampleRates()
{
    // Each list is built once, on the first call, and the same object is returned by reference
    // after that.
    static const QStringList list = {QStringLiteral("44100"), QStringLiteral("22050"), QStringLiteral("11025"),
                                     QStringLiteral("8000")};
    return list;
}

const QStringList& WavBitsEntries()
{
    static const QStringList list = {QStringLiteral("8"), QStringLiteral("16")};
    return list;
}

const QStringList& WavChannelEntries()
{
    static const QStringList list = {QStringLiteral("Mono"), QStringLiteral("Stereo")};
    return list;
}

const QStringList& Mp3BitrateEntries()
{
    // cboMP3Bitrate and the VBR minimum, maximum and ABR lists all take these same padded entries.
    static const QStringList list = bitrates();
    return list;
}

const QStringList& Mp3QualityEntries()
{
    static const QStringList list = qualities();
    return list;
}

const QStringList& Mp3SamplerateEntries()
{
    static const QStringList list = {QStringLiteral("8000"),  QStringLiteral("11025"), QStringLiteral("12000"),
                                     QStringLiteral("16000"), QStringLiteral("22050"), QStringLiteral("24000"),
                                     QStringLiteral("32000"), QStringLiteral("44100"), QStringLiteral("48000")};
    return list;
}

const QStringList& Mp3ModeEntries()
{
    static const QStringList list = {QStringLiteral("STEREO_MODE = 0"),      QStringLiteral("JOINT_STEREO_MODE = 1"),
                                     QStringLiteral("DUAL_CHANNEL_MODE = 2"), QStringLiteral("MONO_MODE = 3"),
                                     QStringLiteral("NOT_SET_MODE = 4"),     QStringLiteral("FORCE_JOINT_STEREO_MODE = 5")};
    return list;
}

const QStringList& OggBitrateEntries()
{
    static const QStringList list = {QStringLiteral("32"),  QStringLiteral("40"),  QStringLiteral("48"),
                                     QStringLiteral("64"),  QStringLiteral("80"),  QStringLiteral("96"),
                                     QStringLiteral("128"), QStringLiteral("160"), QStringLiteral("196"),
                                     QStringLiteral("256"), QStringLiteral("350")};
    return list;
}

const QStringList& ApeLevelEntries()
{
    static const QStringList list = {QStringLiteral("Fast"), QStringLiteral("Normal"), QStringLiteral("High"),
                                     QStringLiteral("Extra high"), QStringLiteral("Slow")};
    return list;
}

void SetTargetFormatLoadDefaults(TargetFormatControls& c)
{
    // The WAV bits list starts out empty, so it receives its entries here, before "16" can be
    // selected.
    c.cboBitrateWAV.setEntries(WavBitsEntries());
    c.cboBitrateWAV.selectText(QStringLiteral("16"));
    c.cboSamplesWAV.selectText(QStringLiteral("44100"));
    c.cboChannelsWAV.selectIndex(1);
    c.cboAPELevel.selectIndex(0);
    c.cboOggBitNom.selectIndex(0);
    // 50 here, while a freshly built TargetFormatControls holds 100.
    c.sldOGG = 50;
    c.cboMP3Bitrate.selectText(QStringLiteral("128"));
    c.cboMP3Mode.selectIndex(0);
    c.cboMP3Samplerate.selectText(QStringLiteral("44100"));
    // Position 5 is the entry "5 "; the VBR quality list below uses the same entries.
    c.cboMP3Quality.selectIndex(5);
    c.chkMP3Copyright = 1;
    c.chkMP3Original = 1;
    c.chkMP3VBR = 1;
    c.cboMP3VBRQuality.selectIndex(5);
    // Texts such as "128" and "96" are already at least two characters long, so they match the
    // padded entries unchanged.
    c.cboMP3MaxBitrate.selectText(QStringLiteral("128"));
    c.cboMP3MinBitrate.selectText(QStringLiteral("96"));
    c.chkMP3VBRTag = 1;
    c.cboMP3ABRBitrate.selectText(QStringLiteral("96"));
}

void PrepareTargetFormatControls(TargetFormatControls& c, const QStringList& wmaCodecs,
                                 const QStringList& acmTags, const CodecFormatSource& source)
{
    // The codec and tag lists are rebuilt from the arguments below, after the defaults, on every
    // call.
    SetTargetFormatLoadDefaults(c);
    c.cboWMACodecs.clear();
    for (const QString& name : wmaCodecs)
        c.cboWMACodecs.addItem(name);
    // Formats are fetched only when a first codec could be selected; with no codecs the WMA format
    // list keeps what it held.
    if (c.cboWMACodecs.selectIndex(0))
        RefillWmaFormats(c, source);
    c.cboTags.clear();
    for (const QString& tag : acmTags)
        c.cboTags.addItem(tag);
    // Without a "PCM" tag nothing is selected here and the compressed-WAV format list is left as
    // it was.
    if (c.cboTags.count() > 0 && c.cboTags.selectText(QStringLiteral("PCM")))
        RefillAcmFormats(c, source);
}

void RefillAcmFormats(TargetFormatControls& c, const CodecFormatSource& source)
{
    // Cleared first, so with no acmFormats function or an empty answer the list ends empty and
    // nothing is selected.
    c.cboFormats.clear();
    if (source.acmFormats)
        for (const QString& f : source.acmFormats(c.cboTags.text()))
            c.cboFormats.addItem(f);
    if (c.cboFormats.count() > 0)
        c.cboFormats.selectIndex(0);
}

void RefillWmaFormats(TargetFormatControls& c, const CodecFormatSource& source)
{
    c.cboWMAFormat.clear();
    // An index below 0 means no codec is selected, and then no formats are asked for.
    if (source.wmaFormats && c.cboWMACodecs.index() >= 0)
        for (const QString& f : source.wmaFormats(c.cboWMACodecs.index()))
            c.cboWMAFormat.addItem(f);
    if (c.cboWMAFormat.count() > 0)
        c.cboWMAFormat.selectIndex(0);
}

void GetTargetFormatOptions(TargetFormatControls& c, const CodecFormatSource& source)
{
    // The Reader refers to this local store, so each setSubkey below redirects every read that
    // follows it.
    RegistryRoutines store = SettingsStore();
    const Reader read(store);

    store.setSubkey(QStringLiteral("Formats\\WAV"));
    ApplyStoredListText(read("cboSamplesWAV"), c.cboSamplesWAV);
    // Every variable is taken from its control after the stored value is applied, so control and
    // variable end in the same state whatever the store held.
    g_lWavSamples = LeadingNumber(c.cboSamplesWAV.text());
    ApplyStoredListText(read("cboBitrateWAV"), c.cboBitrateWAV);
    g_lWavBits = LeadingNumber(c.cboBitrateWAV.text());
    ApplyStoredPosition(read("cboChannelsWAV"), c.cboChannelsWAV);
    g_lWavChannels = c.cboChannelsWAV.index();

    store.setSubkey(QStringLiteral("Formats\\ACM"));
    // The tag position is compared before and after, so the formats are refilled only when the
    // stored tag moves the selection. The refill must come before cboFormats is read, or the
    // stored format would be looked up in the old tag's list.
    const int tagBefore = c.cboTags.index();
    ApplyStoredListText(read("cboTags"), c.cboTags);
    if (c.cboTags.index() != tagBefore)
        RefillAcmFormats(c, source);
    g_sAcmTag = c.cboTags.text();
    ApplyStoredListText(read("cboFormats"), c.cboFormats);
    g_sAcmFormat = c.cboFormats.text();

    store.setSubkey(QStringLiteral("Formats\\MP3"));
    ApplyStoredListText(read("cboMP3Bitrate"), c.cboMP3Bitrate);
    g_lMp3Bitrate = LeadingNumber(c.cboMP3Bitrate.text());
    ApplyStoredListText(read("cboMP3Quality"), c.cboMP3Quality);
    g_lMp3Quality = LeadingNumber(c.cboMP3Quality.text());
    ApplyStoredListText(read("cboMP3Samplerate"), c.cboMP3Samplerate);
    g_lMp3Samplerate = LeadingNumber(c.cboMP3Samplerate.text());
    ApplyStoredPosition(read("cboMP3Mode"), c.cboMP3Mode);
    g_lMp3Mode = c.cboMP3Mode.index();
    ApplyStoredBox(read("chkMP3ErrorProtect"), c.chkMP3ErrorProtect);
    g_bMp3ErrorProtect = c.chkMP3ErrorProtect != 0;
    ApplyStoredBox(read("chkMP3Original"), c.chkMP3Original);
    g_bMp3Original = c.chkMP3Original != 0;
    ApplyStoredBox(read("chkMP3Copyright"), c.chkMP3Copyright);
    g_bMp3Copyright = c.chkMP3Copyright != 0;
    ApplyStoredBox(read("chkMP3StrictISO"), c.chkMP3StrictISO);
    g_bMp3StrictISO = c.chkMP3StrictISO != 0;
    ApplyStoredListText(read("cboMP3VBRQuality"), c.cboMP3VBRQuality);
    // The VBR quality and bitrate lists are matched by text, but their variables keep the list
    // position rather than the number shown.
    g_lMp3VBRQuality = c.cboMP3VBRQuality.index();
    ApplyStoredListText(read("cboMP3MinBitrate"), c.cboMP3MinBitrate);
    g_lMp3MinBitrate = c.cboMP3MinBitrate.index();
    ApplyStoredListText(read("cboMP3MaxBitrate"), c.cboMP3MaxBitrate);
    g_lMp3MaxBitrate = c.cboMP3MaxBitrate.index();
    ApplyStoredBox(read("chkMP3VBRTag"), c.chkMP3VBRTag);
    g_bMp3VBRTag = c.chkMP3VBRTag != 0;
    ApplyStoredBox(read("chkMP3VBRForceMinBitrate"), c.chkMP3VBRForceMinBitrate);
    g_bMp3VBRForceMinBitrate = c.chkMP3VBRForceMinBitrate != 0;
    ApplyStoredBox(read("chkMP3ABR"), c.chkMP3ABR);
    g_bMp3ABR = c.chkMP3ABR != 0;
    ApplyStoredListText(read("cboMP3ABRBitrate"), c.cboMP3ABRBitrate);
    g_lMp3ABRBitrate = LeadingNumber(c.cboMP3ABRBitrate.text());
    // An empty stored caption falls back to "Advanced..."; any other caption, such as "Simple...",
    // marks the advanced panel as visible.
    c.lblMP3Advanced = read("lblMP3Advanced");
    if (c.lblMP3Advanced.isEmpty())
        c.lblMP3Advanced = kMp3AdvancedCaption;
    c.picMP3AdvancedVisible = c.lblMP3Advanced != kMp3AdvancedCaption;

    store.setSubkey(QStringLiteral("Formats\\WMA"));
    // As with the tag above, the WMA formats are refilled only when the stored codec moves the
    // selection, and before the stored format position is applied.
    const int codecBefore = c.cboWMACodecs.index();
    ApplyStoredPosition(read("cboWMACodecs"), c.cboWMACodecs);
    if (c.cboWMACodecs.index() != codecBefore)
        RefillWmaFormats(c, source);
    g_lWmaCodec = c.cboWMACodecs.index();
    ApplyStoredPosition(read("cboWMAFormat"), c.cboWMAFormat);
    g_lWmaFormat = c.cboWMAFormat.index();

    store.setSubkey(QStringLiteral("Formats\\OGG"));
    // Quality is read before bitrate, so when both are stored as on, optOggBit is applied last and
    // clears ptnQualityOGG.
    applyOggOption(read("ptnQualityOGG"), c.ptnQualityOGG, c.optOggBit);
    g_bOggQuality = c.ptnQualityOGG;
    // The slider's range 0..100 goes along with the stored value.
    ApplyStoredSlider(read("sldOGG"), c.sldOGG, 0, 100);
    g_lOggQuality = c.sldOGG;
    applyOggOption(read("optOggBit"), c.optOggBit, c.ptnQualityOGG);
    g_bOggBitrate = c.optOggBit;
    ApplyStoredListText(read("cboOggBitNom"), c.cboOggBitNom);
    g_lOggBitrate = LeadingNumber(c.cboOggBitNom.text());

    store.setSubkey(QStringLiteral("Formats\\APE"));
    ApplyStoredPosition(read("cboAPELevel"), c.cboAPELevel);
    g_lApeLevel = c.cboAPELevel.index();
}

bool StoreTargetFormatOptions(TargetFormatControls& c, const CodecFormatSource& source, QString* error)
{
    // Every value is gathered in this batch; the store itself is written only by the commit below.
    StoredTextBatch store;
    Writer write(store);

    store.setSubkey(QStringLiteral("Formats\\WAV"));
    write.text("cboSamplesWAV", c.cboSamplesWAV);
    write.text("cboBitrateWAV", c.cboBitrateWAV);
    write.position("cboChannelsWAV", c.cboChannelsWAV);

    store.setSubkey(QStringLiteral("Formats\\ACM"));
    write.text("cboTags", c.cboTags);
    write.text("cboFormats", c.cboFormats);

    store.setSubkey(QStringLiteral("Formats\\MP3"));
    write.text("cboMP3Bitrate", c.cboMP3Bitrate);
    write.text("cboMP3Quality", c.cboMP3Quality);
    write.text("cboMP3Samplerate", c.cboMP3Samplerate);
    write.position("cboMP3Mode", c.cboMP3Mode);
    write.box("chkMP3ErrorProtect", c.chkMP3ErrorProtect);
    write.box("chkMP3Original", c.chkMP3Original);
    write.box("chkMP3Copyright", c.chkMP3Copyright);
    write.box("chkMP3StrictISO", c.chkMP3StrictISO);
    // These three go in as text although their variables hold positions; GetTargetFormatOptions
    // reads them back by text as well.
    write.text("cboMP3VBRQuality", c.cboMP3VBRQuality);
    write.text("cboMP3MinBitrate", c.cboMP3MinBitrate);
    write.text("cboMP3MaxBitrate", c.cboMP3MaxBitrate);
    write.box("chkMP3VBRTag", c.chkMP3VBRTag);
    write.box("chkMP3VBRForceMinBitrate", c.chkMP3VBRForceMinBitrate);
    write.box("chkMP3ABR", c.chkMP3ABR);
    write.text("cboMP3ABRBitrate", c.cboMP3ABRBitrate);
    write.put("lblMP3Advanced", c.lblMP3Advanced);

    store.setSubkey(QStringLiteral("Formats\\WMA"));
    write.position("cboWMACodecs", c.cboWMACodecs);
    write.position("cboWMAFormat", c.cboWMAFormat);

    store.setSubkey(QStringLiteral("Formats\\OGG"));
    write.option("ptnQualityOGG", c.ptnQualityOGG);
    // The slider is stored as its decimal number, e.g. 50 as "50".
    write.put("sldOGG", QString::number(c.sldOGG));
    write.option("optOggBit", c.optOggBit);
    write.text("cboOggBitNom", c.cboOggBitNom);

    store.setSubkey(QStringLiteral("Formats\\APE"));
    write.position("cboAPELevel", c.cboAPELevel);

    // One write of the store; when it fails, the file stays as it was and the
    // settings as the user set them are kept in the controls and variables.
    QString why;
    if (!store.commit(&why)) {
        variablesFromControls(c);
        if (error)
            *error = why;
        return false;
    }
    // After a successful commit everything is read back, so controls and variables show what the
    // store now holds, and the dependent format lists are refilled where the selection changed.
    GetTargetFormatOptions(c, source);
    return true;
}

WavFormatSettings TargetWavSettings()
{
    // Zero-initialised, so every field not set here stays 0.
    WavFormatSettings s{};
    s.SamplesPerSec = g_lWavSamples;
    // Channel position 0 (mono) becomes a count of 1, and position 1 (stereo) becomes 2.
    s.Channels = int16_t(g_lWavChannels + 1);
    s.BitsPerSample = int16_t(g_lWavBits);
    return s;
}

Mp3EncoderSettings TargetMp3Settings()
{
    Mp3EncoderSettings s{};
    s.AbrBitrate = g_lMp3ABRBitrate;
    s.Bitrate = g_lMp3Bitrate;
    s.Mode = g_lMp3Mode;
    s.SampleRate = g_lMp3Samplerate;
    s.Quality = g_lMp3Quality;
    s.Copyright = flag(g_bMp3Copyright);
    s.ErrorProtection = flag(g_bMp3ErrorProtect);
    s.Original = flag(g_bMp3Original);
    s.StrictIso = flag(g_bMp3StrictISO);
    s.VbrForceMinBitrate = flag(g_bMp3VBRForceMinBitrate);
    // The VBR minimum and maximum are positions in the bitrate list, not kbps.
    s.VbrMinBitrate = g_lMp3MinBitrate;
    s.VbrMaxBitrate = g_lMp3MaxBitrate;
    s.VbrQuality = g_lMp3VBRQuality;
    // VbrMode is 0 by default, 4 with the VBR tag, and 3 with ABR whatever the tag says; with both
    // on, the result is mode 3 with WriteVbrTag still set.
    s.VbrMode = 0;
    if (g_bMp3VBRTag) {
        s.VbrMode = 4;
        s.WriteVbrTag = kFlagOn;
    }
    if (g_bMp3ABR)
        s.VbrMode = 3;
    return s;
}

WmaEncoderSettings TargetWmaSettings()
{
    WmaEncoderSettings s{};
    s.CodecIndex = g_lWmaCodec;
    s.FormatIndex = g_lWmaFormat;
    return s;
}

OggEncoderSettings TargetOggSettings()
{
    OggEncoderSettings s{};
    // Bitrate mode sets Mode 2 and the nominal kbps; otherwise Mode keeps its zero and only the
    // 0..100 quality is filled.
    if (g_bOggBitrate) {
        s.Mode = 2;
        s.NominalBitrate = g_lOggBitrate;
    } else {
        s.Quality = g_lOggQuality;
    }
    return s;
}

} // namespace app
