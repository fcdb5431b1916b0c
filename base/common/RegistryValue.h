#pragma once
// The value that the settings store reads and writes: empty, a text, a byte
// array or a 32-bit integer, plus the store's type codes, root keys and
// result codes (the numbers the registry has always used).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

namespace app {

// Root keys ("hives").
inline constexpr int32_t HKEY_CLASSES_ROOT = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t HKEY_CURRENT_USER = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t HKEY_USERS = static_cast<int32_t>(0x80000003u);

// Value type codes.
inline constexpr int32_t REG_NONE = 0;
inline constexpr int32_t REG_SZ = 1;
inline constexpr int32_t REG_EXPAND_SZ = 2;
inline constexpr int32_t REG_BINARY = 3;
inline constexpr int32_t REG_DWORD = 4;
inline constexpr int32_t REG_MULTI_SZ = 7;

// Result codes of DeleteValue and DeleteKey.
inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_BADDB = 1009;               // the store file cannot be parsed
inline constexpr int32_t ERROR_REGISTRY_IO_FAILED = 1016;  // the store file cannot be written

class RegValue {
public:
    enum class Kind { Empty, Text, Bytes, Int };

    RegValue() = default;
    RegValue(const QString& text) : m_v(text) {}
    RegValue(const char* text) : m_v(QString::fromUtf8(text)) {}
    RegValue(const QByteArray& bytes) : m_v(bytes) {}
    RegValue(int32_t number) : m_v(number) {}

    Kind kind() const { return static_cast<Kind>(m_v.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isText() const { return kind() == Kind::Text; }
    bool isBytes() const { return kind() == Kind::Bytes; }
    bool isInt() const { return kind() == Kind::Int; }

    // The value converted to a text: an integer in decimal, bytes as UTF-8,
    // empty as the empty text.
    QString toText() const;
    // The value converted to bytes: a text as UTF-8, an integer as four bytes
    // least significant first, empty as no bytes.
    QByteArray toBytes() const;
    // The value converted to a 32-bit integer; ok is false when it does not
    // convert (a text that is not a whole number, bytes that are not four).
    int32_t toInt(bool* ok = nullptr) const;

    bool operator==(const RegValue& other) const = default;

private:
    std::variant<std::monostate, QString, QByteArray, int32_t> m_v;
};

} // namespace app
