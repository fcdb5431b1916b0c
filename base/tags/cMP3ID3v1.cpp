#include "base/tags/cMP3ID3v1.h"

#include "base/tags/GenreNames.h"
#include "base/tags/TagError.h"
#include "base/tags/TagFileIo.h"

#include <QByteArray>

namespace app {
namespace {

constexpr qint64 kRecordSize = 128;

// Field layout of the record: offset and width.
struct Field {
    int offset;
    int width;
};
constexpr Field kTitle{3, 30};
constexpr Field kArtist{33, 30};
constexpr Field kAlbum{63, 30};
constexpr Field kYear{93, 4};
constexpr Field kComment{97, 28};
constexpr Field kLongComment{97, 30};
constexpr int kZeroByte = 125;
constexpr int kTrackByte = 126;
constexpr int kGenreByte = 127;

QString fieldText(const QByteArray& record, Field f)
{
    return QString::fromLatin1(record.constData() + f.offset, f.width);
}

void putField(QByteArray& record, Field f, const QString& text, char pad = ' ')
{
    const QByteArray bytes = text.toLatin1().left(f.width);
    for (int i = 0; i < f.width; ++i)
        record[f.offset + i] = i < bytes.size() ? bytes[i] : pad;
}

} // namespace

cMP3ID3v1::cMP3ID3v1() : m_fs(&TagFileSystem::standard()) {}

cMP3ID3v1::cMP3ID3v1(TagFileSystem& fs) : m_fs(&fs) {}

void cMP3ID3v1::setMP3File(const QString& path)
{
    m_sMP3File = path;
    ReadTag();
}

void cMP3ID3v1::Update() { WriteTag(); }

QString cMP3ID3v1::GenreName(uint8_t genre) { return ID3GenreName(genre); }

QString cMP3ID3v1::StripNulsAndTrim(const QString& text)
{
    QString s = text;
    const qsizetype nul = s.indexOf(QChar(0));
    if (nul >= 0)
        s.truncate(nul);
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && s[end - 1] == QLatin1Char(' '))
        --end;
    return s.mid(begin, end - begin);
}

void cMP3ID3v1::reset()
{
    m_bHasTag = false;
    m_sComment.clear();
    m_sArtist.clear();
    m_sAlbum.clear();
    m_sYear.clear();
    m_sTitle.clear();
    m_nGenre = 255;
    m_nTrack = 0;
}

void cMP3ID3v1::raise(int32_t number, const QString& description) const
{
    throw TagError(number, description, TagErrorSource("cMP3ID3v1"));
}

void cMP3ID3v1::ReadTag()
{
    reset();
    std::unique_ptr<TagFile> file = m_fs->open(m_sMP3File, TagFileSystem::Mode::Read);
    if (!file)
        raise(m_fs->errorNumber(), m_fs->errorString());

    const qint64 length = file->size();
    if (length < 0)
        raise(file->errorNumber(), file->errorString());
    if (length <= kRecordSize)
        return;

    QByteArray record(kRecordSize, '\0');
    const qint64 got = file->readAt(length - kRecordSize, record.data(), kRecordSize);
    if (got < 0)
        raise(file->errorNumber(), file->errorString());
    if (got != kRecordSize || !record.startsWith("TAG"))
        return;

    m_bHasTag = true;
    m_sTitle = StripNulsAndTrim(fieldText(record, kTitle));
    m_sArtist = StripNulsAndTrim(fieldText(record, kArtist));
    m_sAlbum = StripNulsAndTrim(fieldText(record, kAlbum));
    m_sYear = StripNulsAndTrim(fieldText(record, kYear));
    const auto zero = static_cast<uint8_t>(record[kZeroByte]);
    const auto track = static_cast<uint8_t>(record[kTrackByte]);
    if (zero == 0 && track != 0) {
        m_sComment = StripNulsAndTrim(fieldText(record, kComment));
        m_nTrack = track;
    } else {
        m_sComment = StripNulsAndTrim(fieldText(record, kLongComment));
        m_nTrack = 0;
    }
    m_nGenre = static_cast<uint8_t>(record[kGenreByte]);
}

void cMP3ID3v1::WriteTag()
{
    std::unique_ptr<TagFile> file = m_fs->open(m_sMP3File, TagFileSystem::Mode::ReadWrite);
    if (!file)
        raise(m_fs->errorNumber(), m_fs->errorString());

    const qint64 length = file->size();
    if (length < 0)
        raise(file->errorNumber(), file->errorString());
    if (length == 0) {
        file->finish();
        raise(tagerr::NotValidMp3, m_sMP3File + QStringLiteral(" is not a valid MP3 file."));
    }
    if (length <= kRecordSize) {
        file->finish();
        return;
    }

    QByteArray old(kRecordSize, '\0');
    if (file->readAt(length - kRecordSize, old.data(), kRecordSize) != kRecordSize)
        raise(file->errorNumber(), file->errorString());
    const bool exists = old.startsWith("TAG");

    QByteArray record(kRecordSize, '\0');
    record.replace(0, 3, "TAG");
    putField(record, kTitle, m_sTitle);
    putField(record, kArtist, m_sArtist);
    putField(record, kAlbum, m_sAlbum);
    putField(record, kYear, m_sYear);
    // Without a track number a comment longer than 28 bytes keeps all 30
    // bytes of the plain layout (a 29-byte one ends in a NUL, so the record
    // cannot pass for the track layout); otherwise the track layout is
    // written.
    if (m_nTrack == 0 && m_sComment.toLatin1().size() > kComment.width) {
        putField(record, kLongComment, m_sComment, '\0');
    } else {
        putField(record, kComment, m_sComment);
        record[kZeroByte] = '\0';
        record[kTrackByte] = static_cast<char>(m_nTrack);
    }
    record[kGenreByte] = static_cast<char>(m_nGenre);

    // An existing record keeps its marker and is rewritten in place; a new
    // one is appended. A failure puts the old bytes back.
    const qint64 at = exists ? length - kRecordSize + 3 : length;
    const qint64 count = exists ? kRecordSize - 3 : kRecordSize;
    const char* data = record.constData() + (exists ? 3 : 0);
    auto rollBack = [&] {
        if (exists)
            file->writeAt(at, old.constData() + 3, count);
        else
            file->truncate(length);
        file->finish();
    };
    if (!file->writeAt(at, data, count)) {
        const int number = file->errorNumber();
        const QString text = file->errorString();
        rollBack();
        raise(number, text);
    }
    if (!file->finish()) {
        const int number = file->errorNumber();
        const QString text = file->errorString();
        rollBack();
        raise(number, text);
    }
}

} // namespace app
