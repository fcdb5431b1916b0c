#pragma once
// The character encodings of list files. A file that is valid UTF-8 is read
// as UTF-8; any other file was written in the Western
// 8-bit code page and is read as Windows-1252. Every byte of such a file
// stands for one character (the five bytes the code page leaves undefined
// for the C1 controls of the same number), so its text encodes back to the
// very same bytes.
//
//   const ListEncoding enc = DetectListEncoding(bytes);
//   const QString text = DecodeListBytes(bytes, enc);
//   std::optional<QByteArray> back = EncodeWindows1252(text);   // == bytes
#include <QByteArray>
#include <QString>
#include <optional>

namespace app {

enum class ListEncoding { Utf8, Windows1252 };

// True when the bytes decode as UTF-8 and encode back to the same bytes (a
// byte-order mark included).
bool IsUtf8Text(const QByteArray& bytes);

// Utf8 for UTF-8 bytes (the empty and the plain ASCII ones included),
// Windows1252 otherwise.
ListEncoding DetectListEncoding(const QByteArray& bytes);

// The text of the bytes in that encoding; a leading byte-order mark stays in
// the text as U+FEFF.
QString DecodeListBytes(const QByteArray& bytes, ListEncoding encoding);

// Windows-1252 in both directions. Encoding gives nothing when a character
// has no byte in the code page.
QString DecodeWindows1252(const QByteArray& bytes);
std::optional<QByteArray> EncodeWindows1252(const QString& text);

} // namespace app
