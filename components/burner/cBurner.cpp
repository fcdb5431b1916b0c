/*
 * Builds an ISO 9660/Joliet data plan from a list of source paths and runs one write at a time
 * through the base control's session and timer. StartBurn only marks the run and bumps the serial.
 * begin, posted to the event loop, checks the file-system choice, turns the paths into root
 * entries, prechecks the drive and starts the write; tick later polls the session and maps its
 * stages to the progress signals. Each step that emits a signal rechecks the serial and a guarded
 * this, since a slot may abort, start a new run or delete the control. fail ends the run and emits
 * Error as that run's last event.
 */
#include "components/burner/cBurner.h"

#include "base/common/AppIdentity.h"
#include "base/common/UserSettings.h"
#include "components/burner/BurnerCommon.h"
#include "components/burner/DriveRegistry.h"
#include "components/burner/LibburnDrive.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace app {

using namespace burn;

namespace {
// This is the category for the UDF note in begin, so Qt's logging rules can enable or silence it
// by name.
Q_LOGGING_CATEGORY(lcBurner, "trevanto.burner")
}

cBurner::cBurner(QObject* parent) : BurnControl(parent)
{
}

cBurner::~cBurner()
{
    // A control destroyed mid-run ends that run without emitting any signal.
    if (m_running)
        endRun();
}

bool cBurner::IsAvailable()
{
    // The setting defaults to '1', and only an exact '0' after trimming turns the engine off. Any
    // other value, such as 'no', leaves it on as long as both backends come up.
    if (UserSettings::get(g_sProductName, QStringLiteral("BurnerEngine"), QStringLiteral("Engine2Available"),
                          QStringLiteral("1")).trimmed() == QStringLiteral("0"))
        return false;
    return burnBackendUp() && isoBackendUp();
}

qint32 cBurner::DriveCount()
{
    return qint32(DriveRegistry::instance().drives().size());
}

QString cBurner::GetDrivePath(qint32 index)
{
    // The list is fetched anew on each call, so an index refers to the registry as it is at that
    // moment.
    const QList<DiscDrive*> drives = DriveRegistry::instance().drives();
    if (index < 0 || index >= drives.size())
        return {};
    // For example, letter 'E' and address '/dev/sr1' give 'E: /dev/sr1'.
    return QString(drives[index]->letter()) + QStringLiteral(": ") + drives[index]->address();
}

QString cBurner::GetDriveName(qint32 index)
{
    const QList<DiscDrive*> drives = DriveRegistry::instance().drives();
    if (index < 0 || index >= drives.size())
        return {};
    // trimmed drops the joining space when the vendor or the product is empty.
    return (drives[index]->vendor() + QLatin1Char(' ') + drives[index]->product()).trimmed();
}

void cBurner::ClearFiles()
{
    // StartBurn sets m_running before begin reads m_paths, so edits made in that gap are ignored
    // as well.
    if (!m_running)
        m_paths.clear();
}

void cBurner::AddFile(const QString& path)
{
    // Paths are stored as given. Duplicate names are caught only in begin, and everything else is
    // left to precheckData.
    if (!m_running)
        m_paths << path;
}

void cBurner::fail(int code, const QString& text)
{
    // The run ends before Error is emitted, so a slot handling Error finds no run going and can
    // start another.
    endRun();
    emit Error(QString::number(code), text);
}

void cBurner::StartBurn(qint32 driveIndex)
{
    if (m_running) {
        // The running burn goes on; the refusal comes as its own event.
        QTimer::singleShot(0, this, [this] { emit Error(QString::number(kErrBusy), QStringLiteral("A burn is already running.")); });
        return;
    }
    // The run is marked now, so a second StartBurn before begin runs is refused as busy. Anything
    // that changes m_serial in that gap makes the posted begin return at once.
    const quint64 serial = ++m_serial;
    m_running = true;
    m_finalizing = false;
    m_doneBurn = false;
    m_lastPercent = -1;
    // The work is posted, so BurnerInitializing and every later event reach the caller only after
    // StartBurn has returned.
    QTimer::singleShot(0, this, [this, serial, driveIndex] { begin(serial, driveIndex); });
}

void cBurner::begin(quint64 serial, qint32 driveIndex)
{
    if (serial != m_serial)
        return;
    const QPointer<cBurner> self(this);
    auto gone = [&] { return !self || serial != m_serial; };
    emit BurnerInitializing();
    if (gone())
        return;

    // With neither ISO 9660 nor Joliet chosen there is no tree to write. UDF alone gets its own
    // code; no file system at all gets kErrNothingToBurn.
    if (!m_iso9660 && !m_joliet) {
        if (m_udf)
            return fail(kErrUdf, QStringLiteral("UDF discs cannot be written by this program; choose ISO 9660 or Joliet."));
        return fail(kErrNothingToBurn, QStringLiteral("Nothing to burn."));
    }
    if (m_udf)
        qCInfo(lcBurner) << "UDF is not written; the disc gets" << (m_joliet ? "ISO 9660 and Joliet" : "ISO 9660") << "only";

    DataPlan plan;
    plan.volumeName = m_volumeName;
    plan.joliet = m_joliet;
    plan.applicationId = g_sProductName;
    plan.publisherId = g_sProductName;
    // Names are compared without case, and a clash fails the whole run rather than dropping one
    // file. For example, '/a/notes.txt' and '/b/NOTES.TXT' clash.
    for (const QString& path : std::as_const(m_paths)) {
        const QFileInfo fi(path);
        DataEntry e;
        e.sourcePath = fi.absoluteFilePath();
        e.name = fi.fileName();
        e.isDir = fi.isDir();
        for (const DataEntry& other : std::as_const(plan.entries)) {
            if (other.name.compare(e.name, Qt::CaseInsensitive) == 0)
                return fail(kErrImage, QStringLiteral("Two files are named %1.").arg(e.name));
        }
        plan.entries << e;
    }
    // An index out of range gives a null drive, which is passed to precheckData as it is.
    const QList<DiscDrive*> drives = DriveRegistry::instance().drives();
    DiscDrive* drive = driveIndex >= 0 && driveIndex < drives.size() ? drives[driveIndex] : nullptr;
    int code = 0;
    QString error;
    if (!precheckData(drive, plan, false, &code, &error))
        return fail(code, error);

    int files = 0;
    int dirs = 0;
    // The counts come from countDataPlan over the finished plan, before any writing starts.
    countDataPlan(plan, &files, &dirs);
    emit FileCount(files, dirs);
    if (gone())
        return;
    // startDataWrite calls back once per file it adds. After a slot aborts or deletes the control,
    // left stays true and no further AddingFile is emitted, although the callback cannot stop
    // startDataWrite itself.
    bool left = false;
    std::unique_ptr<WriteSession> session = startDataWrite(
        drive, plan, kFastestSpeed,
        [&](const QString& path) {
            if (!left)
                emit AddingFile(path);
            left = left || gone();
        },
        &code, &error);
    // A run ended during the callbacks is dropped here, and any session that was returned is freed
    // when the unique_ptr goes out of scope.
    if (gone())
        return;
    if (!session)
        return fail(code, error);
    m_session = std::move(session);
    emit StartBurning();
    if (gone())
        return;
    // Polling starts only after StartBurning, so tick's first Progress follows it.
    m_timer->start();
}

void cBurner::tick()
{
    if (!m_session)
        return;
    using Stage = WriteStatus::Stage;
    // As in begin, the serial and a guarded this detect a slot that aborts, restarts or deletes
    // the control.
    const quint64 serial = m_serial;
    const QPointer<cBurner> self(this);
    auto gone = [&] { return !self || serial != m_serial; };
    const QList<WriteStatus> statuses = m_session->poll();
    for (const WriteStatus& s : statuses) {
        // A Failed status ends the run at once, and any statuses after it in the same poll are
        // ignored.
        if (s.stage == Stage::Failed)
            return fail(s.errorCode, s.errorText);
        // A repeated percentage is not emitted again. m_lastPercent starts at -1, so the first
        // status always is.
        if (s.percent != m_lastPercent) {
            m_lastPercent = s.percent;
            emit Progress(s.percent);
            if (gone())
                return;
        }
        // Verifying or Done also trigger BurnerFinalization once, in case the session reports no
        // separate closing stage.
        if (!m_finalizing && (s.stage == Stage::ClosingSession || s.stage == Stage::Verifying || s.stage == Stage::Done)) {
            m_finalizing = true;
            emit BurnerFinalization();
            if (gone())
                return;
        }
        // BurnerDoneBurn fires on the first Verifying or Done status, always after
        // BurnerFinalization. A Done with no Verifying before it still brings both.
        if (!m_doneBurn && (s.stage == Stage::Verifying || s.stage == Stage::Done)) {
            m_doneBurn = true;
            emit BurnerDoneBurn();
            if (gone())
                return;
        }
        // BurnerEnd follows BurnerCompleted only if the control survived that slot; only self is
        // checked, not the serial.
        if (s.stage == Stage::Done) {
            endRun();
            emit BurnerCompleted();
            if (!self)
                return;
            emit BurnerEnd();
            return;
        }
    }
}

void cBurner::clearRun()
{
    // Only the path list is emptied; the file-system flags and the volume name carry over.
    m_paths.clear();
}

} // namespace app
