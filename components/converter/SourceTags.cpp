/*
 * Fills a TagSet from FFmpeg's metadata dictionaries or from an MP3's ID3v2 tag, and reads the
 * declared data size from a RIFF WAVE header. Each tag field takes the first non-blank value among
 * several key names, and dates are cut down to their leading year. The ID3v2 overlay reads into a
 * separate TagSet and copies over only what it found. The RIFF reader walks the chunk headers
 * until it meets the data chunk.
 */
#include "components/converter/SourceTags.h"

#include "base/tags/ID3v2Comment.h"
#include "base/tags/TagError.h"
#include "base/tags/cMP3ID3v2.h"

#include <QFile>
#include <QRegularExpression>
#include <cstring>
#include <initializer_list>

extern "C" {
#include <libavutil/dict.h>
}

namespace app::conv {
namespace {

// The container's dictionary is searched with every key before the stream's, so a container
// "author" wins over a stream "artist". Values that are empty or only whitespace are passed over,
// and an empty string comes back when nothing matches.
QString lookUp(const AVDictionary* container, const AVDictionary* stream,
               std::initializer_list<const char*> keys)
{
    for (const AVDictionary* dict : {container, stream}) {
        if (!dict)
            continue;
        for (const char* key : keys) {
            // Keys compare without case: "TITLE" of a Vorbis comment matches "title".
            const AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0);
            if (e && e->value && *e->value) {
                const QString text = QString::fromUtf8(e->value).trimmed();
                if (!text.isEmpty())
                    return text;
            }
        }
    }
    return {};
}

// "2010-05-01" or "2010-05-01T10:00" carries the year in front.
QString yearOf(const QString& date)
{
    // Four leading digits count only when a separator follows them; anything else, such as "2010",
    // "May 2010" or an empty string, is returned unchanged.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})[-/.T ]"));
    const auto m = re.match(date);
    return m.hasMatch() ? m.captured(1) : date;
}

// Little-endian: the bytes 10 00 00 00 give 16.
quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

} // namespace

TagSet tagsFromMetadata(const AVDictionary* container, const AVDictionary* stream)
{
    TagSet t;
    t.title = lookUp(container, stream, {"title"});
    t.artist = lookUp(container, stream, {"artist", "author", "album_artist"});
    t.album = lookUp(container, stream, {"album"});
    t.year = yearOf(lookUp(container, stream, {"date", "year", "WM/Year", "originaldate"}));
    t.comment = lookUp(container, stream, {"comment", "description"});
    t.genre = lookUp(container, stream, {"genre"});
    t.track = lookUp(container, stream, {"track", "tracknumber"});
    return t;
}

bool overlayID3v2Tags(const QString& path, TagSet& tags)
{
    // Filled apart from tags so that a TagError thrown halfway leaves the caller's tags as they
    // were.
    TagSet t;
    try {
        cMP3ID3v2 tag;
        tag.setMP3File(path);
        if (!tag.HasID3v2Tag())
            return false;
        t.title = tag.Title().trimmed();
        t.artist = tag.Artist().trimmed();
        t.album = tag.Album().trimmed();
        t.year = yearOf(tag.Year().trimmed());
        t.comment = ID3v2CommentText(tag);
        // A genre of the table by its name; a genre of no number by its own text.
        t.genre = cMP3ID3v2::GenreName(tag.Genre());
        if (t.genre.isEmpty())
            t.genre = tag.OtherGenreName().trimmed();
        t.track = tag.Track().trimmed();
    } catch (const TagError&) {
        return false;
    }
    // Only non-empty texts are copied, so a field the tag lacks keeps its FFmpeg value.
    for (auto [from, to] : {std::pair{&t.title, &tags.title}, {&t.artist, &tags.artist}, {&t.album, &tags.album},
                            {&t.year, &tags.year}, {&t.comment, &tags.comment}, {&t.genre, &tags.genre},
                            {&t.track, &tags.track}})
        if (!from->isEmpty())
            *to = *from;
    return true;
}

qint64 riffDeclaredDataBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    char head[12];
    if (f.read(head, 12) != 12 || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    // Walk the chunks up to "data"; a few hundred is more than any real file has.
    for (int i = 0; i < 256; ++i) {
        char chunk[8];
        if (f.read(chunk, 8) != 8)
            return -1;
        const quint32 size = le32(chunk + 4);
        if (memcmp(chunk, "data", 4) == 0)
            return (size == 0 || size == 0xFFFFFFFFu) ? -1 : qint64(size);
        // RIFF chunks are padded to an even length: a chunk of size 5 is followed by one pad byte,
        // so 6 bytes are skipped. A failed seek ends the walk with -1.
        if (!f.seek(f.pos() + qint64(size) + (size & 1)))
            return -1;
    }
    return -1;
}

} // namespace app::conv
