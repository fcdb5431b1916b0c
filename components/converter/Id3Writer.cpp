#include "components/converter/Id3Writer.h"

#include <QRegularExpression>
#include <QStringList>

#include <lame/lame.h>

namespace app::conv {
namespace {

bool fitsLatin1(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

void putBigEndian32(QByteArray& b, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xff));
}

// The text in the frame's encoding: 0 Latin-1, 1 UTF-16 with byte-order mark.
QByteArray encoded(const QString& text, char encoding, bool terminated)
{
    QByteArray out;
    if (encoding == 0) {
        out = text.toLatin1();
        if (terminated)
            out.append('\0');
        return out;
    }
    out.append(char(0xff));
    out.append(char(0xfe));
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    if (terminated)
        out.append(2, '\0');
    return out;
}

void addFrame(QByteArray& tag, const char* id, const QByteArray& body)
{
    tag.append(id, 4);
    putBigEndian32(tag, quint32(body.size()));
    tag.append(2, '\0');
    tag.append(body);
}

void addText(QByteArray& tag, const char* id, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    const char enc = fitsLatin1(t) ? 0 : 1;
    addFrame(tag, id, QByteArray(1, enc) + encoded(t, enc, false));
}

void addComment(QByteArray& tag, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    const char enc = fitsLatin1(t) ? 0 : 1;
    // Language, an empty short description, then the text.
    addFrame(tag, "COMM", QByteArray(1, enc) + QByteArray("eng") + encoded(QString(), enc, true) + encoded(t, enc, false));
}

QByteArray latin1Field(const QString& text, int size)
{
    QByteArray b;
    for (QChar c : text.trimmed())
        b.append(c.unicode() <= 0xff ? char(c.unicode()) : '?');
    b = b.left(size);
    b.append(size - b.size(), '\0');
    return b;
}

struct GenreSearch {
    QString name;
    int index = -1;
};

void matchGenre(int index, const char* name, void* cookie)
{
    auto* search = static_cast<GenreSearch*>(cookie);
    if (search->index < 0 && search->name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
        search->index = index;
}

// The index of a genre name in the ID3v1 genre list, 255 for none.
int genreIndex(const QString& genre)
{
    if (genre.trimmed().isEmpty())
        return 255;
    GenreSearch search{genre.trimmed()};
    id3tag_genre_list(matchGenre, &search);
    return search.index >= 0 && search.index < 255 ? search.index : 255;
}

} // namespace

QByteArray id3v2Tag(const TagSet& tags)
{
    QByteArray frames;
    addText(frames, "TIT2", tags.title);
    addText(frames, "TPE1", tags.artist);
    addText(frames, "TALB", tags.album);
    addText(frames, "TYER", tags.year);
    addComment(frames, tags.comment);
    addText(frames, "TCON", tags.genre);
    addText(frames, "TRCK", tags.track);
    if (frames.isEmpty())
        return {};
    QByteArray tag("ID3\x03\x00\x00", 6);
    const quint32 size = quint32(frames.size());
    // Sizes in the tag header are "syncsafe": seven bits per byte.
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.append(char((size >> shift) & 0x7f));
    return tag + frames;
}

QByteArray id3v1Tag(const TagSet& tags)
{
    if (tags.isEmpty())
        return {};
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d+)"));
    const auto m = leadingNumber.match(tags.track);
    const int track = m.hasMatch() ? m.captured(1).toInt() : 0;
    QByteArray tag("TAG");
    tag += latin1Field(tags.title, 30);
    tag += latin1Field(tags.artist, 30);
    tag += latin1Field(tags.album, 30);
    tag += latin1Field(tags.year, 4);
    if (track > 0 && track < 256) {
        tag += latin1Field(tags.comment, 28);
        tag.append('\0');
        tag.append(char(track));
    } else {
        tag += latin1Field(tags.comment, 30);
    }
    tag.append(char(genreIndex(tags.genre)));
    return tag;
}

} // namespace app::conv
