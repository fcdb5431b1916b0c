#pragma once
// The file operations the tag classes use, behind a small interface so that a
// test can put a fault into any single step of a read or a rewrite.
//
// The standard implementation works on QFile; a replacement is a
// FileReplacement (base/common/FileReplacement.h): a temporary file in the
// same folder that takes the original's owner, group and mode and is renamed
// over the original only by finish(), once every byte reached it.
#include <QByteArray>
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
    // An open file: writes out what is buffered, syncs it to the disk when it
    // is open for writing, and closes it; when the write-out or the sync
    // fails it stays open, so that what was written can still be undone. A
    // replacement: writes it out, syncs it and renames it over the original.
    // A replacement destroyed without finish() is removed and the original
    // stays as it was.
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

// A part of a file as it stands at one time: bytes at pos, in a file length
// bytes long.
struct FileSpan {
    qint64 pos = 0;
    QByteArray bytes;
    qint64 length = 0;
};

// How a change of a file in place ended.
struct InPlaceChange {
    // The new bytes are in the file and synced to the disk.
    bool written = false;
    // Not written: the file holds its old bytes again, synced to the disk.
    bool unchanged = false;
    // The failure that stopped the change.
    int errorNumber = 0;
    QString errorString;
    // Neither written nor unchanged: why the old bytes could not be put back.
    QString putBackError;

    // The failure's text; when the old bytes may not be back, followed by
    // the sentence that the tag (tagName, such as "ID3v1") of path may be
    // damaged and why.
    QString description(const QString& tagName, const QString& path) const;
};

// Changes a file open for reading and writing from `from` to `to` (both at
// the same pos): writes to.bytes there, cuts the file to to.length when that
// is shorter than from.length, then syncs and closes it (finish). When any of
// that fails, from is put back the same way and synced; a put-back whose
// write fails still counts when the file reads back as from (a full disk
// refuses a write before its first byte). The file is closed at the end, or
// when it is destroyed.
InPlaceChange ChangeFileInPlace(TagFile& file, const FileSpan& from, const FileSpan& to);

// Whether the file is as span says (its length, and its bytes at pos), or
// could not be read (the file's errorNumber and errorString say why).
enum class SpanCheck { Holds, Differs, Failed };
SpanCheck CheckFileSpan(TagFile& file, const FileSpan& span);

} // namespace app
