/*
 * Parses a RIFF WAVE file's chunk list just far enough to find its format and where its sample
 * data starts and ends. readWavLayout walks the chunks in order, records the fmt body, and stops
 * at the first data chunk. pcm16 and isPlainPcm then judge the result, looking through the
 * extensible format to its subformat code.
 */
#include "components/editor/WavLayout.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace app::editor {

namespace {

quint32 le32(const char* p)
{
    return quint32(uint8_t(p[0])) | quint32(uint8_t(p[1])) << 8 | quint32(uint8_t(p[2])) << 16
        | quint32(uint8_t(p[3])) << 24;
}

quint16 le16(const char* p) { return quint16(uint8_t(p[0]) | uint8_t(p[1]) << 8); }

} // namespace

// For the extensible tag, the first two bytes of the SubFormat GUID at offset 24 of the fmt body
// hold the actual format code.
bool WavLayout::pcm16() const
{
    return valid && bits == 16 && blockAlign == 2 * channels
        && (formatTag == 1 || (formatTag == 0xFFFE && fmtChunk.size() >= 26 && le16(fmtChunk.constData() + 24) == 1));
}

bool isPlainPcm(const WavLayout& l)
{
    if (!l.valid || l.blockAlign <= 0)
        return false;
    // The extensible tag is resolved to its subformat, so integer (1) and float (3) samples of any
    // width pass.
    int tag = l.formatTag;
    if (tag == 0xFFFE && l.fmtChunk.size() >= 26)
        tag = le16(l.fmtChunk.constData() + 24);
    return tag == 1 || tag == 3;
}

WavLayout readWavLayout(const QString& path)
{
    WavLayout l;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return l;
    char head[12];
    if (f.read(head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return l;
    const qint64 fileSize = f.size();
    bool haveFmt = false;
    // Each pass needs at least a full 8-byte chunk head left in the file. A trailing fragment ends
    // the walk with the layout still invalid.
    while (f.pos() + 8 <= fileSize) {
        char chunk[8];
        if (f.read(chunk, 8) != 8)
            return l;
        const qint64 size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // A fmt body smaller than the 16 fixed bytes cannot be parsed. The upper bound keeps a
            // corrupt size from causing a huge read.
            if (size < 16 || size > 4096)
                return l;
            l.fmtChunk = f.read(size);
            if (l.fmtChunk.size() != size)
                return l;
            const char* p = l.fmtChunk.constData();
            l.formatTag = le16(p);
            l.channels = le16(p + 2);
            l.sampleRate = int(le32(p + 4));
            l.blockAlign = le16(p + 12);
            l.bits = le16(p + 14);
            haveFmt = true;
            // Odd-sized chunks are followed by a pad byte, which is skipped to reach the next
            // chunk head.
            if (size & 1)
                f.seek(f.pos() + 1);
            continue;
        }
        if (std::memcmp(chunk, "data", 4) == 0) {
            // The data chunk is usable only after a fmt chunk with sensible values, because
            // blockAlign is the divisor below.
            if (!haveFmt || l.channels <= 0 || l.sampleRate <= 0 || l.blockAlign <= 0)
                return l;
            l.dataOffset = f.pos();
            // A header written before its length was known (all ones) or
            // one that promises more than is there: what the file holds.
            qint64 bytes = fileSize - l.dataOffset;
            if (size != 0xFFFFFFFF) {
                bytes = std::min(bytes, size);
                l.declaredFrames = size / l.blockAlign;
            }
            // For example, a size of 1000 with 4-byte frames but only 600 bytes present gives
            // frames 150 and declaredFrames 250.
            l.frames = bytes / l.blockAlign;
            l.valid = true;
            return l;
        }
        if (!f.seek(f.pos() + size + (size & 1)))
            return l;
    }
    return l;
}

} // namespace app::editor
