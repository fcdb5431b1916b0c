/*
 * Builds the two ID3 tags that the MP3 sink puts around its audio. id3v2Tag gathers one frame per
 * text that is not blank after trimming, behind a ten-byte ID3v2.3 header. id3v1Tag fills the
 * fixed fields of the 128-byte ID3v1 block and turns a numeric track into the ID3v1.1 track byte.
 */
#include "components/converter/Id3Writer.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstring>

#include "base/tags/GenreNames.h"
#include "base/tags/ID3v2Codec.h"

namespace app::conv {
namespace {

using id3v2::makeCommentFrame;
using id3v2::makeTextFrame;
using id3v2::PutLongBigEndian;
using id3v2::putSyncSafe;

void addFrame(QByteArray& tag, const char* id, const QByteArray& body)
{
    // Frame header: four-byte id, a plain big-endian 32-bit body size (not sync-safe in ID3v2.3)
    // and two zero flag bytes.
    char header[10] = {};
    std::memcpy(header, id, 4);
    PutLongBigEndian(header + 4, uint32_t(body.size()));
    tag.append(header, sizeof header);
    tag.append(body);
}

void addText(QByteArray& tag, const char* id, const QString& text)
{
    const QString t = text.trimmed();
    if (!t.isEmpty())
        addFrame(tag, id, makeTextFrame(t));
}

void addComment(QByteArray& tag, const QString& text)
{
    const QString t = text.trimmed();
    if (!t.isEmpty())
        addFrame(tag, "COMM", makeCommentFrame(t));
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

// The index of a genre name in the ID3v1 genre list, 255 for none.
int genreIndex(const QString& genre)
{
    const int code = ID3GenreCodeByName(genre.trimmed());
    // An unknown name, a negative code and 255 itself all give 255.
    return code >= 0 && code < 255 ? code : 255;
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
    char header[10] = {'I', 'D', '3', 3, 0, 0};
    // The sync-safe size, seven bits per byte, counts the frames only, not the ten header bytes.
    putSyncSafe(header + 6, uint32_t(frames.size()));
    return QByteArray(header, sizeof header) + frames;
}

QByteArray id3v1Tag(const TagSet& tags)
{
    // The texts are checked untrimmed here, so a set holding only blanks still yields a tag of
    // empty fields.
    if (tags.isEmpty())
        return {};
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d+)"));
    const auto m = leadingNumber.match(tags.track);
    // Only the leading digits count: "7/12" gives 7 and "A1" gives 0.
    const int track = m.hasMatch() ? m.captured(1).toInt() : 0;
    QByteArray tag("TAG");
    tag += latin1Field(tags.title, 30);
    tag += latin1Field(tags.artist, 30);
    tag += latin1Field(tags.album, 30);
    tag += latin1Field(tags.year, 4);
    // Tracks 1 to 255 take the ID3v1.1 layout of a 28-byte comment, a zero byte and the track
    // byte. Either branch totals 3+30+30+30+4+30+1 = 128 bytes.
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
