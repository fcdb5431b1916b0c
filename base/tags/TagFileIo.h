#pragma once
// The file operations the tag classes use, behind a small interface so that a
// test can put a fault into any single step of a read or a rewrite.
//
// The standard implementation works on QFile; a replacement is a
// FileReplacement (base/common/FileReplacement.h): a temporary file in the
// same folder that takes the original's permissions and is renamed over the
// original only by finish(), once every byte reached it.
#include <QString>
#include <QtGlobal>
#include <memory>

namespace app {

class TagFile {
public:
    virtual ~TagFile() = default;

    // The file's length in bytes, or -1 on failure.
    virtual qint64 size() = 0;
    // Reads up to n bytes at pos; returns the count read (fewer only at the
    // end of the file), or -1 on failure.
    virtual qint64 readAt(qint64 pos, char* data, qint64 n) = 0;
    // Writes n bytes at pos (a replacement is written front to back only).
    virtual bool writeAt(qint64 pos, const char* data, qint64 n) = 0;
    // Cuts the file to n bytes.
    virtual bool truncate(qint64 n) = 0;
    // An open file: writes out what is buffered and closes it. A replacement:
    // writes it out, syncs it and renames it over the original. A replacement
    // destroyed without finish() is removed and the original stays as it was.
    virtual bool finish() = 0;

    // The failure of the last call that failed.
    virtual int errorNumber() const = 0;
    virtual QString errorString() const = 0;
};

class TagFileSystem {
public:
    enum class Mode { Read, ReadWrite };

    virtual ~TagFileSystem() = default;

    // Opens an existing file; nullptr on failure (no file is created).
    virtual std::unique_ptr<TagFile> open(const QString& path, Mode mode) = 0;
    // Starts the new content of the existing file at path; nullptr on failure.
    virtual std::unique_ptr<TagFile> createReplacement(const QString& path) = 0;

    // The failure of the last open or createReplacement that failed.
    virtual int errorNumber() const = 0;
    virtual QString errorString() const = 0;

    // The file system of the machine.
    static TagFileSystem& standard();
};

} // namespace app
