#pragma once
// The file of one items list (".flst"): one line of "<ITEM>" records, each
// holding the fourteen stored fields of a row between tags named after the
// column keys, then CR LF. An empty list is CR LF alone; a new list is an
// empty file.
//
//   ParsedListFile file = ParseListBytes(ReadListFileBytes(path));
//   QString record = BuildListRecord(RecordFromRow(row));   // a row written anew
//
// Values are written with "&", "<" and ">" escaped as "&amp;", "&lt;",
// "&gt;" and read back unescaped, so no value can end its field or split its
// record. Reading takes the first opening and the first closing tag of each
// field. A file is UTF-8 or, when it is not valid UTF-8, Windows-1252
// (ListFileText.h). Every piece of the file keeps its bytes: records whose
// source file cannot be opened, malformed records and junk are not shown but
// are written back as they stand, in their places (ListFileLayout.h), so a
// list loses no record the user did not remove.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/lists/ListFileText.h"

namespace app {

// The stored fields in file order: Inc, Type, Item Name, COL_FILE,
// COL_RANGE_ALL, COL_RANGE_START_TIME, COL_RANGE_LENGTH_TIME, then the seven
// tag columns.
const QStringList& ListFieldKeys();
// The seven tag columns in their order (album, artist, comment, genre, year,
// title, track).
const QStringList& TagColumnKeys();

QString EscapeListValue(const QString& value);
QString UnescapeListValue(const QString& value);

// The text between the first "<tag>" and the first "</tag>" of the record,
// as it stands (not unescaped); empty when either is missing or the closing
// tag comes first.
QString GetTagValue(const QString& tag, const QString& record);

// "Audio" 3, "Data" 4, anything else 0 (exact case).
int GetTypeIcon(const QString& type);
inline void GetTypeIcon(const QString& type, int& icon) { icon = GetTypeIcon(type); }

// One record as it is stored: the value of each stored field, by key.
struct ListRecord {
    int incIcon = 0;
    QString itemName;
    QString file;
    QString rangeAll;
    QString rangeStart;
    QString rangeLength;
    QStringList tags = QStringList(7); // TagColumnKeys order
};

// One "<ITEM>" record: "<ITEM>", the fourteen fields with escaped values,
// "</ITEM>". The type is always "Audio".
QString BuildListRecord(const ListRecord& record);

// The text of a file of these records alone: the records joined with
// nothing between them, then the kept texts, then CR LF (a new file's text).
QString BuildListText(const QVector<ListRecord>& records, const QStringList& keptRecords = {});

// The bytes of a list file; empty when it is missing, a folder or unreadable.
QByteArray ReadListFileBytes(const QString& path);
// Its text, decoded as the file's encoding is detected.
QString ReadListFile(const QString& path);
// The one write of a list file: replaces the file with the bytes as
// ReplaceFileBytes does; on failure the old file stays, the result is false
// and error (when given) holds the system's reason.
bool WriteListBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same with the text in UTF-8.
bool WriteListFile(const QString& path, const QString& text);

// What the user is told when the list named name could not be saved to its
// file at path, with the reason.
QString ListSaveFailedText(const QString& name, const QString& path, const QString& reason);

// One piece of a file: an "<ITEM>" and what follows up to the next one, or
// the text in front of the first "<ITEM>". Line ends at its end belong to no
// record and are dropped.
struct StoredRecord {
    QByteArray bytes; // the piece as the file holds it
    QString text;     // "<ITEM>" and the piece decoded (the text in front of
                      // the first "<ITEM>" gets one too): what fields are read from
    QString file;     // the COL_FILE value, unescaped; empty when there is none
};

struct ParsedListFile {
    ListEncoding encoding = ListEncoding::Utf8;
    QVector<StoredRecord> records;  // every piece that holds more than line ends, in file order
    int pieces = 0;                 // number of "<ITEM>"s: the opening's progress maximum
};

// Splits the file at every "<ITEM>" (an ASCII text, so the bytes split where
// the decoded text would) and decodes each piece in the file's encoding.
ParsedListFile ParseListBytes(const QByteArray& bytes);
// The same for a text, taken as UTF-8.
ParsedListFile ParseListText(const QString& text);

// What the reading measures from a source file.
struct SourceFacts {
    qint64 durationMs = 0;
    qint64 bytes = 0;
    QString createdText;   // the file's creation date-time as the grid shows it
    // The file's own tags, read when copying them and the record holds no
    // tag field (HoldsTagFields).
    std::optional<QStringList> fileTags;
};

// Whether the record holds any of the seven tag fields (an empty one
// counts): its tags are what the user kept, whatever the source holds.
bool HoldsTagFields(const StoredRecord& stored);

// The cells of a grid row, by column position of ItemColumns(); the two icon
// columns carry their icons beside an empty text.
struct PlainRow {
    int incIcon = 0;
    int typeIcon = 0;
    QStringList cells;

    PlainRow();
    QString cell(const QString& key) const;
    void setCell(const QString& key, const QString& value);
};

// The row a stored record opens as, or nothing for a malformed record (an
// "Inc" that is not a whole number, or a ranged record whose start is not).
// The tag cells are the record's own tag fields; a record without any takes
// facts.fileTags when they are given.
std::optional<PlainRow> RowFromRecord(const StoredRecord& stored, const SourceFacts& facts);

// The stored fields of a row.
ListRecord RecordFromRow(const PlainRow& row);

// The stored fields a record holds, as its row would write them back: the
// "Inc" read as a whole number (0 when it is not one), every other value
// unescaped as it stands.
ListRecord StoredFields(const StoredRecord& stored);

// Whole seconds of a length in milliseconds, an exact half going to the even neighbour.
qint64 RoundedSeconds(qint64 milliseconds);
// "HH:MM:SS": hours with at least two digits.
QString ClockText(qint64 seconds);
// The decimal number at the beginning of a text (blanks skipped), 0 when there is none.
double LeadingDecimal(const QString& text);
// A text read whole as a decimal number; nothing when it is not one.
std::optional<double> DecimalValue(const QString& text);

} // namespace app
