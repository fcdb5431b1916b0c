#pragma once
// Byte-level pieces of the ID3v2 format: sizes, unsynchronisation, the four
// text encodings, the contents of the frames that cMP3ID3v2 reads and writes,
// and the conversion of version 2.2 and 2.4 frames into version 2.3 frames.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace app::id3v2 {

// Text encoding bytes.
enum Encoding : uint8_t { Latin1 = 0, Utf16 = 1, Utf16BE = 2, Utf8 = 3 };

// A frame as version 2.3 writes it: a four-character ID and its data.
struct RawFrame {
    QByteArray id;
    QByteArray data;
};

// A 28-bit sync-safe number: four bytes, seven low bits each, MSB first.
uint32_t syncSafe(const char* p);
void putSyncSafe(char* p, uint32_t value);
uint32_t bigEndian24(const char* p);
void PutLongBigEndian(char* p, uint32_t value);

// Undoes unsynchronisation: every FF 00 becomes FF.
QByteArray removeUnsync(const QByteArray& data);

// True when a frame ID consists of upper-case letters and digits only.
bool isValidFrameId(const QByteArray& id);

// Reads one string of the encoding from pos up to its terminator (which is
// consumed) or the end of data. A UTF-16 string may open with its own BOM.
QString readString(const QByteArray& data, qsizetype& pos, uint8_t encoding);

// The encoding a written text needs: ISO-8859-1 when every character fits,
// else UTF-16 with a byte-order mark (the widest encoding of version 2.3).
uint8_t encodingFor(const QString& text);
// The text in the encoding, with a terminator when terminate is set.
QByteArray encodeString(const QString& text, uint8_t encoding, bool terminate);

// Text of a frame's data, as the properties show it.
QString textFrameText(const QByteArray& data);   // T***: values joined by "/"
QString commentFrameText(const QByteArray& data); // COMM, USLT: the text behind language and description
QString userUrlFrameText(const QByteArray& data); // WXXX: the URL behind the description

// A frame that holds a described text: COMM (encoding, language, description,
// text) or TXXX (encoding, description, text). False when the data does not
// have that layout (no known encoding or no terminated description).
struct DescribedText {
    QString language;    // COMM only: the three characters as stored
    QString description;
    QString text;
};
bool readDescribedText(const QByteArray& data, bool hasLanguage, DescribedText& out);
QString urlFrameText(const QByteArray& data);     // WOAF, WOAR, WCOM ...: the URL
QString counterFrameText(const QByteArray& data); // PCNT: the counter in decimal
// Every zero byte removed, one byte per character (frames of no known layout).
QString StripNuls(const QByteArray& data);

// Frame data as the property lets write them.
QByteArray makeTextFrame(const QString& text);
QByteArray makeCommentFrame(const QString& text); // language "eng", empty description
QByteArray makeUserUrlFrame(const QString& url);  // empty description
QByteArray makeUrlFrame(const QString& url);
QByteArray makeCounterFrame(const QString& text); // binary counter, at least 4 bytes

// The data AddTag stores for a value: the text behind an encoding byte, or
// for a URL frame (W*** but WXXX) the URL alone.
QByteArray makeValueFrame(const QByteArray& id, const QString& text);

// The bytes of a URL: characters outside ASCII are percent-encoded as UTF-8
// (URL frames hold ISO-8859-1, and common readers take ASCII only).
QByteArray urlBytes(const QString& url);

// Version 2.2 frame ID to its version 2.3 ID; empty when there is none.
QByteArray MapV22FrameID(const QByteArray& id);
// A version 2.2 frame as version 2.3 frames (PIC becomes APIC); none when
// the frame has no version 2.3 form.
std::vector<RawFrame> convertV22Frame(const QByteArray& id3, const QByteArray& data);
// A version 2.4 frame as version 2.3 frames: encodings 2 and 3 become 0 or 1,
// multiple text values are joined by "/", TDRC becomes TYER, TDAT and TIME,
// TDOR becomes TORY, and SEEK and ASPI (offsets into this tag) are left out.
std::vector<RawFrame> convertV24Frame(const QByteArray& id, const QByteArray& data);

} // namespace app::id3v2
