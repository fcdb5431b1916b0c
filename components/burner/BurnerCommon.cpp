/*
 * Helpers shared by the writer controls: a drive's display name, a medium's state turned into a
 * user-facing reason with an error code, size and time formatting, and the two steps of a data
 * burn. precheckData() runs first and only reports problems. startDataWrite() then builds the ISO
 * image, checks its size against the medium as read at that moment and hands the image to the
 * drive.
 */
#include "components/burner/BurnerCommon.h"

#include "components/burner/DiscDrive.h"

#include <algorithm>

#include <limits>

namespace app::burn {

QString writerName(DiscDrive* drive)
{
    QString name = QString(drive->letter()) + QStringLiteral(": ") + drive->vendor();
    if (!drive->product().isEmpty())
        name += QLatin1Char(' ') + drive->product();
    return name;
}

QString mediumProblem(const MediumInfo& medium, bool cdOnly, int* code)
{
    auto out = [code](int c, const QString& text) {
        if (code)
            *code = c;
        return text;
    };
    // The checks run in order and the first failure wins: a missing disc is reported before an
    // unwritable one, and a non-blank disc only once the medium's kind is acceptable.
    if (!medium.present())
        return out(kErrNoMedium, QStringLiteral("No disc in the drive."));
    if (!medium.writable)
        return out(kErrWrongMedium, QStringLiteral("The disc cannot be written (%1).").arg(mediumName(medium.kind)));
    if (cdOnly && !isCd(medium.kind))
        return out(kErrWrongMedium,
                   QStringLiteral("The disc is a %1; only CD-R and CD-RW discs can be written here.").arg(mediumName(medium.kind)));
    if (!medium.blank)
        return out(kErrNotBlank, QStringLiteral("The disc is not blank."));
    if (code)
        *code = 0;
    return {};
}

qint32 clampTo32(qint64 value)
{
    // Negative sizes clamp to 0, and sizes over 2^31 - 1 clamp to that maximum.
    return qint32(std::clamp<qint64>(value, 0, std::numeric_limits<qint32>::max()));
}

QString minutesText(qint64 sectors)
{
    // Only whole seconds count: 4500 sectors give 60 s, shown as "1:00", and 4574 sectors still
    // give "1:00".
    const qint64 seconds = sectors / kAudioSectorsPerSecond;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace app::burn

namespace app::burn {

bool precheckData(DiscDrive* drive, const DataPlan& plan, bool cdOnly, int* code, QString* error)
{
    // code and error are written without a null check, so both must point somewhere.
    if (plan.entries.isEmpty()) {
        *code = kErrNothingToBurn;
        *error = QStringLiteral("Nothing to burn.");
        return false;
    }
    if (!drive) {
        *code = kErrNoDrive;
        *error = QStringLiteral("There is no such writer.");
        return false;
    }
    *error = mediumProblem(drive->medium(), cdOnly, code);
    if (!error->isEmpty())
        return false;
    if (!checkDataPlan(plan, error)) {
        *code = kErrMissingFile;
        return false;
    }
    return true;
}

std::unique_ptr<WriteSession> startDataWrite(DiscDrive* drive, const DataPlan& plan, int speedKBs,
                                             const std::function<void(const QString&)>& adding, int* code,
                                             QString* error)
{
    std::unique_ptr<IsoBuild> image = IsoBuild::create(plan, adding, error);
    if (!image) {
        *code = kErrImage;
        return nullptr;
    }
    const MediumInfo medium = drive->medium();
    // The medium is read again after the image is built. In the message, the need rounds up and
    // the capacity rounds down: 1,000,001 bytes show as 2 MB.
    if (image->size() > medium.capacityBytes) {
        *code = kErrTooLarge;
        *error = QStringLiteral("The files need %1 MB; the disc holds %2 MB.")
                     .arg((image->size() + 999999) / 1000000)
                     .arg(medium.capacityBytes / 1000000);
        return nullptr;
    }
    // Ownership of the image passes to the drive; on failure only the code is set here, and *error
    // is left to writeData.
    std::unique_ptr<WriteSession> session = drive->writeData(std::move(image), plan, speedKBs, error);
    if (!session)
        *code = kErrWrite;
    return session;
}

} // namespace app::burn
