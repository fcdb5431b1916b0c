#pragma once
// Fixture makers and helpers of the tag tests: tag bytes built by hand, small
// MP3 files made with ffmpeg and lame, the views of mutagen and eyeD3 on a
// file, and a file system that fails at a chosen step.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "base/tags/TagFileIo.h"

namespace tagtest {

// ---- bytes -----------------------------------------------------------------
QByteArray syncSafe(uint32_t value);
QByteArray be32(uint32_t value);
QByteArray be24(uint32_t value);

// Frame data of a text in each encoding (with the encoding byte in front).
QByteArray latin1Text(const QString& text);
QByteArray utf16Text(const QString& text, bool bigEndianBom = false);
QByteArray utf16beText(const QString& text);
QByteArray utf8Text(const QString& text);

QByteArray frame22(const QByteArray& id, const QByteArray& data);
QByteArray frame23(const QByteArray& id, const QByteArray& data, uint16_t flags = 0);
QByteArray frame24(const QByteArray& id, const QByteArray& data, uint16_t flags = 0);

// "ID3", version, revision 0, flags, sync-safe size of body plus padding,
// the body and the padding's zero bytes.
QByteArray id3Tag(uint8_t version, const QByteArray& body, int padding = 0, uint8_t flags = 0);

// A 128-byte ID3v1.1 record.
QByteArray v1Record(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                    const QByteArray& year, const QByteArray& comment, uint8_t track, uint8_t genre);

// Bytes that look like MPEG audio (frames starting FF FB), n bytes long.
QByteArray fakeAudio(int n, char fill = 0x55);

// The frames of a version 2.3 tag at the start of bytes: ID and data.
std::vector<std::pair<QByteArray, QByteArray>> framesOf(const QByteArray& bytes);

// ---- files -------------------------------------------------------------------
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// Entries of a folder, hidden ones too.
QStringList folderEntries(const QString& folder);

// A copy of a generated MP3 (no tags) at path. Variants: 0 MPEG-1 44.1 kHz
// mono CBR (ffmpeg), 1 MPEG-2 22.05 kHz stereo (lame), 2 MPEG-1 48 kHz stereo
// VBR with CRC and a Xing frame (lame).
QString makeMp3(const QString& path, int variant = 0);
constexpr int kMp3Variants = 3;

// Runs a program; returns its exit code (-1 when it did not run) and its
// standard output.
int run(const QString& program, const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr);

// What mutagen and eyeD3 read from each file: per file an object with
// "mutagen", "mutagenV1", "eyed3", "eyed3V1" (null when no tag).
std::vector<QJsonObject> toolViews(const QStringList& paths);
QJsonObject toolView(const QString& path);

// Runs a python snippet under /usr/bin/python3 with args in sys.argv[1:].
void python(const QString& code, const QStringList& args);

// The duration ffprobe reports, in seconds; -1 on failure.
double probeDuration(const QString& path);

// ---- faults ------------------------------------------------------------------
// Counts every call of the file system and of its files as one step and
// fails the step numbered failAt (1-based; 0 fails none). A failing write
// first writes half of its bytes when tornWrites is set. With deviceLost,
// every step from failAt on fails, as when the disk is gone.
class FaultyFileSystem : public app::TagFileSystem {
public:
    int failAt = 0;
    bool tornWrites = false;
    bool deviceLost = false;
    int steps = 0;
    bool faulted = false;

    std::unique_ptr<app::TagFile> open(const QString& path, Mode mode) override;
    std::unique_ptr<app::TagFile> createReplacement(const QString& path) override;
    int errorNumber() const override { return m_number; }
    QString errorString() const override { return m_text; }

    // Called by the files: true when this step is to fail.
    bool step();

private:
    int m_number = 0;
    QString m_text;
};

constexpr int kInjectedErrorNumber = 4242;

} // namespace tagtest
