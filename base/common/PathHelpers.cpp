/*
 * Pure text work on POSIX paths with no file-system access. nameStart and lastDot find the last
 * path part and its last dot, and the split functions build on them; the two name cleaners test
 * each character against a fixed set.
 */
#include "base/common/PathHelpers.h"

#include <iterator>

namespace app {
namespace {

// Where the last path part begins.
qsizetype nameStart(const QString& path)
{
    // With no "/", lastIndexOf gives -1, so the name starts at 0 and the whole path is the name.
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

// The position of the last "." of the last path part, or -1.
qsizetype lastDot(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot in front of the name start lies in a folder: for "a.b/c", the dot at 1 comes before
    // the name at 4, so the result is -1.
    return dot >= nameStart(path) ? dot : -1;
}

// The characters MakeValidFileName replaces.
constexpr char16_t kNotInFileNames[] =
    u"!/\\;:, $+&[](){}?*|<>\u05D6\uF893\u20AC@\u00A8~\u00B4`=%\u00BD#\u00A3'\"\u05D9";
// Keeps the set's size equal to the 37 stated in the header; the terminating NUL is not counted.
static_assert(std::size(kNotInFileNames) - 1 == 37);

} // namespace

QString GetFileName(const QString& path)
{
    return path.mid(nameStart(path));
}

QString GetFilePath(const QString& path)
{
    return path.left(nameStart(path));
}

QString GetFileFolder(const QString& path)
{
    // Unlike GetFilePath, a path that names a folder ("/x/") gives the empty text here.
    if (path.endsWith(QLatin1Char('/')))
        return {};
    return GetFilePath(path);
}

QString GetFileExt(const QString& path)
{
    const qsizetype dot = lastDot(path);
    // Takes at most 12 characters after the dot: "a.abcdefghijklmn" gives "abcdefghijkl".
    return dot < 0 ? QString() : path.mid(dot + 1, 12);
}

QString GetExtension(const QString& fileName)
{
    const qsizetype dot = lastDot(fileName);
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

QString RemoveExtension(const QString& fileName)
{
    const qsizetype dot = lastDot(fileName);
    return dot < 0 ? fileName : fileName.left(dot);
}

QString MakeValidFileName(const QString& text)
{
    // Built once from the array, without its terminating NUL.
    static const QString bad = QString::fromUtf16(kNotInFileNames, std::size(kNotInFileNames) - 1);
    QString out = text;
    // Replaces code unit by code unit in the copy, so the result has the same length as the text.
    for (QChar& c : out)
        if (bad.contains(c))
            c = QLatin1Char('-');
    return out;
}

bool IsValidFileName(const QString& text)
{
    static const QString bad = QStringLiteral("/\\:?*<>\"|");
    for (QChar c : text)
        if (bad.contains(c))
            return false;
    return true;
}

} // namespace app
