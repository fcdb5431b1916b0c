#pragma once
// The rules of the MP3 Tags Editor that need no window: the entries of its
// genre box, how a typed genre settles on an entry, and which ID3v2 fields an
// Apply has to write.
#include <QString>
#include <QVector>
#include <cstdint>

namespace app {

struct GenreEntry {
    QString text;
    uint8_t code = 255;
};

// Entry 0 is empty with code 255; then every code from 0 to 255 that has a
// genre name, in code order.
const QVector<GenreEntry>& TagsEditorGenreEntries();

// The entry a genre text settles on: the entry of exactly that text; else
// the first whose text contains it (letter case counts); else entry 0.
int SettleGenre(const QString& text);

// Texts compare as the window shows them: CR LF and lone CR are line breaks.
QString NormalisedLines(const QString& text);

// What Apply does with one ID3v2 field, given the box's text and the value
// the tag held when it was read.
enum class FieldWrite {
    Keep,    // the box shows what the tag holds: the frame stays as it was
    Set,     // the box holds another, non-empty text
    Remove,  // the box was emptied: the frame goes
};
FieldWrite ID3v2FieldWrite(const QString& boxText, const QString& tagText);

} // namespace app
