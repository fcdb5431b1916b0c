#include "components/cdrip/RipWorker.h"

#include "components/cdrip/CdRipTypes.h"
#include "components/cdrip/CdTrackStream.h"
#include "components/converter/SinkFactory.h"
#include "components/converter/SourceReader.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

namespace app::cdrip {
namespace {

using conv::ConvertOutcome;

// A WAVE file of the disc's own format stores the sectors' samples as they
// are, so they go from the reads straight to the file.
bool storesSectorsAsTheyAre(const conv::ConvertJob& job)
{
    return job.target == conv::kTargetWav && job.wav.SamplesPerSec == kCdSampleRate
        && job.wav.Channels == kCdChannels && job.wav.BitsPerSample == 16;
}

// Sectors read at a time on the straight path.
constexpr qint64 kStraightRunFrames = 128 * kCdFramesPerSector;
// The decoding path reports progress after every 1024 sample frames it
// reads; the straight path reports at the same points, so both give the
// same events.
constexpr qint64 kReportFrames = 1024;

// The rip of an open track without a decoder or an encoder: sector reads into
// one buffer, written to the file as they are. Otherwise as runConversion
// (checks, temporary file, range, progress, abort, sync before the rename).
conv::ConvertOutcome ripStraight(CdTrackStream& stream, const conv::ConvertJob& job,
                                 const std::atomic<bool>& abort, const std::function<void(int)>& progress)
{
    QString error;
    int code = conv::checkDestination(job, &error);
    if (code != 0)
        return ConvertOutcome::failed(code, error);
    const qint64 frames = stream.frames();
    const qint64 start = job.ranged ? job.rangeStartSecs * kCdSampleRate : 0;
    const bool bounded = job.ranged && job.rangeLengthSecs > 0;
    const qint64 end = bounded ? std::min(frames, start + job.rangeLengthSecs * kCdSampleRate) : frames;
    const qint64 expected = bounded ? job.rangeLengthSecs * kCdSampleRate : frames - start;

    conv::SourceInfo info;
    info.sampleRate = kCdSampleRate;
    info.channels = kCdChannels;
    info.bitsPerSample = 16;
    info.durationMs = frames * 1000 / kCdSampleRate;
    info.declaredFrames = frames;
    info.exactLength = true;
    std::unique_ptr<conv::AudioSink> sink = conv::makeSink(job, info, &code, &error);
    if (!sink)
        return ConvertOutcome::failed(code, error);
    conv::RunOutput output(abort);
    ConvertOutcome refused;
    if (!output.open(std::move(sink), job.destination, job.tags, &refused))
        return refused;
    if (!stream.seek(start))
        return output.fail(kErrBadRange, QStringLiteral("The range starts after the end of the source"));

    std::vector<int16_t> buffer(size_t(kStraightRunFrames) * kCdChannels);
    qint64 done = 0;
    qint64 nextReport = kReportFrames;
    int lastPercent = -1;
    auto report = [&](qint64 consumed) {
        const int percent = int(std::min<qint64>(99, consumed * 100 / expected));
        if (percent > lastPercent) {
            lastPercent = percent;
            progress(percent);
        }
    };
    while (start + done < end) {
        if (abort.load())
            return output.abort();
        const qint64 n = stream.read(buffer.data(), std::min(kStraightRunFrames, end - start - done));
        if (n <= 0)
            return output.fail(kErrReadError, stream.failed() ? stream.errorText()
                                                              : QStringLiteral("Track %1 ended early").arg(job.source));
        if ((code = output.sink().writePacked(reinterpret_cast<const uint8_t*>(buffer.data()), int(n), &error)) != 0)
            return output.fail(code, error);
        done += n;
        for (; nextReport <= done; nextReport += kReportFrames)
            report(nextReport);
    }
    if (done % kReportFrames != 0)
        report(done);
    return output.finish(progress);
}

} // namespace

conv::ConvertOutcome runRip(const QString& drive, int track, const conv::ConvertJob& job,
                            const std::atomic<bool>& abort, const std::function<void(int)>& progress)
{
    // The stream outlives the reader, which reads through it.
    CdTrackStream stream;
    stream.setAbortFlag(&abort);
    QString error;
    int code = stream.open(drive, track, &error);
    if (code != 0)
        return ConvertOutcome::failed(code, error);
    if (job.ranged) {
        const qint64 seconds = stream.frames() / kCdSampleRate;
        if (job.rangeStartSecs < 0 || job.rangeStartSecs * kCdSampleRate >= stream.frames())
            return ConvertOutcome::failed(kErrBadRange, QStringLiteral("The range starting at %1 s lies outside track %2, which is %3 s long")
                                            .arg(job.rangeStartSecs)
                                            .arg(track)
                                            .arg(seconds));
    }
    if (storesSectorsAsTheyAre(job))
        return ripStraight(stream, job, abort, progress);
    AVFormatContext* fmt = stream.openFormatContext(&error);
    if (!fmt)
        return ConvertOutcome::failed(kErrReadError, error);
    conv::SourceReader reader;
    code = reader.open(fmt, CdTrackStream::trackPath(drive, track), &error);
    if (code != 0)
        return ConvertOutcome::failed(stream.failed() ? kErrReadError : code, stream.failed() ? stream.errorText() : error);

    conv::ConvertOutcome outcome = conv::runConversion(reader, job, abort, progress);
    // A read error ends the input early; whatever the encoder made of it is no rip.
    if (stream.failed() && outcome.kind != conv::ConvertOutcome::Kind::Aborted && !abort.load()) {
        if (outcome.kind == conv::ConvertOutcome::Kind::Done)
            QFile::remove(outcome.tempPath);
        return ConvertOutcome::failed(kErrReadError, stream.errorText());
    }
    return outcome;
}

} // namespace app::cdrip
