#pragma once
// A small reader of MP3 frame headers, for checking what the encoder wrote.
#include <QByteArray>
#include <QFile>
#include <QList>

namespace convtest {

struct Mp3Frame {
    int offset = 0;
    int bitrate = 0;       // kbit/s
    int sampleRate = 0;
    int mode = 0;          // 0 stereo, 1 joint, 2 dual, 3 mono
    int modeExtension = 0;
    bool crc = false;
    bool copyright = false;
    bool original = false;
    int length = 0;
    int mainDataBegin = 0; // bytes of bit reservoir the frame's data starts back in
};

struct Mp3Layout {
    int id3v2Size = 0;          // bytes of the ID3v2 tag in front, header included
    bool id3v1 = false;         // a 128-byte "TAG" at the end
    QList<Mp3Frame> frames;     // every frame, the VBR header frame included
    QByteArray headerTag;       // "Xing", "Info" or empty: the tag of the first frame
    // From the VBR header and its LAME extension; -1 where absent.
    int headerQuality = -1;     // 100 - 10 x VBR quality - quality
    int lameMethod = -1;        // 1 constant, 2 average, 3..5 variable bit rate
    int lameAbrBitrate = -1;    // average bit rate in ABR, minimum in VBR, the bit rate in CBR (max 255)
};

inline Mp3Layout readMp3(const QString& path)
{
    Mp3Layout out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray b = f.readAll();
    auto u = [&](int i) { return i < b.size() ? quint8(b[i]) : 0u; };
    int pos = 0;
    if (b.startsWith("ID3")) {
        const int size = int((u(6) << 21) | (u(7) << 14) | (u(8) << 7) | u(9));
        out.id3v2Size = 10 + size;
        pos = out.id3v2Size;
    }
    int end = b.size();
    if (end >= 128 && b.mid(end - 128, 3) == "TAG") {
        out.id3v1 = true;
        end -= 128;
    }
    static const int mpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int mpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    while (pos + 4 <= end) {
        if (u(pos) != 0xff || (u(pos + 1) & 0xe0) != 0xe0)
            break;
        const int version = (u(pos + 1) >> 3) & 3;   // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int layer = (u(pos + 1) >> 1) & 3;
        if (version == 1 || layer != 1)
            break;
        Mp3Frame fr;
        fr.offset = pos;
        fr.crc = (u(pos + 1) & 1) == 0;
        const int brIndex = u(pos + 2) >> 4;
        const int srIndex = (u(pos + 2) >> 2) & 3;
        if (srIndex == 3 || brIndex == 0 || brIndex == 15)
            break;
        const int padding = (u(pos + 2) >> 1) & 1;
        fr.bitrate = version == 3 ? mpeg1[brIndex] : mpeg2[brIndex];
        fr.sampleRate = rates[version == 3 ? 0 : version == 2 ? 1 : 2][srIndex];
        fr.mode = u(pos + 3) >> 6;
        fr.modeExtension = (u(pos + 3) >> 4) & 3;
        fr.copyright = (u(pos + 3) >> 3) & 1;
        fr.original = (u(pos + 3) >> 2) & 1;
        fr.length = (version == 3 ? 144 : 72) * fr.bitrate * 1000 / fr.sampleRate + padding;
        const int side = pos + 4 + (fr.crc ? 2 : 0);
        fr.mainDataBegin = version == 3 ? int((u(side) << 1) | (u(side + 1) >> 7)) : int(u(side));
        if (out.frames.isEmpty()) {
            const QByteArray first = b.mid(pos, std::min(fr.length, 200));
            int at = first.indexOf("Xing");
            if (at >= 0)
                out.headerTag = "Xing";
            else if ((at = first.indexOf("Info")) >= 0)
                out.headerTag = "Info";
            if (at >= 0) {
                auto be32 = [&](int i) { return int((u(i) << 24) | (u(i + 1) << 16) | (u(i + 2) << 8) | u(i + 3)); };
                int p = pos + at + 4;
                const int flags = be32(p);
                p += 4 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0);
                if (flags & 8) {
                    out.headerQuality = be32(p);
                    p += 4;
                }
                if (b.mid(p, 4) == "LAME") {
                    out.lameMethod = int(u(p + 9) & 0x0f);
                    out.lameAbrBitrate = int(u(p + 20));
                }
            }
        }
        out.frames << fr;
        pos += fr.length;
    }
    return out;
}

} // namespace convtest
