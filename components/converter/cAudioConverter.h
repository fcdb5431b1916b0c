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
#include "base/common/EncoderSettings.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <atomic>
#include <memory>

namespace app {

namespace conv {
struct ConvertJob;
struct ConvertOutcome;
}

class cAudioConverter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 SrcSamplesPerSec READ SrcSamplesPerSec)
    Q_PROPERTY(qint32 SrcDuration READ SrcDuration)
    Q_PROPERTY(qint16 SrcChannels READ SrcChannels)
    Q_PROPERTY(qint32 SrcBitsPerSample READ SrcBitsPerSample)
    Q_PROPERTY(qint32 DestinationFormat READ DestinationFormat WRITE setDestinationFormat)
    Q_PROPERTY(qint32 RangeStart READ RangeStart WRITE setRangeStart)
    Q_PROPERTY(qint32 RangeLength READ RangeLength WRITE setRangeLength)
    Q_PROPERTY(QString TagTrack READ TagTrack WRITE setTagTrack)
    Q_PROPERTY(QString TagComment READ TagComment WRITE setTagComment)
    Q_PROPERTY(QString TagGenre READ TagGenre WRITE setTagGenre)
    Q_PROPERTY(QString TagYear READ TagYear WRITE setTagYear)
    Q_PROPERTY(QString TagArtist READ TagArtist WRITE setTagArtist)
    Q_PROPERTY(QString TagAlbum READ TagAlbum WRITE setTagAlbum)
    Q_PROPERTY(QString TagTitle READ TagTitle WRITE setTagTitle)
    Q_PROPERTY(QString DestinationFile READ DestinationFile WRITE setDestinationFile)
    Q_PROPERTY(QString SourceFile READ SourceFile WRITE setSourceFile)

public:
    explicit cAudioConverter(QObject* parent = nullptr);
    ~cAudioConverter() override;

    // The file LoadSourceInfo opened: Hz, milliseconds, channels, bits (16 for lossy codecs).
    qint32 SrcSamplesPerSec() const;
    qint32 SrcDuration() const;
    qint16 SrcChannels() const;
    qint32 SrcBitsPerSample() const;

    // 1 WAV, 2 compressed WAV, 3 MP3, 4 WMA, 5 OGG, 6 APE.
    qint32 DestinationFormat() const { return m_destinationFormat; }
    void setDestinationFormat(qint32 code) { m_destinationFormat = code; }

    // Whole seconds. Writing either marks the next conversion as ranged; a
    // conversion started without them converts the whole source.
    qint32 RangeStart() const { return m_rangeStart; }
    void setRangeStart(qint32 seconds);
    qint32 RangeLength() const { return m_rangeLength; }
    void setRangeLength(qint32 seconds);

    QString TagTrack() const;
    void setTagTrack(const QString& text);
    QString TagComment() const;
    void setTagComment(const QString& text);
    QString TagGenre() const;
    void setTagGenre(const QString& text);
    QString TagYear() const;
    void setTagYear(const QString& text);
    QString TagArtist() const;
    void setTagArtist(const QString& text);
    QString TagAlbum() const;
    void setTagAlbum(const QString& text);
    QString TagTitle() const;
    void setTagTitle(const QString& text);

    QString DestinationFile() const { return m_destinationFile; }
    void setDestinationFile(const QString& path) { m_destinationFile = path; }
    QString SourceFile() const { return m_sourceFile; }
    void setSourceFile(const QString& path) { m_sourceFile = path; }

    // Stops the running conversion; Aborted follows. Does nothing when idle.
    void Abort();
    // Forgets the file LoadSourceInfo opened; the Src values read 0 again.
    void CloseSourceInfo();

    // Encoder settings; each holds for every later conversion until set again.
    void SetWAVFormat(const WavFormatSettings& settings);
    void SetMP3Format(const Mp3EncoderSettings& settings);
    void SetWMAFormat(const WmaEncoderSettings& settings);
    void SetOGGFormat(const OggEncoderSettings& settings);
    // Names exactly as ACMTagFound and ACMFormatFound report them.
    void SetACMFormat(const QString& tagName, const QString& formatName);
    // 0 "Fast" .. 4 "Slow".
    void SetAPELevel(qint32 level);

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
    bool workFinished() const;
    int pendingEvents() const { return m_pendingEvents.load(); }

signals:
    void Progress(int percent);
    void Done();
    void Aborted();
    void Error(int code, const QString& text);
    void ACMTagFound(const QString& tagName);
    void ACMFormatFound(const QString& formatName);

private:
    struct Run;

    void onProgress(quint64 serial, int percent);
    void onFinished(quint64 serial, const conv::ConvertOutcome& outcome);
    void stopRun();
    void raiseLater(int code, const QString& text);
    // Queues fn to run on this object's thread, counted in pendingEvents().
    template <typename Fn>
    void queue(Fn fn);

    qint32 m_destinationFormat = 1;
    qint32 m_rangeStart = 0;
    qint32 m_rangeLength = 0;
    bool m_rangeWritten = false;
    conv::TagSet m_tags;
    QString m_destinationFile;
    QString m_sourceFile;

    std::unique_ptr<conv::ConvertJob> m_settings;   // encoder settings, copied into each run

    struct SourceState;
    std::unique_ptr<SourceState> m_src;

    bool m_acmFilter = false;
    int m_acmFilterRate = 0;
    int m_acmFilterChannels = 0;

    std::unique_ptr<Run> m_run;
    quint64 m_serial = 0;
    std::atomic<int> m_pendingEvents{0};
};

} // namespace app
