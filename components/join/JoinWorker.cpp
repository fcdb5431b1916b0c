/*
 * Joins audio in two passes. The first pass opens every entry and applies its range, takes the
 * first entry's format and adds up the lengths of all the parts. The second pass creates an
 * encoder sink with that format and the summed duration, opens the output through RunOutput and
 * streams each entry into it in list order. After the last entry, the output's end step runs. Any
 * failure returns at once, with an error that names the entry's number, counted from 1.
 */
#include "components/join/JoinWorker.h"

#include "components/converter/ConvertWorker.h"
#include "components/converter/SinkFactory.h"
#include "components/converter/SourceReader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

namespace app::join {

using namespace app::conv;

namespace {

// Compares device and inode, so two different paths to one existing file match. If either stat
// fails (for example, the destination does not exist yet), the files count as different.
bool sameFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Returns 0, or an error code with a message in error. The checks run in order: empty or blank
// name, a folder, a missing parent folder, then a clash with any entry.
int checkDestination(const JoinJob& job, QString* error)
{
    const QString& destination = job.settings.destination;
    if (destination.trimmed().isEmpty()) {
        *error = QStringLiteral("No destination file was given");
        return kErrNoDestination;
    }
    const QFileInfo dest(destination);
    if (dest.fileName().isEmpty() || dest.isDir()) {
        *error = QStringLiteral("The destination is a folder, not a file: %1").arg(destination);
        return kErrNoDestination;
    }
    if (!QFileInfo(dest.absolutePath()).isDir()) {
        *error = QStringLiteral("The destination folder does not exist: %1").arg(dest.absolutePath());
        return kErrDestinationUnwritable;
    }
    for (const JoinEntry& e : job.entries) {
        // The path comparison covers a destination that does not exist yet; sameFile covers links
        // and other spellings of an existing file.
        if (QFileInfo(e.path).absoluteFilePath() == dest.absoluteFilePath() || sameFile(e.path, destination)) {
            *error = QStringLiteral("The destination file is one of the files to join: %1").arg(destination);
            return kErrSameFile;
        }
    }
    return 0;
}

// Sets the reader to the entry's part; 0 or an ErrorCode.
int applyRange(SourceReader& reader, const JoinEntry& e, QString* error)
{
    if (e.start < 0)
        return 0;
    const qint64 rate = reader.info().sampleRate;
    // Seconds become sample frames at the file's own rate. For example, start 10 and length 5 at
    // 44100 Hz give setRange(441000, 220500); a length of 0 or less passes -1, meaning to the end.
    const qint64 length = e.length > 0 ? qint64(e.length) * rate : -1;
    return reader.setRange(qint64(e.start) * rate, length, error);
}

// How long the part of an entry lasts, for the encoders that size their file up front.
qint64 partMs(const SourceInfo& info, const JoinEntry& e)
{
    if (e.start < 0)
        return info.durationMs;
    // For a 60000 ms file with start 50 and length 20: rest is 10000, and the part is min(10000,
    // 20000) = 10000. A start past the end gives 0.
    const qint64 rest = std::max<qint64>(0, info.durationMs - qint64(e.start) * 1000);
    return e.length > 0 ? std::min<qint64>(rest, qint64(e.length) * 1000) : rest;
}

QString entryError(int index, const QString& text)
{
    return QStringLiteral("File %1: %2").arg(index).arg(text);
}

} // namespace

JoinOutcome runJoin(const JoinJob& job, const std::atomic<bool>& abort,
                    const std::function<void(int, int)>& progress)
{
    if (job.entries.isEmpty())
        return JoinOutcome::failed(kErrNoSource, QStringLiteral("There are no files to join"));
    QString error;
    int code = checkDestination(job, &error);
    if (code != 0)
        return JoinOutcome::failed(code, error);

    // Every entry is checked before anything is written, so a missing file
    // at the end of the list does not cost a long encode first.
    SourceInfo first;
    qint64 totalMs = 0;
    // Each reader here only checks its entry and goes out of scope before the next one opens; the
    // write pass opens every file again.
    for (int i = 0; i < job.entries.size(); ++i) {
        const JoinEntry& e = job.entries[i];
        SourceReader reader;
        if ((code = reader.open(e.path, &error)) != 0)
            return JoinOutcome::failed(code, entryError(i + 1, error));
        if ((code = applyRange(reader, e, &error)) != 0)
            return JoinOutcome::failed(code, entryError(i + 1, error));
        if (i == 0)
            first = reader.info();
        totalMs += partMs(reader.info(), e);
        if (abort.load())
            return JoinOutcome::aborted();
    }

    // The encoder takes the first entry's rate and channels where the
    // target's settings leave them to the source.
    SourceInfo shape = first;
    // The sink gets the summed length of all parts, not the first file's, because it sizes its
    // file up front.
    shape.durationMs = totalMs;
    std::unique_ptr<AudioSink> sink = makeSink(job.settings, shape, &code, &error);
    if (!sink)
        return JoinOutcome::failed(code, error);
    RunOutput output(abort);
    JoinOutcome outcome;
    // On failure, open has already filled outcome with the code and message.
    if (!output.open(std::move(sink), job.settings.destination, job.settings.tags, &outcome))
        return outcome;

    const int last = int(job.entries.size());
    for (int number = 1; number <= last; ++number) {
        const JoinEntry& e = job.entries[number - 1];
        // number is captured by value, so each entry reports under its own index.
        const auto entryProgress = [&progress, number](int percent) { progress(number, percent); };
        SourceReader reader;
        if ((code = reader.open(e.path, &error)) != 0)
            return output.fail(code, entryError(number, error));
        reader.setAbortFlag(&abort);
        if ((code = applyRange(reader, e, &error)) != 0)
            return output.fail(code, entryError(number, error));
        if (!output.write(reader, entryProgress, &outcome,
                          [number](const QString& text) { return entryError(number, text); }))
            return outcome;
        // Entries before the last are marked 100 right after their write returns.
        if (number < last)
            progress(number, 100);
    }
    // The last entry's 100 % comes with the end step, once the file is on the disk.
    return output.finish([&progress, last](int percent) { progress(last, percent); });
}

} // namespace app::join
