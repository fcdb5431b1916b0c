/*
 * Parses a RIFF WAVE file in memory into a WaveHeader by walking its chunks. The walk reads the
 * "fmt " fields and an optional "fact" count, and stops at "data", whose offset and clamped size
 * it records. waveData reads the file again at that offset. StatesItsDataRate first checks the
 * stated byte rate against the block-codec formula, then against the data size over the duration.
 */
#include "support/WaveHeader.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

namespace fixtures {
namespace {

// Format tags whose extension starts with the samples per block.
bool carriesSamplesPerBlock(int tag)
{
    return tag == 0x0002 || tag == 0x0011 || tag == 0x0031;
}

// These are unaligned little-endian reads; callers check the bounds first.
quint16 le16(const QByteArray& b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 le32(const QByteArray& b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }

} // namespace

WaveHeader readWaveHeader(const QString& path)
{
    WaveHeader h;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return h;
    const QByteArray all = f.readAll();
    // Twelve bytes hold "RIFF", the RIFF size (not checked) and "WAVE"; the chunks begin after
    // them.
    if (all.size() < 12 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE")
        return h;
    bool fmt = false, data = false;
    // Each chunk needs its 8-byte id and size, so a truncated trailing header ends the walk.
    for (qint64 at = 12; at + 8 <= all.size();) {
        const QByteArray id = all.mid(at, 4);
        const qint64 size = le32(all, at + 4);
        const qint64 body = at + 8;
        // A "fmt " chunk shorter than 16 bytes, or one running past the end, is skipped unread. It
        // then leaves fmt false.
        if (id == "fmt " && size >= 16 && body + size <= all.size()) {
            fmt = true;
            h.formatTag = le16(all, body);
            h.channels = le16(all, body + 2);
            h.sampleRate = le32(all, body + 4);
            h.avgBytesPerSec = le32(all, body + 8);
            h.blockAlign = le16(all, body + 12);
            h.bitsPerSample = le16(all, body + 14);
            // Bytes 16 to 17 hold the extension's size. A value of 2 or more means samples per
            // block sit at offset 18, and size >= 20 keeps that read within the chunk.
            if (carriesSamplesPerBlock(h.formatTag) && size >= 20 && le16(all, body + 16) >= 2)
                h.samplesPerBlock = le16(all, body + 18);
        } else if (id == "fact" && size >= 4 && body + 4 <= all.size()) {
            h.factSamples = le32(all, body);
        } else if (id == "data") {
            data = true;
            h.dataOffset = body;
            // A data chunk that claims more than the file holds is clamped. For example, a stated
            // size of 1000 with 600 bytes after body gives 600.
            h.dataSize = std::min<qint64>(size, all.size() - body);
            break;
        }
        // Chunks are padded to even sizes. A 7-byte chunk at offset 12 puts the next chunk at 12 +
        // 8 + 7 + 1 = 28.
        at = body + size + (size & 1);
    }
    h.ok = fmt && data;
    return h;
}

QByteArray waveData(const QString& path)
{
    const WaveHeader h = readWaveHeader(path);
    if (!h.ok)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(h.dataOffset))
        return {};
    return f.read(h.dataSize);
}

::testing::AssertionResult StatesItsDataRate(const QString& path)
{
    const WaveHeader h = readWaveHeader(path);
    if (!h.ok || h.sampleRate <= 0 || h.blockAlign <= 0)
        return ::testing::AssertionFailure() << "not a WAVE file with a header and data: " << path.toStdString();
    if (h.samplesPerBlock > 0) {
        // For example, 22050 Hz in 1024-byte blocks of 2041 samples gives 22579200 / 2041 ≈
        // 11062.67, which rounds to 11063.
        const qint64 blockRate = std::llround(double(h.sampleRate) * h.blockAlign / h.samplesPerBlock);
        if (h.avgBytesPerSec != blockRate)
            return ::testing::AssertionFailure()
                   << "states " << h.avgBytesPerSec << " bytes/s; " << h.sampleRate << " Hz in blocks of "
                   << h.blockAlign << " bytes for " << h.samplesPerBlock << " samples make " << blockRate;
    }
    // Compressed files count their samples in the "fact" chunk; plain PCM
    // holds one block per sample frame.
    const double seconds = h.factSamples >= 0 ? double(h.factSamples) / h.sampleRate
                                              : double(h.dataSize / h.blockAlign) / h.sampleRate;
    const double stated = double(h.avgBytesPerSec) * seconds;
    // One block of tolerance absorbs rounding in the rate and a partly filled last block.
    if (std::abs(stated - double(h.dataSize)) > h.blockAlign)
        return ::testing::AssertionFailure()
               << "states " << h.avgBytesPerSec << " bytes/s, which for its " << seconds << " s make " << stated
               << " bytes; the data holds " << h.dataSize << " (blocks of " << h.blockAlign << ")";
    return ::testing::AssertionSuccess();
}

} // namespace fixtures
