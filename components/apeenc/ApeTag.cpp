/*
 * Builds an APEv2 tag as one byte array: a 32-byte header, the non-empty text items sorted by
 * encoded size, then a 32-byte footer. The footer repeats the header's size and item count and
 * differs only in that the is-header flag is clear.
 */
#include "components/apeenc/ApeTag.h"

#include <QtEndian>

#include <algorithm>

namespace app::ape::detail {

namespace {

constexpr quint32 kTagVersion = 2000;
constexpr quint32 kFlagHasHeader = 1u << 31;
constexpr quint32 kFlagIsHeader = 1u << 29;
constexpr int kFrameBytes = 32;

void appendLe32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// 8 magic bytes, four 32-bit little-endian fields and 8 zero bytes make up the 32 bytes counted as
// kFrameBytes.
QByteArray headerOrFooter(quint32 tagSize, quint32 itemCount, bool isHeader)
{
    QByteArray out("APETAGEX");
    appendLe32(out, kTagVersion);
    appendLe32(out, tagSize);
    appendLe32(out, itemCount);
    appendLe32(out, kFlagHasHeader | (isHeader ? kFlagIsHeader : 0u));
    out.append(8, '\0');
    return out;
}

} // namespace

QByteArray buildApeTag(const std::vector<std::pair<QString, QString>>& items)
{
    std::vector<QByteArray> encoded;
    for (const auto& [key, value] : items) {
        if (value.isEmpty())
            continue;
        const QByteArray k = key.toLatin1();
        const QByteArray v = value.toUtf8();
        QByteArray item;
        // The length is the value's UTF-8 byte count, not its character count.
        appendLe32(item, static_cast<quint32>(v.size()));
        appendLe32(item, 0); // UTF-8 text, read/write
        item.append(k);
        item.append('\0');
        item.append(v);
        encoded.push_back(item);
    }
    if (encoded.empty())
        return {};
    // Readers prefer the short items first.
    std::stable_sort(encoded.begin(), encoded.end(),
                     [](const QByteArray& a, const QByteArray& b) { return a.size() < b.size(); });

    QByteArray body;
    for (const QByteArray& item : encoded)
        body.append(item);
    const auto count = static_cast<quint32>(encoded.size());
    // The size counts the items and the footer, not the header.
    const auto size = static_cast<quint32>(body.size() + kFrameBytes);
    // With one item, Title = "Song", the item is 4+4+5+1+4 = 18 bytes, so size is 50 and the whole
    // tag is 82 bytes.
    return headerOrFooter(size, count, true) + body + headerOrFooter(size, count, false);
}

} // namespace app::ape::detail
