/*
 * Builds the byte layouts that the tag tests feed to the code and check against: sync-safe and
 * big-endian sizes, the ID3v2 text encodings, frames of the three ID3v2 layouts, tag headers and
 * 128-byte ID3v1 records. framesOf parses a tag back into (ID, data) pairs. Other helpers run
 * external tools to make real MP3 files, to read tags from outside and to measure duration,
 * caching each generated base file. FaultyFileSystem counts every open, every createReplacement
 * and every call on the files it hands out. The call whose count equals failAt fails, and with
 * deviceLost so does every later call. A test resets steps and sets failAt before Update to fail
 * each step in turn.
 */
#include "TagTestSupport.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>

namespace tagtest {

namespace {
// Builds the pair from a QByteArray, so a '\0' byte is kept instead of ending a C string.
QByteArray two(char a, char b) { return QByteArray(1, a) + b; }
} // namespace

// Stores the value in four 7-bit groups, most significant first, with the high bit of each byte
// clear. For example, 1000 = 7·128 + 104 gives 00 00 07 68. Bits at or above 2^28 are dropped.
QByteArray syncSafe(uint32_t value)
{
    QByteArray b(4, '\0');
    for (int i = 3; i >= 0; --i) {
        b[i] = static_cast<char>(value & 0x7F);
        value >>= 7;
    }
    return b;
}

// Each char cast keeps only the low 8 bits of its shifted value.
QByteArray be32(uint32_t value)
{
    QByteArray b(4, '\0');
    b[0] = char(value >> 24);
    b[1] = char(value >> 16);
    b[2] = char(value >> 8);
    b[3] = char(value);
    return b;
}

// Drops the top byte of the 32-bit form, so a size of 2^24 or more loses its high bits.
QByteArray be24(uint32_t value) { return be32(value).mid(1); }

QByteArray latin1Text(const QString& text) { return '\0' + text.toLatin1(); }

// Writes encoding byte 1, a byte-order mark, then each UTF-16 code unit in the mark's byte order.
// QString iterates code units, so a character outside the BMP comes out as two units.
QByteArray utf16Text(const QString& text, bool bigEndianBom)
{
    QByteArray out("\x01");
    out += bigEndianBom ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        out += bigEndianBom ? two(hi, lo) : two(lo, hi);
    }
    return out;
}

// Encoding byte 2: big-endian units with no byte-order mark.
QByteArray utf16beText(const QString& text)
{
    QByteArray out("\x02");
    for (QChar c : text)
        out += two(char(c.unicode() >> 8), char(c.unicode() & 0xFF));
    return out;
}

QByteArray utf8Text(const QString& text) { return '\x03' + text.toUtf8(); }

// Uses the version 2.2 layout: a 24-bit size after the ID and no flag bytes. The ID length is not
// checked.
QByteArray frame22(const QByteArray& id, const QByteArray& data) { return id + be24(data.size()) + data; }

// Uses the version 2.3 layout: a plain big-endian 32-bit size, then the flags, high byte first.
QByteArray frame23(const QByteArray& id, const QByteArray& data, uint16_t flags)
{
    return id + be32(data.size()) + two(char(flags >> 8), char(flags & 0xFF)) + data;
}

// Uses the version 2.4 layout, which differs only in the sync-safe size.
QByteArray frame24(const QByteArray& id, const QByteArray& data, uint16_t flags)
{
    return id + syncSafe(data.size()) + two(char(flags >> 8), char(flags & 0xFF)) + data;
}

// Writes revision byte 0. The size counts body and padding but not the 10-byte header, so body 14
// with padding 2024 gives a 2048-byte tag. A footer is not added, and the caller appends one if
// needed.
QByteArray id3Tag(uint8_t version, const QByteArray& body, int padding, uint8_t flags)
{
    QByteArray t("ID3");
    t += char(version);
    t += '\0';
    t += char(flags);
    t += syncSafe(body.size() + padding);
    t += body;
    t += QByteArray(padding, '\0');
    return t;
}

// Adds up to 128 bytes: 3 + 30 + 30 + 30 + 4 + 28, then a zero byte, track and genre. Each field
// is cut or zero-padded to its width.
QByteArray v1Record(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                    const QByteArray& year, const QByteArray& comment, uint8_t track, uint8_t genre)
{
    auto field = [](const QByteArray& b, int width) { return b.left(width).leftJustified(width, '\0'); };
    QByteArray r = "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
                   + field(comment, 28);
    r += '\0';
    r += char(track);
    r += char(genre);
    return r;
}

// Stamps the bytes FF FB at offsets 0, 417, 834 and so on. The i + 1 < n guard writes a pair only
// when both bytes fit.
QByteArray fakeAudio(int n, char fill)
{
    QByteArray a(n, fill);
    for (int i = 0; i + 1 < n; i += 417) {
        a[i] = char(0xFF);
        a[i + 1] = char(0xFB);
    }
    return a;
}

// Limits parsing to the sync-safe tag size or the end of the buffer, whichever comes first. It
// stops at a zero byte, taken as padding, or when a 10-byte header no longer fits. Frame sizes are
// read as plain 32-bit big-endian, and flags are skipped. mid() cuts short any data that runs past
// the buffer.
std::vector<std::pair<QByteArray, QByteArray>> framesOf(const QByteArray& bytes)
{
    std::vector<std::pair<QByteArray, QByteArray>> frames;
    if (!bytes.startsWith("ID3") || bytes.size() < 10)
        return frames;
    uint32_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (uint8_t(bytes[i]) & 0x7F);
    const qsizetype end = qMin<qsizetype>(10 + size, bytes.size());
    qsizetype pos = 10;
    while (pos + 10 <= end && bytes[pos] != '\0') {
        const uint32_t n = (uint32_t(uint8_t(bytes[pos + 4])) << 24) | (uint32_t(uint8_t(bytes[pos + 5])) << 16)
                           | (uint32_t(uint8_t(bytes[pos + 6])) << 8) | uint32_t(uint8_t(bytes[pos + 7]));
        frames.emplace_back(bytes.mid(pos, 4), bytes.mid(pos + 10, n));
        pos += 10 + n;
    }
    return frames;
}

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The ASSERTs return only from this helper on failure, so the calling test keeps running after the
// failure is recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Includes hidden and system entries, sorted by name, so any temporary file left beside the tested
// file shows up.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Returns -1 if the program does not start within 10 s, does not finish within 60 s (it is then
// killed), or crashes; otherwise it returns the exit code. Closing stdin gives a child that reads
// its input an end of file.
int run(const QString& program, const QStringList& args, QByteArray* out, QByteArray* err)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

namespace {

// Caches one path per variant in a static map, so each tool chain runs once per process. The path
// is cached even when the tool failed, because only EXPECT reports the failure. Variant 0 comes
// from ffmpeg: mono, 44100 Hz, 64 kb/s, no Xing header and no ID3v2 tag. The other variants are a
// sox WAV encoded by lame: variant 1 at 22050 Hz and 32 kb/s, any other value at 48000 Hz with -p
// -V 4.
QString baseMp3(int variant)
{
    static std::map<int, QString> made;
    auto it = made.find(variant);
    if (it != made.end())
        return it->second;
    const QString dir = testenv::freshDir(QStringLiteral("mp3base"));
    const QString out = dir + QStringLiteral("/base%1.mp3").arg(variant);
    QByteArray err;
    int rc = -1;
    if (variant == 0) {
        rc = run(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1.5", "-ac", "1",
                  "-ar", "44100", "-c:a", "libmp3lame", "-b:a", "64k", "-write_xing", "0", "-id3v2_version",
                  "0", out},
                 nullptr, &err);
    } else {
        const QString wav = dir + QStringLiteral("/src.wav");
        const QString rate = variant == 1 ? QStringLiteral("22050") : QStringLiteral("48000");
        rc = run(QStringLiteral("sox"),
                 {"-n", "-r", rate, "-c", "2", "-b", "16", wav, "synth", "1.5", "sine", "300", "sine", "500"},
                 nullptr, &err);
        if (rc == 0) {
            const QStringList args = variant == 1
                                         ? QStringList{"--quiet", "-b", "32", wav, out}
                                         : QStringList{"--quiet", "-p", "-V", "4", wav, out};
            rc = run(QStringLiteral("lame"), args, nullptr, &err);
        }
    }
    EXPECT_EQ(rc, 0) << err.toStdString();
    made[variant] = out;
    return out;
}

} // namespace

// Removes the target first, because QFile::copy does not overwrite an existing file. Then it sets
// owner read-write and read for the others, so every test starts from the same mode.
QString makeMp3(const QString& path, int variant)
{
    const QString base = baseMp3(variant);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(base, path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    return path;
}

// Passes all paths to one run of tagview.py and expects a JSON array with one object per path.
// resize pads with empty objects or trims, so callers can index by path even when the script
// failed.
std::vector<QJsonObject> toolViews(const QStringList& paths)
{
    const QString script = QStringLiteral(TREVANTO_SOURCE_DIR "/tests/tags/tagview.py");
    QByteArray out;
    QByteArray err;
    const int rc = run(QStringLiteral("/usr/bin/python3"), QStringList{script} + paths, &out, &err);
    EXPECT_EQ(rc, 0) << err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(out).array();
    std::vector<QJsonObject> views;
    for (const auto& v : list)
        views.push_back(v.toObject());
    EXPECT_EQ(views.size(), size_t(paths.size())) << out.toStdString() << err.toStdString();
    views.resize(paths.size());
    return views;
}

// front() is valid because toolViews always resizes to one element here.
QJsonObject toolView(const QString& path) { return toolViews({path}).front(); }

// The code runs through -c, and args follow it on the command line.
void python(const QString& code, const QStringList& args)
{
    QByteArray err;
    const int rc = run(QStringLiteral("/usr/bin/python3"), QStringList{"-c", code} + args, nullptr, &err);
    ASSERT_EQ(rc, 0) << err.toStdString();
}

// Returns -1 when ffprobe fails or its output is not a number. csv=p=0 prints the bare duration.
double probeDuration(const QString& path)
{
    QByteArray out;
    const int rc = run(QStringLiteral("ffprobe"),
                       {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path}, &out);
    bool ok = false;
    const double d = out.trimmed().toDouble(&ok);
    return rc == 0 && ok ? d : -1;
}

// ---- faults ----------------------------------------------------------------

namespace {

// Wraps a real file. Each call first takes a step. A faulted call returns the failure value
// without passing it to the real file, except for torn writes.
class FaultyFile : public app::TagFile {
public:
    FaultyFile(FaultyFileSystem& fs, std::unique_ptr<app::TagFile> real) : m_fs(fs), m_real(std::move(real)) {}

    qint64 size() override { return fault() ? -1 : m_real->size(); }
    qint64 readAt(qint64 pos, char* data, qint64 n) override { return fault() ? -1 : m_real->readAt(pos, data, n); }
    bool writeAt(qint64 pos, const char* data, qint64 n) override
    {
        if (fault()) {
            // A torn write passes the first half, n/2 bytes, to the real file before it reports
            // failure. For example, 300 bytes leave 150 written.
            if (m_fs.tornWrites && n > 1)
                m_real->writeAt(pos, data, n / 2);
            return false;
        }
        return m_real->writeAt(pos, data, n);
    }
    bool truncate(qint64 n) override { return fault() ? false : m_real->truncate(n); }
    bool finish() override { return fault() ? false : m_real->finish(); }
    // m_injected is set again by every call, so the injected error is reported only while the last
    // call on this file was the faulted one.
    int errorNumber() const override { return m_injected ? kInjectedErrorNumber : m_real->errorNumber(); }
    QString errorString() const override
    {
        return m_injected ? QStringLiteral("Injected fault") : m_real->errorString();
    }

private:
    // Every overridden call goes through here, including size and finish, so each one counts as a
    // step.
    bool fault()
    {
        m_injected = m_fs.step();
        return m_injected;
    }

    FaultyFileSystem& m_fs;
    std::unique_ptr<app::TagFile> m_real;
    bool m_injected = false;
};

} // namespace

// A failAt of 0 or less never fails. With failAt 3, only step 3 fails, or with deviceLost, steps
// 3, 4, 5 and on. faulted stays set once any step has failed.
bool FaultyFileSystem::step()
{
    ++steps;
    if (failAt > 0 && (steps == failAt || (deviceLost && steps > failAt))) {
        faulted = true;
        return true;
    }
    return false;
}

// The open counts as a step before the real file system is touched. A failure, injected or real,
// records its number and text on this object and returns null.
std::unique_ptr<app::TagFile> FaultyFileSystem::open(const QString& path, Mode mode)
{
    if (step()) {
        m_number = kInjectedErrorNumber;
        m_text = QStringLiteral("Injected fault");
        return nullptr;
    }
    auto& real = app::TagFileSystem::standard();
    auto file = real.open(path, mode);
    if (!file) {
        m_number = real.errorNumber();
        m_text = real.errorString();
        return nullptr;
    }
    return std::make_unique<FaultyFile>(*this, std::move(file));
}

// Counts a step the same way open does, and wraps the real replacement file so its writes are
// counted too.
std::unique_ptr<app::TagFile> FaultyFileSystem::createReplacement(const QString& path)
{
    if (step()) {
        m_number = kInjectedErrorNumber;
        m_text = QStringLiteral("Injected fault");
        return nullptr;
    }
    auto& real = app::TagFileSystem::standard();
    auto file = real.createReplacement(path);
    if (!file) {
        m_number = real.errorNumber();
        m_text = real.errorString();
        return nullptr;
    }
    return std::make_unique<FaultyFile>(*this, std::move(file));
}

} // namespace tagtest
