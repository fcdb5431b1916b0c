/*
 * Implements the converter control: it probes a source file and keeps its format for the Src
 * properties, reads its tags, starts conversions on the worker thread of EncodingControl, and
 * answers the listings of WMA and compressed-WAVE codecs and formats. The probe result lives in
 * one SourceState, which every load either replaces whole or resets. StartConvert builds a
 * ConvertJob from the current settings, the source path and any pending range, and hands it to
 * runConversion on the worker, which posts its progress back to be emitted as Progress.
 */
#include "components/converter/cAudioConverter.h"

#include "components/converter/AcmFormats.h"
#include "components/converter/ConvertJob.h"
#include "components/converter/ConvertWorker.h"
#include "components/converter/SourcePrefetch.h"
#include "components/converter/SourceReader.h"
#include "components/converter/WmaFormats.h"

#include <algorithm>
#include <atomic>

namespace app {

using namespace app::conv;

// The file LoadSourceInfo opened.
struct cAudioConverter::SourceState {
    QString path;
    // Stays false until a probe succeeds; while it is false, every Src getter returns 0.
    bool loaded = false;
    SourceInfo info;
};

cAudioConverter::cAudioConverter(QObject* parent)
    : EncodingControl(parent), m_src(std::make_unique<SourceState>())
{
}

// Stops any running conversion first, because the worker's callable captures this.
cAudioConverter::~cAudioConverter() { stopRun(); }

qint32 cAudioConverter::SrcSamplesPerSec() const { return m_src->loaded ? m_src->info.sampleRate : 0; }
qint32 cAudioConverter::SrcDuration() const { return m_src->loaded ? qint32(m_src->info.durationMs) : 0; }
qint16 cAudioConverter::SrcChannels() const { return m_src->loaded ? qint16(m_src->info.channels) : 0; }
qint32 cAudioConverter::SrcBitsPerSample() const { return m_src->loaded ? m_src->info.bitsPerSample : 0; }

void cAudioConverter::CloseSourceInfo() { *m_src = SourceState{}; }

qint32 cAudioConverter::GetWMACodecCount() const { return qint32(wmaCodecs().size()); }

QString cAudioConverter::GetWMACodecName(qint32 codec) const
{
    const auto& codecs = wmaCodecs();
    // An index outside the codec list gives an empty name; the count getters give 0 for such an
    // index.
    return codec >= 0 && codec < codecs.size() ? codecs[codec].name : QString();
}

qint32 cAudioConverter::GetWMAFormatCount(qint32 codec) const
{
    const auto& codecs = wmaCodecs();
    return codec >= 0 && codec < codecs.size() ? qint32(codecs[codec].formats.size()) : 0;
}

QString cAudioConverter::GetWMAFormatName(qint32 codec, qint32 format) const
{
    const auto& codecs = wmaCodecs();
    if (codec < 0 || codec >= codecs.size())
        return {};
    const auto& formats = codecs[codec].formats;
    return format >= 0 && format < formats.size() ? formats[format].name : QString();
}

void cAudioConverter::Release()
{
    stopRun();
    CloseSourceInfo();
}

void cAudioConverter::LoadSourceTags(const QString& path)
{
    // A path that LoadSourceInfo has already probed reuses those tags without opening the file
    // again.
    if (m_src->loaded && m_src->path == path) {
        setTags(m_src->info.tags);
        return;
    }
    SourceInfo info;
    QString error;
    // The probe goes into a local, so m_src keeps describing the loaded file. A failed probe
    // clears all seven tag properties.
    setTags(probeSource(path, &info, &error) == 0 ? info.tags : TagSet{});
}

qint32 cAudioConverter::LoadSourceInfo(const QString& path)
{
    ProbedSource probed;
    QString error;
    probed.code = probeSource(path, &probed.info, &error);
    return UseSourceInfo(path, std::move(probed));
}

qint32 cAudioConverter::LoadSourceInfo(const QString& path, SourcePrefetch& prefetch, int index)
{
    return prefetch.probes(index) ? UseSourceInfo(path, prefetch.take(index)) : LoadSourceInfo(path);
}

qint32 cAudioConverter::UseSourceInfo(const QString& path, ProbedSource probed)
{
    // A failed probe resets the state, so the Src getters read 0 rather than describing an earlier
    // file.
    if (probed.code != 0) {
        *m_src = SourceState{};
        return probed.code;
    }
    SourceState state;
    state.path = path;
    state.loaded = true;
    state.info = std::move(probed.info);
    *m_src = std::move(state);
    return 0;
}

void cAudioConverter::StartConvert()
{
    ConvertJob job = settings();
    job.source = m_sourceFile;
    // A range belongs to the conversion it was written for: a refused
    // conversion takes it with it, so a later one without a range of its own
    // still converts the whole source.
    m_range.moveInto(job);
    if (isRunning()) {
        raiseLater(kErrBusy, QStringLiteral("A conversion is already running"));
        return;
    }
    const QString destination = job.destination;
    // The job is moved into the worker's callable. Each progress percent is posted back through
    // progress and emitted as Progress on the control's thread.
    startRun(destination, [this, job = std::move(job)](const std::atomic<bool>& abort, const PostProgress& progress) {
        return runConversion(job, abort, [this, &progress](int percent) {
            progress([this, percent] { emit Progress(percent); });
        });
    });
}

QString cAudioConverter::FormatTime(qint32 seconds) const
{
    // Negative seconds show as 00:00:00, and hours do not wrap: 3725 gives "01:02:05" and 360000
    // gives "100:00:00".
    const qint64 s = std::max<qint64>(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

void cAudioConverter::EnumACMTags(qint32 formatTag, qint32 samplesPerSec, qint32 channels, qint32 bitsPerSample,
                                  qint32 flags)
{
    // Every source is decoded to PCM first, so the source's own format tag and
    // sample size do not narrow the list.
    Q_UNUSED(formatTag);
    Q_UNUSED(bitsPerSample);
    // The filter, with its rate and channels, is kept for the EnumACMFormats calls that follow.
    m_acmFilter = (flags & kAcmFormatEnumConvert) != 0;
    m_acmFilterRate = samplesPerSec;
    m_acmFilterChannels = channels;
    const QList<AcmCodec> codecs = acmCodecs();
    for (const AcmCodec& codec : codecs) {
        // Without the filter every codec is listed; with it, a codec needs at least one format
        // that fits the source.
        bool listed = !m_acmFilter;
        for (int i = 0; !listed && i < codec.formats.size(); ++i)
            listed = acmFormatFitsSource(codec.formats[i], samplesPerSec, channels);
        if (listed)
            emit ACMTagFound(codec.tag);
    }
}

void cAudioConverter::EnumACMFormats(const QString& tagName)
{
    const AcmCodec* codec = findAcmCodec(tagName);
    // An unknown tag name raises no event.
    if (!codec)
        return;
    const QList<AcmFormat> formats = codec->formats;
    for (const AcmFormat& f : formats)
        if (!m_acmFilter || acmFormatFitsSource(f, m_acmFilterRate, m_acmFilterChannels))
            emit ACMFormatFound(f.name);
}

} // namespace app
