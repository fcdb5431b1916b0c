#pragma once
// The settings store's files: one per root key, in the registry export format
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Kelvarin\Trevanto\General]
//   "name"="text"            (REG_SZ; \ and " escaped with a backslash)
//   "n"=dword:0000000d       (REG_DWORD)
//   "b"=hex:01,02            (REG_BINARY)
//   "e"=hex(2):25,00,...     (any other type: its data bytes, UTF-16LE for texts)
//   @="..."                  (the key's unnamed value)
//
// loaded whole into a tree of keys for each operation and written back whole
// through a temporary file that replaces the old one.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace app {

// The per-user Run key, which lives in the autostart folder, not in user.reg.
inline const QString kRunKeyPath = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");

struct RegStoredValue {
    QString name;
    uint32_t type = 0;
    QByteArray data;  // the raw data; texts as UTF-16LE with their NUL
};

// One key: its values in creation order, its subkeys sorted without case.
class RegKeyNode {
public:
    QString name;
    bool isRunKey = false;  // values come from the autostart folder
    std::vector<RegStoredValue> values;
    std::vector<std::unique_ptr<RegKeyNode>> children;

    RegKeyNode* child(const QString& childName) const;
    RegKeyNode* ensureChild(const QString& childName);
    // The key at path below this one (this one for an empty path), or nullptr.
    RegKeyNode* find(const QStringList& path);
    RegKeyNode* ensurePath(const QStringList& path);
    const RegStoredValue* value(const QString& valueName) const;
    void setValue(const RegStoredValue& v);  // replaces a value of that name, keeping its spelling
    bool removeValue(const QString& valueName);
    bool removeChild(const QString& childName);
};

// One [section] of a .reg text with its values, in file order.
struct RegSection {
    int32_t hkey = 0;
    QStringList path;  // below the root key
    std::vector<RegStoredValue> values;
};

// Key path pieces of a backslash-separated path; empty pieces are dropped.
QStringList SplitKeyPath(const QString& path);

// True when a key or value name can be kept in a store file (no NUL, CR or LF).
bool IsStorableName(const QString& name);

// "HKEY_LOCAL_MACHINE" for HKEY_LOCAL_MACHINE ...; empty for an unknown root.
QString RootKeyName(int32_t hkey);

// Texts as registry data: UTF-16LE; FromRegText stops at nothing (NULs stay).
QByteArray ToRegText(const QString& text);
QString FromRegText(const QByteArray& data);
// The text of REG_SZ / REG_EXPAND_SZ data, without its final NUL.
QString RegSzText(const QByteArray& data);

// Decodes the bytes of a .reg file (UTF-8, with or without BOM, or UTF-16 with
// BOM); false when they are not valid text.
bool DecodeRegBytes(const QByteArray& bytes, QString& text);
// Parses a .reg text; on failure error says what and on which line.
bool ParseRegText(const QString& text, std::vector<RegSection>& sections, QString* error);
// The whole file text of one root key's tree.
QString SerializeHive(int32_t hkey, const RegKeyNode& root);

// The store file of a root key in app::ConfigFolder(); empty for a root key
// that has none.
QString HiveFilePath(int32_t hkey);
// Reads a root key's tree fresh from its file (an empty tree when the file does
// not exist). nullptr when the file cannot be read or parsed; error says why.
std::unique_ptr<RegKeyNode> LoadHive(int32_t hkey, QString* error = nullptr);
// Replaces the root key's file atomically with the tree; on failure the old
// file stays and error (when given) holds the system's reason.
bool SaveHive(int32_t hkey, const RegKeyNode& root, QString* error = nullptr);

} // namespace app
