#include "components/cdrip/RipWorker.h"

#include "components/cdrip/CdRipTypes.h"
#include "components/cdrip/CdTrackStream.h"
#include "components/converter/SourceReader.h"

#include <QFile>

namespace app::cdrip {
namespace {

conv::ConvertOutcome failed(int code, const QString& text)
{
    conv::ConvertOutcome o;
    o.kind = conv::ConvertOutcome::Kind::Failed;
    o.code = code;
    o.text = text;
    return o;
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
        return failed(code, error);
    if (job.ranged) {
        const qint64 seconds = stream.frames() / kCdSampleRate;
        if (job.rangeStartSecs < 0 || job.rangeStartSecs * kCdSampleRate >= stream.frames())
            return failed(kErrBadRange, QStringLiteral("The range starting at %1 s lies outside track %2, which is %3 s long")
                                            .arg(job.rangeStartSecs)
                                            .arg(track)
                                            .arg(seconds));
    }
    AVFormatContext* fmt = stream.openFormatContext(&error);
    if (!fmt)
        return failed(kErrReadError, error);
    conv::SourceReader reader;
    code = reader.open(fmt, CdTrackStream::trackPath(drive, track), &error);
    if (code != 0)
        return failed(stream.failed() ? kErrReadError : code, stream.failed() ? stream.errorText() : error);

    conv::ConvertOutcome outcome = conv::runConversion(reader, job, abort, progress);
    // A read error ends the input early; whatever the encoder made of it is no rip.
    if (stream.failed() && outcome.kind != conv::ConvertOutcome::Kind::Aborted && !abort.load()) {
        if (outcome.kind == conv::ConvertOutcome::Kind::Done)
            QFile::remove(outcome.tempPath);
        return failed(kErrReadError, stream.errorText());
    }
    return outcome;
}

} // namespace app::cdrip
