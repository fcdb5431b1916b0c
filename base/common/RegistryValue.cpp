/*
 * Converts the one value a RegValue holds into text, bytes or an integer, each switch going by
 * kind(); integers travel as four little-endian bytes, and toInt reverses what toBytes writes.
 */
#include "base/common/RegistryValue.h"

namespace app {

QString RegValue::toText() const
{
    switch (kind()) {
    case Kind::Empty: return {};
    case Kind::Text: return std::get<QString>(m_v);
    case Kind::Bytes: return QString::fromUtf8(std::get<QByteArray>(m_v));
    case Kind::Int: return QString::number(std::get<int32_t>(m_v));
    }
    return {};
}

QByteArray RegValue::toBytes() const
{
    switch (kind()) {
    case Kind::Empty: return {};
    case Kind::Text: return std::get<QString>(m_v).toUtf8();
    case Kind::Bytes: return std::get<QByteArray>(m_v);
    case Kind::Int: {
        // For example, 0x01020304 gives the bytes 04 03 02 01, and -1 gives FF FF FF FF through
        // the unsigned cast.
        const auto u = static_cast<uint32_t>(std::get<int32_t>(m_v));
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
        return b;
    }
    }
    return {};
}

int32_t RegValue::toInt(bool* ok) const
{
    bool good = true;
    int32_t result = 0;
    switch (kind()) {
    case Kind::Empty: break;
    case Kind::Text: result = std::get<QString>(m_v).trimmed().toInt(&good); break;
    case Kind::Int: result = std::get<int32_t>(m_v); break;
    case Kind::Bytes: {
        const QByteArray& b = std::get<QByteArray>(m_v);
        // Only exactly four bytes convert. Any failure returns 0 with ok false, while Empty gives
        // 0 with ok true.
        good = b.size() == 4;
        if (good) {
            uint32_t u = 0;
            for (int i = 0; i < 4; ++i)
                u |= static_cast<uint32_t>(static_cast<uint8_t>(b[i])) << (8 * i);
            result = static_cast<int32_t>(u);
        }
        break;
    }
    }
    if (ok)
        *ok = good;
    return good ? result : 0;
}

} // namespace app
