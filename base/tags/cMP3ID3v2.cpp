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

cMP3ID3v2::StoredFrame* cMP3ID3v2::find(const QString& id)
{
    for (StoredFrame& f : m_frames)
        if (f.id.compare(id, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const cMP3ID3v2::StoredFrame* cMP3ID3v2::find(const QString& id) const
{
    return const_cast<cMP3ID3v2*>(this)->find(id);
}

void cMP3ID3v2::addValue(const QString& id, const QByteArray& data)
{
    if (StoredFrame* f = find(id))
        f->values.push_back(data);
    else
        m_frames.push_back({id, {data}});
}

void cMP3ID3v2::replaceFrame(const QString& id, const QByteArray& data)
{
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
        if (it->id.compare(id, Qt::CaseInsensitive) == 0) {
            m_frames.erase(it);
            break;
        }
    }
    m_frames.push_back({id, {data}});
}

QString cMP3ID3v2::Frame(int32_t Index) const
{
    if (Index < 1 || Index > FrameCount())
        raise(tagerr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return m_frames[static_cast<size_t>(Index - 1)].id;
}

void cMP3ID3v2::RemoveFrame(const QString& Frame)
{
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
        if (it->id.compare(Frame, Qt::CaseInsensitive) == 0) {
            m_frames.erase(it);
            return;
        }
    }
    raise(tagerr::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
}

int32_t cMP3ID3v2::TagsInFrame(const QString& Frame) const
{
    const StoredFrame* f = find(Frame);
    return f ? static_cast<int32_t>(f->values.size()) : 0;
}

void cMP3ID3v2::AddTag(const QString& sFrame, const QString& sTag)
{
    addValue(sFrame, makeValueFrame(sFrame.toLatin1(), sTag));
}

QByteArray cMP3ID3v2::TagData(const QString& sFrame, int32_t tagIndex) const
{
    const StoredFrame* f = find(sFrame);
    if (!f || tagIndex < 1 || static_cast<size_t>(tagIndex) > f->values.size())
        return {};
    return f->values[size_t(tagIndex - 1)];
}

void cMP3ID3v2::RemoveTag(const QString& sFrame, int32_t tagIndex)
{
    StoredFrame* f = find(sFrame);
    if (!f || tagIndex < 1 || static_cast<size_t>(tagIndex) > f->values.size())
        raise(tagerr::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
    if (f->values.size() == 1) {
        RemoveFrame(f->id);
        return;
    }
    f->values.erase(f->values.begin() + (tagIndex - 1));
}

// ---- properties ------------------------------------------------------------

void cMP3ID3v2::setArtistURL(const QString& value)
{
    m_sArtistURL = value;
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
    return makeTextFrame(QLatin1Char('(') + QString::number(m_nGenre) + QLatin1Char(')') + m_sOtherGenreName);
}

void cMP3ID3v2::setGenre(uint8_t value)
{
    m_nGenre = value;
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
