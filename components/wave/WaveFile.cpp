/*
 * Reads where a RIFF WAVE file's format and samples are by walking its chunks, and builds the
 * fixed 44-byte header of a plain PCM file, whose two size fields the writers rewrite as data
 * grows.
 */
#include "components/wave/WaveFile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace app::wavefile {
namespace {

bool fail(QString* why, const QString& text)
{
    // Stores the reason only when the caller asked for one and returns false, so callers can
    // return its result.
    if (why)
        *why = text;
    return false;
}

quint16 le16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }

} // namespace

bool readHeader(const QString& path, Header& header, QString* why)
{
    // The header is reset first, so a failed read leaves every field at its default.
    header = Header{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(why, file.errorString());
    const qint64 fileSize = file.size();
    char riff[12];
    if (file.read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail(why, QStringLiteral("not a RIFF WAVE file"));

    bool haveFormat = false;
    qint64 pos = 12;
    while (pos + 8 <= fileSize) {
        char chunk[8];
        if (!file.seek(pos) || file.read(chunk, 8) != 8)
            break;
        const quint32 size = le32(chunk + 4);
        const qint64 body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                return fail(why, QStringLiteral("format chunk too short"));
            // At most 40 bytes are read: 16 fixed bytes, cbSize, and the 22 extension bytes of an
            // extensible chunk, ending with the sub-format GUID at offset 24.
            const QByteArray fmt = file.read(qMin<qint64>(size, 40));
            if (fmt.size() < 16)
                return fail(why, QStringLiteral("format chunk cut short"));
            const char* p = fmt.constData();
            WAVEFORMATEX& f = header.format;
            f.wFormatTag = le16(p);
            f.nChannels = le16(p + 2);
            f.nSamplesPerSec = le32(p + 4);
            f.nAvgBytesPerSec = le32(p + 8);
            f.nBlockAlign = le16(p + 12);
            f.wBitsPerSample = le16(p + 14);
            f.cbSize = fmt.size() >= 18 ? le16(p + 16) : 0;
            header.sampleFormat = f.wFormatTag;
            if (f.wFormatTag == kFormatExtensible) {
                // The sub-format GUID starts with the plain format tag.
                if (fmt.size() < 40)
                    return fail(why, QStringLiteral("extensible format chunk too short"));
                header.sampleFormat = le16(p + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return fail(why, QStringLiteral("data before the format chunk"));
            header.dataOffset = body;
            // A file whose writer died keeps the size last written; a size past
            // the end of the file (or a streaming writer's 0xFFFFFFFF) is cut to it.
            qint64 bytes = qMin<qint64>(size, fileSize - body);
            // Only whole frames count: with a block align of 4, 1001 bytes become 1000.
            if (header.format.nBlockAlign > 0)
                bytes -= bytes % header.format.nBlockAlign;
            header.dataBytes = qMax<qint64>(0, bytes);
            return true;
        }
        // Chunk bodies are padded to an even length, so a chunk of size 17 is followed by the next
        // header at body + 18; chunks other than these two are skipped this way.
        pos = body + size + (size & 1);
    }
    return fail(why, haveFormat ? QStringLiteral("no data chunk") : QStringLiteral("no format chunk"));
}

QByteArray pcmHeader(const WAVEFORMATEX& f, quint32 dataBytes)
{
    QByteArray h(kPcmHeaderBytes, '\0');
    char* p = h.data();
    auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, p + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, p + at); };
    std::memcpy(p, "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: "WAVE" (4), the format chunk (8 + 16)
    // and the data chunk header (8), 36 bytes in all, plus the data.
    put32(4, 36 + dataBytes);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, f.wFormatTag);
    put16(22, f.nChannels);
    put32(24, f.nSamplesPerSec);
    put32(28, f.nAvgBytesPerSec);
    put16(32, f.nBlockAlign);
    put16(34, f.wBitsPerSample);
    std::memcpy(p + 36, "data", 4);
    put32(40, dataBytes);
    return h;
}

} // namespace app::wavefile
