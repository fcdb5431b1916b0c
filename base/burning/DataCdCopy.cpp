/*
 * Names, records and performs the copies of the data CD copy stage. CopyStage::start hands the
 * rows to next(), which names each row with PlanRowCopy, settles a taken name through askOverwrite
 * and starts FileCopy. FileCopy runs copyFile on a worker thread and queues Finished back to the
 * owner's thread. That signal lands in copyFinished, which reports the row, advances m_index and
 * calls next() again. The only state shared with the worker is the cancel flag, held through a
 * shared pointer so both sides keep it alive.
 */
#include "base/burning/DataCdCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "base/common/PathHelpers.h"

namespace app {

CopyTarget PlanRowCopy(DestNameInput in, const QString& folder, const QString& subFolder)
{
    // The extension is taken from the source file and overrides whatever the caller put in `in`,
    // so the copy keeps the source's own extension.
    in.destExtension = GetExtension(in.sourceFile);
    CopyTarget t;
    t.name = CreateDestFileName(in);
    t.path = JoinOutputPath(folder, subFolder, t.name);
    // The refusal is checked on the final joined path; an empty refusal means the row may be
    // written.
    t.refusal = CheckOutputPath(folder, t.name, t.path);
    return t;
}

void WrittenFiles::record(int row, const QString& path)
{
    // Walking backwards keeps removeAt from skipping the entry that shifts into the freed slot.
    // For example, [(1,a),(2,b),(3,a)] followed by record(4,a) gives [(2,b),(4,a)].
    for (qsizetype i = m_files.size() - 1; i >= 0; --i) {
        if (m_files[i].second == path)
            m_files.removeAt(i);
    }
    m_files.append(qMakePair(row, path));
}

QStringList WrittenFiles::paths() const
{
    QStringList out;
    // The rows are dropped but the write order is kept.
    for (const auto& [row, path] : m_files)
        out << path;
    return out;
}

namespace {

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The copy itself (worker thread): the result and, on failure, the reason.
FileCopy::Result copyFile(const QString& source, const QString& target, const std::atomic_bool& cancel,
                          QString* error)
{
    if (!QFileInfo::exists(source)) {
        *error = QStringLiteral("the file does not exist");
        return FileCopy::Result::Failed;
    }
    // An existing target must go first, because the O_EXCL open below fails on any file already
    // there.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        *error = QStringLiteral("the old copy cannot be replaced");
        return FileCopy::Result::Failed;
    }
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *error = errnoText(errno);
        return FileCopy::Result::Failed;
    }
    // A new file only: a link or file that appeared in its place is not followed.
    const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        *error = errnoText(errno);
        ::close(in);
        return FileCopy::Result::Failed;
    }
    // The buffer is one kBlockSize block per copy, and cancel is read once per block. This is why
    // a stop lands within one block.
    std::vector<char> block(size_t(FileCopy::kBlockSize));
    FileCopy::Result result = FileCopy::Result::Copied;
    while (true) {
        if (cancel.load()) {
            result = FileCopy::Result::Canceled;
            break;
        }
        const ssize_t n = ::read(in, block.data(), block.size());
        // A read interrupted by a signal is retried, not reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errnoText(errno);
            result = FileCopy::Result::Failed;
            break;
        }
        // A read of zero bytes is the end of the file, and the result stays Copied.
        if (n == 0)
            break;
        ssize_t done = 0;
        // write may take only part of the block. For n = 1048576, a first write of 600000 leaves
        // 448576 bytes, which are written from offset 600000.
        while (done < n) {
            const ssize_t w = ::write(out, block.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                *error = errnoText(errno);
                result = FileCopy::Result::Failed;
                // This break leaves only the inner loop; the check after it leaves the outer one.
                break;
            }
            done += w;
        }
        if (result != FileCopy::Result::Copied)
            break;
    }
    ::close(in);
    // A close error counts only when nothing failed before it, so the first error text is the one
    // reported.
    if (::close(out) != 0 && result == FileCopy::Result::Copied) {
        *error = errnoText(errno);
        result = FileCopy::Result::Failed;
    }
    // Any result other than Copied removes the partial target.
    if (result != FileCopy::Result::Copied)
        QFile::remove(target);
    return result;
}

} // namespace

FileCopy::FileCopy(QObject* parent) : QObject(parent) {}

FileCopy::~FileCopy()
{
    if (m_cancel)
        m_cancel->store(true);
    joinWorker();
}

void FileCopy::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

bool FileCopy::start(const QString& source, const QString& target)
{
    if (m_running)
        return false;
    // The previous worker has finished but may still be joinable, and assigning over a joinable
    // std::thread calls std::terminate.
    joinWorker();
    m_running = true;
    // A fresh flag for each copy, so a cancel aimed at an earlier copy cannot reach this one.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    auto cancel = m_cancel;
    // The object outlives the worker (the destructor joins it); the end is
    // queued to the owner's thread and dropped when the object is gone.
    m_worker = std::thread([this, cancel, source, target] {
        QString error;
        const Result result = copyFile(source, target, *cancel, &error);
        QMetaObject::invokeMethod(
            this,
            [this, cancel, result, error] {
                // The finish applies only while this copy is still the current one.
                if (!m_running || m_cancel != cancel)
                    return;
                // m_running is cleared before the signal, so a slot on Finished can start the next
                // copy at once.
                m_running = false;
                joinWorker();
                emit Finished(result, error);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void FileCopy::cancel()
{
    // Only the flag is set; the result still arrives through Finished.
    if (m_running && m_cancel)
        m_cancel->store(true);
}

CopyStage::CopyStage(QObject* parent) : QObject(parent)
{
    connect(&m_copy, &FileCopy::Finished, this, &CopyStage::copyFinished);
}

bool CopyStage::start(const QList<CopyRow>& rows, const Naming& naming)
{
    if (m_running)
        return false;
    // The rows are kept by value, so the caller's list can change during the run.
    m_rows = rows;
    m_naming = naming;
    m_index = 0;
    m_running = true;
    m_canceled = false;
    // next() may end the stage before start returns, for example with an empty list or every row
    // refused, in which case Ended(false) is emitted first.
    next();
    return true;
}

void CopyStage::cancel()
{
    if (!m_running)
        return;
    // The flag also stops next() if cancel runs while the overwrite question is open.
    m_canceled = true;
    m_copy.cancel();
}

void CopyStage::next()
{
    // m_index is the row cursor. It stays on the row being copied until copyFinished reads it.
    for (; m_index < m_rows.size(); ++m_index) {
        if (m_canceled)
            return end(true);
        const CopyRow& r = m_rows[m_index];
        DestNameInput in;
        in.pattern = m_naming.pattern;
        in.row = r.row;
        in.sourceFile = r.source;
        in.itemName = r.itemName;
        in.targetFormat = m_naming.targetFormat;
        // The clock is read again for each row, so time fields in the pattern follow the row's own
        // start.
        in.now = JobNow();
        in.locale = m_naming.locale;
        const CopyTarget target = PlanRowCopy(in, m_naming.folder, m_naming.subFolder);
        if (!target.refusal.isEmpty()) {
            emit Failed(r.row, QStringLiteral("Error: ") + target.refusal);
            emit RowDone(r.row);
            continue;
        }
        if (QFileInfo::exists(target.path)) {
            const Answer answer = askOverwrite ? askOverwrite(target.name) : Answer::Yes;
            // The flag is read again in case cancel() ran while the question was being answered.
            if (m_canceled)
                return end(true);
            // m_canceled is false here, so answering Cancel gives Ended(false).
            if (answer == Answer::Cancel)
                return end(m_canceled);
            if (answer == Answer::No) {
                emit RowDone(r.row);
                continue;
            }
        }
        m_target = target.path;
        // m_copy is idle here, since a copy ended before next() runs again, so start's result is
        // not checked.
        m_copy.start(r.source, target.path);
        return; // goes on in copyFinished
    }
    end(m_canceled);
}

void CopyStage::copyFinished(FileCopy::Result result, const QString& error)
{
    const CopyRow& r = m_rows[m_index];
    // A cancelled copy ends the stage without RowDone for that row.
    if (result == FileCopy::Result::Canceled)
        return end(true);
    if (result == FileCopy::Result::Copied)
        emit Copied(r.row, m_target);
    else
        emit Failed(r.row, QStringLiteral("Couldn't copy the file ") + r.source + QStringLiteral(": ") + error);
    emit RowDone(r.row);
    ++m_index;
    next();
}

void CopyStage::end(bool canceled)
{
    // m_running is cleared before Ended, so a slot on Ended may start the stage again.
    m_running = false;
    emit Ended(canceled);
}

} // namespace app
