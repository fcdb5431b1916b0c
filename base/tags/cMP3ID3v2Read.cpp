// Reading the ID3v2 tag of a file into cMP3ID3v2.
//
// Everything read is bounded by the file: the tag body is read once, no
// larger than what the file holds behind the header, and every size inside
// it is checked against what is left of that body. Compressed frames inflate
// into a bounded size (kMaxFrameInflated, kMaxTagInflated below).
#include "base/tags/cMP3ID3v2.h"

#include "base/tags/GenreNames.h"
#include "base/tags/ID3v2Codec.h"
#include "base/tags/TagError.h"
#include "base/tags/TagFileIo.h"

#include <QByteArrayMatcher>
#include <QtEndian>
#include <limits>

#include <zlib.h>

namespace app {

using namespace id3v2;

namespace {

constexpr qint64 kWindow = 4096;

// Tag header flags.
constexpr uint8_t kTagUnsync = 0x80;
constexpr uint8_t kTagExtendedHeader = 0x40; // version 2.2: compression

// Frame format flags (second flags byte).
constexpr uint8_t kV23Compression = 0x80;
constexpr uint8_t kV23Encryption = 0x40;
constexpr uint8_t kV23Grouping = 0x20;
constexpr uint8_t kV24Grouping = 0x40;
constexpr uint8_t kV24Compression = 0x08;
constexpr uint8_t kV24Encryption = 0x04;
constexpr uint8_t kV24Unsync = 0x02;
constexpr uint8_t kV24DataLength = 0x01;

// What compressed frames may inflate to: one frame, and all frames of one
// tag together. A frame past either limit is skipped as unreadable, so a small
// crafted file cannot make the reader hold hundreds of megabytes.
constexpr qsizetype kMaxFrameInflated = 4 * 1024 * 1024;
constexpr qsizetype kMaxTagInflated = 8 * 1024 * 1024;

// Inflates a zlib stream into at most `limit` bytes; empty when the stream is
// damaged, ends early, or declares or holds more than the limit. Below the
// limit the declared size is only a hint: the stream decides what it holds.
QByteArray inflate(const QByteArray& packed, qint64 declared, qsizetype limit)
{
    if (packed.isEmpty() || limit <= 0 || declared > limit)
        return {};
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return {};
    QByteArray out;
    out.reserve(static_cast<qsizetype>(qBound<qint64>(64, declared, limit)));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    zs.avail_in = static_cast<uInt>(packed.size());
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof chunk) - qsizetype(zs.avail_out);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        if (out.size() + produced > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        if (rc == Z_OK && produced == 0 && zs.avail_in == 0)
            rc = Z_BUF_ERROR; // the stream ends before its end marker
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? out : QByteArray();
}

bool allZero(const QByteArray& id)
{
    for (char c : id)
        if (c != '\0')
            return false;
    return true;
}

// Walks the frames of a version 2.4 body with the frame sizes sizeAt reads
// (sync-safe or plain); true when every frame header holds a valid ID and
// every frame ends inside the body. Some writers put plain 32-bit sizes into
// version 2.4 tags.
template <class SizeAt>
bool walksCleanly(const QByteArray& body, qsizetype pos, SizeAt sizeAt)
{
    while (pos + 10 <= body.size()) {
        const QByteArray id = body.mid(pos, 4);
        if (allZero(id))
            return true;
        if (!isValidFrameId(id))
            return false;
        const qint64 size = sizeAt(body.constData() + pos + 4);
        if (pos + 10 + size > body.size())
            return false;
        pos += 10 + size;
    }
    return true;
}

// True when bytes hold the first two bytes of an MPEG audio frame of layer
// III (an MP3 frame): FF, then three more sync bits, a version that is not
// the reserved one, layer III, and either protection bit. This is FF FB for
// MPEG-1 without a checksum, FF FA with one, FF F3 and FF F2 for MPEG-2 and
// FF E3 and FF E2 for MPEG-2.5.
bool holdsMp3FrameSync(QByteArrayView bytes)
{
    for (qsizetype i = bytes.indexOf('\xFF'); i >= 0 && i + 1 < bytes.size(); i = bytes.indexOf('\xFF', i + 1)) {
        const auto b = static_cast<uint8_t>(bytes[i + 1]);
        const bool sync = (b & 0xE0) == 0xE0;
        const bool version = (b & 0x18) != 0x08;
        const bool layer3 = (b & 0x06) == 0x02;
        if (sync && version && layer3)
            return true;
    }
    return false;
}

} // namespace

uint32_t cMP3ID3v2::SwapLongBytes(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

void cMP3ID3v2::reset()
{
    Frames.clear();
    FrameCounts.clear();
    FrameValues.clear();
    m_lTagPosition = 0;
    m_nTagVersion = 0;
    m_sTitle.clear();
    m_sArtist.clear();
    m_sAlbum.clear();
    m_sYear.clear();
    m_sComment.clear();
    m_sTrack.clear();
    m_sPlayCounter.clear();
    m_sEncodedBy.clear();
    m_sOtherGenreName.clear();
    m_sLinkTo.clear();
    m_sOriginalArtist.clear();
    m_sComposer.clear();
    m_sCopyright.clear();
    m_sAudioURL.clear();
    m_sBuyURL.clear();
    m_sArtistURL.clear();
    m_sLyrics.clear();
    m_nGenre = 255;
}

void cMP3ID3v2::ReadTag()
{
    reset();
    std::unique_ptr<TagFile> file = m_fs->open(m_sMP3File, TagFileSystem::Mode::Read);
    if (!file)
        raise(m_fs->errorNumber(), m_fs->errorString());
    const int32_t position = FindTag(*file);
    if (position > 0) {
        m_lTagPosition = position;
        ParseTag(*file, position - 1);
    }
}

// The 1-based position of the byte behind the first "ID3" in front of the
// audio, or 0. The search goes window by window (4096 bytes, overlapping by
// 3) and ends at the first window that holds the start of an MP3 frame (FF FB,
// or the sync of an MPEG-2, MPEG-2.5 or checksummed frame), so that neither
// the audio nor a tag behind it is searched for a chance "ID3".
int32_t cMP3ID3v2::FindTag(TagFile& file)
{
    const qint64 length = file.size();
    if (length < 0)
        raise(file.errorNumber(), file.errorString());
    if (length < 2)
        return 0;
    static const QByteArrayMatcher marker(QByteArrayLiteral("ID3"));
    QByteArray window(kWindow, '\0');
    qint64 w = 1;
    for (;;) {
        const bool last = w + kWindow >= length;
        const qint64 count = last ? length - w : kWindow;
        const qint64 got = file.readAt(w - 1, window.data(), count);
        if (got < 0)
            raise(file.errorNumber(), file.errorString());
        const QByteArrayView bytes(window.constData(), got);
        const qsizetype at = marker.indexIn(bytes);
        if (at >= 0) {
            const qint64 position = w + at + 3;
            return position <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(position) : 0;
        }
        if (last || got < count || holdsMp3FrameSync(bytes))
            return 0;
        w += kWindow - 3;
    }
}

void cMP3ID3v2::ParseTag(TagFile& file, qint64 versionOffset)
{
    char header[7];
    const qint64 got = file.readAt(versionOffset, header, 7);
    if (got < 0)
        raise(file.errorNumber(), file.errorString());
    if (got < 1)
        return;
    m_nTagVersion = static_cast<uint8_t>(header[0]);
    const uint8_t version = m_nTagVersion;
    if (version < 2 || version > 4 || got < 7)
        return;
    const uint8_t flags = static_cast<uint8_t>(header[2]);
    // A plain 32-bit size: four bytes, most significant first.
    auto longAt = [](const char* p) { return SwapLongBytes(qFromLittleEndian<uint32_t>(p)); };
    const qint64 declared = syncSafe(header + 3);

    // The body: no more than the file holds behind the header.
    const qint64 length = file.size();
    if (length < 0)
        raise(file.errorNumber(), file.errorString());
    const qint64 available = qMax<qint64>(0, qMin(declared, length - (versionOffset + 7)));
    QByteArray body(available, '\0');
    const qint64 read = file.readAt(versionOffset + 7, body.data(), available);
    if (read < 0)
        raise(file.errorNumber(), file.errorString());
    body.truncate(read);

    if (version == 2 && (flags & kTagExtendedHeader))
        return; // a compressed version 2.2 tag has no defined layout
    if (version < 4 && (flags & kTagUnsync))
        body = removeUnsync(body);

    qsizetype pos = 0;
    if (version > 2 && (flags & kTagExtendedHeader)) {
        if (body.size() < 4)
            return;
        if (version == 3)
            pos = 4 + qsizetype(longAt(body.constData()));
        else
            pos = qMax<qsizetype>(4, qsizetype(syncSafe(body.constData())));
        if (pos > body.size())
            return;
    }

    const qsizetype headerSize = version == 2 ? 6 : 10;
    const qsizetype idSize = version == 2 ? 3 : 4;
    auto syncSafeAt = [](const char* p) { return syncSafe(p); };
    const bool syncSafeSizes =
        version == 4 && (walksCleanly(body, pos, syncSafeAt) || !walksCleanly(body, pos, longAt));
    auto frameSize = [&](const char* p) -> qint64 {
        if (version == 2)
            return bigEndian24(p);
        return syncSafeSizes ? syncSafe(p) : longAt(p);
    };
    const bool unsyncAll = version == 4 && (flags & kTagUnsync);

    qsizetype inflateBudget = kMaxTagInflated;
    auto inflateFrame = [&inflateBudget](const QByteArray& packed, qint64 sizeHint) {
        QByteArray data = inflate(packed, sizeHint, qMin(kMaxFrameInflated, inflateBudget));
        inflateBudget -= data.size();
        return data;
    };
    while (pos + headerSize <= body.size()) {
        const QByteArray id = body.mid(pos, idSize);
        if (allZero(id) || !isValidFrameId(id))
            break;
        const qint64 size = frameSize(body.constData() + pos + idSize);
        if (pos + headerSize + size > body.size())
            break;
        const uint8_t format = version == 2 ? 0 : static_cast<uint8_t>(body[pos + 9]);
        QByteArray data = body.mid(pos + headerSize, size);
        pos += headerSize + size;

        if (version == 3) {
            if (format & kV23Encryption)
                continue;
            const qsizetype extra = ((format & kV23Compression) ? 4 : 0) + ((format & kV23Grouping) ? 1 : 0);
            if (data.size() < extra)
                continue;
            if (format & kV23Compression) {
                data = inflateFrame(data.mid(extra), longAt(data.constData()));
                if (data.isEmpty())
                    continue;
            } else {
                data.remove(0, extra);
            }
        } else if (version == 4) {
            if (format & kV24Encryption)
                continue;
            const qsizetype extra =
                ((format & kV24Grouping) ? 1 : 0) + ((format & kV24DataLength) ? 4 : 0);
            if (data.size() < extra)
                continue;
            const qint64 dataLength =
                (format & kV24DataLength) ? qint64(syncSafe(data.constData() + extra - 4)) : -1;
            data.remove(0, extra);
            if (unsyncAll || (format & kV24Unsync))
                data = removeUnsync(data);
            if (format & kV24Compression) {
                data = inflateFrame(data, dataLength);
                if (data.isEmpty())
                    continue;
            }
        }

        const std::vector<RawFrame> frames = version == 2   ? convertV22Frame(id, data)
                                             : version == 4 ? convertV24Frame(id, data)
                                                            : std::vector<RawFrame>{{id, data}};
        for (const RawFrame& f : frames)
            StoreFrame(QString::fromLatin1(f.id), f.data);
    }
}

void cMP3ID3v2::StoreFrame(const QString& id, const QByteArray& data)
{
    addValue(id, data);

    if (id == QLatin1String("TIT2"))
        m_sTitle = textFrameText(data);
    else if (id == QLatin1String("TPE1"))
        m_sArtist = textFrameText(data);
    else if (id == QLatin1String("TALB"))
        m_sAlbum = textFrameText(data);
    else if (id == QLatin1String("TYER"))
        m_sYear = textFrameText(data);
    else if (id == QLatin1String("TRCK"))
        m_sTrack = textFrameText(data);
    else if (id == QLatin1String("TOPE"))
        m_sOriginalArtist = textFrameText(data);
    else if (id == QLatin1String("TCOM"))
        m_sComposer = textFrameText(data);
    else if (id == QLatin1String("TCOP"))
        m_sCopyright = textFrameText(data);
    else if (id == QLatin1String("TENC"))
        m_sEncodedBy = textFrameText(data);
    else if (id == QLatin1String("PCNT"))
        m_sPlayCounter = counterFrameText(data);
    else if (id == QLatin1String("WXXX"))
        m_sLinkTo = userUrlFrameText(data);
    else if (id == QLatin1String("WOAF"))
        m_sAudioURL = urlFrameText(data);
    else if (id == QLatin1String("WOAR"))
        m_sArtistURL = urlFrameText(data);
    else if (id == QLatin1String("WCOM"))
        m_sBuyURL = urlFrameText(data);
    else if (id == QLatin1String("USLT"))
        m_sLyrics = commentFrameText(data);
    else if (id == QLatin1String("COMM")) {
        // Every comment of the tag, in file order, one per line.
        const QString text = commentFrameText(data);
        if (m_sComment.isEmpty())
            m_sComment = text;
        else
            m_sComment += QStringLiteral("\r\n") + text;
    } else if (id == QLatin1String("TCON")) {
        // "(n)" refers to genre n of the table; a text behind it refines it,
        // and without one the table's name stands for it. A bare number or
        // a genre name in place of the reference means that genre too.
        const QString t = textFrameText(data);
        const qsizetype open = t.indexOf(QLatin1Char('('));
        const qsizetype close = t.indexOf(QLatin1Char(')'));
        auto code = [](QStringView digits) -> int {
            if (digits.isEmpty() || digits.size() > 3)
                return -1;
            for (QChar c : digits)
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return -1;
            const int n = digits.toInt();
            return n <= 255 ? n : -1;
        };
        if (open >= 0 && close > open) {
            const int n = code(QStringView(t).mid(open + 1, close - open - 1));
            if (n >= 0) {
                m_nGenre = static_cast<uint8_t>(n);
                const QString rest = t.mid(close + 1);
                m_sOtherGenreName = rest.isEmpty() ? ID3GenreName(m_nGenre) : rest;
                return;
            }
        }
        m_sOtherGenreName = t;
        const int n = code(QStringView(t).trimmed());
        if (n >= 0) {
            m_nGenre = static_cast<uint8_t>(n);
            m_sOtherGenreName = ID3GenreName(m_nGenre);
        } else if (const int named = ID3GenreCodeByName(t); named >= 0) {
            m_nGenre = static_cast<uint8_t>(named);
        }
    }
}

} // namespace app
