/*
 * Collects root-level files and folders for a Joliet data disc and runs one write at a time
 * through the base control's session and timer. AddFile checks each new entry on its own against
 * the data-plan rules before keeping it. StartBurn copies the entries and the volume, application
 * and publisher names into a DataPlan, prechecks it against the drive and opens a write session.
 * tick then polls that session and turns its stage reports into BurnStarted, Progress,
 * ClosingSession and then Finished or Error, each at most once per run. A serial bumped per run,
 * plus a guarded pointer, let tick notice when a slot started a new run or deleted the control.
 */
#include "components/burner/cAudioDataBurner.h"

#include "components/burner/BurnerCommon.h"
#include "components/burner/DriveRegistry.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace app {

using namespace burn;

namespace {

// A name in the disc's root may be used once (compared as Joliet does, without case).
bool nameTaken(const QList<DataEntry>& entries, const QString& name)
{
    // Files and folders share one set of names here, so a folder named like an earlier file is
    // refused too. For example, 'Readme.TXT' clashes with an earlier 'readme.txt'.
    for (const DataEntry& e : entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

cAudioDataBurner::cAudioDataBurner(QObject* parent) : WriterControl(parent)
{
}

cAudioDataBurner::~cAudioDataBurner()
{
    // Destruction goes through the base control's Release, the same call a user makes, rather than
    // calling endRun directly as cBurner's destructor does.
    Release();
}

bool cAudioDataBurner::IsDriveReady(const QString& driveLetter)
{
    DiscDrive* d = DriveRegistry::instance().find(driveLetter);
    // An unknown drive letter and an empty drive both answer false.
    return d && d->medium().present();
}

bool cAudioDataBurner::IsDiscBlank(const QString& driveLetter)
{
    DiscDrive* d = DriveRegistry::instance().find(driveLetter);
    if (!d)
        return false;
    // The medium is read once, so presence and blankness come from the same report.
    const MediumInfo m = d->medium();
    return m.present() && m.blank;
}

bool cAudioDataBurner::AddFile(const QString& path)
{
    const QFileInfo fi(path);
    // Refused during a run, so the set cannot change between the copy StartBurn made and the
    // emptying that clearRun does.
    if (m_running || path.isEmpty() || !fi.exists() || !fi.isReadable())
        return false;
    DataEntry e;
    // The absolute path is kept, so a later change of working folder does not change which file is
    // written.
    e.sourcePath = fi.absoluteFilePath();
    e.name = fi.fileName();
    e.isDir = fi.isDir();
    // A path ending in a slash gives an empty file name, which has no name to place in the root.
    if (e.name.isEmpty() || nameTaken(m_entries, e.name))
        return false;
    // A one-entry plan checks this file alone against checkDataPlan's rules; entries added earlier
    // are not checked again with it, and the error text is dropped because the caller only gets
    // false.
    DataPlan probe;
    probe.entries << e;
    QString error;
    if (!checkDataPlan(probe, &error))
        return false;
    m_entries << e;
    return true;
}

void cAudioDataBurner::raiseError(int code, const QString& text)
{
    emit Error(code, text);
}

void cAudioDataBurner::StartBurn(const QString& driveLetter, qint32 speed)
{
    // The refusal is posted with a zero-delay timer, so Error reaches the caller after StartBurn
    // returns, like every event of a real run. Because the lambda is bound to this, it is dropped
    // if the control is destroyed first.
    if (m_running) {
        // The running burn goes on; the refusal comes as an event of its own.
        QTimer::singleShot(0, this, [this] { emit Error(kErrBusy, QStringLiteral("A burn is already running.")); });
        return;
    }
    DataPlan plan;
    plan.entries = m_entries;
    plan.volumeName = m_volumeName;
    plan.applicationId = m_applicationId;
    plan.publisherId = m_publisherId;
    plan.joliet = true;
    DiscDrive* drive = DriveRegistry::instance().find(driveLetter);
    int code = 0;
    QString error;
    // drive is null for an unknown letter. No run state has been touched yet, so a failure here or
    // at startDataWrite leaves the control idle.
    if (!precheckData(drive, plan, true, &code, &error))
        return failLater(code, error);
    std::unique_ptr<WriteSession> session = startDataWrite(drive, plan, speed, {}, &code, &error);
    if (!session)
        return failLater(code, error);
    // Run state is set only once a session exists. The serial bump makes callbacks from older runs
    // stale, and m_lastPercent = -1 guarantees that the first status emits a Progress.
    m_session = std::move(session);
    ++m_serial;
    m_running = true;
    m_started = false;
    m_closing = false;
    m_lastPercent = -1;
    m_timer->start();
}

void cAudioDataBurner::tick()
{
    if (!m_session)
        return;
    using Stage = WriteStatus::Stage;
    // The serial and a guarded this are taken before any signal, because a slot may delete the
    // control or start another run. gone() then stops the loop before any member is touched.
    const quint64 serial = m_serial;
    const QPointer<cAudioDataBurner> self(this);
    auto gone = [&] { return !self || serial != m_serial; };
    const QList<WriteStatus> statuses = m_session->poll();
    for (const WriteStatus& s : statuses) {
        // endRun comes before the signal, so slots connected to Error see the run already over.
        if (s.stage == Stage::Failed) {
            endRun();
            emit Error(s.errorCode, s.errorText);
            return;
        }
        if (!m_started) {
            m_started = true;
            emit BurnStarted();
            if (gone())
                return;
        }
        // Progress is emitted only when the percentage changes. For example, statuses of 10, 10
        // and 12 emit 10 and 12.
        if (s.percent != m_lastPercent) {
            m_lastPercent = s.percent;
            emit Progress(qint16(s.percent));
            if (gone())
                return;
        }
        // A status that has already reached Verifying or Done still triggers ClosingSession once,
        // so a session that never reports the closing stage does not skip the event.
        if (!m_closing && (s.stage == Stage::ClosingSession || s.stage == Stage::Verifying || s.stage == Stage::Done)) {
            m_closing = true;
            emit ClosingSession();
            if (gone())
                return;
        }
        // No gone() check is needed after Finished, because the method returns right away.
        if (s.stage == Stage::Done) {
            endRun();
            emit Finished();
            return;
        }
    }
}

void cAudioDataBurner::clearRun()
{
    // Only the entry list is emptied; the volume name and the other properties carry over to the
    // next run.
    m_entries.clear();
}

} // namespace app
