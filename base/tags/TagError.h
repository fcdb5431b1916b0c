#pragma once
// The error value raised by the tag classes: a number, a description and the
// source text "<executable name>.<class name>".
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace app {

class TagError : public std::exception {
public:
    TagError(int32_t number, QString description, QString source);

    int32_t number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }

    // The description, directly followed by "(", the number and ")".
    QString displayText() const;

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int32_t m_number;
    QString m_description;
    QString m_source;
    std::string m_what;
};

// Numbers of the errors the tag classes raise themselves. Failures of the
// file system carry the number of the QFileDevice::FileError they came from.
namespace tagerr {
// Update of an empty file: "<path> is not a valid MP3 file."
inline constexpr int32_t NotValidMp3 = static_cast<int32_t>(0x80041001u);
// A frame store lookup that found nothing.
inline constexpr int32_t InvalidArgument = 5;
// A frame position outside 1 to FrameCount.
inline constexpr int32_t SubscriptOutOfRange = 9;
// A stored frame ID that cannot be written as a frame header.
inline constexpr int32_t InvalidFrameId = static_cast<int32_t>(0x80041002u);
// A tag larger than the 28-bit size field holds.
inline constexpr int32_t TagTooLarge = static_cast<int32_t>(0x80041003u);
// An undo of a write that finds the file changed since that write.
inline constexpr int32_t FileChanged = static_cast<int32_t>(0x80041004u);
} // namespace tagerr

// "<executable name without extension>.<className>".
QString TagErrorSource(const char* className);

} // namespace app
