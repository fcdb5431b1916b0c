#pragma once
// Small file-system helpers and file dates. None of them raises an error:
// each failure ends in the result stated for it.
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace app {

// True when the path is an existing folder (or a link to one).
bool IsFolder(const QString& path);

// True when the path is an existing regular file (or a link to one) whose
// name does not start with "." (hidden files count as missing).
bool FileExists(const QString& path);

// Deletes the file (a link itself, not its target); false when it could not
// be deleted (missing, a folder, no permission).
bool KillFile(const QString& path);

// Creates every missing folder of the path, outer first: 0 when all exist
// afterwards, else the errno of the first step that failed.
int32_t CreateFolderPath(const QString& folderPath);

// The zero date-time: 30 December 1899, 00:00, local time.
QDateTime ZeroDateTime();

// The file's creation time in local time, to the nearest second: its birth
// time where the file system keeps one, else its modification time. The zero
// date-time when the path is not a readable file.
QDateTime GetFileDate(const QString& path);

// Writes the file's creation (as GetFileDate), last-access and last-write
// times, to the nearest second, in local time when local is true, else in
// UTC, and returns 0; returns -1 and leaves them unchanged when the path is
// not an existing file or cannot be opened for reading.
int16_t GetFileTimes(const QString& path, QDateTime& created, QDateTime& lastAccess, QDateTime& lastWrite,
                     bool local);

// A count of 100-nanosecond intervals since 1 January 1601, 00:00 as a UTC
// date-time, to the nearest second.
QDateTime FileTimeToDate(uint64_t fileTime);

// Puts a written file's data on the disk (fsync): 0, or the errno of the
// failure. Called before a finished file is renamed over its destination, so a
// crash or power cut never leaves a destination that is renamed but empty.
int SyncToDisk(const QString& path);

} // namespace app
