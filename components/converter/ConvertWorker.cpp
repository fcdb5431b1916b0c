/*
 * Runs one conversion from a source file into a temporary file and later commits it to the
 * destination. runConversion checks the destination, sets the optional range on the reader, builds
 * a sink with makeSink and hands it to RunOutput. RunOutput creates a hidden temporary file beside
 * the destination, reads and encodes until the source ends while reporting progress, then finishes
 * the sink and syncs the file to disk. The outcome names the temporary file, and commitOutput
 * renames it over the destination. A process-wide gate set with setConversionGate is passed after
 * the output is open and before any audio is written.
 */
#include "components/converter/ConvertWorker.h"

#include "base/common/FileHelpers.h"
#include "components/converter/SinkFactory.h"
#include "components/converter/SourceReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <mutex>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app::conv {
namespace {

// Guards g_gate only; passGate copies the function under the lock and calls the copy outside it,
// so a gate that waits long does not hold up setConversionGate.
std::mutex g_gateMutex;
ConversionGate g_gate;

void passGate(const std::atomic<bool>& abort)
{
    ConversionGate gate;
    {
        const std::lock_guard<std::mutex> lock(g_gateMutex);
        gate = g_gate;
    }
    // With no gate set the conversion goes on at once; the gate receives the abort flag so it can
    // see a cancelled run.
    if (gate)
        gate(abort);
}


bool sameFile(const QString& a, const QString& b)
{
    // Compares device and inode, so a hard link or another spelling of the same path is caught; if
    // either file cannot be stat'ed, they count as different.
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

int checkDestination(const ConvertJob& job, QString* error)
{
    if (job.destination.trimmed().isEmpty()) {
        *error = QStringLiteral("No destination file was given");
        return kErrNoDestination;
    }
    const QFileInfo dest(job.destination);
    // A path ending in a separator has no file name.
    if (dest.fileName().isEmpty() || dest.isDir()) {
        *error = QStringLiteral("The destination is a folder, not a file: %1").arg(job.destination);
        return kErrNoDestination;
    }
    const QFileInfo folder(dest.absolutePath());
    if (!folder.isDir()) {
        *error = QStringLiteral("The destination folder does not exist: %1").arg(dest.absolutePath());
        return kErrDestinationUnwritable;
    }
    // The path test covers a destination that does not exist yet; the inode test catches links and
    // aliases of the same file.
    if (QFileInfo(job.source).absoluteFilePath() == dest.absoluteFilePath() || sameFile(job.source, job.destination)) {
        *error = QStringLiteral("The destination file is the source file itself: %1").arg(job.destination);
        return kErrSameFile;
    }
    return 0;
}

// A new hidden file beside the destination, created empty.
QString createTempFile(const QString& destination, int* code, QString* error)
{
    const QFileInfo dest(destination);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // E.g. /music/song.wav gives /music/.song.wav.0a3f91c2.part, the last part being a random
        // 32-bit number in 8 hex digits.
        const QString path = QStringLiteral("%1/.%2.%3.part")
                                 .arg(dest.absolutePath(), dest.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QFile f(path);
        // NewOnly fails when the name exists, so an existing file is never taken over.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // An existing name or an error other than OpenError means another name is tried; an open
        // error on a free name means the folder refuses writes, so retrying stops.
        if (f.error() != QFileDevice::OpenError || QFileInfo::exists(path))
            continue;
        *code = kErrDestinationUnwritable;
        *error = QStringLiteral("The destination folder cannot be written (%1): %2")
                     .arg(f.errorString(), dest.absolutePath());
        return {};
    }
    *code = kErrDestinationUnwritable;
    *error = QStringLiteral("No temporary file could be created in %1").arg(dest.absolutePath());
    return {};
}

void setConversionGate(ConversionGate gate)
{
    const std::lock_guard<std::mutex> lock(g_gateMutex);
    g_gate = std::move(gate);
}

ConvertOutcome runConversion(const ConvertJob& job, const std::atomic<bool>& abort,
                             const std::function<void(int)>& progress)
{
    QString error;
    SourceReader reader;
    const int code = reader.open(job.source, &error);
    if (code != 0)
        return ConvertOutcome::failed(code, error);
    return runConversion(reader, job, abort, progress);
}

ConvertOutcome runConversion(SourceReader& reader, const ConvertJob& job, const std::atomic<bool>& abort,
                             const std::function<void(int)>& progress)
{
    QString error;
    int code = 0;
    reader.setAbortFlag(&abort);
    if ((code = checkDestination(job, &error)) != 0)
        return ConvertOutcome::failed(code, error);

    const SourceInfo& info = reader.info();
    if (job.ranged) {
        if (job.rangeStartSecs < 0)
            return ConvertOutcome::failed(kErrBadRange, QStringLiteral("The range starts before the beginning of the source"));
        // Seconds become sample frames at the source's rate, e.g. a start of 30 s at 44100 Hz is
        // frame 1323000; a length of 0 or less is passed as -1.
        const qint64 start = job.rangeStartSecs * info.sampleRate;
        const qint64 length = job.rangeLengthSecs > 0 ? job.rangeLengthSecs * info.sampleRate : -1;
        if ((code = reader.setRange(start, length, &error)) != 0)
            return ConvertOutcome::failed(code, error);
    }

    std::unique_ptr<AudioSink> sink = makeSink(job, info, &code, &error);
    if (!sink)
        return ConvertOutcome::failed(code, error);
    RunOutput output(abort);
    ConvertOutcome outcome;
    if (!output.open(std::move(sink), job.destination, job.tags, &outcome))
        return outcome;
    // The gate runs once the output is open and before any audio is read, so an abort while it
    // waits is caught at the first check in write().
    passGate(abort);
    if (!output.write(reader, progress, &outcome))
        return outcome;
    return output.finish(progress);
}

bool RunOutput::open(std::unique_ptr<AudioSink> sink, const QString& destination, const TagSet& tags,
                     ConvertOutcome* outcome)
{
    m_sink = std::move(sink);
    // The sink gets the same flag the loop checks, so long encoder steps can end early.
    m_sink->setAbortFlag(&m_abort);
    // An abort before any file exists returns without creating one.
    if (m_abort.load()) {
        *outcome = ConvertOutcome::aborted();
        return false;
    }
    int code = 0;
    QString error;
    m_temp = createTempFile(destination, &code, &error);
    if (m_temp.isEmpty()) {
        *outcome = ConvertOutcome::failed(code, error);
        return false;
    }
    // fail() removes the temporary file created above.
    if ((code = m_sink->open(m_temp, tags, &error)) != 0) {
        *outcome = fail(code, error);
        return false;
    }
    return true;
}

bool RunOutput::write(SourceReader& reader, const std::function<void(int)>& progress, ConvertOutcome* outcome,
                      const std::function<QString(const QString&)>& readError)
{
    // Set before the first read so every chunk arrives in the layout the sink's write() takes.
    reader.setOutput(m_sink->format());
    const qint64 expected = reader.framesExpected();
    int lastPercent = -1;
    QString error;
    for (;;) {
        if (m_abort.load()) {
            *outcome = abort();
            return false;
        }
        const uint8_t* const* data = nullptr;
        const int n = reader.read(&data, &error);
        // A negative count carries the error code negated; readError, when given, may reword the
        // reader's text.
        if (n < 0) {
            *outcome = fail(-n, readError ? readError(error) : error);
            return false;
        }
        if (n == 0)
            return true;
        if (const int code = m_sink->write(data, n, &error); code != 0) {
            *outcome = fail(code, error);
            return false;
        }
        // Progress stays at 99 or below until finish() succeeds and is reported only when the
        // percent rises, e.g. 441000 of 4410000 frames reports 10 once.
        if (expected > 0) {
            const int percent = int(std::min<qint64>(99, reader.framesRead() * 100 / expected));
            if (percent > lastPercent) {
                lastPercent = percent;
                progress(percent);
            }
        }
    }
}

void RunOutput::discard()
{
    // The sink closes the file before it is removed.
    m_sink->cancel();
    QFile::remove(m_temp);
}

ConvertOutcome RunOutput::fail(int code, const QString& text)
{
    discard();
    // A failure while the abort flag is set, as sinks give up when it is, reports as aborted
    // rather than as an error.
    return m_abort.load() ? ConvertOutcome::aborted() : ConvertOutcome::failed(code, text);
}

ConvertOutcome RunOutput::abort()
{
    discard();
    return ConvertOutcome::aborted();
}

ConvertOutcome RunOutput::finish(const std::function<void(int)>& progress)
{
    QString error;
    int code = m_sink->finish(&error);
    if (code == 0) {
        // The data is synced before success is reported, so a disk error shows up while the run
        // can still fail.
        if (const int err = SyncToDisk(m_temp); err != 0) {
            code = kErrDestinationUnwritable;
            error = QStringLiteral("Writing the destination file failed (%1)")
                        .arg(QString::fromLocal8Bit(std::strerror(err)));
        }
    }
    if (code != 0)
        return fail(code, error);
    // An abort arriving during finish still discards the completed file.
    if (m_abort.load()) {
        QFile::remove(m_temp);
        return ConvertOutcome::aborted();
    }
    progress(100);
    // The outcome carries the temporary path; the destination is untouched until commitOutput.
    return ConvertOutcome::done(m_temp);
}

bool commitOutput(const QString& tempPath, const QString& destination, QString* error)
{
    // rename replaces an existing destination in one step within a file system, and createTempFile
    // puts the temporary file in the destination's folder.
    if (::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(destination).constData()) == 0)
        return true;
    const int err = errno;
    // On failure the temporary file is removed, so the caller has nothing left to clean up.
    QFile::remove(tempPath);
    *error = QStringLiteral("The destination file cannot be written (%1): %2")
                 .arg(QString::fromLocal8Bit(std::strerror(err)), destination);
    return false;
}

} // namespace app::conv
