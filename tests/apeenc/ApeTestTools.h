#pragma once
// Helpers of the APE encoder tests: encode with ApeWriter, decode with
// FFmpeg's APE decoder (libavformat/libavcodec) and with the Java decoder.
#include "components/apeenc/ApeWriter.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <vector>

namespace apetest {

// Encodes pcm (interleaved) in pieces of `chunk` sample frames (0 = at once)
// with `workers` encoding threads (0: the writer's default).
// Returns an empty string on success, else the error.
QString encodeFile(const QString& path, const std::vector<int16_t>& pcm, int rate, int channels, int level,
                   const app::ape::ApeTags& tags = {}, size_t chunk = 0, int workers = 0);

struct Decoded {
    QString error; // empty when decoding worked
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> pcm; // interleaved
    QMap<QString, QString> tags;
};

// FFmpeg's demuxer and decoder, in-process.
Decoded decodeWithFfmpeg(const QString& path);

// Index of the first differing sample, or -1 when equal (a length mismatch
// counts from the end of the shorter one).
long long firstMismatch(const std::vector<int16_t>& a, const std::vector<int16_t>& b);

// The Java decoder (libjmac-java, listed in scripts/packages.txt). Empty
// when it is not installed.
QString jmacJar();
inline constexpr const char* kJmacMissing =
    "the Java APE decoder /usr/share/java/jmac.jar is missing: install libjmac-java (scripts/packages.txt)";

// `jmac v file`: the tool exits 0 either way and reports a bad file with an
// exception trace; returns its output when it reported a problem, else "".
QString jmacVerifyProblems(const QString& apePath);

// `jmac d file out.wav`, then reads the PCM of out.wav.
Decoded decodeWithJmac(const QString& apePath, const QString& wavPath);

} // namespace apetest
