#pragma once
// The audio converter control: reads an audio file's format, length and tags,
// converts a file or a part of it into one of six target formats, and lists
// the compressed-WAVE and WMA codecs with their formats.
//
// Conversions run on a worker thread of the control. Their events reach the
// control's own (user-interface) thread queued, never before StartConvert has
// returned: any number of Progress, then exactly one of Done, Error or, after
// Abort, Aborted. A handler of Done or Error may set new properties and call
// StartConvert again. The output is written under a hidden temporary name in
// the destination folder and takes its real name only when complete, so a
// failed or aborted conversion leaves no file behind.
#include "components/converter/ConverterTypes.h"
#include "components/converter/EncodingControl.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace app {

namespace conv {
struct ProbedSource;
class SourcePrefetch;
}

// Besides its own members below, the control has those of
// conv::EncodingControl: DestinationFormat, DestinationFile, the seven Tag
// properties, SetWAVFormat .. SetAPELevel, Abort, and the Done, Aborted and
// Error events.
class cAudioConverter : public conv::EncodingControl
{
    Q_OBJECT
    Q_PROPERTY(qint32 SrcSamplesPerSec READ SrcSamplesPerSec)
    Q_PROPERTY(qint32 SrcDuration READ SrcDuration)
    Q_PROPERTY(qint16 SrcChannels READ SrcChannels)
    Q_PROPERTY(qint32 SrcBitsPerSample READ SrcBitsPerSample)
    Q_PROPERTY(qint32 RangeStart READ RangeStart WRITE setRangeStart)
    Q_PROPERTY(qint32 RangeLength READ RangeLength WRITE setRangeLength)
    Q_PROPERTY(QString SourceFile READ SourceFile WRITE setSourceFile)

public:
    explicit cAudioConverter(QObject* parent = nullptr);
    ~cAudioConverter() override;

    // The file LoadSourceInfo opened: Hz, milliseconds, channels, bits (16 for lossy codecs).
    qint32 SrcSamplesPerSec() const;
    qint32 SrcDuration() const;
    qint16 SrcChannels() const;
    qint32 SrcBitsPerSample() const;

    // Whole seconds. Writing either marks the next conversion as ranged; a
    // conversion started without them converts the whole source.
    qint32 RangeStart() const { return m_range.start; }
    void setRangeStart(qint32 seconds) { m_range.setStart(seconds); }
    qint32 RangeLength() const { return m_range.length; }
    void setRangeLength(qint32 seconds) { m_range.setLength(seconds); }

    QString SourceFile() const { return m_sourceFile; }
    void setSourceFile(const QString& path) { m_sourceFile = path; }

    // Forgets the file LoadSourceInfo opened; the Src values read 0 again.
    void CloseSourceInfo();

    qint32 GetWMACodecCount() const;
    QString GetWMACodecName(qint32 codec) const;
    qint32 GetWMAFormatCount(qint32 codec) const;
    QString GetWMAFormatName(qint32 codec, qint32 format) const;

    // Stops any conversion without an event and frees the control's resources.
    void Release();

    // Reads the tags of the file into the seven tag properties.
    void LoadSourceTags(const QString& path);
    // 0 when the file was opened and the Src values describe it; else an error code.
    qint32 LoadSourceInfo(const QString& path);
    // LoadSourceInfo with the probe already done elsewhere (a SourcePrefetch):
    // the control ends up exactly as LoadSourceInfo(path) would leave it.
    qint32 UseSourceInfo(const QString& path, conv::ProbedSource probed);
    // LoadSourceInfo(path), taking the probe of path number index (0-based)
    // from prefetch when prefetch probed it.
    qint32 LoadSourceInfo(const QString& path, conv::SourcePrefetch& prefetch, int index);

    // Converts SourceFile into DestinationFile; returns at once.
    void StartConvert();

    // "HH:MM:SS" of whole seconds.
    QString FormatTime(qint32 seconds) const;

    // Raises ACMTagFound once per codec before returning. With flags
    // 0x00100000 only codecs with a format of the given rate and channels are
    // listed, and EnumACMFormats then lists only such formats.
    void EnumACMTags(qint32 formatTag, qint32 samplesPerSec, qint32 channels, qint32 bitsPerSample, qint32 flags);
    // Raises ACMFormatFound once per format of the codec before returning.
    void EnumACMFormats(const QString& tagName);

    // State for diagnostics: true when no worker thread is at work (none was
    // started, or the running one has handed over its outcome), and the
    // number of calls queued to this thread that have not run yet. With both
    // at rest, no further event can come from the control on its own.
    using EncodingControl::workFinished;
    using EncodingControl::pendingEvents;

signals:
    void Progress(int percent);
    void ACMTagFound(const QString& tagName);
    void ACMFormatFound(const QString& formatName);

private:
    conv::NextRunRange m_range;
    QString m_sourceFile;

    struct SourceState;
    std::unique_ptr<SourceState> m_src;

    bool m_acmFilter = false;
    int m_acmFilterRate = 0;
    int m_acmFilterChannels = 0;
};

} // namespace app
