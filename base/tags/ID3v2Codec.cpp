/*
 * Encodes and decodes ID3v2 at the byte level: size fields, unsynchronisation, strings in the four
 * text encodings, the data of text, comment, URL and counter frames, and the rewriting of version
 * 2.2 and 2.4 frames as version 2.3 frames. Reading goes through readStringImpl, which advances a
 * position through a frame's data. It shares one Utf16State across the strings of a frame, so a
 * BOM in one string sets the byte order of later strings that lack one. Most frame readers fall
 * back to StripNuls when the data lacks the expected layout, and the make* writers choose Latin-1
 * or UTF-16 through encodingFor. The conversions decode with these readers and re-encode with
 * encodeString, copying data unchanged where no change is needed.
 */
#include "base/tags/ID3v2Codec.h"

#include <limits>

#include <QStringList>
#include <QStringView>

namespace app::id3v2 {
namespace {

// Casting to unsigned makes bytes 0x80 and above compare and shift as 128 to 255 rather than as
// negative chars.
uint8_t byteAt(const QByteArray& data, qsizetype i) { return static_cast<uint8_t>(data[i]); }

// Byte order of UTF-16 strings without a BOM: the one of the last BOM seen in
// the frame, little-endian before any.
struct Utf16State {
    bool bigEndian = false;
};

// Reads one string starting at pos and leaves pos just past its terminator, or at data.size() when
// none is found. terminated reports which case it was, so callers can tell a described field from
// bare text.
QString readStringImpl(const QByteArray& data, qsizetype& pos, uint8_t encoding, Utf16State& state,
                       bool* terminated)
{
    if (terminated)
        *terminated = false;
    const qsizetype size = data.size();
    // With nothing left the result is empty and terminated stays false.
    if (pos >= size)
        return {};
    if (encoding == Utf16 || encoding == Utf16BE) {
        // Encoding 2 has no BOM and is big-endian. Setting the shared state here also makes later
        // strings of the frame big-endian unless a BOM says otherwise.
        if (encoding == Utf16BE)
            state.bigEndian = true;
        // A BOM is consumed and sets the byte order; any other two bytes are left to be read as
        // the first character.
        if (pos + 1 < size) {
            const uint8_t b0 = byteAt(data, pos);
            const uint8_t b1 = byteAt(data, pos + 1);
            if (b0 == 0xFF && b1 == 0xFE) {
                state.bigEndian = false;
                pos += 2;
            } else if (b0 == 0xFE && b1 == 0xFF) {
                state.bigEndian = true;
                pos += 2;
            }
        }
        std::u16string units;
        while (pos + 1 < size) {
            const uint8_t b0 = byteAt(data, pos);
            const uint8_t b1 = byteAt(data, pos + 1);
            pos += 2;
            // The terminator is two zero bytes aligned to a character, so a zero byte inside a
            // character (41 00 for 'A' little-endian) does not end the string.
            if (b0 == 0 && b1 == 0) {
                if (terminated)
                    *terminated = true;
                return QString::fromStdU16String(units);
            }
            // Example: the bytes 41 00 read little-endian give 0x0041, and read big-endian give
            // 0x4100.
            units.push_back(state.bigEndian ? char16_t((b0 << 8) | b1) : char16_t((b1 << 8) | b0));
        }
        pos = size; // an odd last byte belongs to no character
        return QString::fromStdU16String(units);
    }
    // Single-byte encodings and UTF-8 end at the first zero byte; no UTF-8 character contains a
    // zero byte.
    qsizetype end = data.indexOf('\0', pos);
    const bool found = end >= 0;
    if (!found)
        end = size;
    const QByteArrayView bytes(data.constData() + pos, end - pos);
    // The terminator is skipped when found; otherwise pos moves to the end.
    pos = found ? end + 1 : size;
    if (terminated)
        *terminated = found;
    if (encoding == Utf8) {
        QString text = QString::fromUtf8(bytes);
        // A U+FEFF that some writers put before UTF-8 text is dropped.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // Every encoding other than 1, 2 and 3 is read as Latin-1, including unknown encoding bytes
    // passed through readString.
    return QString::fromLatin1(bytes);
}

// The values of a text frame from pos on; empty values at the end are dropped.
QStringList readValues(const QByteArray& data, qsizetype pos, uint8_t encoding, Utf16State& state)
{
    QStringList values;
    // Each call advances pos by at least one byte or to the end, so the loop ends. Example:
    // "a\0b\0" gives ["a", "b"], and "a\0\0" gives ["a", ""] before the trailing empty value is
    // dropped.
    while (pos < data.size())
        values << readStringImpl(data, pos, encoding, state, nullptr);
    while (!values.isEmpty() && values.last().isEmpty())
        values.removeLast();
    return values;
}

// Values 0 to 3. Callers treat data with a larger byte as having no known layout.
bool knownEncoding(uint8_t e) { return e <= Utf8; }

// Decimal digits to big-endian bytes; an empty result for anything else.
QByteArray decimalToBytes(const QString& text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return {};
    // Long multiplication in base 256: for each digit the whole number is multiplied by 10 and the
    // digit is added, carrying from the last byte toward the first. Example "300": 03, then 1E,
    // then 1E*10 = 0x12C, which gives the bytes 01 2C.
    QByteArray number; // big-endian, grows at the front
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
        // A zero digit added to an empty number adds no byte, so "0", "000" and leading zeros
        // leave the number empty.
        int carry = c.unicode() - '0';
        for (qsizetype i = number.size() - 1; i >= 0; --i) {
            const int v = byteAt(number, i) * 10 + carry;
            number[i] = static_cast<char>(v & 0xFF);
            carry = v >> 8;
        }
        while (carry) {
            number.prepend(static_cast<char>(carry & 0xFF));
            carry >>= 8;
        }
    }
    qsizetype lead = 0;
    while (lead < number.size() && number[lead] == '\0')
        ++lead;
    return number.mid(lead);
}

} // namespace

// Example: the bytes 00 00 02 01 give 2*128 + 1 = 257. The top bit of each byte is ignored, so the
// result is below 2^28.
uint32_t syncSafe(const char* p)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 7) | (static_cast<uint8_t>(p[i]) & 0x7F);
    return v;
}

// Fills from the last byte back, seven bits per byte. Bits above the 28th are dropped, so callers
// must keep the value under 2^28. Example: 257 becomes 00 00 02 01.
void putSyncSafe(char* p, uint32_t value)
{
    for (int i = 3; i >= 0; --i) {
        p[i] = static_cast<char>(value & 0x7F);
        value >>= 7;
    }
}

// Three bytes, most significant first; 01 00 00 gives 65536.
uint32_t bigEndian24(const char* p)
{
    return (uint32_t(uint8_t(p[0])) << 16) | (uint32_t(uint8_t(p[1])) << 8) | uint32_t(uint8_t(p[2]));
}

// Writes all 32 bits, eight per byte and most significant first, unlike putSyncSafe.
void PutLongBigEndian(char* p, uint32_t value)
{
    p[0] = static_cast<char>(value >> 24);
    p[1] = static_cast<char>(value >> 16);
    p[2] = static_cast<char>(value >> 8);
    p[3] = static_cast<char>(value);
}

// Only a zero right after FF is dropped. FF FF 00 becomes FF FF, and an FF at the very end is
// kept.
QByteArray removeUnsync(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        out.append(data[i]);
        if (byteAt(data, i) == 0xFF && i + 1 < data.size() && data[i + 1] == '\0')
            ++i;
    }
    return out;
}

// Any non-zero length passes. Lower-case letters or zero bytes fail, so a header of zero bytes is
// rejected.
bool isValidFrameId(const QByteArray& id)
{
    if (id.isEmpty())
        return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

QString readString(const QByteArray& data, qsizetype& pos, uint8_t encoding)
{
    // A fresh state, so a UTF-16 string without a BOM is read little-endian here, whatever earlier
    // strings used.
    Utf16State state;
    return readStringImpl(data, pos, encoding, state, nullptr);
}

// The test is per UTF-16 unit, so a surrogate of a character outside the BMP also selects UTF-16.
uint8_t encodingFor(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return Utf16;
    return Latin1;
}

QByteArray encodeString(const QString& text, uint8_t encoding, bool terminate)
{
    QByteArray out;
    switch (encoding) {
    case Utf16:
    case Utf16BE: {
        const bool be = encoding == Utf16BE;
        // Only encoding 1 gets a BOM, FF FE, which matches the little-endian units that follow.
        // Encoding 2 carries none.
        if (!be)
            out.append("\xFF\xFE", 2);
        // Code units are written as they are, so a character outside the BMP goes out as its
        // surrogate pair.
        for (QChar c : text) {
            const char16_t u = c.unicode();
            const char hi = static_cast<char>(u >> 8);
            const char lo = static_cast<char>(u & 0xFF);
            out.append(be ? hi : lo);
            out.append(be ? lo : hi);
        }
        if (terminate)
            out.append("\0\0", 2);
        return out;
    }
    case Utf8:
        out = text.toUtf8();
        break;
    // Covers Latin-1 and any unknown encoding byte. Characters above U+00FF cannot be represented
    // here.
    default:
        out = text.toLatin1();
        break;
    }
    if (terminate)
        out.append('\0');
    return out;
}

// Works on any bytes. A UTF-16 text of ASCII characters loses its zero high bytes and so still
// reads.
QString StripNuls(const QByteArray& data)
{
    QByteArray bytes = data;
    bytes.replace('\0', QByteArray());
    return QString::fromLatin1(bytes);
}

QString textFrameText(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    const uint8_t encoding = byteAt(data, 0);
    if (!knownEncoding(encoding))
        return StripNuls(data);
    Utf16State state;
    // Values are split at terminators and joined with '/', so "Rock\0Pop" reads as "Rock/Pop".
    return readValues(data, 1, encoding, state).join(QLatin1Char('/'));
}

QString commentFrameText(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    const uint8_t encoding = byteAt(data, 0);
    // Language (3 bytes) and a terminated description stand before the text.
    // Data without them is taken as a bare text behind the encoding byte.
    if (!knownEncoding(encoding) || data.size() < 5)
        return StripNuls(data.mid(1));
    Utf16State state;
    // Position 4 skips the encoding byte and the three language bytes.
    qsizetype pos = 4;
    bool terminated = false;
    readStringImpl(data, pos, encoding, state, &terminated);
    // Without a terminated description the data is not in the expected layout, so everything
    // behind the encoding byte is shown as bare text.
    if (!terminated)
        return StripNuls(data.mid(1));
    // The text ends at its terminator or the end of data; anything after it is ignored.
    return readStringImpl(data, pos, encoding, state, nullptr);
}

QString userUrlFrameText(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    const uint8_t encoding = byteAt(data, 0);
    if (!knownEncoding(encoding))
        return StripNuls(data.mid(1));
    Utf16State state;
    qsizetype pos = 1;
    bool terminated = false;
    readStringImpl(data, pos, encoding, state, &terminated);
    if (!terminated)
        return StripNuls(data.mid(1));
    // Only the description follows the encoding byte. The URL after it is always read as Latin-1.
    return readStringImpl(data, pos, Latin1, state, nullptr);
}

bool readDescribedText(const QByteArray& data, bool hasLanguage, DescribedText& out)
{
    out = {};
    if (data.isEmpty())
        return false;
    const uint8_t encoding = byteAt(data, 0);
    qsizetype pos = hasLanguage ? 4 : 1;
    // With a language the data needs at least 4 bytes. Data of exactly 4 bytes reads an empty,
    // unterminated description and so fails below.
    if (!knownEncoding(encoding) || data.size() < pos)
        return false;
    if (hasLanguage)
        out.language = QString::fromLatin1(data.mid(1, 3));
    Utf16State state;
    bool terminated = false;
    out.description = readStringImpl(data, pos, encoding, state, &terminated);
    if (!terminated)
        return false;
    out.text = readStringImpl(data, pos, encoding, state, nullptr);
    return true;
}

QString urlFrameText(const QByteArray& data)
{
    qsizetype pos = 0;
    // Zero bytes before the URL are skipped; the URL then ends at the first zero byte after them.
    while (pos < data.size() && data[pos] == '\0')
        ++pos;
    return readString(data, pos, Latin1);
}

QString counterFrameText(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    // A big-endian number of any length. Leading zero bytes do not count; a
    // counter with more than 8 significant bytes is past what anyone plays and
    // reads as the largest 64-bit value, so reading stays linear in its size.
    qsizetype first = 0;
    while (first < data.size() && data[first] == '\0')
        ++first;
    // Example: 00 00 01 00 has first = 2 and gives 256. Nine significant bytes give
    // 18446744073709551615.
    if (data.size() - first > 8)
        return QString::number(std::numeric_limits<quint64>::max());
    quint64 value = 0;
    // At most 8 bytes are shifted in, so the value cannot overflow.
    for (qsizetype i = first; i < data.size(); ++i)
        value = (value << 8) | static_cast<uint8_t>(data[i]);
    return QString::number(value);
}

QByteArray makeTextFrame(const QString& text)
{
    const uint8_t encoding = encodingFor(text);
    // A single value needs no terminator.
    return char(encoding) + encodeString(text, encoding, false);
}

QByteArray makeCommentFrame(const QString& text)
{
    const uint8_t encoding = encodingFor(text);
    // The empty description is written terminated (00, or FF FE 00 00 in UTF-16), so readers find
    // the text after it; the text itself is left unterminated.
    return char(encoding) + QByteArray("eng") + encodeString(QString(), encoding, true)
           + encodeString(text, encoding, false);
}

QByteArray makeUserUrlFrame(const QString& url)
{
    // The two zero bytes are the Latin-1 encoding byte and the terminator of the empty
    // description; the URL follows.
    return QByteArray(2, '\0') + urlBytes(url);
}

QByteArray makeUrlFrame(const QString& url) { return urlBytes(url); }

QByteArray makeCounterFrame(const QString& text)
{
    QByteArray number = decimalToBytes(text);
    // Text that is not decimal, and "0", give an empty number and so four zero bytes.
    if (number.size() < 4)
        number.prepend(QByteArray(4 - number.size(), '\0'));
    return number;
}

QByteArray makeValueFrame(const QByteArray& id, const QString& text)
{
    if (id.startsWith('W') && id != "WXXX")
        return makeUrlFrame(text);
    return makeTextFrame(text);
}

QByteArray urlBytes(const QString& url)
{
    QByteArray out;
    // Works on code points, so a character outside the BMP becomes its four UTF-8 bytes. Example:
    // "é" becomes "%C3%A9".
    for (char32_t cp : url.toUcs4()) {
        if (cp < 0x80) {
            out.append(static_cast<char>(cp));
            continue;
        }
        const QByteArray utf8 = QString::fromUcs4(&cp, 1).toUtf8();
        for (char b : utf8)
            out.append('%').append(QByteArray::number(static_cast<uint8_t>(b), 16).toUpper().rightJustified(2, '0'));
    }
    return out;
}

QByteArray MapV22FrameID(const QByteArray& id)
{
    static const char* const table[][2] = {
        {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"},
        {"EQU", "EQUA"}, {"GEO", "GEOB"}, {"IPL", "IPLS"}, {"MCI", "MCDI"}, {"MLL", "MLLT"},
        {"PIC", "APIC"}, {"POP", "POPM"}, {"REV", "RVRB"}, {"RVA", "RVAD"}, {"SLT", "SYLT"},
        {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"}, {"TCM", "TCOM"}, {"TCO", "TCON"},
        {"TCP", "TCMP"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"}, {"TEN", "TENC"},
        {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"},
        {"TMT", "TMED"}, {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"},
        {"TOT", "TOAL"}, {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"},
        {"TPA", "TPOS"}, {"TPB", "TPUB"}, {"TRC", "TSRC"}, {"TRD", "TRDA"}, {"TRK", "TRCK"},
        {"TS2", "TSO2"}, {"TSA", "TSOA"}, {"TSC", "TSOC"}, {"TSI", "TSIZ"}, {"TSP", "TSOP"},
        {"TSS", "TSSE"}, {"TST", "TSOT"}, {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"},
        {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"}, {"ULT", "USLT"},
        {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"},
        {"WPB", "WPUB"}, {"WXX", "WXXX"},
    };
    // The lookup is a linear scan for an exact match. An ID not in the table gives an empty
    // result, which convertV22Frame takes as having no version 2.3 form.
    for (const auto& row : table)
        if (id == row[0])
            return QByteArray(row[1]);
    return {};
}

std::vector<RawFrame> convertV22Frame(const QByteArray& id3, const QByteArray& data)
{
    const QByteArray id = MapV22FrameID(id3);
    if (id.isEmpty())
        return {};
    // Only PIC changes its data; every other frame keeps its bytes under the new ID.
    if (id != "APIC")
        return {{id, data}};
    // PIC: encoding, three-letter image format, picture type, description,
    // picture. APIC names a MIME type in place of the format.
    if (data.size() < 5)
        return {};
    const QByteArray format = data.mid(1, 3).toUpper();
    QByteArray mime;
    // Example: "jpg" or "JPG" gives "image/jpeg", "PNG" gives "image/png", and "-->" is kept
    // unchanged.
    if (format == "JPG")
        mime = "image/jpeg";
    else if (format == "-->")
        mime = "-->";
    else
        mime = "image/" + data.mid(1, 3).toLower();
    // The new data is the encoding byte, the terminated MIME type, then everything from the
    // picture type on, unchanged.
    return {{id, data.left(1) + mime + '\0' + data.mid(4)}};
}

std::vector<RawFrame> convertV24Frame(const QByteArray& id, const QByteArray& data)
{
    if (id == "SEEK" || id == "ASPI")
        return {};
    // Empty data, or data with an unknown encoding byte, is copied unchanged.
    if (data.isEmpty())
        return {{id, data}};
    const uint8_t encoding = byteAt(data, 0);
    if (!knownEncoding(encoding))
        return {{id, data}};
    // One state serves all strings of the frame, so a BOM seen once sets the order of later
    // strings.
    Utf16State state;

    // Date frames are rebuilt whatever their encoding. A stamp that does not begin with four
    // digits keeps its own ID and is only re-encoded.
    if (id == "TDRC" || id == "TDOR") {
        const QString stamp = textFrameText(data);
        const QString year = stamp.left(4);
        bool ok = year.size() == 4;
        for (QChar c : year)
            ok = ok && c.isDigit();
        if (!ok)
            return {{id, makeTextFrame(stamp)}};
        if (id == "TDOR")
            return {{"TORY", makeTextFrame(year)}};
        std::vector<RawFrame> out{{"TYER", makeTextFrame(year)}};
        const QStringView s(stamp);
        // A stamp of the form YYYY-MM-DD adds TDAT as DDMM, and YYYY-MM-DDTHH:MM also adds TIME as
        // HHMM.
        if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-')
            out.push_back({"TDAT", makeTextFrame(s.mid(8, 2).toString() + s.mid(5, 2).toString())});
        if (s.size() >= 16 && s[10] == u'T' && s[13] == u':')
            out.push_back({"TIME", makeTextFrame(s.mid(11, 2).toString() + s.mid(14, 2).toString())});
        return out;
    }

    // The description is kept apart; only the values after it are joined with '/'.
    if (id == "TXXX") {
        qsizetype pos = 1;
        const QString description = readStringImpl(data, pos, encoding, state, nullptr);
        const QStringList values = readValues(data, pos, encoding, state);
        // Encodings 0 and 1 with at most one value are already valid and are kept byte for byte.
        // Other TXXX data is re-encoded.
        if (encoding < Utf16BE && values.size() <= 1)
            return {{id, data}};
        const QString value = values.join(QLatin1Char('/'));
        // One encoding byte covers both strings, so it is chosen for the two together.
        const uint8_t e = encodingFor(description + value);
        return {{id, char(e) + encodeString(description, e, true) + encodeString(value, e, false)}};
    }
    if (id.startsWith('T')) {
        const QStringList values = readValues(data, 1, encoding, state);
        if (encoding < Utf16BE && values.size() <= 1)
            return {{id, data}};
        return {{id, makeTextFrame(values.join(QLatin1Char('/')))}};
    }
    // From here only encodings 2 and 3 remain. Frames not handled below keep their data as it is.
    if (encoding < Utf16BE)
        return {{id, data}};

    // The language takes bytes 1 to 3. COMM or USLT data shorter than 4 bytes is copied unchanged
    // at the end.
    if ((id == "COMM" || id == "USLT") && data.size() >= 4) {
        qsizetype pos = 4;
        const QString description = readStringImpl(data, pos, encoding, state, nullptr);
        const QString text = readStringImpl(data, pos, encoding, state, nullptr);
        const uint8_t e = encodingFor(description + text);
        return {{id, char(e) + data.mid(1, 3) + encodeString(description, e, true) + encodeString(text, e, false)}};
    }
    if (id == "WXXX") {
        qsizetype pos = 1;
        const QString description = readStringImpl(data, pos, encoding, state, nullptr);
        const uint8_t e = encodingFor(description);
        // The URL after the description is Latin-1, so its bytes are copied as they are.
        return {{id, char(e) + encodeString(description, e, true) + data.mid(pos)}};
    }
    if (id == "APIC" || id == "GEOB") {
        qsizetype pos = 1;
        // The MIME type is Latin-1 and ends at the first zero byte whatever the encoding; without
        // that zero byte the frame is copied unchanged.
        const qsizetype mimeEnd = data.indexOf('\0', pos);
        if (mimeEnd < 0)
            return {{id, data}};
        pos = mimeEnd + 1;
        QByteArray head = data.mid(1, pos - 1); // MIME type with its terminator
        QStringList texts;
        if (id == "APIC") {
            if (pos >= data.size())
                return {{id, data}};
            // The picture-type byte between the MIME type and the description is copied into head
            // untouched.
            head.append(data[pos++]); // picture type
            texts << readStringImpl(data, pos, encoding, state, nullptr);
        } else {
            texts << readStringImpl(data, pos, encoding, state, nullptr); // file name
            texts << readStringImpl(data, pos, encoding, state, nullptr); // description
        }
        const uint8_t e = encodingFor(texts.join(QString()));
        QByteArray out = char(e) + head;
        for (const QString& t : texts)
            out += encodeString(t, e, true);
        // The remaining bytes, the picture or object data, are appended unchanged.
        return {{id, out + data.mid(pos)}};
    }
    return {{id, data}};
}

} // namespace app::id3v2
