#pragma once
// The disc-database side of an audio CD: the disc ID and query line built
// from the table of contents, and the readers of the server's replies (status
// lines, match lists and the xmcd record). Everything here is plain text
// handling, so the client control and the tests share it.
//
// Every number taken from a reply is range-checked and every text is cut to
// the limits below; nothing a server sends can make these readers allocate
// without bound or index outside the disc.
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>

namespace app {

// Limits on what a server may send.
inline constexpr int kCddbMaxLineBytes = 4096;        // one reply line
inline constexpr int kCddbMaxReplyBytes = 512 * 1024;  // one whole reply
inline constexpr int kCddbMaxTracks = 99;              // tracks of an audio CD
inline constexpr int kCddbMaxTitleChars = 1024;        // one joined title

// A disc's table of contents: the start of each track in frames (75 a
// second, counted from the start of the disc, so the first track of a
// pressed CD starts at 150) and the lead-out's start.
struct CddbToc {
    QVector<int32_t> trackOffsets;
    int32_t leadOut = 0;
};

// True when the TOC can name a disc: 1 to 99 tracks, offsets ascending and
// below the lead-out, nothing negative.
bool IsValidToc(const CddbToc& toc);
// The 32-bit disc ID of the CDDB protocol.
uint32_t CddbDiscId(const CddbToc& toc);
// The disc ID as the protocol writes it: eight lower-case hex digits.
QString CddbDiscIdText(uint32_t id);
// "cddb query <id> <tracks> <offset> ... <seconds>".
QString CddbQueryCommand(const CddbToc& toc);

// A reply's status line: the three-digit code and the rest of the line.
struct CddbStatus {
    int code = 0;
    QString text;
};
// Empty when the line does not start with a three-digit code followed by a
// blank or the end of the line.
std::optional<CddbStatus> ParseCddbStatus(const QString& line);

// One match of a query: "<category> <disc id> <disc title>".
struct CddbMatch {
    QString category;
    QString discId;
    QString title;
};
// Empty when the category or ID is missing or not of the protocol's form.
std::optional<CddbMatch> ParseCddbMatch(const QString& text);

// "Artist / Title" splitting as the database writes titles: the text before
// the first " / " is the artist; without one, artist and title are both the
// whole text.
struct CddbNamePair {
    QString artist;
    QString title;
};
CddbNamePair SplitCddbTitle(const QString& text);

// The xmcd record of a disc, read from the lines of a "cddb read" reply.
struct CddbRecord {
    QString discArtist;
    QString discTitle;
    // One entry per track of the disc, in track order; a track the record
    // does not name keeps empty texts.
    QVector<CddbNamePair> tracks;
};
// trackCount is the number of tracks of the disc being looked up: titles of
// tracks outside it are ignored. Values split over several lines are joined;
// the escapes \n, \t and \\ are decoded.
CddbRecord ParseCddbRecord(const QStringList& lines, int trackCount);

} // namespace app
