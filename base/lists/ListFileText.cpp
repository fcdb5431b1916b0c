#include "base/lists/ListFileText.h"

#include <QStringDecoder>

namespace app {
namespace {

// The characters of the bytes 0x80..0x9F. The five bytes without a character
// in the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls
// of the same number, as the system's own conversion maps them.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeUtf8(const QByteArray& bytes)
{
    // The decoder's default drops a leading byte-order mark; the text keeps it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

bool IsUtf8Text(const QByteArray& bytes)
{
    // An invalid or unfinished sequence decodes to U+FFFD or to nothing, so
    // the bytes come back different.
    return decodeUtf8(bytes).toUtf8() == bytes;
}

ListEncoding DetectListEncoding(const QByteArray& bytes)
{
    return IsUtf8Text(bytes) ? ListEncoding::Utf8 : ListEncoding::Windows1252;
}

QString DecodeListBytes(const QByteArray& bytes, ListEncoding encoding)
{
    return encoding == ListEncoding::Utf8 ? decodeUtf8(bytes) : DecodeWindows1252(bytes);
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return out;
}

std::optional<QByteArray> EncodeWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i)
            if (kHighControls[i] == u) {
                found = i;
                break;
            }
        if (found < 0)
            return std::nullopt;
        out.append(char(0x80 + found));
    }
    return out;
}

} // namespace app
