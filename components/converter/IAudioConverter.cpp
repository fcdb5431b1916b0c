/*
 * Puts the production cAudioConverter behind the IAudioConverter interface. RealAudioConverter
 * owns one as a Qt child, forwards every setter and command to it unchanged and re-emits its six
 * events as the interface's own. Nothing is stored or translated on the way, so the converter's
 * rules on timing and order reach the caller as they are.
 */
#include "components/converter/IAudioConverter.h"

#include "components/converter/cAudioConverter.h"

namespace app {

namespace {

class RealAudioConverter final : public IAudioConverter {
public:
    // Parented to this object, so Qt deletes the converter along with the wrapper and m_c is never
    // deleted by hand.
    explicit RealAudioConverter(QObject* parent) : IAudioConverter(parent), m_c(new cAudioConverter(this))
    {
        // Signal-to-signal connections between objects of one thread are direct. An event the
        // converter raises, already queued by it, is re-emitted at once, and ACM events raised
        // inside EnumACMTags or EnumACMFormats reach the caller before that call returns.
        connect(m_c, &cAudioConverter::Progress, this, &IAudioConverter::Progress);
        connect(m_c, &cAudioConverter::Done, this, &IAudioConverter::Done);
        connect(m_c, &cAudioConverter::Aborted, this, &IAudioConverter::Aborted);
        connect(m_c, &cAudioConverter::Error, this, &IAudioConverter::Error);
        connect(m_c, &cAudioConverter::ACMTagFound, this, &IAudioConverter::ACMTagFound);
        connect(m_c, &cAudioConverter::ACMFormatFound, this, &IAudioConverter::ACMFormatFound);
    }

    void setDestinationFormat(qint32 code) override { m_c->setDestinationFormat(code); }
    void SetWAVFormat(const WavFormatSettings& s) override { m_c->SetWAVFormat(s); }
    void SetMP3Format(const Mp3EncoderSettings& s) override { m_c->SetMP3Format(s); }
    void SetWMAFormat(const WmaEncoderSettings& s) override { m_c->SetWMAFormat(s); }
    void SetOGGFormat(const OggEncoderSettings& s) override { m_c->SetOGGFormat(s); }
    void SetACMFormat(const QString& tag, const QString& format) override { m_c->SetACMFormat(tag, format); }
    void SetAPELevel(qint32 level) override { m_c->SetAPELevel(level); }
    void setTagAlbum(const QString& t) override { m_c->setTagAlbum(t); }
    void setTagArtist(const QString& t) override { m_c->setTagArtist(t); }
    void setTagComment(const QString& t) override { m_c->setTagComment(t); }
    void setTagGenre(const QString& t) override { m_c->setTagGenre(t); }
    void setTagTitle(const QString& t) override { m_c->setTagTitle(t); }
    void setTagTrack(const QString& t) override { m_c->setTagTrack(t); }
    void setTagYear(const QString& t) override { m_c->setTagYear(t); }
    void setSourceFile(const QString& p) override { m_c->setSourceFile(p); }
    void setRangeStart(qint32 s) override { m_c->setRangeStart(s); }
    void setRangeLength(qint32 s) override { m_c->setRangeLength(s); }
    void setDestinationFile(const QString& p) override { m_c->setDestinationFile(p); }
    // Replaces the interface's defaults, -1 and all-zero facts, with the converter's real answers.
    qint32 LoadSourceInfo(const QString& path) override { return m_c->LoadSourceInfo(path); }
    qint32 SrcDuration() const override { return m_c->SrcDuration(); }
    qint32 SrcSamplesPerSec() const override { return m_c->SrcSamplesPerSec(); }
    qint16 SrcChannels() const override { return m_c->SrcChannels(); }
    qint32 SrcBitsPerSample() const override { return m_c->SrcBitsPerSample(); }
    void EnumACMTags(qint32 tag, qint32 rate, qint32 channels, qint32 bits, qint32 flags) override
    {
        m_c->EnumACMTags(tag, rate, channels, bits, flags);
    }
    void EnumACMFormats(const QString& tagName) override { m_c->EnumACMFormats(tagName); }
    void StartConvert() override { m_c->StartConvert(); }
    void Abort() override { m_c->Abort(); }
    void Release() override { m_c->Release(); }
    // The converter's worker counts as finished only after it has posted its final call. So a
    // finished worker and no queued calls mean every event of the run has been delivered.
    bool workIdle() const override { return m_c->workFinished() && m_c->pendingEvents() == 0; }

private:
    cAudioConverter* m_c;
};

} // namespace

std::unique_ptr<IAudioConverter> MakeAudioConverter()
{
    // No Qt parent: the returned pointer alone owns the wrapper and, through it, the converter.
    return std::make_unique<RealAudioConverter>(nullptr);
}

} // namespace app
