#include "support/QtPrinters.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <ostream>
#include <string_view>

namespace {

// The bytes in double quotes, on one line: quotes, backslashes and control
// characters escaped, and bytes above ASCII too unless they are UTF-8 text.
void printQuoted(std::string_view bytes, bool utf8, std::ostream* os)
{
    *os << '"';
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F || (c > 0x7F && !utf8)) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                *os << hex;
            } else {
                *os << ch;
            }
        }
    }
    *os << '"';
}

} // namespace

QT_BEGIN_NAMESPACE

void PrintTo(const QString& text, std::ostream* os)
{
    const QByteArray utf8 = text.toUtf8();
    printQuoted(std::string_view(utf8.constData(), size_t(utf8.size())), true, os);
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    printQuoted(std::string_view(bytes.constData(), size_t(bytes.size())), false, os);
}

QT_END_NAMESPACE
