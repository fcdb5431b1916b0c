/*
 * Holds registry keys and values in memory as a tree and stores each supported root key as a .reg
 * text file in the config folder. LoadHive reads the file, DecodeRegBytes turns its bytes into
 * text, ParseRegText splits that into sections, and each section is merged into a RegKeyNode tree
 * through ensurePath and setValue. SaveHive goes the other way, through SerializeHive, appendKey
 * and appendValueLine, and writes with saveTextFile. Key and value names compare without case
 * throughout. For HKEY_CURRENT_USER the Run key is always present in a loaded tree, empty, and it
 * is never written out.
 */
#include "base/common/RegistryHive.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

#include "base/common/AppPaths.h"
#include "base/common/RegistryValue.h"
#include "base/common/TextFiles.h"

namespace app {
namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
// The width at which appendValueLine wraps a hex list onto continuation lines.
constexpr int kLineWidth = 80;

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int32_t rootKeyFromName(const QString& name)
{
    // 0 marks a name that is none of the four roots; ParseRegText rejects it.
    for (int32_t h : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
        if (sameName(name, RootKeyName(h)))
            return h;
    return 0;
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
bool readQuoted(const QString& s, qsizetype& pos, QString& out, QString& why)
{
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        const QChar c = s[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        if (c == QLatin1Char('\\')) {
            if (pos + 1 >= s.size() || (s[pos + 1] != QLatin1Char('\\') && s[pos + 1] != QLatin1Char('"'))) {
                why = QStringLiteral("a backslash in a quoted text must be followed by \\ or \"");
                return false;
            }
            // Steps over the backslash, so the escaped character is the one appended.
            ++pos;
        }
        out += s[pos];
    }
    why = QStringLiteral("a quoted text has no closing quote");
    return false;
}

QString quoted(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

bool parseHexBytes(const QString& list, QByteArray& out, QString& why)
{
    out.clear();
    const QString trimmed = list.trimmed();
    // "hex:" with nothing after it gives an empty value, not an error.
    if (trimmed.isEmpty())
        return true;
    for (const QString& piece : trimmed.split(QLatin1Char(','))) {
        const QString t = piece.trimmed();
        bool ok = false;
        const uint v = t.toUInt(&ok, 16);
        // toUInt fails on an empty piece, so ",," and a trailing "," are rejected; the size test
        // rejects three or more digits such as "100", which would not fit a byte.
        if (!ok || t.size() > 2) {
            why = QStringLiteral("\"%1\" is not a hexadecimal byte").arg(t);
            return false;
        }
        out.append(static_cast<char>(v));
    }
    return true;
}

// A REG_SZ whose data is exactly a plain one-line text and its NUL.
bool plainText(const RegStoredValue& v, QString& text)
{
    // Less than two bytes cannot hold the terminating UTF-16 NUL.
    if (v.type != static_cast<uint32_t>(REG_SZ) || v.data.size() < 2)
        return false;
    text = FromRegText(v.data.left(v.data.size() - 2));
    if (text.contains(QChar(0)) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return false;
    // The data must encode back to exactly the same bytes. An odd size fails: with 5 bytes, 3 are
    // decoded into one character (the lone byte is dropped), which encodes to 2 + 2 = 4 bytes, not
    // 5. Such data is written as hex instead.
    return ToRegText(text) + QByteArray(2, '\0') == v.data;
}

void appendValueLine(QString& out, const RegStoredValue& v)
{
    QString line = v.name.isEmpty() ? QStringLiteral("@=") : quoted(v.name) + QLatin1Char('=');
    QString text;
    if (plainText(v, text)) {
        out += line + quoted(text) + QStringLiteral("\r\n");
        return;
    }
    if (v.type == static_cast<uint32_t>(REG_DWORD) && v.data.size() == 4) {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(v.data[i])) << (8 * i);
        out += line + QStringLiteral("dword:%1\r\n").arg(u, 8, 16, QLatin1Char('0'));
        return;
    }
    line += v.type == static_cast<uint32_t>(REG_BINARY) ? QStringLiteral("hex:")
                                                        : QStringLiteral("hex(%1):").arg(v.type, 0, 16);
    for (qsizetype i = 0; i < v.data.size(); ++i) {
        line += QStringLiteral("%1").arg(static_cast<uint8_t>(v.data[i]), 2, 16, QLatin1Char('0'));
        if (i + 1 < v.data.size()) {
            line += QLatin1Char(',');
            // Breaks after a comma once the line passes 76 characters and ends it with "\";
            // continuation lines start with two blanks. ParseRegText joins such lines back
            // together.
            if (line.size() > kLineWidth - 4) {  // room for "xx,\"
                out += line + QStringLiteral("\\\r\n");
                line = QStringLiteral("  ");
            }
        }
    }
    out += line + QStringLiteral("\r\n");
}

void appendKey(QString& out, const RegKeyNode& node, const QString& fullName, bool isRoot)
{
    if (node.isRunKey)
        return;
    // The root's own header appears only when it holds values, while any other key gets one even
    // when empty, so empty keys come back on the next load.
    if (!isRoot || !node.values.empty()) {
        out += QLatin1Char('[') + fullName + QStringLiteral("]\r\n");
        for (const RegStoredValue& v : node.values)
            appendValueLine(out, v);
        out += QStringLiteral("\r\n");
    }
    // Child keys are written in the order in which they are stored.
    for (const auto& c : node.children)
        appendKey(out, *c, fullName + QLatin1Char('\\') + c->name, false);
}

} // namespace

RegKeyNode* RegKeyNode::child(const QString& childName) const
{
    for (const auto& c : children)
        if (sameName(c->name, childName))
            return c.get();
    return nullptr;
}

RegKeyNode* RegKeyNode::ensureChild(const QString& childName)
{
    if (RegKeyNode* c = child(childName))
        return c;
    auto node = std::make_unique<RegKeyNode>();
    node->name = childName;
    // Inserts before the first child whose name sorts after the new one, without case, so children
    // that ensureChild adds stay in name order.
    auto at = std::find_if(children.begin(), children.end(), [&](const auto& c) {
        return c->name.compare(childName, Qt::CaseInsensitive) > 0;
    });
    return children.insert(at, std::move(node))->get();
}

RegKeyNode* RegKeyNode::find(const QStringList& path)
{
    RegKeyNode* node = this;
    for (const QString& piece : path) {
        // An empty path gives this node itself.
        node = node->child(piece);
        if (!node)
            return nullptr;
    }
    return node;
}

RegKeyNode* RegKeyNode::ensurePath(const QStringList& path)
{
    RegKeyNode* node = this;
    for (const QString& piece : path)
        node = node->ensureChild(piece);
    return node;
}

const RegStoredValue* RegKeyNode::value(const QString& valueName) const
{
    for (const RegStoredValue& v : values)
        if (sameName(v.name, valueName))
            return &v;
    return nullptr;
}

void RegKeyNode::setValue(const RegStoredValue& v)
{
    // An existing value keeps its place and the spelling of its old name; only its type and data
    // change.
    for (RegStoredValue& old : values) {
        if (sameName(old.name, v.name)) {
            old.type = v.type;
            old.data = v.data;
            return;
        }
    }
    values.push_back(v);
}

bool RegKeyNode::removeValue(const QString& valueName)
{
    auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return sameName(v.name, valueName); });
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

bool RegKeyNode::removeChild(const QString& childName)
{
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return sameName(c->name, childName); });
    if (it == children.end())
        return false;
    children.erase(it);
    return true;
}

QStringList SplitKeyPath(const QString& path)
{
    // Empty parts are dropped: "A\\\\B\\" gives "A" and "B".
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool IsStorableName(const QString& name)
{
    return !name.contains(QChar(0)) && !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n'));
}

QString RootKeyName(int32_t hkey)
{
    switch (hkey) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    default: return {};
    }
}

QByteArray ToRegText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        // Each code unit becomes two bytes, low byte first (UTF-16LE).
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

QString FromRegText(const QByteArray& data)
{
    QString out;
    out.reserve(data.size() / 2);
    // A trailing odd byte is ignored.
    for (qsizetype i = 0; i + 1 < data.size(); i += 2)
        out += QChar(static_cast<char16_t>(static_cast<uint8_t>(data[i]) | (static_cast<uint8_t>(data[i + 1]) << 8)));
    return out;
}

QString RegSzText(const QByteArray& data)
{
    QString s = FromRegText(data);
    // Removes one trailing NUL only.
    if (s.endsWith(QChar(0)))
        s.chop(1);
    return s;
}

bool DecodeRegBytes(const QByteArray& bytes, QString& text)
{
    QStringConverter::Encoding enc = QStringConverter::Utf8;
    // A byte order mark picks UTF-16; without one the bytes are read as UTF-8.
    if (bytes.startsWith("\xFF\xFE"))
        enc = QStringConverter::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        enc = QStringConverter::Utf16BE;
    QStringDecoder decoder(enc);  // skips a byte order mark
    text = decoder.decode(bytes);
    // An invalid sequence leaves the decoder's error set, and the result is false.
    return !decoder.hasError();
}

bool ParseRegText(const QString& text, std::vector<RegSection>& sections, QString* error)
{
    sections.clear();
    // Accepts CR LF, CR and LF line breaks, even mixed in one text.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    QString why;
    qsizetype i = 0;
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(i + 1).arg(reason);
        return false;
    };

    // Blank lines before the header are skipped; any other first line fails.
    while (i < lines.size() && lines[i].trimmed().isEmpty())
        ++i;
    if (i >= lines.size() || lines[i].trimmed() != kHeader)
        return fail(QStringLiteral("the file does not begin with \"%1\"").arg(kHeader));

    for (++i; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        // A comment is a line whose first character after trimming is ";".
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        if (t.startsWith(QLatin1Char('['))) {
            if (!t.endsWith(QLatin1Char(']')))
                return fail(QStringLiteral("a key line must end with \"]\""));
            const QString inner = t.mid(1, t.size() - 2);
            if (inner.startsWith(QLatin1Char('-')))
                return fail(QStringLiteral("removing keys is not supported"));
            QStringList path = SplitKeyPath(inner);
            // The first part must name a root: "[]" and "[FOO\\Bar]" both fail here.
            const int32_t root = path.isEmpty() ? 0 : rootKeyFromName(path.takeFirst());
            if (!root)
                return fail(QStringLiteral("unknown root key in \"%1\"").arg(inner));
            // A key line opens a section even when no values follow, so LoadHive still creates the
            // key.
            sections.push_back(RegSection{root, path, {}});
            continue;
        }
        if (sections.empty())
            return fail(QStringLiteral("a value comes before the first key"));

        RegStoredValue v;
        qsizetype pos = 0;
        if (t.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (t.startsWith(QLatin1Char('"'))) {
            if (!readQuoted(t, pos, v.name, why))
                return fail(why);
        } else {
            return fail(QStringLiteral("a value line must begin with a quoted name or @"));
        }
        // Blanks are allowed between the name and "=".
        while (pos < t.size() && t[pos].isSpace())
            ++pos;
        if (pos >= t.size() || t[pos] != QLatin1Char('='))
            return fail(QStringLiteral("\"=\" expected after the value name"));
        QString data = t.mid(pos + 1).trimmed();

        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype p = 0;
            QString s;
            if (!readQuoted(data, p, s, why))
                return fail(why);
            // Nothing may follow the closing quote of a text value.
            if (!data.mid(p).trimmed().isEmpty())
                return fail(QStringLiteral("text after the closing quote"));
            v.type = static_cast<uint32_t>(REG_SZ);
            // Stored with its terminating UTF-16 NUL, two zero bytes.
            v.data = ToRegText(s) + QByteArray(2, '\0');
        } else if (data.startsWith(QStringLiteral("dword:"), Qt::CaseInsensitive)) {
            const QString digits = data.mid(6).trimmed();
            bool ok = false;
            const uint u = digits.toUInt(&ok, 16);
            // At most eight digits, so the number fits 32 bits: "dword:000000ff" gives 255.
            if (!ok || digits.isEmpty() || digits.size() > 8)
                return fail(QStringLiteral("dword: needs up to eight hexadecimal digits"));
            v.type = static_cast<uint32_t>(REG_DWORD);
            v.data = RegValue(static_cast<int32_t>(u)).toBytes();
        } else if (data.startsWith(QStringLiteral("hex"), Qt::CaseInsensitive)) {
            const qsizetype colon = data.indexOf(QLatin1Char(':'));
            // The tag is lowercased, so "HEX(7):" is accepted too; a missing colon leaves the tag
            // empty and fails.
            const QString tag = colon < 0 ? QString() : data.left(colon).toLower();
            bool ok = true;
            if (tag == QStringLiteral("hex")) {
                v.type = static_cast<uint32_t>(REG_BINARY);
            } else if (tag.startsWith(QStringLiteral("hex(")) && tag.endsWith(QLatin1Char(')'))) {
                // "hex(7)" gives mid(4, 1), "7", so type 7; "hex()" gives no digits and fails.
                v.type = tag.mid(4, tag.size() - 5).toUInt(&ok, 16);
            } else {
                ok = false;
            }
            if (!ok)
                return fail(QStringLiteral("\"hex:\" or \"hex(type):\" expected"));
            QString list = data.mid(colon + 1).trimmed();
            // A list ending in "\" continues on the next line; i moves along, so the outer loop
            // resumes after the last line used.
            while (list.endsWith(QLatin1Char('\\'))) {
                list.chop(1);
                if (++i >= lines.size())
                    return fail(QStringLiteral("the file ends inside a value"));
                list += lines[i].trimmed();
            }
            if (!parseHexBytes(list, v.data, why))
                return fail(why);
        } else if (data == QStringLiteral("-")) {
            return fail(QStringLiteral("removing values is not supported"));
        } else {
            return fail(QStringLiteral("unknown kind of value data"));
        }
        // A name repeated within a section is added twice; in LoadHive, setValue then leaves the
        // last one in force.
        sections.back().values.push_back(v);
    }
    return true;
}

QString SerializeHive(int32_t hkey, const RegKeyNode& root)
{
    // The header and one blank line, as ParseRegText expects.
    QString out = kHeader + QStringLiteral("\r\n\r\n");
    appendKey(out, root, RootKeyName(hkey), true);
    return out;
}

QString HiveFilePath(int32_t hkey)
{
    // Only these two roots have a file; every other root gives the empty path, which LoadHive and
    // SaveHive refuse.
    if (hkey == HKEY_LOCAL_MACHINE)
        return ConfigFolder() + QStringLiteral("/machine.reg");
    if (hkey == HKEY_CURRENT_USER)
        return ConfigFolder() + QStringLiteral("/user.reg");
    return {};
}

std::unique_ptr<RegKeyNode> LoadHive(int32_t hkey, QString* error)
{
    const QString path = HiveFilePath(hkey);
    auto fail = [&](const QString& why) -> std::unique_ptr<RegKeyNode> {
        if (error)
            *error = path.isEmpty() ? why : path + QStringLiteral(": ") + why;
        return nullptr;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no store for this root key"));

    auto root = std::make_unique<RegKeyNode>();
    QFile file(path);
    // A missing file loads as an empty tree, not as an error.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return fail(file.errorString());
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return fail(file.errorString());
        // A file holding only whitespace also loads as an empty tree.
        if (!bytes.trimmed().isEmpty()) {
            QString text;
            std::vector<RegSection> sections;
            QString why;
            if (!DecodeRegBytes(bytes, text))
                return fail(QStringLiteral("not valid UTF-8 or UTF-16 text"));
            if (!ParseRegText(text, sections, &why))
                return fail(why);
            for (const RegSection& s : sections) {
                // One section for another root fails the whole load, with no partial tree
                // returned.
                if (s.hkey != hkey)
                    return fail(QStringLiteral("holds keys of %1").arg(RootKeyName(s.hkey)));
                RegKeyNode* node = root->ensurePath(s.path);
                for (const RegStoredValue& v : s.values)
                    node->setValue(v);
            }
        }
    }
    if (hkey == HKEY_CURRENT_USER) {
        RegKeyNode* run = root->ensurePath(SplitKeyPath(kRunKeyPath));
        run->isRunKey = true;
        // Whatever the file held under the Run key is discarded; together with appendKey skipping
        // it, that key is never stored.
        run->values.clear();
        run->children.clear();
    }
    return root;
}

bool SaveHive(int32_t hkey, const RegKeyNode& root, QString* error)
{
    const QString path = HiveFilePath(hkey);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no store for this root key");
        return false;
    }
    // The config folder is created first, so a first save does not fail for lack of it.
    if (!QDir().mkpath(ConfigFolder())) {
        if (error)
            *error = QStringLiteral("the folder %1 cannot be created").arg(ConfigFolder());
        return false;
    }
    return saveTextFile(path, SerializeHive(hkey, root), error);
}

} // namespace app
