/*
 * Builds the genre box's entry list once and looks typed texts up in it. It also decides, field by
 * field, whether Apply keeps, sets or removes an ID3v2 frame, after CR LF and CR line breaks are
 * made alike.
 */
#include "base/tags/TagsEditorRules.h"

#include "base/tags/GenreNames.h"

namespace app {

const QVector<GenreEntry>& TagsEditorGenreEntries()
{
    // The lambda runs only on the first call; every later call returns a reference to the same
    // vector.
    static const QVector<GenreEntry> entries = [] {
        QVector<GenreEntry> list;
        list.append({QString(), 255});
        for (int code = 0; code <= 255; ++code) {
            const QString name = ID3GenreName(static_cast<uint8_t>(code));
            if (!name.isEmpty())
                list.append({name, static_cast<uint8_t>(code)});
        }
        return list;
    }();
    return entries;
}

int SettleGenre(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QVector<GenreEntry>& entries = TagsEditorGenreEntries();
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].text == text)
            return i;
    // Text is non-empty here and the exact pass found nothing, so the empty entry 0 is skipped;
    // the first entry whose text contains the typed text wins, in code order.
    for (int i = 1; i < entries.size(); ++i)
        if (entries[i].text.contains(text, Qt::CaseSensitive))
            return i;
    return 0;
}

QString NormalisedLines(const QString& text)
{
    QString out = text;
    // CR LF must be replaced before lone CR; the other order would turn "a\r\nb" into "a\n\nb".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

FieldWrite ID3v2FieldWrite(const QString& boxText, const QString& tagText)
{
    // A box showing "a\nb" against a tag holding "a\r\nb" gives Keep, so that frame is not
    // rewritten.
    if (NormalisedLines(boxText) == NormalisedLines(tagText))
        return FieldWrite::Keep;
    return boxText.isEmpty() ? FieldWrite::Remove : FieldWrite::Set;
}

} // namespace app
