/*
 * Maps ID3v1 genre codes to their names and back. The name lookup indexes a fixed table in code
 * order. The reverse lookup compares the squeezed query with the squeezed form of each table name
 * in turn, so the lowest matching code wins.
 */
#include "base/tags/GenreNames.h"

#include <array>

namespace app {
namespace {

// The table must list exactly this many names, because both lookups use this count as the bound of
// valid codes.
constexpr int kGenreCount = 148;

// Code order; 123 has no name.
constexpr std::array<const char*, kGenreCount> kGenres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip Hop",
    "Jazz", "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap",
    "Reggae", "Rock", "Techno", "Industrial", "Alternative", "Ska", "Death Metal", "Pranks",
    "Soundtrack", "Euro - Techno", "Ambient", "Trip Hop", "Vocal", "Jazz - Funk", "Fusion", "Trance",
    "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
    "Alt.Rock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock",
    "Ethnic", "Gothic", "Darkwave", "Techno - Industrial", "Electronic", "Pop / Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta Rap", "Top 40", "Christian Rap", "Pop / Funk", "Jungle",
    "Native American", "Cabaret", "New Wave", "Psychedelic", "Rave", "Showtunes", "Trailer", "Lo - fi",
    "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock 'n'Roll", "Hard Rock",
    "Folk", "Folk / Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival",
    "Celtic", "Blue Grass", "Avant Garde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock",
    "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Pr0n Groove", "Satire", "Slow Jam",
    "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle",
    "Duet", "Punk Rock", "Drum Solo", "", "Euro - House", "Dance Hall", "Goa", "Drum & Bass",
    "Club - House", "Hardcore", "Terror", "Indie", "Brit Pop", "Negerpunk", "Polsk Punk", "Beat",
    "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa",
    "Thrash Metal", "Anime", "JPop", "Synth Pop",
};

// Keeps only letters and digits, case-folded, so "Hip-Hop", "hip hop" and "HIPHOP" all become
// "hiphop". A text with no letters or digits squeezes to empty.
QString squeeze(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.isLetterOrNumber())
            out += c.toCaseFolded();
    return out;
}

} // namespace

QString ID3GenreName(uint8_t code)
{
    // A uint8_t can carry 148 to 255, which lie past the table.
    if (code >= kGenreCount)
        return {};
    return QString::fromLatin1(kGenres[code]);
}

int ID3GenreCodeByName(const QString& text)
{
    const QString key = squeeze(text);
    // Text of only blanks or punctuation squeezes to empty, and returning here keeps it from
    // matching any code.
    if (key.isEmpty())
        return -1;
    // Each table name is squeezed anew on every call, a linear scan. The nameless entry is
    // skipped, and if two names squeeze alike the lower code is returned.
    for (int code = 0; code < kGenreCount; ++code)
        if (kGenres[code][0] != '\0' && squeeze(QString::fromLatin1(kGenres[code])) == key)
            return code;
    return -1;
}

} // namespace app
