/*
 * Writes test disc images from a list of tracks and reads tracks back through libcdio. Each track
 * becomes whole 2352-byte sectors appended to one BIN buffer. Its start sector, taken from the
 * buffer size before appending, goes into the CUE or TOC text as minutes:seconds:frames. The BIN
 * is written before the sheet.
 */
#include "support/CdImage.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cdio/cdio.h>

namespace cdimage {
namespace {

// 75 sectors per second and 60 seconds per minute: 150 sectors give 00:02:00, and 4575 give
// 01:01:00.
QString msf(qint64 sectors)
{
    return QStringLiteral("%1:%2:%3")
        .arg(sectors / (75 * 60), 2, 10, QLatin1Char('0'))
        .arg((sectors / 75) % 60, 2, 10, QLatin1Char('0'))
        .arg(sectors % 75, 2, 10, QLatin1Char('0'));
}

// A MODE1/2352 sector: sync pattern, header with its address, user data; EDC/ECC left zero.
QByteArray dataSector(qint64 lba)
{
    QByteArray s(kSectorBytes, '\0');
    for (int i = 1; i <= 10; ++i)
        s[i] = char(0xFF);
    // The header holds the absolute address, 150 sectors past the LBA, in BCD: LBA 0 gives 00 02
    // 00, and bcd(12) is 0x12.
    const qint64 a = lba + 150;
    auto bcd = [](int v) { return char(((v / 10) << 4) | (v % 10)); };
    s[12] = bcd(int(a / (75 * 60)));
    s[13] = bcd(int((a / 75) % 60));
    s[14] = bcd(int(a % 75));
    s[15] = 1;
    // The user data depends on the sector address, so neighbouring sectors never hold the same
    // bytes.
    for (int i = 0; i < 2048; ++i)
        s[16 + i] = char((lba * 7 + i) & 0xFF);
    return s;
}

// firstSector is the track's first sector in the BIN; only data tracks use it, for their header
// addresses.
QByteArray trackBytes(const Track& t, qint64 firstSector)
{
    if (!t.isData)
        return sectorPadded(t.pcm);
    QByteArray b;
    b.reserve(qint64(t.dataSectors) * kSectorBytes);
    for (int i = 0; i < t.dataSectors; ++i)
        b += dataSector(firstSector + i);
    return b;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // False when the open fails, the write is short or the flush fails; the file closes when f
    // goes.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace

Track audio(const QByteArray& pcm)
{
    Track t;
    t.pcm = pcm;
    return t;
}

Track data(int sectors)
{
    Track t;
    t.isData = true;
    t.dataSectors = sectors;
    return t;
}

QByteArray makePcm(qint64 frames, quint32 seed)
{
    QByteArray pcm(frames * 4, '\0');
    auto* p = reinterpret_cast<uchar*>(pcm.data());
    // The seed is scrambled into the generator's start value; seed 0 starts it at 1.
    quint32 x = seed * 2654435761u + 1;
    for (qint64 i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            x = x * 1664525u + 1013904223u;
            // A sawtooth of about 100 Hz (left) and 150 Hz (right) under the noise.
            const int tone = int((i * (2 + c)) % 882) * 16 - 7056;
            // The tone spans -7056..7040 and the noise (the top 12 bits of x) spans -2048..2047,
            // so v stays within -9104..9087 and fits a qint16.
            const int v = tone + int(x >> 20) - 2048;
            qToLittleEndian<qint16>(qint16(v), p + i * 4 + c * 2);
        }
    }
    return pcm;
}

QByteArray sectorPadded(const QByteArray& pcm)
{
    // A 2353-byte PCM gets 2351 zeros, making 4704 bytes; empty or whole-sector PCM comes back
    // unchanged.
    const qint64 rest = pcm.size() % kSectorBytes;
    return rest == 0 ? pcm : pcm + QByteArray(kSectorBytes - rest, '\0');
}

QString writeBinCue(const QString& dir, const QString& name, const QList<Track>& tracks)
{
    QByteArray bin;
    QString cue = QStringLiteral("FILE \"%1.bin\" BINARY\n").arg(name);
    for (int i = 0; i < tracks.size(); ++i) {
        const qint64 start = bin.size() / kSectorBytes;
        cue += QStringLiteral("  TRACK %1 %2\n    INDEX 01 %3\n")
                   .arg(i + 1, 2, 10, QLatin1Char('0'))
                   .arg(tracks[i].isData ? QStringLiteral("MODE1/2352") : QStringLiteral("AUDIO"), msf(start));
        bin += trackBytes(tracks[i], start);
    }
    const QString cuePath = dir + QLatin1Char('/') + name + QStringLiteral(".cue");
    if (!writeFile(dir + QLatin1Char('/') + name + QStringLiteral(".bin"), bin) || !writeFile(cuePath, cue.toUtf8()))
        return {};
    return cuePath;
}

QString writeToc(const QString& dir, const QString& name, const QList<Track>& tracks)
{
    QByteArray bin;
    QString toc = QStringLiteral("CD_DA\n");
    for (const Track& t : tracks) {
        // Any data track refuses the whole image before a file is written.
        if (t.isData)
            return {};
        QByteArray bytes = sectorPadded(t.pcm);
        auto* p = reinterpret_cast<quint16*>(bytes.data());
        // The padded size is a multiple of 2352, so every byte lies in one swapped 16-bit sample.
        for (qint64 i = 0; i < bytes.size() / 2; ++i)
            p[i] = qbswap(p[i]);
        const qint64 start = bin.size() / kSectorBytes;
        // libcdio looks for a relative data file in the working folder, not beside the .toc.
        toc += QStringLiteral("\nTRACK AUDIO\nFILE \"%1/%2.bin\" %3 %4\n")
                   .arg(QFileInfo(dir).absoluteFilePath(), name, msf(start), msf(bytes.size() / kSectorBytes));
        bin += bytes;
    }
    const QString tocPath = dir + QLatin1Char('/') + name + QStringLiteral(".toc");
    if (!writeFile(dir + QLatin1Char('/') + name + QStringLiteral(".bin"), bin) || !writeFile(tocPath, toc.toUtf8()))
        return {};
    return tocPath;
}

QByteArray readTrack(const QString& image, int track)
{
    // The extension picks libcdio's driver, in any letter case.
    const bool toc = image.endsWith(QLatin1String(".toc"), Qt::CaseInsensitive);
    CdIo_t* cd = cdio_open(QFile::encodeName(image).constData(), toc ? DRIVER_CDRDAO : DRIVER_BINCUE);
    if (!cd)
        return {};
    QByteArray out;
    const track_t first = cdio_get_first_track_num(cd);
    const track_t count = cdio_get_num_tracks(cd);
    if (first != CDIO_INVALID_TRACK && track >= 1 && track <= count) {
        // track counts from 1 within the image, whatever number libcdio gives the first track; the
        // last track ends at the lead-out.
        const track_t t = track_t(first + track - 1);
        const lsn_t start = cdio_get_track_lsn(cd, t);
        const lsn_t end = track < count ? cdio_get_track_lsn(cd, track_t(t + 1))
                                        : cdio_get_track_lsn(cd, CDIO_CDROM_LEADOUT_TRACK);
        if (start != CDIO_INVALID_LSN && end > start) {
            out.resize(qint64(end - start) * kSectorBytes);
            // A failed read gives an empty result rather than a partial one.
            if (cdio_read_audio_sectors(cd, out.data(), start, unsigned(end - start)) != DRIVER_OP_SUCCESS)
                out.clear();
            else if (toc) {
                auto* p = reinterpret_cast<quint16*>(out.data());
                for (qint64 i = 0; i < out.size() / 2; ++i)
                    p[i] = qbswap(p[i]);
            }
        }
    }
    cdio_destroy(cd);
    return out;
}

} // namespace cdimage
