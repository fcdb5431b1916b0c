/*
 * Holds two fixed tables: the Open dialog's filter entries and the six target formats. The filter
 * table feeds GetAudioFilter and the extension list that SupportAudioFile checks. kSwitches,
 * DestinationFormatList and the codes in GetDestinationFormatIndex share one index order, which
 * the format box filling and the extension lookup depend on.
 */
#include "base/common/SupportedFormats.h"

#include <utility>

#include "base/common/PathHelpers.h"

namespace app {
namespace {

// Description and patterns of each entry of the Open dialog's filter.
const std::pair<const char*, const char*> kFilter[] = {
    {"All supported audio files (*.acm;*.wav;*.aiff;*.aif;*.aifc;*.ape;*.cda;*.mp3;*.ogg;*.au;*.snd;*.voc;*.vox;*.wav;*.wma;)",
     "*.acm;*.wav;*.aiff;*.aif;*.aifc;*.ape;*.cda;*.mp3;*.ogg;*.au;*.snd;*.voc;*.vox;*.wav;*.wma;"},
    {"Windows legacy audio components (*.acm;*.wav)", "*.acm;*.wav"},
    {"Audio Interchange File Format (*.aiff;*.aif;*.aifc)", "*.aiff;*.aif;*.aifc"},
    {"Monkey's Audio files (*.ape)", "*.ape"},
    {"Compact Disc Audio track (*.cda)", "*.cda"},
    {"MPEG-1 Audio Layer 3 (MP3) (*.mp3)", "*.mp3"},
    {"Ogg Media format (*.ogg)", "*.ogg"},
    {"Au/SND file format. (*.au;*.snd)", "*.au;*.snd"},
    {"Creative Voice (VOC) (*.voc)", "*.voc"},
    {"Dialogic ADPCM (VOX) (*.vox)", "*.vox"},
    {"Waveform audio format (*.wav)", "*.wav"},
    {"Windows Media Audio files (*.wma)", "*.wma"},
};

// Index i is the switch of DestinationFormatList()[i]: WAV, ACM, MP3, WMA, OGG, APE.
int32_t* const kSwitches[] = {&g_lDestIncWAV, &g_lDestIncACM, &g_lDestIncMP3,
                              &g_lDestIncWMA, &g_lDestIncOGG, &g_lDestIncAPE};

} // namespace

const QStringList& DestinationFormatList()
{
    static const QStringList list = {
        QStringLiteral("WAV - Waveform Audio Format (*.wav)"),
        QStringLiteral("ACM - Waveform ACM Codecs (*.wav)"),
        QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"),
        QStringLiteral("WMA - Windows Media Audio files (*.wma)"),
        QStringLiteral("OGG - Ogg Media Format (*.ogg)"),
        QStringLiteral("APE - Monkey 's Audio (*.ape)"),
    };
    return list;
}

QString DestinationFormatExtension(int32_t index)
{
    if (index < 0 || index >= DestinationFormatList().size())
        return {};
    const QString& text = DestinationFormatList()[index];
    // ACM gives "acm" although its display text names *.wav files.
    return text.left(text.indexOf(QStringLiteral(" -"))).toLower();
}

QString GetAudioFilter()
{
    QString filter;
    for (const auto& [description, patterns] : kFilter)
        filter += QLatin1String(description) + QChar(0) + QLatin1String(patterns) + QChar(0);
    return filter;
}

const QStringList& SupportedAudioExtensions()
{
    static const QStringList extensions = [] {
        QStringList out;
        // mid(2) drops the "*." of each pattern; wav, named several times in the table, is kept
        // once; the list is built on the first call only.
        for (const auto& entry : kFilter)
            for (const QString& pattern : QString::fromLatin1(entry.second).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!out.contains(pattern.mid(2).toLower()))
                    out << pattern.mid(2).toLower();
        return out;
    }();
    return extensions;
}

bool SupportAudioFile(const QString& fileName)
{
    const QString extension = GetExtension(fileName).toLower();
    // "Song.MP3" gives "mp3" and passes; a name without an extension passes too.
    return extension.isEmpty() || SupportedAudioExtensions().contains(extension);
}

void EnableDestinationFormats()
{
    for (int32_t* s : kSwitches)
        *s = 1;
}

void FillDestinationFormats(IComboBox& box)
{
    // As every switch is set to 1 first, all six formats are added.
    EnableDestinationFormats();
    box.clear();
    for (int i = 0; i < 6; ++i)
        if (*kSwitches[i] == 1)
            box.addItem(DestinationFormatList()[i]);
}

int32_t GetDestinationFormatIndex(const QString& text)
{
    const QString head = text.left(3).toUpper();
    static const QStringList codes = {QStringLiteral("WAV"), QStringLiteral("ACM"), QStringLiteral("MP3"),
                                      QStringLiteral("WMA"), QStringLiteral("OGG"), QStringLiteral("APE")};
    // "mp3 - ..." gives 2; a text starting with none of the codes gives 0, the same as WAV.
    const auto index = codes.indexOf(head);
    return index < 0 ? 0 : static_cast<int32_t>(index);
}

} // namespace app
