/*
 * Builds the CDDB disc ID and query line from a table of contents, and reads server replies:
 * status lines, match lines and xmcd records. The ID needs a TOC that passes IsValidToc; any other
 * gives ID 0. Reading a record first joins repeated DTITLE and TTITLE lines under a length cap.
 * Only once all lines are read does it decode escapes and split "Artist / Title".
 */
#include "base/ripping/CddbDisc.h"

#include <QRegularExpression>

namespace app {

namespace {

// Sum of the decimal digits; zero or a negative number gives 0. Example: 266 gives 2+6+6 = 14.
int digitSum(int32_t n)
{
    int sum = 0;
    while (n > 0) {
        sum += n % 10;
        n /= 10;
    }
    return sum;
}

// Decodes only \n, \t and \\; any other backslash pair, and a lone backslash at the end, are
// copied unchanged.
QString unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(i + 1);
            if (n == QLatin1Char('n')) { out += QLatin1Char('\n'); ++i; continue; }
            if (n == QLatin1Char('t')) { out += QLatin1Char('\t'); ++i; continue; }
            if (n == QLatin1Char('\\')) { out += QLatin1Char('\\'); ++i; continue; }
        }
        out += c;
    }
    return out;
}

// Appends a continuation of a value, keeping the joined text within bounds.
void appendBounded(QString& to, const QString& part)
{
    // The cap counts raw characters, before escapes are decoded; a part that would pass it is cut,
    // and later parts are dropped.
    if (to.size() >= kCddbMaxTitleChars)
        return;
    to += part.left(kCddbMaxTitleChars - to.size());
}

// The track index of "TTITLE<n>", or -1 when the digits are missing, not all
// digits, or out of the range of an audio CD.
int trackIndex(QStringView digits)
{
    // More than two digits are rejected outright, so an index such as "007" never reaches the
    // loop.
    if (digits.isEmpty() || digits.size() > 2)
        return -1;
    int n = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    // Example: "05" gives 5; "99" gives -1, since the valid indexes run from 0 to 98.
    return n < kCddbMaxTracks ? n : -1;
}

} // namespace

bool IsValidToc(const CddbToc& toc)
{
    const auto n = toc.trackOffsets.size();
    if (n < 1 || n > kCddbMaxTracks)
        return false;
    // Starting at -1 lets a first offset of 0 pass, while the strict check rejects equal
    // neighbours.
    int32_t previous = -1;
    for (int32_t offset : toc.trackOffsets) {
        if (offset < 0 || offset <= previous)
            return false;
        previous = offset;
    }
    return toc.leadOut > previous;
}

uint32_t CddbDiscId(const CddbToc& toc)
{
    if (!IsValidToc(toc))
        return 0;
    // Example: offsets {150, 20000} with lead-out 40000 give seconds 2 and 266, digit sums 2 and
    // 14, so n is 16; t is 533 - 2 = 531; the ID is (16 << 24) | (531 << 8) | 2 = 0x10021302.
    uint32_t n = 0;
    for (int32_t offset : toc.trackOffsets)
        n += static_cast<uint32_t>(digitSum(offset / 75));
    const uint32_t t = static_cast<uint32_t>(toc.leadOut / 75 - toc.trackOffsets.first() / 75);
    return ((n % 0xff) << 24) | (t << 8) | static_cast<uint32_t>(toc.trackOffsets.size());
}

QString CddbDiscIdText(uint32_t id)
{
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'));
}

QString CddbQueryCommand(const CddbToc& toc)
{
    QString line = QStringLiteral("cddb query ") + CddbDiscIdText(CddbDiscId(toc)) + QLatin1Char(' ')
                   + QString::number(toc.trackOffsets.size());
    for (int32_t offset : toc.trackOffsets)
        line += QLatin1Char(' ') + QString::number(offset);
    // Offsets are written in frames but the lead-out in whole seconds: with the TOC above the line
    // is "cddb query 10021302 2 150 20000 533".
    line += QLatin1Char(' ') + QString::number(toc.leadOut / 75);
    return line;
}

std::optional<CddbStatus> ParseCddbStatus(const QString& line)
{
    if (line.size() < 3)
        return std::nullopt;
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        const QChar c = line.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        code = code * 10 + (c.unicode() - '0');
    }
    // A blank or a dash after the code is accepted, so lines like "211-..." read too; any other
    // character there rejects the line.
    if (line.size() > 3 && line.at(3) != QLatin1Char(' ') && line.at(3) != QLatin1Char('-'))
        return std::nullopt;
    // On a bare three-digit line mid(4) gives an empty text.
    return CddbStatus{code, line.mid(4).trimmed()};
}

std::optional<CddbMatch> ParseCddbMatch(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([A-Za-z0-9_-]{1,32})\\s+([0-9A-Fa-f]{8})(?:\\s+(.*))?$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // The ID is lowered to match the form of CddbDiscIdText; the title is capped at
    // kCddbMaxTitleChars.
    return CddbMatch{m.captured(1), m.captured(2).toLower(), m.captured(3).left(kCddbMaxTitleChars)};
}

CddbNamePair SplitCddbTitle(const QString& text)
{
    const auto at = text.indexOf(QStringLiteral(" / "));
    if (at < 0)
        return {text.trimmed(), text.trimmed()};
    return {text.left(at).trimmed(), text.mid(at + 3).trimmed()};
}

CddbRecord ParseCddbRecord(const QStringList& lines, int trackCount)
{
    // Clamping makes a negative count give no tracks and a larger one stop at 99, which bounds the
    // titles vector.
    trackCount = qBound(0, trackCount, kCddbMaxTracks);
    QString discTitle;
    QVector<QString> titles(trackCount);
    for (const QString& line : lines) {
        // Comment lines and lines without '=' are skipped; a repeated key appends to what was read
        // before.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const auto eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QStringView key = QStringView(line).left(eq);
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("DTITLE")) {
            appendBounded(discTitle, value);
        } else if (key.startsWith(QLatin1String("TTITLE"))) {
            const int index = trackIndex(key.mid(6));
            if (index >= 0 && index < trackCount)
                appendBounded(titles[index], value);
        }
    }
    CddbRecord record;
    // Escapes are decoded only after joining, so an escape split across two continuation lines
    // still decodes.
    const CddbNamePair disc = SplitCddbTitle(unescape(discTitle));
    record.discArtist = disc.artist;
    record.discTitle = disc.title;
    record.tracks.reserve(trackCount);
    for (const QString& raw : titles) {
        const QString title = unescape(raw).trimmed();
        const auto at = title.indexOf(QStringLiteral(" / "));
        // A track without " / " keeps the disc artist and takes its whole text as title; a track
        // the record never names thus gets the disc artist and an empty title.
        if (at < 0)
            record.tracks.append({record.discArtist, title});
        else
            record.tracks.append({title.left(at).trimmed(), title.mid(at + 3).trimmed()});
    }
    return record;
}

} // namespace app
