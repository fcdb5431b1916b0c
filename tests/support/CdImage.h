#pragma once
// Disc images for tests: BIN/CUE (one BIN file, 2352-byte sectors, samples
// little-endian) and cdrdao's TOC (one data file, samples big-endian) written
// from known PCM, and a track read back through libcdio.
//
//   QString cue = cdimage::writeBinCue(dir, "disc", {cdimage::audio(cdimage::makePcm(44100 * 3, 1)),
//                                                    cdimage::data(300)});
//   qputenv("TREVANTO_CD_IMAGES", cue.toLocal8Bit());
//
// libcdio opens the BIN beside a .cue by the .cue's own name, so each image
// is written as name.bin with name.cue (or name.toc).
#include <QByteArray>
#include <QList>
#include <QString>

namespace cdimage {

inline constexpr int kSectorBytes = 2352;
inline constexpr int kFramesPerSecond = 44100;

struct Track {
    QByteArray pcm;        // audio: 16-bit little-endian stereo, any length
    bool isData = false;   // a MODE1/2352 data track instead
    int dataSectors = 0;
};

// An audio track of this PCM; it is padded with zeros to whole sectors on the disc.
Track audio(const QByteArray& pcm);
// A data track of so many sectors.
Track data(int sectors);

// Reproducible 16-bit stereo PCM: noise from the seed on a sawtooth, so
// every sample differs from its neighbours and from other seeds.
QByteArray makePcm(qint64 frames, quint32 seed);

// The PCM as a disc holds it: padded with zeros to whole sectors.
QByteArray sectorPadded(const QByteArray& pcm);

// Writes dir/name.bin and dir/name.cue; the .cue path, empty on failure.
QString writeBinCue(const QString& dir, const QString& name, const QList<Track>& tracks);

// Writes dir/name.bin (big-endian samples) and dir/name.toc naming it by its
// absolute path; audio tracks only. The .toc path, empty on failure.
QString writeToc(const QString& dir, const QString& name, const QList<Track>& tracks);

// The bytes of a track of an image (whole sectors, samples little-endian),
// read back through libcdio; empty when it cannot be read.
QByteArray readTrack(const QString& image, int track);

} // namespace cdimage
