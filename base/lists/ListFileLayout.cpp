#include "base/lists/ListFileLayout.h"

#include <algorithm>

namespace app {
namespace {

const QByteArray kItemBytes = QByteArrayLiteral("<ITEM>");

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

void ListFileLayout::addShown(const StoredRecord& record)
{
    Origin origin;
    // The text in front of the first "<ITEM>" can be a record too; written
    // anywhere else it needs the tag that starts a record.
    origin.record = {record.bytes.startsWith(kItemBytes) ? record.bytes : kItemBytes + record.bytes, record.text};
    origin.fields = BuildListRecord(StoredFields(record));
    m_rows.push_back(origin);
}

void ListFileLayout::addHidden(const StoredRecord& record)
{
    // Hidden, the text in front of the first "<ITEM>" stays in front, without one.
    const QString text = record.bytes.startsWith(kItemBytes) ? record.text : record.text.mid(kItemBytes.size());
    m_hidden.push_back({int(m_rows.size()), {record.bytes, text}});
}

void ListFileLayout::swapRows(int a, int b)
{
    if (a < 1 || b < 1 || a == b)
        return;
    if (std::max(a, b) > m_rows.size())
        m_rows.resize(std::max(a, b));
    std::swap(m_rows[a - 1], m_rows[b - 1]);
}

void ListFileLayout::removeRow(int row)
{
    if (row < 1)
        return;
    if (row <= m_rows.size())
        m_rows.remove(row - 1);
    for (Hidden& h : m_hidden)
        if (h.after >= row)
            --h.after;
}

QStringList ListFileLayout::hiddenTexts() const
{
    QStringList out;
    for (const Hidden& h : m_hidden)
        out << h.record.text;
    return out;
}

void ListFileLayout::toUtf8()
{
    for (Hidden& h : m_hidden)
        h.record.bytes = h.record.text.toUtf8();
    for (std::optional<Origin>& o : m_rows)
        if (o)
            o->record.bytes = o->record.text.toUtf8();
    m_encoding = ListEncoding::Utf8;
}

QByteArray ListFileLayout::fileBytes(const QVector<ListRecord>& rows)
{
    // The pieces in file order: a kept record or the text of a row written anew.
    struct Piece {
        const Kept* kept = nullptr;
        QString fresh;
    };
    QVector<Piece> pieces;
    pieces.reserve(rows.size() + m_hidden.size());
    const int count = int(rows.size());
    qsizetype next = 0;
    for (int row = 0; row <= count; ++row) {
        if (row > 0) {
            const QString fresh = BuildListRecord(rows[row - 1]);
            const std::optional<Origin>* origin = row <= m_rows.size() ? &m_rows[row - 1] : nullptr;
            if (origin && *origin && (*origin)->fields == fresh)
                pieces.push_back({&(*origin)->record, {}});
            else
                pieces.push_back({nullptr, fresh});
        }
        // Hidden records behind more rows than there are stay at the end.
        while (next < m_hidden.size() && std::min(m_hidden[next].after, count) <= row)
            pieces.push_back({&m_hidden[next++].record, {}});
    }

    if (m_encoding == ListEncoding::Windows1252) {
        QByteArray out;
        bool encoded = true;
        for (const Piece& p : pieces) {
            if (p.kept) {
                out += p.kept->bytes;
            } else if (const std::optional<QByteArray> bytes = EncodeWindows1252(p.fresh)) {
                out += *bytes;
            } else {
                encoded = false;
                break;
            }
        }
        out += "\r\n";
        // Bytes that would read back as UTF-8 would read back as other text.
        if (encoded && (isAscii(out) || !IsUtf8Text(out)))
            return out;
        toUtf8(); // the kept pieces' bytes change in place
    }
    QByteArray out;
    for (const Piece& p : pieces)
        out += p.kept ? p.kept->bytes : p.fresh.toUtf8();
    out += "\r\n";
    return out;
}

} // namespace app
