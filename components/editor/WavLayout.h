#pragma once
// The RIFF WAVE header as the audio editor reads it: where the samples lie
// and in which format, so a plain PCM file can be read and cut out where it
// lies. Every size is checked against the file's own length.
#include <QByteArray>
#include <QString>

namespace app::editor {

// Where the samples of a PCM WAVE file lie, for cutting them out byte for byte.
struct WavLayout {
    bool valid = false;
    QByteArray fmtChunk;     // the "fmt " chunk's body, as the file has it
    qint64 dataOffset = 0;   // of the first sample byte
    qint64 frames = 0;       // whole frames present in the data chunk
    qint64 declaredFrames = -1;   // what its header promises; -1 unknown
    int blockAlign = 0;      // bytes per frame
    int formatTag = 0;       // 1 PCM, 3 float, 0xFFFE extensible
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    bool pcm16() const;
};

// Reads the RIFF WAVE header of a file; an invalid layout for anything else
// (a compressed WAVE file is valid but not plain PCM: see isPlainPcm).
WavLayout readWavLayout(const QString& path);
// Integer or float PCM, which can be cut out byte for byte.
bool isPlainPcm(const WavLayout& layout);

} // namespace app::editor
