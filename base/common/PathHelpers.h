#pragma once
// Splitting paths and file names, and cleaning file names.
//
// Paths are POSIX paths: "/" separates their parts, a leading "/" is the root
// and is kept, "\" is an ordinary character. A folder these helpers return
// ends with "/". Comparisons are exact (with case).
#include <QString>

namespace app {

// The part after the last "/"; the whole text when there is none; the empty
// text when the path ends with "/" or is empty.
QString GetFileName(const QString& path);

// The folder part with its trailing "/": everything up to and including the
// last "/"; the empty text when the path holds no "/".
QString GetFilePath(const QString& path);

// The folder in front of the file name; the empty text when the path ends
// with "/" or holds no "/".
QString GetFileFolder(const QString& path);

// The text after the last "." of the last path part, at most 12 characters;
// the empty text when that part holds no ".".
QString GetFileExt(const QString& path);

// The text after the last "." of the last path part; the empty text when it
// holds no "." or ends with ".".
QString GetExtension(const QString& fileName);

// The name without its last extension (a.b.mp3 gives a.b); a name without
// "." stays whole. Dots in folder names are left alone.
QString RemoveExtension(const QString& fileName);

// The text with each of 37 characters that do not belong in a file name
// (blank, punctuation, brackets and a few symbols) replaced by "-".
QString MakeValidFileName(const QString& text);

// False when the text holds / \ : ? * < > " or |; the empty text is valid.
bool IsValidFileName(const QString& text);

} // namespace app
