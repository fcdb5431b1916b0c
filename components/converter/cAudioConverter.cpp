#include "components/converter/cAudioConverter.h"

#include "components/converter/AcmFormats.h"
#include "components/converter/ConvertJob.h"
#include "components/converter/ConvertWorker.h"
#include "components/converter/SourceReader.h"
#include "components/converter/WmaFormats.h"

#include <QFile>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace app {

using namespace app::conv;

// The file LoadSourceInfo opened.
struct cAudioConverter::SourceState {
    QString path;
    bool loaded = false;
    SourceInfo info;
};

// One conversion on its worker thread.
struct cAudioConverter::Run {
    std::thread thread;
    std::atomic<bool> abortFlag{false};
    std::atomic<bool> workerDone{false};
    bool abortRequested = false;
    QString destination;
    // The finished file waiting for its final name; whoever ends the run
    // without committing it removes it.
    std::mutex mutex;
    QString pendingTemp;

    void join()
    {
        if (thread.joinable())
            thread.join();
    }
    void dropPending()
    {
        std::lock_guard lock(mutex);
        if (!pendingTemp.isEmpty())
            QFile::remove(pendingTemp);
        pendingTemp.clear();
    }
};

cAudioConverter::cAudioConverter(QObject* parent)
    : QObject(parent), m_settings(std::make_unique<ConvertJob>()), m_src(std::make_unique<SourceState>())
{
}

cAudioConverter::~cAudioConverter() { stopRun(); }

qint32 cAudioConverter::SrcSamplesPerSec() const { return m_src->loaded ? m_src->info.sampleRate : 0; }
qint32 cAudioConverter::SrcDuration() const { return m_src->loaded ? qint32(m_src->info.durationMs) : 0; }
qint16 cAudioConverter::SrcChannels() const { return m_src->loaded ? qint16(m_src->info.channels) : 0; }
qint32 cAudioConverter::SrcBitsPerSample() const { return m_src->loaded ? m_src->info.bitsPerSample : 0; }

void cAudioConverter::setRangeStart(qint32 seconds)
{
    m_rangeStart = seconds;
    m_rangeWritten = true;
}

void cAudioConverter::setRangeLength(qint32 seconds)
{
    m_rangeLength = seconds;
    m_rangeWritten = true;
}

QString cAudioConverter::TagTrack() const { return m_tags.track; }
void cAudioConverter::setTagTrack(const QString& text) { m_tags.track = text; }
QString cAudioConverter::TagComment() const { return m_tags.comment; }
void cAudioConverter::setTagComment(const QString& text) { m_tags.comment = text; }
QString cAudioConverter::TagGenre() const { return m_tags.genre; }
void cAudioConverter::setTagGenre(const QString& text) { m_tags.genre = text; }
QString cAudioConverter::TagYear() const { return m_tags.year; }
void cAudioConverter::setTagYear(const QString& text) { m_tags.year = text; }
QString cAudioConverter::TagArtist() const { return m_tags.artist; }
void cAudioConverter::setTagArtist(const QString& text) { m_tags.artist = text; }
QString cAudioConverter::TagAlbum() const { return m_tags.album; }
void cAudioConverter::setTagAlbum(const QString& text) { m_tags.album = text; }
QString cAudioConverter::TagTitle() const { return m_tags.title; }
void cAudioConverter::setTagTitle(const QString& text) { m_tags.title = text; }

void cAudioConverter::Abort()
{
    if (!m_run || m_run->abortRequested)
        return;
    m_run->abortRequested = true;
    m_run->abortFlag.store(true);
}

void cAudioConverter::CloseSourceInfo() { *m_src = SourceState{}; }

void cAudioConverter::SetWAVFormat(const WavFormatSettings& settings) { m_settings->wav = settings; }
void cAudioConverter::SetMP3Format(const Mp3EncoderSettings& settings) { m_settings->mp3 = settings; }
void cAudioConverter::SetWMAFormat(const WmaEncoderSettings& settings) { m_settings->wma = settings; }
void cAudioConverter::SetOGGFormat(const OggEncoderSettings& settings) { m_settings->ogg = settings; }

void cAudioConverter::SetACMFormat(const QString& tagName, const QString& formatName)
{
    m_settings->acmTag = tagName;
    m_settings->acmFormat = formatName;
}

void cAudioConverter::SetAPELevel(qint32 level) { m_settings->apeLevel = level; }

qint32 cAudioConverter::GetWMACodecCount() const { return qint32(wmaCodecs().size()); }

QString cAudioConverter::GetWMACodecName(qint32 codec) const
{
    const auto& codecs = wmaCodecs();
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
    if (m_src->loaded && m_src->path == path) {
        m_tags = m_src->info.tags;
        return;
    }
    SourceInfo info;
    QString error;
    m_tags = probeSource(path, &info, &error) == 0 ? info.tags : TagSet{};
}

qint32 cAudioConverter::LoadSourceInfo(const QString& path)
{
    SourceState state;
    QString error;
    const int r = probeSource(path, &state.info, &error);
    if (r != 0) {
        *m_src = SourceState{};
        return r;
    }
    state.path = path;
    state.loaded = true;
    *m_src = std::move(state);
    return 0;
}

template <typename Fn>
void cAudioConverter::queue(Fn fn)
{
    ++m_pendingEvents;
    QMetaObject::invokeMethod(
        this,
        [this, fn = std::move(fn)] {
            --m_pendingEvents;
            fn();
        },
        Qt::QueuedConnection);
}

bool cAudioConverter::workFinished() const { return !m_run || m_run->workerDone.load(); }

void cAudioConverter::raiseLater(int code, const QString& text)
{
    queue([this, code, text] { emit Error(code, text); });
}

void cAudioConverter::StartConvert()
{
    if (m_run) {
        // The refused conversion takes its range with it, so a later one
        // without a range of its own still converts the whole source.
        m_rangeWritten = false;
        raiseLater(kErrBusy, QStringLiteral("A conversion is already running"));
        return;
    }
    ConvertJob job = *m_settings;
    job.source = m_sourceFile;
    job.destination = m_destinationFile;
    job.target = m_destinationFormat;
    job.tags = m_tags;
    job.ranged = m_rangeWritten;
    job.rangeStartSecs = m_rangeStart;
    job.rangeLengthSecs = m_rangeLength;
    // A range belongs to the conversion it was written for.
    m_rangeWritten = false;

    m_run = std::make_unique<Run>();
    m_run->destination = job.destination;
    Run* run = m_run.get();
    const quint64 serial = ++m_serial;
    run->thread = std::thread([this, run, serial, job = std::move(job)] {
        ConvertOutcome outcome = runConversion(job, run->abortFlag, [this, serial](int percent) {
            queue([this, serial, percent] { onProgress(serial, percent); });
        });
        if (outcome.kind == ConvertOutcome::Kind::Done) {
            std::lock_guard lock(run->mutex);
            run->pendingTemp = outcome.tempPath;
        }
        queue([this, serial, outcome] { onFinished(serial, outcome); });
        run->workerDone.store(true);
    });
}

void cAudioConverter::onProgress(quint64 serial, int percent)
{
    if (m_run && serial == m_serial && !m_run->abortRequested)
        emit Progress(percent);
}

void cAudioConverter::onFinished(quint64 serial, const ConvertOutcome& outcome)
{
    if (!m_run || serial != m_serial)
        return;   // a run that Release already ended
    std::unique_ptr<Run> run = std::move(m_run);
    run->join();
    QString temp;
    {
        std::lock_guard lock(run->mutex);
        temp = run->pendingTemp;
        run->pendingTemp.clear();
    }
    // The caller may start the next conversion from the handlers below.
    if (run->abortRequested || outcome.kind == ConvertOutcome::Kind::Aborted) {
        if (!temp.isEmpty())
            QFile::remove(temp);
        emit Aborted();
        return;
    }
    if (outcome.kind == ConvertOutcome::Kind::Failed) {
        emit Error(outcome.code, outcome.text);
        return;
    }
    QString error;
    if (!commitOutput(temp, run->destination, &error)) {
        emit Error(kErrDestinationUnwritable, error);
        return;
    }
    emit Done();
}

void cAudioConverter::stopRun()
{
    if (!m_run)
        return;
    // Ends the run without an event: a queued finish of it is ignored.
    ++m_serial;
    m_run->abortRequested = true;
    m_run->abortFlag.store(true);
    m_run->join();
    m_run->dropPending();
    m_run.reset();
}

QString cAudioConverter::FormatTime(qint32 seconds) const
{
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
    m_acmFilter = (flags & kAcmFormatEnumConvert) != 0;
    m_acmFilterRate = samplesPerSec;
    m_acmFilterChannels = channels;
    const QList<AcmCodec> codecs = acmCodecs();
    for (const AcmCodec& codec : codecs) {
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
    if (!codec)
        return;
    const QList<AcmFormat> formats = codec->formats;
    for (const AcmFormat& f : formats)
        if (!m_acmFilter || acmFormatFitsSource(f, m_acmFilterRate, m_acmFilterChannels))
            emit ACMFormatFound(f.name);
}

} // namespace app
