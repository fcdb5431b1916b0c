// The frame store and the properties of cMP3ID3v2.
#include "base/tags/cMP3ID3v2.h"

#include "base/tags/GenreNames.h"
#include "base/tags/ID3v2Codec.h"
#include "base/tags/TagError.h"
#include "base/tags/TagFileIo.h"

namespace app {

using namespace id3v2;

cMP3ID3v2::cMP3ID3v2() : m_fs(&TagFileSystem::standard()) {}

cMP3ID3v2::cMP3ID3v2(TagFileSystem& fs) : m_fs(&fs) {}

// Throws every time and never returns, so callers need no code after a raise.
void cMP3ID3v2::raise(int32_t number, const QString& description) const
{
    throw TagError(number, description, TagErrorSource("cMP3ID3v2"));
}

QString cMP3ID3v2::GenreName(uint8_t Genre) { return ID3GenreName(Genre); }

void cMP3ID3v2::setMP3File(const QString& path)
{
    m_sMP3File = path;
    ReadTag();
}

void cMP3ID3v2::Update() { WriteTag(); }

// ---- frame store ---------------------------------------------------------

namespace {

// Keys are upper-cased, so "tit2" and "TIT2" share one count, and valueKey("tit2", 2) gives
// "TIT2:2".
QString countKey(const QString& id) { return id.toUpper(); }

QString valueKey(const QString& id, int32_t n) { return id.toUpper() + QLatin1Char(':') + QString::number(n); }

} // namespace

qsizetype cMP3ID3v2::indexOfFrame(const QString& id) const
{
    for (qsizetype i = 0; i < Frames.size(); ++i)
        if (Frames[i].compare(id, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// operator[] inserts a count of 0 for an unknown ID, so the first value appends the ID spelled as
// given. Later values in any letter case reuse that entry. The first value is stored as "ID:1".
void cMP3ID3v2::addValue(const QString& id, const QByteArray& data)
{
    int32_t& count = FrameCounts[countKey(id)];
    if (count == 0)
        Frames.append(id);
    ++count;
    FrameValues.insert(valueKey(id, count), data);
}

bool cMP3ID3v2::dropFrame(const QString& id)
{
    // An ID that is not stored returns false and leaves all three containers untouched.
    const qsizetype at = indexOfFrame(id);
    if (at < 0)
        return false;
    Frames.removeAt(at);
    // take removes the count, and the loop removes the values 1 to count, so no "ID:n" key
    // outlives its ID.
    const int32_t count = FrameCounts.take(countKey(id));
    for (int32_t n = 1; n <= count; ++n)
        FrameValues.remove(valueKey(id, n));
    return true;
}

void cMP3ID3v2::replaceFrame(const QString& id, const QByteArray& data)
{
    // Dropping first and then adding leaves exactly one value and moves the ID to the end of
    // Frames.
    dropFrame(id);
    addValue(id, data);
}

QString cMP3ID3v2::Frame(int32_t Index) const
{
    // Positions are 1-based: Index 0, or FrameCount()+1, raises.
    if (Index < 1 || Index > FrameCount())
        raise(tagerr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return Frames[Index - 1];
}

void cMP3ID3v2::RemoveFrame(const QString& Frame)
{
    if (!dropFrame(Frame))
        raise(tagerr::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
}

int32_t cMP3ID3v2::TagsInFrame(const QString& Frame) const { return FrameCounts.value(countKey(Frame), 0); }

void cMP3ID3v2::AddTag(const QString& sFrame, const QString& sTag)
{
    addValue(sFrame, makeValueFrame(sFrame.toLatin1(), sTag));
}

QByteArray cMP3ID3v2::TagData(const QString& sFrame, int32_t tagIndex) const
{
    // A missing key yields an empty QByteArray from QHash::value, so no raise happens here.
    return FrameValues.value(valueKey(sFrame, tagIndex));
}

void cMP3ID3v2::RemoveTag(const QString& sFrame, int32_t tagIndex)
{
    if (!FrameValues.contains(valueKey(sFrame, tagIndex)))
        raise(tagerr::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
    const int32_t count = TagsInFrame(sFrame);
    // Removing the only value drops the ID from Frames as well, so the count never stays at 0.
    if (count == 1) {
        dropFrame(sFrame);
        return;
    }
    // The values behind the removed one move down by one number.
    for (int32_t n = tagIndex; n < count; ++n)
        FrameValues.insert(valueKey(sFrame, n), FrameValues.value(valueKey(sFrame, n + 1)));
    // With 3 values, removing value 2 first copies value 3 to 2; value 3 is then removed here and
    // the count becomes 2.
    FrameValues.remove(valueKey(sFrame, count));
    FrameCounts.insert(countKey(sFrame), count - 1);
}

// ---- properties ------------------------------------------------------------

void cMP3ID3v2::setArtistURL(const QString& value)
{
    m_sArtistURL = value;
    // Each property setter stores its field and then replaces its frame, which moves that frame
    // behind all others.
    replaceFrame(QStringLiteral("WOAR"), makeUrlFrame(value));
}

void cMP3ID3v2::setBuyURL(const QString& value)
{
    m_sBuyURL = value;
    replaceFrame(QStringLiteral("WCOM"), makeUrlFrame(value));
}

void cMP3ID3v2::setAudioURL(const QString& value)
{
    m_sAudioURL = value;
    replaceFrame(QStringLiteral("WOAF"), makeUrlFrame(value));
}

void cMP3ID3v2::setCopyright(const QString& value)
{
    m_sCopyright = value;
    replaceFrame(QStringLiteral("TCOP"), makeTextFrame(value));
}

void cMP3ID3v2::setComposer(const QString& value)
{
    m_sComposer = value;
    replaceFrame(QStringLiteral("TCOM"), makeTextFrame(value));
}

void cMP3ID3v2::setOriginalArtist(const QString& value)
{
    m_sOriginalArtist = value;
    replaceFrame(QStringLiteral("TOPE"), makeTextFrame(value));
}

void cMP3ID3v2::setLinkTo(const QString& value)
{
    m_sLinkTo = value;
    replaceFrame(QStringLiteral("WXXX"), makeUserUrlFrame(value));
}

void cMP3ID3v2::setPlayCounter(const QString& value)
{
    m_sPlayCounter = value;
    replaceFrame(QStringLiteral("PCNT"), makeCounterFrame(value));
}

void cMP3ID3v2::setEncodedBy(const QString& value)
{
    m_sEncodedBy = value;
    replaceFrame(QStringLiteral("TENC"), makeTextFrame(value));
}

void cMP3ID3v2::setTitle(const QString& value)
{
    m_sTitle = value;
    replaceFrame(QStringLiteral("TIT2"), makeTextFrame(value));
}

void cMP3ID3v2::setArtist(const QString& value)
{
    m_sArtist = value;
    replaceFrame(QStringLiteral("TPE1"), makeTextFrame(value));
}

void cMP3ID3v2::setAlbum(const QString& value)
{
    m_sAlbum = value;
    replaceFrame(QStringLiteral("TALB"), makeTextFrame(value));
}

void cMP3ID3v2::setYear(const QString& value)
{
    m_sYear = value;
    replaceFrame(QStringLiteral("TYER"), makeTextFrame(value));
}

void cMP3ID3v2::setComment(const QString& value)
{
    m_sComment = value;
    replaceFrame(QStringLiteral("COMM"), makeCommentFrame(value));
}

void cMP3ID3v2::setLyrics(const QString& value)
{
    m_sLyrics = value;
    replaceFrame(QStringLiteral("USLT"), makeCommentFrame(value));
}

// A genre code refers to the genre table; 255 means no code, and then the
// frame holds the free text alone.
QByteArray cMP3ID3v2::genreFrame() const
{
    if (m_nGenre == 255)
        return makeTextFrame(m_sOtherGenreName);
    // Code 5 with the free text "x" gives the frame text "(5)x".
    return makeTextFrame(QLatin1Char('(') + QString::number(m_nGenre) + QLatin1Char(')') + m_sOtherGenreName);
}

void cMP3ID3v2::setGenre(uint8_t value)
{
    m_nGenre = value;
    // TCON is rebuilt from both the code and the free text, so setting one keeps the other's part.
    replaceFrame(QStringLiteral("TCON"), genreFrame());
}

void cMP3ID3v2::setOtherGenreName(const QString& value)
{
    m_sOtherGenreName = value;
    replaceFrame(QStringLiteral("TCON"), genreFrame());
}

void cMP3ID3v2::setTrack(const QString& value)
{
    m_sTrack = value;
    replaceFrame(QStringLiteral("TRCK"), makeTextFrame(value));
}

} // namespace app
