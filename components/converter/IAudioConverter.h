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

class cAudioConverter;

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

    virtual void StartConvert() = 0;
    virtual void Abort() = 0;
    virtual void Release() = 0;

    // The control itself, for what only the real one offers (codec lists);
    // nullptr for a scripted control.
    virtual cAudioConverter* control() { return nullptr; }

signals:
    void Progress(int percent);
    void Done();
    void Aborted();
    void Error(int code, const QString& text);
};

// A new cAudioConverter behind the interface.
std::unique_ptr<IAudioConverter> MakeAudioConverter();

} // namespace app
