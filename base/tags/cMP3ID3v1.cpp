#include "base/tags/cMP3ID3v1.h"

#include "base/tags/GenreNames.h"
#include "base/tags/TagError.h"
#include "base/tags/TagFileIo.h"

#include <QByteArray>

namespace app {
namespace {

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

// The 128-byte record at the end of the file: "TAG", the texts at their
// fixed offsets, the zero byte, the track and the genre.
struct ID3v1Record {
    static constexpr qint64 kSize = 128;
    static constexpr int kMarkerSize = 3;

    QByteArray bytes = QByteArray(kSize, '\0');

    char* data() { return bytes.data(); }
    bool hasMarker() const { return bytes.startsWith("TAG"); }
    void putMarker() { bytes.replace(0, kMarkerSize, "TAG"); }

    QString text(Field f) const { return QString::fromLatin1(bytes.constData() + f.offset, f.width); }
    // The text cut to the field's width, or filled up with pad.
    void put(Field f, const QString& text, char pad = ' ')
    {
        const QByteArray latin = text.toLatin1().left(f.width);
        for (int i = 0; i < f.width; ++i)
            bytes[f.offset + i] = i < latin.size() ? latin[i] : pad;
    }
    uint8_t byte(int at) const { return static_cast<uint8_t>(bytes[at]); }
    void setByte(int at, uint8_t value) { bytes[at] = static_cast<char>(value); }
};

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
    m_canUndo = false;
    std::unique_ptr<TagFile> file = m_fs->open(m_sMP3File, TagFileSystem::Mode::Read);
    if (!file)
        raise(m_fs->errorNumber(), m_fs->errorString());

    const qint64 length = file->size();
    if (length < 0)
        raise(file->errorNumber(), file->errorString());
    if (length <= ID3v1Record::kSize)
        return;

    ID3v1Record record;
    const qint64 got = file->readAt(length - ID3v1Record::kSize, record.data(), ID3v1Record::kSize);
    if (got < 0)
        raise(file->errorNumber(), file->errorString());
    if (got != ID3v1Record::kSize || !record.hasMarker())
        return;

    m_bHasTag = true;
    m_sTitle = StripNulsAndTrim(record.text(kTitle));
    m_sArtist = StripNulsAndTrim(record.text(kArtist));
    m_sAlbum = StripNulsAndTrim(record.text(kAlbum));
    m_sYear = StripNulsAndTrim(record.text(kYear));
    const uint8_t zero = record.byte(kZeroByte);
    const uint8_t track = record.byte(kTrackByte);
    if (zero == 0 && track != 0) {
        m_sComment = StripNulsAndTrim(record.text(kComment));
        m_nTrack = track;
    } else {
        m_sComment = StripNulsAndTrim(record.text(kLongComment));
        m_nTrack = 0;
    }
    m_nGenre = record.byte(kGenreByte);
}

void cMP3ID3v1::WriteTag()
{
    m_canUndo = false;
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
    if (length <= ID3v1Record::kSize) {
        file->finish();
        return;
    }

    ID3v1Record old;
    if (file->readAt(length - ID3v1Record::kSize, old.data(), ID3v1Record::kSize) != ID3v1Record::kSize)
        raise(file->errorNumber(), file->errorString());
    const bool exists = old.hasMarker();

    ID3v1Record record;
    record.putMarker();
    record.put(kTitle, m_sTitle);
    record.put(kArtist, m_sArtist);
    record.put(kAlbum, m_sAlbum);
    record.put(kYear, m_sYear);
    // Without a track number a comment longer than 28 bytes keeps all 30
    // bytes of the plain layout (a 29-byte one ends in a NUL, so the record
    // cannot pass for the track layout); otherwise the track layout is
    // written.
    if (m_nTrack == 0 && m_sComment.toLatin1().size() > kComment.width) {
        record.put(kLongComment, m_sComment, '\0');
    } else {
        record.put(kComment, m_sComment);
        record.setByte(kZeroByte, 0);
        record.setByte(kTrackByte, m_nTrack);
    }
    record.setByte(kGenreByte, m_nGenre);

    // An existing record keeps its marker and is rewritten in place; a new
    // one is appended. A failure puts the old bytes back, or says that the
    // tag may be damaged when they cannot be.
    const qint64 skip = exists ? ID3v1Record::kMarkerSize : 0;
    const qint64 at = length - (exists ? ID3v1Record::kSize : 0) + skip;
    const FileSpan before{at, exists ? old.bytes.mid(skip) : QByteArray(), length};
    const FileSpan after{at, record.bytes.mid(skip), exists ? length : length + ID3v1Record::kSize};
    change(*file, before, after);
    m_undoFrom = after;
    m_undoTo = before;
    m_canUndo = true;
}

void cMP3ID3v1::change(TagFile& file, const FileSpan& from, const FileSpan& to)
{
    const InPlaceChange result = ChangeFileInPlace(file, from, to);
    if (!result.written)
        raise(result.errorNumber, result.description(QStringLiteral("ID3v1"), m_sMP3File));
}

void cMP3ID3v1::UndoUpdate()
{
    if (!m_canUndo)
        return;
    m_canUndo = false;
    std::unique_ptr<TagFile> file = m_fs->open(m_sMP3File, TagFileSystem::Mode::ReadWrite);
    if (!file)
        raise(m_fs->errorNumber(), m_fs->errorString());
    // Only the file as the Update left it is put back.
    const SpanCheck check = CheckFileSpan(*file, m_undoFrom);
    if (check == SpanCheck::Failed)
        raise(file->errorNumber(), file->errorString());
    if (check == SpanCheck::Differs)
        raise(tagerr::FileChanged, m_sMP3File + QStringLiteral(" was changed since its ID3v1 tag was written, "
                                                              "so the old tag was not put back."));
    change(*file, m_undoFrom, m_undoTo);
}

} // namespace app
