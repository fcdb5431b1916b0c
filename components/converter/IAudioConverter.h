#pragma once
// What a job window drives of the audio converter control: the members a run
// writes and calls, in the run's order, and the four events. The production
// control is cAudioConverter behind MakeAudioConverter(); tests put a
// scripted control in its place.
//
// The same rules as cAudioConverter hold for any control behind this
// interface: StartConvert returns at once; then any number of Progress and
// exactly one of Done, Error or (after Abort) Aborted, each delivered queued
// on the user-interface thread; a range applies only to the conversion
// started right after it was written.
#include <QObject>
#include <QString>
#include <memory>

#include "base/common/EncoderSettings.h"

namespace app {

class IAudioConverter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~IAudioConverter() override = default;

    virtual void setDestinationFormat(qint32 code) = 0;
    virtual void SetWAVFormat(const WavFormatSettings& settings) = 0;
    virtual void SetMP3Format(const Mp3EncoderSettings& settings) = 0;
    virtual void SetWMAFormat(const WmaEncoderSettings& settings) = 0;
    virtual void SetOGGFormat(const OggEncoderSettings& settings) = 0;
    virtual void SetACMFormat(const QString& tagName, const QString& formatName) = 0;
    virtual void SetAPELevel(qint32 level) = 0;

    virtual void setTagAlbum(const QString& text) = 0;
    virtual void setTagArtist(const QString& text) = 0;
    virtual void setTagComment(const QString& text) = 0;
    virtual void setTagGenre(const QString& text) = 0;
    virtual void setTagTitle(const QString& text) = 0;
    virtual void setTagTrack(const QString& text) = 0;
    virtual void setTagYear(const QString& text) = 0;

    virtual void setSourceFile(const QString& path) = 0;
    virtual void setRangeStart(qint32 seconds) = 0;
    virtual void setRangeLength(qint32 seconds) = 0;
    virtual void setDestinationFile(const QString& path) = 0;

    // Opens a source to read its facts (the splitter measures its source);
    // SrcDuration is its length in milliseconds, 0 when none is open.
    virtual qint32 LoadSourceInfo(const QString& path)
    {
        (void)path;
        return -1;
    }
    virtual qint32 SrcDuration() const { return 0; }
    // The open source's PCM facts (0 when none is open).
    virtual qint32 SrcSamplesPerSec() const { return 0; }
    virtual qint16 SrcChannels() const { return 0; }
    virtual qint32 SrcBitsPerSample() const { return 0; }

    // The compressed-WAV codecs (ACMTagFound once per codec) and a codec's
    // formats (ACMFormatFound once per format), raised before returning; a
    // scripted control lists none.
    virtual void EnumACMTags(qint32 formatTag, qint32 samplesPerSec, qint32 channels, qint32 bitsPerSample,
                             qint32 flags)
    {
        (void)formatTag;
        (void)samplesPerSec;
        (void)channels;
        (void)bitsPerSample;
        (void)flags;
    }
    virtual void EnumACMFormats(const QString& tagName) { (void)tagName; }

    virtual void StartConvert() = 0;
    virtual void Abort() = 0;
    virtual void Release() = 0;

    // True once the control's worker has stopped and every event it queued
    // has been delivered (always true for a scripted control): tests wait
    // for it instead of waiting a while.
    virtual bool workIdle() const { return true; }

signals:
    void Progress(int percent);
    void Done();
    void Aborted();
    void Error(int code, const QString& text);
    void ACMTagFound(const QString& tagName);
    void ACMFormatFound(const QString& formatName);
};

// A new cAudioConverter behind the interface.
std::unique_ptr<IAudioConverter> MakeAudioConverter();

} // namespace app
