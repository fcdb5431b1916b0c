#pragma once
// The samples of the file the audio editor shows, as interleaved 16-bit
// frames at the file's own rate and channel count. A 16-bit PCM WAVE file is
// read where it lies, a piece at a time, so even an hour of sound opens at
// once (and a file cut short meanwhile reads as silence, never as a crash);
// any other file FFmpeg decodes is decoded into memory.
#include "components/editor/WavLayout.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace app::editor {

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
