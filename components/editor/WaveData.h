#pragma once
// The samples of the file the audio editor shows, as interleaved 16-bit
// frames at the file's own rate and channel count. A 16-bit PCM WAVE file is
// read where it lies, a piece at a time, so even an hour of sound opens at
// once (and a file cut short meanwhile reads as silence, never as a crash);
// any other file FFmpeg decodes is decoded into memory.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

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

class WaveData {
public:
    WaveData();
    ~WaveData();
    WaveData(const WaveData&) = delete;
    WaveData& operator=(const WaveData&) = delete;

    // 0, or one of the converter's error codes with *error set.
    int open(const QString& path, QString* error);

    QString path() const { return m_path; }
    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    int bitsPerSample() const { return m_bits; }   // the file's own; the samples here are 16-bit
    qint64 frames() const { return m_frames; }
    // Copies frames [frame, frame + count) into out (count * channels()
    // samples); what lies outside the file or cannot be read is silence.
    // Safe from several threads at once.
    void read(qint64 frame, qint64 count, int16_t* out) const;
    // The decoded samples, or null when they are read from the file.
    const int16_t* samples() const { return m_decoded.empty() ? nullptr : m_decoded.data(); }
    bool isFileBacked() const { return m_fd >= 0; }
    // Where the samples of a file-backed WAVE file start in it.
    qint64 dataOffset() const { return m_dataOffset; }

    // Forgets the file; frames() is 0 again.
    void close();

private:

    QString m_path;
    int m_rate = 0;
    int m_channels = 0;
    int m_bits = 0;
    qint64 m_frames = 0;
    qint64 m_dataOffset = 0;
    int m_fd = -1;
    std::vector<int16_t> m_decoded;
};

} // namespace app::editor
