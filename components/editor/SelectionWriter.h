#pragma once
// Writes a span of sample frames of an audio file into a new WAVE file, a
// piece at a time so that the caller can report progress and stay
// responsive. A PCM WAVE source is cut out byte for byte with its own format;
// any other file FFmpeg decodes is written as 16-bit PCM at its own rate and
// channel count. The file takes its name only when complete.
#include "components/editor/WaveData.h"

#include <QFile>
#include <QString>
#include <memory>

namespace app {
class FileReplacement;
}

namespace app::conv {
class SourceReader;
}

namespace app::editor {

class SelectionWriter {
public:
    SelectionWriter();
    ~SelectionWriter();
    SelectionWriter(const SelectionWriter&) = delete;
    SelectionWriter& operator=(const SelectionWriter&) = delete;

    // Opens the source. 0 or one of the converter's error codes with *error set.
    int open(const QString& source, QString* error);
    int sampleRate() const { return m_rate; }
    // Frames the source holds; -1 when it does not say.
    qint64 frames() const { return m_frames; }

    // Starts writing frames [from, to) into destination. 0 or an error code.
    int begin(const QString& destination, qint64 from, qint64 to, QString* error);
    // Writes the next piece: 1 while more is to come, 0 when all is written,
    // or a negated error code with *error set.
    int step(QString* error);
    int percent() const;
    // Completes the file and gives it its name. 0 or an error code.
    int finish(QString* error);
    // Drops the unfinished file.
    void cancel();

private:
    int writeHeader(qint64 dataBytes, QString* error);
    int writeFailed(QString* error);

    QString m_source;
    WavLayout m_wav;
    bool m_raw = false;
    int m_rate = 0;
    int m_channels = 0;
    qint64 m_frames = -1;
    std::unique_ptr<conv::SourceReader> m_reader;
    QFile m_in;
    std::unique_ptr<FileReplacement> m_out;
    qint64 m_total = 0;   // frames to write
    qint64 m_done = 0;
    qint64 m_dataBytes = 0;
};

} // namespace app::editor
