/*
 * Turns list values into escaped tagged fields and "<ITEM>" records, and turns a file's bytes back
 * into records by cutting them at every "<ITEM>" and decoding each piece. RowFromRecord turns a
 * piece into a grid row, and StoredFields turns it into a ListRecord that can be compared with a
 * row and written back. PlainRow cells are found by key through their position in ItemColumns().
 */
#include "base/lists/ItemsListFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "base/common/FileReplacement.h"
#include "base/common/TimeSizeHelpers.h"
#include "base/lists/ItemRow.h"
#include "base/lists/ListFileText.h"

namespace app {
namespace {

const QString kItemTag = QStringLiteral("<ITEM>");
const QString kItemEnd = QStringLiteral("</ITEM>");

// Linear search over the 19 columns; -1 for any other key, which makes cell() return empty and
// setCell() do nothing.
int columnOf(const QString& key)
{
    const QVector<ItemColumn>& columns = ItemColumns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].key == key)
            return i;
    return -1;
}

QString field(const QString& key, const QString& value)
{
    return QLatin1Char('<') + key + QLatin1Char('>') + EscapeListValue(value) + QStringLiteral("</") + key
        + QLatin1Char('>');
}

} // namespace

const QStringList& ListFieldKeys()
{
    static const QStringList keys{"Inc", "Type", "Item Name", "COL_FILE", "COL_RANGE_ALL", "COL_RANGE_START_TIME",
                                  "COL_RANGE_LENGTH_TIME", "COL_TAG_ALBUM", "COL_TAG_ARTIST", "COL_TAG_COMMENT",
                                  "COL_TAG_GEN", "COL_TAG_YEAR", "COL_TAG_TITLE", "COL_TAG_TRACK"};
    return keys;
}

const QStringList& TagColumnKeys()
{
    static const QStringList keys{"COL_TAG_ALBUM", "COL_TAG_ARTIST", "COL_TAG_COMMENT", "COL_TAG_GEN",
                                  "COL_TAG_YEAR", "COL_TAG_TITLE", "COL_TAG_TRACK"};
    return keys;
}

// Each character is mapped on its own, so the "&" of an existing escape is escaped again:
// "a<b&lt;" becomes "a&lt;b&amp;lt;", and UnescapeListValue turns that back into "a<b&lt;".
QString EscapeListValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString UnescapeListValue(const QString& value)
{
    if (!value.contains(QLatin1Char('&')))
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('&')) {
            // Only the three escapes EscapeListValue writes are decoded; any other "&" (as in
            // "&quot;") is copied unchanged. The skips of 4 and 3, plus the loop's own step, pass
            // over the whole escape.
            const QStringView rest = QStringView(value).mid(i);
            if (rest.startsWith(QLatin1String("&amp;"))) {
                out += QLatin1Char('&');
                i += 4;
                continue;
            }
            if (rest.startsWith(QLatin1String("&lt;"))) {
                out += QLatin1Char('<');
                i += 3;
                continue;
            }
            if (rest.startsWith(QLatin1String("&gt;"))) {
                out += QLatin1Char('>');
                i += 3;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

QString GetTagValue(const QString& tag, const QString& record)
{
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    // 1-based positions, 0 when missing, as the rule counts them.
    const qsizetype p = record.indexOf(open) + 1;
    const qsizetype q = record.indexOf(close) + 1;
    // For tag "Inc" in "<ITEM><Inc>3</Inc>": p = 7, q = 13, start = 7 + 5 = 12 and count = 1, so
    // mid(11, 1) gives "3". A missing closing tag makes q 0 and count negative, so the result is
    // empty.
    const qsizetype start = p + open.size();
    const qsizetype count = q - start;
    if (count < 0)
        return QString();
    // start is 1-based; a missing opening tag starts at the tag's length + 1.
    return record.mid(start - 1, count);
}

int GetTypeIcon(const QString& type)
{
    if (type == QLatin1String("Audio"))
        return 3;
    if (type == QLatin1String("Data"))
        return 4;
    return 0;
}

// Fields go out in ListFieldKeys() order. Type is written as "Audio" whatever the row held, and
// tags.value(i) gives an empty value for any tag entry the list lacks.
QString BuildListRecord(const ListRecord& r)
{
    QString out = kItemTag;
    out += field(QStringLiteral("Inc"), QString::number(r.incIcon));
    out += field(QStringLiteral("Type"), QStringLiteral("Audio"));
    out += field(QStringLiteral("Item Name"), r.itemName);
    out += field(QStringLiteral("COL_FILE"), r.file);
    out += field(QStringLiteral("COL_RANGE_ALL"), r.rangeAll);
    out += field(QStringLiteral("COL_RANGE_START_TIME"), r.rangeStart);
    out += field(QStringLiteral("COL_RANGE_LENGTH_TIME"), r.rangeLength);
    const QStringList& tags = TagColumnKeys();
    for (int i = 0; i < tags.size(); ++i)
        out += field(tags[i], r.tags.value(i));
    out += kItemEnd;
    return out;
}

// Records come first and every kept text after all of them, with no separator. With neither
// records nor kept texts, the result is CR LF alone.
QString BuildListText(const QVector<ListRecord>& records, const QStringList& keptRecords)
{
    QString out;
    for (const ListRecord& r : records)
        out += BuildListRecord(r);
    for (const QString& kept : keptRecords)
        out += kept;
    out += QStringLiteral("\r\n");
    return out;
}

QByteArray ReadListFileBytes(const QString& path)
{
    const QFileInfo info(path);
    // A missing path or a folder gives empty bytes before any open is tried.
    if (!info.isFile())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString ReadListFile(const QString& path)
{
    const QByteArray bytes = ReadListFileBytes(path);
    return DecodeListBytes(bytes, DetectListEncoding(bytes));
}

bool WriteListBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    return ReplaceFileBytes(path, bytes, error);
}

bool WriteListFile(const QString& path, const QString& text) { return WriteListBytes(path, text.toUtf8()); }

QString ListSaveFailedText(const QString& name, const QString& path, const QString& reason)
{
    return QStringLiteral("The list '") + name + QStringLiteral("' could not be saved to ") + path
        + QStringLiteral(".\r\n\r\n") + reason;
}

ParsedListFile ParseListBytes(const QByteArray& bytes)
{
    static const QByteArray tag = kItemTag.toLatin1();
    ParsedListFile out;
    out.encoding = DetectListEncoding(bytes);
    // A piece starts at the beginning of the file and at every "<ITEM>".
    QVector<qsizetype> starts{0};
    for (qsizetype at = bytes.indexOf(tag); at >= 0; at = bytes.indexOf(tag, at + tag.size())) {
        ++out.pieces;
        if (at > 0)
            starts.push_back(at);
    }
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        QByteArray piece = bytes.mid(starts[i], end - starts[i]);
        // The file's final line end, and line ends between records, belong to no record.
        while (piece.endsWith('\n') || piece.endsWith('\r'))
            piece.chop(1);
        // A piece of line ends alone leaves nothing and gives no record, so an empty file gives no
        // records and 0 pieces.
        if (piece.isEmpty())
            continue;
        StoredRecord record;
        record.bytes = piece;
        record.text = DecodeListBytes(piece, out.encoding);
        // The text in front of the first tag gets a tag prepended to its text so that its fields
        // are read like any record's; its bytes stay without it.
        if (!piece.startsWith(tag))
            record.text.prepend(kItemTag);
        record.file = UnescapeListValue(GetTagValue(QStringLiteral("COL_FILE"), record.text));
        out.records.push_back(record);
    }
    return out;
}

ParsedListFile ParseListText(const QString& text) { return ParseListBytes(text.toUtf8()); }

PlainRow::PlainRow() : cells(ItemColumns().size()) {}

QString PlainRow::cell(const QString& key) const
{
    const int i = columnOf(key);
    return i >= 0 ? cells.value(i) : QString();
}

void PlainRow::setCell(const QString& key, const QString& value)
{
    const int i = columnOf(key);
    if (i >= 0)
        cells[i] = value;
}

// Integer division truncates toward zero, so rest has the sign of the input and halves go to the
// even neighbour on both sides: 2500 gives 2, 3500 gives 4, 1501 gives 2, and -1500 gives -2
// (whole -1 is odd).
qint64 RoundedSeconds(qint64 milliseconds)
{
    const qint64 whole = milliseconds / 1000;
    const qint64 rest = milliseconds % 1000;
    if (rest > 500 || (rest == 500 && (whole % 2) != 0))
        return whole + 1;
    if (rest < -500 || (rest == -500 && (whole % 2) != 0))
        return whole - 1;
    return whole;
}

// Negative seconds show as zero, and hours are not wrapped at a day: 90061 gives "25:01:01". Width
// 2 is a minimum, so 100 hours or more take three digits.
QString ClockText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds / 60) % 60;
    const qint64 s = seconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

// Takes only leading blanks, one sign, ASCII digits and one decimal point, with no exponent. "
// 12.5s" gives 12.5 and "1e3" gives 1. A text with no digits, or a sign alone, fails to convert
// and gives 0, as does a result that is not finite.
double LeadingDecimal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

std::optional<double> DecimalValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-')
            && c != QLatin1Char('+'))
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

// A whole number in decimal digits (with an optional sign), within 32 bits.
std::optional<int> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A sign is allowed only as the first character, so "+5" gives 5 and "5-" gives nothing. toInt
    // fails, which also gives nothing, for values beyond 32 bits.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && !(c.isDigit() && c.unicode() < 128))
            return std::nullopt;
    }
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

// The measured facts of the source file fill Time, Size, Created and the byte count; every other
// cell comes from the record.
std::optional<PlainRow> RowFromRecord(const StoredRecord& stored, const SourceFacts& facts)
{
    const QString& rec = stored.text;
    auto value = [&rec](const char* key) { return UnescapeListValue(GetTagValue(QLatin1String(key), rec)); };

    // A missing Inc, or one that is not a whole number, marks the record malformed, and no row is
    // made.
    const std::optional<int> inc = wholeNumber(value("Inc"));
    if (!inc)
        return std::nullopt;
    PlainRow row;
    row.incIcon = *inc;
    row.typeIcon = GetTypeIcon(value("Type"));
    row.setCell(QStringLiteral("Item Name"), value("Item Name"));
    row.setCell(QStringLiteral("Time"), ClockText(RoundedSeconds(facts.durationMs)));
    row.setCell(QStringLiteral("Size"), FormatFileSize(double(facts.bytes)));
    row.setCell(QStringLiteral("COL_FILE"), stored.file);
    row.setCell(QStringLiteral("Created"), facts.createdText);
    row.setCell(QStringLiteral("COL_BYTES_SIZE"), QString::number(facts.bytes));

    // Any value other than exactly "0", a missing field included, reads as the whole file.
    // COL_RANGE_ALL becomes "1", and the start and length cells stay empty.
    if (value("COL_RANGE_ALL") != QLatin1String("0")) {
        row.setCell(QStringLiteral("COL_RANGE_ALL"), QStringLiteral("1"));
        row.setCell(QStringLiteral("Range"), QStringLiteral("All"));
    } else {
        const QString start = value("COL_RANGE_START_TIME");
        const QString length = value("COL_RANGE_LENGTH_TIME");
        // Only the start must be a whole number. The length is kept as stored and is not checked,
        // so a length with no leading number makes the end equal to the start.
        const std::optional<int> startSeconds = wholeNumber(start);
        if (!startSeconds)
            return std::nullopt;
        row.setCell(QStringLiteral("COL_RANGE_ALL"), QStringLiteral("0"));
        row.setCell(QStringLiteral("COL_RANGE_START_TIME"), start);
        row.setCell(QStringLiteral("COL_RANGE_LENGTH_TIME"), length);
        // Start "10" and length "30.6" give 40.6, which rounds to 41, shown as "00:00:10 -
        // 00:00:41".
        const double end = std::nearbyint(LeadingDecimal(start) + LeadingDecimal(length));
        row.setCell(QStringLiteral("Range"),
                    ClockText(*startSeconds) + QStringLiteral(" - ") + ClockText(qint64(end)));
    }

    const QStringList& tags = TagColumnKeys();
    // The source file's tags are used only when they are given and the record holds no tag field
    // at all. A record with even one tag field keeps its own fields, and any missing ones are
    // empty.
    const bool fromFile = facts.fileTags && !HoldsTagFields(stored);
    for (int i = 0; i < tags.size(); ++i)
        row.setCell(tags[i], fromFile ? facts.fileTags->value(i) : UnescapeListValue(GetTagValue(tags[i], rec)));
    return row;
}

// Only opening tags are looked for, so an empty "<COL_TAG_YEAR></COL_TAG_YEAR>" counts.
bool HoldsTagFields(const StoredRecord& stored)
{
    const QStringList& tags = TagColumnKeys();
    return std::any_of(tags.begin(), tags.end(), [&stored](const QString& key) {
        return stored.text.contains(QLatin1Char('<') + key + QLatin1Char('>'));
    });
}

// Unlike RowFromRecord, this keeps COL_RANGE_ALL and both range values exactly as stored. So
// BuildListRecord of these fields equals that of the row only while the row still holds the stored
// values: a stored "" for COL_RANGE_ALL becomes "1" in the row and no longer matches.
ListRecord StoredFields(const StoredRecord& stored)
{
    const QString& rec = stored.text;
    auto value = [&rec](const QString& key) { return UnescapeListValue(GetTagValue(key, rec)); };
    ListRecord r;
    r.incIcon = wholeNumber(value(QStringLiteral("Inc"))).value_or(0);
    r.itemName = value(QStringLiteral("Item Name"));
    r.file = stored.file;
    r.rangeAll = value(QStringLiteral("COL_RANGE_ALL"));
    r.rangeStart = value(QStringLiteral("COL_RANGE_START_TIME"));
    r.rangeLength = value(QStringLiteral("COL_RANGE_LENGTH_TIME"));
    const QStringList& tags = TagColumnKeys();
    for (int i = 0; i < tags.size(); ++i)
        r.tags[i] = value(tags[i]);
    return r;
}

// The type icon is not carried, since BuildListRecord writes every record as Audio.
ListRecord RecordFromRow(const PlainRow& row)
{
    ListRecord r;
    r.incIcon = row.incIcon;
    r.itemName = row.cell(QStringLiteral("Item Name"));
    r.file = row.cell(QStringLiteral("COL_FILE"));
    r.rangeAll = row.cell(QStringLiteral("COL_RANGE_ALL"));
    r.rangeStart = row.cell(QStringLiteral("COL_RANGE_START_TIME"));
    r.rangeLength = row.cell(QStringLiteral("COL_RANGE_LENGTH_TIME"));
    const QStringList& tags = TagColumnKeys();
    for (int i = 0; i < tags.size(); ++i)
        r.tags[i] = row.cell(tags[i]);
    return r;
}

} // namespace app
