/*
 * Opens the drive through libcdio and collects each track's start as a frame number 150 above its
 * logical sector, then adds the lead-out the same way. The table is returned only when IsValidToc
 * accepts it. Every failure returns empty, with the message written to *error only when error is
 * given.
 */
#include "components/freedb/DiscTocReader.h"

#include "components/cdrip/CdDisc.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

namespace app {

std::optional<CddbToc> ReadDiscToc(const QString& drive, QString* error)
{
    auto failWith = [&](const QString& text) -> std::optional<CddbToc> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (drive.isEmpty())
        return failWith(QStringLiteral("No CD drive was selected."));
    cdio_loglevel_default = CDIO_LOG_ERROR;
    const QByteArray name = drive.toLocal8Bit();
    CdIo_t* cd = nullptr;
    {
        // The open runs under the libcdio mutex from CdDisc, so it is serialised with other opens
        // that take the same lock.
        const std::lock_guard<std::mutex> lock(cdrip::libcdioOpenMutex());
        cd = cdio_open(name.constData(), DRIVER_UNKNOWN);
    }
    if (!cd)
        return failWith(QStringLiteral("The drive \"%1\" cannot be opened.").arg(drive));
    CddbToc toc;
    const track_t first = cdio_get_first_track_num(cd);
    const track_t count = cdio_get_num_tracks(cd);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        cdio_destroy(cd);
        return failWith(QStringLiteral("There is no CD in the drive."));
    }
    // The loop stops at the first track whose start cannot be read, so the table can hold fewer
    // than count tracks; IsValidToc then judges it.
    for (track_t t = first; t < first + count; ++t) {
        const lsn_t lsn = cdio_get_track_lsn(cd, t);
        if (lsn == CDIO_INVALID_LSN)
            break;
        toc.trackOffsets.append(lsn + 150);
    }
    const lsn_t leadOut = cdio_get_track_lsn(cd, CDIO_CDROM_LEADOUT_TRACK);
    cdio_destroy(cd);
    // A lead-out that cannot be read is stored as 0, and IsValidToc decides whether the table is
    // usable.
    toc.leadOut = leadOut == CDIO_INVALID_LSN ? 0 : leadOut + 150;
    if (!IsValidToc(toc))
        return failWith(QStringLiteral("The table of contents of the disc cannot be read."));
    return toc;
}

} // namespace app
