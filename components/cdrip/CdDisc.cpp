#include "components/cdrip/CdDisc.h"

#include <atomic>
#include <mutex>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include <cdio/cdio.h>
#include <cdio/logging.h>

namespace app::cdrip {
namespace {

// Lead-out and lead-in between two sessions of a disc, in sectors.
constexpr qint64 kSessionGap = 11400;

// libcdio reports on stderr by default; its failures reach the user through
// our own texts instead.
void quietLibcdio()
{
    static const bool once = [] {
        cdio_loglevel_default = CDIO_LOG_ERROR;
        return true;
    }();
    (void)once;
}

bool hasImageSuffix(const QString& path)
{
    return path.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".toc"), Qt::CaseInsensitive);
}

QStringList realDrives()
{
    QStringList found;
    char** list = cdio_get_devices(DRIVER_DEVICE);
    QSet<QString> seen;
    for (char** p = list; p && *p; ++p) {
        const QString path = QString::fromLocal8Bit(*p);
        // /dev/cdrom and friends are links to the one device.
        const QString real = QFileInfo(path).canonicalFilePath();
        const QString name = real.isEmpty() ? path : real;
        if (!seen.contains(name)) {
            seen.insert(name);
            found << name;
        }
    }
    cdio_free_device_list(list);
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

bool CdToc::hasAudio() const
{
    return std::any_of(tracks.begin(), tracks.end(), [](const CdTrackInfo& t) { return t.audio; });
}

bool isImageDrive(const QString& drive) { return hasImageSuffix(drive); }

namespace {
std::atomic<bool> g_machineDrivesListed{true};
} // namespace

void setMachineDrivesListed(bool listed) { g_machineDrivesListed = listed; }

QStringList cdDrivePaths()
{
    quietLibcdio();
    QStringList drives = g_machineDrivesListed ? realDrives() : QStringList();
    const QString images = qEnvironmentVariable("TREVANTO_CD_IMAGES");
    for (const QString& entry : images.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!hasImageSuffix(entry))
            continue;
        const QString path = QDir::cleanPath(QFileInfo(entry).absoluteFilePath());
        if (!drives.contains(path))
            drives << path;
    }
    return drives;
}

std::mutex& libcdioOpenMutex()
{
    static std::mutex mutex;
    return mutex;
}

CdIo_t* openCdDrive(const QString& drive, bool* noDisc, QString* error)
{
    quietLibcdio();
    // libcdio's image parsers share state between calls: opens never overlap.
    const std::lock_guard<std::mutex> lock(libcdioOpenMutex());
    *noDisc = false;
    const QByteArray local = QFile::encodeName(drive);
    if (isImageDrive(drive)) {
        if (!QFileInfo(drive).isFile()) {
            *noDisc = true;
            *error = QStringLiteral("There is no disc in %1: the image file does not exist").arg(drive);
            return nullptr;
        }
        const bool cue = drive.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive);
        CdIo_t* cd = cdio_open(local.constData(), cue ? DRIVER_BINCUE : DRIVER_CDRDAO);
        if (!cd)
            *error = QStringLiteral("The disc image %1 cannot be read (a .cue needs its .bin beside it, "
                                    "with the same name)").arg(drive);
        return cd;
    }
    CdIo_t* cd = cdio_open(local.constData(), DRIVER_DEVICE);
    if (!cd)
        *error = QStringLiteral("The CD drive %1 cannot be opened").arg(drive);
    return cd;
}

CdToc readCdToc(CdIo_t* cd)
{
    CdToc toc;
    if (!cd)
        return toc;
    toc.opened = true;
    const track_t first = cdio_get_first_track_num(cd);
    const track_t count = cdio_get_num_tracks(cd);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return toc;
    const lsn_t leadout = cdio_get_track_lsn(cd, CDIO_CDROM_LEADOUT_TRACK);
    toc.leadOut = leadout == CDIO_INVALID_LSN ? -1 : qint64(leadout);
    for (int i = 0; i < count; ++i) {
        const track_t t = track_t(first + i);
        CdTrackInfo info;
        info.number = t;
        const lsn_t start = cdio_get_track_lsn(cd, t);
        const lsn_t next = i + 1 < count ? cdio_get_track_lsn(cd, track_t(t + 1)) : leadout;
        if (start == CDIO_INVALID_LSN)
            return CdToc{true, false, {}, -1};
        info.firstSector = start;
        // An image cut short can end before a track starts: that track is empty.
        info.sectors = next == CDIO_INVALID_LSN ? 0 : std::max<qint64>(0, qint64(next) - start);
        info.audio = cdio_get_track_format(cd, t) == TRACK_FORMAT_AUDIO;
        toc.tracks << info;
    }
    // An audio disc with a data session after it (CD-Extra): the last audio track ends where its
    // session's lead-out begins, 11400 sectors before the data session's first track.
    lsn_t lastSession = CDIO_INVALID_LSN;
    if (cdio_get_driver_id(cd) != DRIVER_BINCUE && cdio_get_driver_id(cd) != DRIVER_CDRDAO
        && cdio_get_last_session(cd, &lastSession) == DRIVER_OP_SUCCESS && lastSession > 0) {
        for (int i = 0; i + 1 < toc.tracks.size(); ++i) {
            CdTrackInfo& t = toc.tracks[i];
            const CdTrackInfo& next = toc.tracks[i + 1];
            if (t.audio && !next.audio && next.firstSector == lastSession && t.sectors > kSessionGap)
                t.sectors -= kSessionGap;
        }
    }
    toc.disc = true;
    return toc;
}

CdToc readCdToc(const QString& drive)
{
    bool noDisc = false;
    QString error;
    CdIo_t* cd = openCdDrive(drive, &noDisc, &error);
    if (!cd) {
        CdToc toc;
        toc.opened = noDisc;   // a drive without its disc is still there
        return toc;
    }
    CdToc toc = readCdToc(cd);
    cdio_destroy(cd);
    return toc;
}

qint64 imageSectorLimit(const QString& drive)
{
    if (!isImageDrive(drive))
        return -1;
    QString data;
    if (drive.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)) {
        // libcdio reads the BIN named like the .cue, whatever its FILE line says.
        data = drive.left(drive.size() - 4) + QStringLiteral(".bin");
    } else {
        // A .toc in the one-data-file form that libcdio reads, its file laid out from sector 0;
        // a relative name is looked up in the working folder, as libcdio does.
        QFile toc(drive);
        if (!toc.open(QIODevice::ReadOnly | QIODevice::Text))
            return 0;
        static const QRegularExpression file(QStringLiteral("^\\s*(?:FILE|AUDIOFILE|DATAFILE)\\s+\"([^\"]+)\""));
        while (!toc.atEnd() && data.isEmpty()) {
            const QRegularExpressionMatch m = file.match(QString::fromUtf8(toc.readLine()));
            if (m.hasMatch())
                data = m.captured(1);
        }
    }
    return QFileInfo(data).size() / 2352;
}

bool ejectCdDrive(const QString& drive, QString* error)
{
    if (isImageDrive(drive))
        return true;
    quietLibcdio();
    const driver_return_code_t r = cdio_eject_media_drive(QFile::encodeName(drive).constData());
    if (r == DRIVER_OP_SUCCESS)
        return true;
    *error = QStringLiteral("The tray of %1 cannot be opened (%2)")
                 .arg(drive, QString::fromLatin1(cdio_driver_errmsg(r)));
    return false;
}

} // namespace app::cdrip
