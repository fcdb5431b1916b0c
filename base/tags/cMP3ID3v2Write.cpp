// Writing cMP3ID3v2's frame store as an ID3v2.3.0 tag at the start of a file.
//
// Only a tag at the very start of the file that ends inside the file counts
// as the old tag. When the new tag fits into the old tag's area it is written
// over that area, which keeps its length (the rest of it becomes zero
// padding), synced to the disk; a failure puts the old area back, and when
// that fails too the error says that the tag may be damaged. Otherwise the
// whole file is written anew into a temporary file in the same folder, with a
// tag area of the next multiple of 2048 bytes in front of the content that
// followed the old area, and that file is renamed over the original. The
// content behind the tag area never changes, and a failure at any step of
// the rewrite leaves the original file as it was.
#include "base/tags/cMP3ID3v2.h"

#include "base/tags/ID3v2Codec.h"
#include "base/tags/TagError.h"
#include "base/tags/TagFileIo.h"

#include <QFileDevice>
#include <cstring>

namespace app {

using namespace id3v2;

namespace {

constexpr qint64 kHeaderSize = 10;
constexpr qint64 kAreaUnit = 2048;
constexpr qint64 kChunk = 4096;
constexpr qint64 kMaxTagSize = 0x0FFFFFFF; // what the 28-bit size field holds

// The area a valid tag header at the start of the file occupies: header,
// body and footer. 0 when the bytes are no tag header.
qint64 oldTagArea(const char* h)
{
    if (h[0] != 'I' || h[1] != 'D' || h[2] != '3')
        return 0;
    const auto version = static_cast<uint8_t>(h[3]);
    const auto revision = static_cast<uint8_t>(h[4]);
    if (version < 2 || version > 4 || revision == 0xFF)
        return 0;
    for (int i = 6; i < 10; ++i)
        if (static_cast<uint8_t>(h[i]) >= 0x80)
            return 0;
    const bool footer = version == 4 && (static_cast<uint8_t>(h[5]) & 0x10);
    return kHeaderSize + syncSafe(h + 6) + (footer ? kHeaderSize : 0);
}

} // namespace

QByteArray cMP3ID3v2::BuildTag() const
{
    QByteArray tag("ID3\x03\x00\x00\x00\x00\x00\x00", kHeaderSize);
    for (const QString& stored : Frames) {
        if (stored.contains(QLatin1String("ID3")))
            continue;
        const QByteArray id = stored.left(4).toLatin1();
        if (stored.size() < 4 || !isValidFrameId(id))
            raise(tagerr::InvalidFrameId, QStringLiteral("\"%1\" is not a valid frame ID.").arg(stored));
        const int32_t count = TagsInFrame(stored);
        for (int32_t n = 1; n <= count; ++n) {
            const QByteArray data = TagData(stored, n);
            if (data.isEmpty())
                continue; // a frame holds at least one byte
            if (data.size() > kMaxTagSize)
                raise(tagerr::TagTooLarge, QStringLiteral("The tag is too large."));
            char header[10];
            memcpy(header, id.constData(), 4);
            PutLongBigEndian(header + 4, static_cast<uint32_t>(data.size()));
            header[8] = header[9] = '\0';
            tag.append(header, 10);
            tag.append(data);
            if (tag.size() > kMaxTagSize)
                raise(tagerr::TagTooLarge, QStringLiteral("The tag is too large."));
        }
    }
    tag.append(QByteArray(4, '\0'));
    return tag;
}

void cMP3ID3v2::WriteTag()
{
    QByteArray tag = BuildTag();
    const qint64 built = tag.size();

    std::unique_ptr<TagFile> file = m_fs->open(m_sMP3File, TagFileSystem::Mode::ReadWrite);
    if (!file)
        raise(m_fs->errorNumber(), m_fs->errorString());
    auto fail = [this](const auto& source) {
        raise(source.errorNumber(), source.errorString());
    };

    const qint64 length = file->size();
    if (length < 0)
        fail(*file);
    char header[kHeaderSize] = {};
    qint64 area = 0;
    if (length >= kHeaderSize) {
        if (file->readAt(0, header, kHeaderSize) != kHeaderSize)
            fail(*file);
        area = oldTagArea(header);
        // A header that claims more bytes than the file holds is cut short or
        // wrong: what follows its frames may be audio. It is kept whole
        // behind a new area, as a file without a tag would be.
        if (area > length)
            area = 0;
    }

    if (area > 0 && built < area) {
        // In place: the old area keeps its length; what the new tag does not
        // fill becomes zero padding.
        tag.resize(area, '\0');
        putSyncSafe(tag.data() + 6, static_cast<uint32_t>(qMin(area - kHeaderSize, kMaxTagSize)));
        QByteArray old(area, '\0');
        if (file->readAt(0, old.data(), area) != area)
            fail(*file);
        const InPlaceChange result = ChangeFileInPlace(*file, FileSpan{0, old, length}, FileSpan{0, tag, length});
        if (!result.written)
            raise(result.errorNumber, result.description(QStringLiteral("ID3v2"), m_sMP3File));
        return;
    }

    // A new area, the next multiple of 2048 above the tag's length.
    const qint64 newArea = (built / kAreaUnit + 1) * kAreaUnit;
    if (newArea - kHeaderSize > kMaxTagSize)
        raise(tagerr::TagTooLarge, QStringLiteral("The tag is too large."));
    tag.resize(newArea, '\0');
    putSyncSafe(tag.data() + 6, static_cast<uint32_t>(newArea - kHeaderSize));

    InsertAtStart(*file, length, area, tag);
}

void cMP3ID3v2::InsertAtStart(TagFile& file, qint64 length, qint64 oldArea, const QByteArray& area)
{
    auto fail = [this](const TagFile& source) { raise(source.errorNumber(), source.errorString()); };
    std::unique_ptr<TagFile> copy = m_fs->createReplacement(m_sMP3File);
    if (!copy)
        raise(m_fs->errorNumber(), m_fs->errorString());
    if (!copy->writeAt(0, area.constData(), area.size()))
        fail(*copy);
    QByteArray chunk(kChunk, '\0');
    qint64 to = area.size();
    for (qint64 from = oldArea; from < length;) {
        const qint64 want = qMin(kChunk, length - from);
        const qint64 got = file.readAt(from, chunk.data(), want);
        if (got != want) {
            if (got >= 0) // the file became shorter while it was copied
                raise(int(QFileDevice::ReadError), QStringLiteral("Unexpected end of file"));
            fail(file);
        }
        if (!copy->writeAt(to, chunk.constData(), got))
            fail(*copy);
        from += got;
        to += got;
    }
    if (!copy->finish())
        fail(*copy);
}

} // namespace app
