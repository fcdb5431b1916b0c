#pragma once
// Replacing a file's content in one step: the new bytes go to a temporary file
// in the same folder, which takes the file's place (by rename) only when every
// byte reached it: each write complete, the data synced to the disk, the
// temporary file closed. A failure at any step removes the temporary file and
// leaves the old file as it was, so a full disk or a lost device never turns a
// save into an empty or cut file. The new file keeps the old one's mode bits,
// owner and group as far as this process may give them, a set-ID bit only
// with the owner or group it was given for. Every writer that replaces a
// user's file goes through here.
#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

namespace app {

class FileReplacement {
public:
    explicit FileReplacement(const QString& path);
    // Removes the temporary file unless commit() succeeded.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file.
    bool open();
    // Writes all n bytes or fails; after a failure every later call fails.
    bool write(const char* data, qint64 n);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Moves the write position (to rewrite a header written first).
    bool seek(qint64 pos);
    // Gives the temporary file the owner, group and mode bits the file has
    // now (those this process may give), syncs and closes it and renames it
    // over the file; on failure the temporary file is removed and the file
    // stays as it was. Without a file to replace, the new one gets the mode
    // of any new file.
    bool commit();

    // The path of the file being replaced.
    QString fileName() const { return m_file.fileName(); }
    // The failure of the call that failed, and its text.
    QFileDevice::FileError error() const { return m_error; }
    QString errorString() const { return m_errorString; }

private:
    bool fail(QFileDevice::FileError error, const QString& text);
    bool failFromFile(QFileDevice::FileError fallback);
    void keepOwnerAndMode();

    QSaveFile m_file;
    QFileDevice::FileError m_error = QFileDevice::NoError;
    QString m_errorString;
};

// Replaces the file at path with bytes through a FileReplacement: true, or
// false with the system's reason in error (when given) and the old file as
// it was.
bool ReplaceFileBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace app
