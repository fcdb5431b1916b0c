/*
 * Adapts the two writer controls to the DataDiscWriter interface: each constructor connects the
 * control's own events to the common Stage, Progress, Finished and Failed signals, and the methods
 * pass calls on to the control. m_burning is set just before the control's StartBurn and cleared
 * by ended() when the control finishes or reports an error, and by engine 1's abort and release,
 * so isBurning follows the control's run. Engine 1 numbers its writers from 1 and is given a drive
 * letter and a speed; engine 2 numbers drives from 0 and is given only the writer id.
 */
#include "components/burner/DataDiscWriter.h"

#include "components/burner/cAudioDataBurner.h"
#include "components/burner/cBurner.h"

namespace app::burn {

// ---- Engine 1 -----------------------------------------------------------------

AudioDataDiscWriter::AudioDataDiscWriter(cAudioDataBurner& control, QObject* parent)
    : DataDiscWriter(parent), m_control(control)
{
    using C = cAudioDataBurner;
    connect(&control, &C::BurnStarted, this, [this] { emit Stage(BurnStage::Started); });
    connect(&control, &C::Progress, this, [this](qint16 percent) { emit Progress(percent); });
    connect(&control, &C::ClosingSession, this, [this] { emit Stage(BurnStage::Closing); });
    // ended() runs before the signal, so a slot connected to Finished already sees isBurning() as
    // false.
    connect(&control, &C::Finished, this, [this] {
        ended();
        emit Finished();
    });
    // Engine 1 gives a numeric code; it is turned into text so that Failed has the same form for
    // both engines.
    connect(&control, &C::Error, this, [this](qint32 code, const QString& message) {
        ended();
        emit Failed(QString::number(code), message);
    });
}

DataDiscWriter::DiscCheck AudioDataDiscWriter::checkDisc(const QString& driveLetter)
{
    if (!m_control.IsDriveReady(driveLetter))
        return DiscCheck::NotReady;
    if (!m_control.IsDiscBlank(driveLetter))
        return DiscCheck::NotBlank;
    return DiscCheck::Ready;
}

QList<WriterEntry> AudioDataDiscWriter::writers()
{
    QList<WriterEntry> out;
    const qint32 n = m_control.GetWriterCount();
    // Writer numbers run from 1 to the count inclusive, and each entry keeps its number as the id,
    // e.g. a count of 2 gives ids 1 and 2.
    for (qint32 i = 1; i <= n; ++i)
        out.append({m_control.GetWriterName(i), int(i)});
    return out;
}

bool AudioDataDiscWriter::addFile(const QString& path)
{
    return m_control.AddFile(path);
}

void AudioDataDiscWriter::start(const DataDiscJob& job)
{
    m_control.setVolumeName(job.volumeName);
    // The file system is fixed here; engine 1 never reads the job's iso9660, joliet or udf flags.
    m_control.setFileSystem(QStringLiteral("CDFS"));
    m_control.setApplicationId(job.applicationId);
    m_control.setPublisherId(job.publisherId);
    m_control.setBurnFlag(false);
    // Set before StartBurn, so a finish or error event raised during that call clears it
    // afterwards instead of being overwritten.
    m_burning = true;
    m_control.StartBurn(job.driveLetter, job.speed);
}

void AudioDataDiscWriter::abort()
{
    // The flag is cleared here as well, so isBurning() is false as soon as abort returns.
    m_control.Abort();
    ended();
}

void AudioDataDiscWriter::release()
{
    m_control.Release();
    ended();
}

// ---- Engine 2 -----------------------------------------------------------------

BurnerDataDiscWriter::BurnerDataDiscWriter(cBurner& control, QObject* parent)
    : DataDiscWriter(parent), m_control(control)
{
    using C = cBurner;
    connect(&control, &C::BurnerInitializing, this, [this] { emit Stage(BurnStage::Initializing); });
    // Signal-to-signal connections: the counts and paths reach the window unchanged.
    connect(&control, &C::FileCount, this, &DataDiscWriter::FileCount);
    connect(&control, &C::AddingFile, this, &DataDiscWriter::AddingFile);
    connect(&control, &C::StartBurning, this, [this] { emit Stage(BurnStage::Started); });
    connect(&control, &C::Progress, this, [this](qint32 percent) { emit Progress(percent); });
    connect(&control, &C::BurnerFinalization, this, [this] { emit Stage(BurnStage::Closing); });
    connect(&control, &C::BurnerDoneBurn, this, [this] { emit Stage(BurnStage::DoneBurn); });
    connect(&control, &C::BurnerCompleted, this, [this] { emit Stage(BurnStage::Completed); });
    connect(&control, &C::BurnerCanceled, this, [this] { emit Stage(BurnStage::Canceled); });
    connect(&control, &C::BurnerEnd, this, [this] {
        ended();
        emit Finished();
    });
    connect(&control, &C::Error, this, [this](const QString& code, const QString& message) {
        ended();
        emit Failed(code, message);
    });
}

QList<WriterEntry> BurnerDataDiscWriter::writers()
{
    QList<WriterEntry> out;
    const qint32 n = m_control.DriveCount();
    // Drive indices start at 0; the entry text joins the drive's path and name, e.g. "path -
    // name".
    for (qint32 i = 0; i < n; ++i)
        out.append({m_control.GetDrivePath(i) + QStringLiteral(" - ") + m_control.GetDriveName(i), int(i)});
    return out;
}

bool BurnerDataDiscWriter::available() const
{
    return cBurner::IsAvailable();
}

bool BurnerDataDiscWriter::canWrite(const DataDiscJob& job) const
{
    // Engine 2 has no default file system, so a job with all three flags off is refused.
    return job.iso9660 || job.joliet || job.udf;
}

void BurnerDataDiscWriter::clearFiles()
{
    m_control.ClearFiles();
}

bool BurnerDataDiscWriter::addFile(const QString& path)
{
    // Every file is reported as added; nothing from the control's AddFile is passed back.
    m_control.AddFile(path);
    return true;
}

void BurnerDataDiscWriter::start(const DataDiscJob& job)
{
    m_control.setISO9660(job.iso9660);
    m_control.setJoliet(job.joliet);
    m_control.setUDF(job.udf);
    m_control.setVolumeName(job.volumeName);
    m_burning = true;
    // Only the writer id goes to the control; the job's drive letter, speed and ids are not used
    // by this engine.
    m_control.StartBurn(job.writerId);
}

} // namespace app::burn
