#pragma once
#include <mutex>
// CD drives and the discs in them: the drives libcdio finds, one more drive
// per disc image named in $TREVANTO_CD_IMAGES, and the table of contents of
// the disc in a drive.
//
// A drive is named by its path: a device (/dev/sr0) or an image's .cue or
// .toc file. An image drive holds its disc while the image file exists.
#include <QList>
#include <QString>
#include <QStringList>

typedef struct _CdIo CdIo_t;

namespace app::cdrip {

// The drives in a stable order: real drives by device path, then the image
// drives in the order $TREVANTO_CD_IMAGES lists them (colon-separated; entries
// that are not .cue or .toc files are left out, and so are repeats).
QStringList cdDrivePaths();
// Test seam: leaves the machine's own drives out of cdDrivePaths, so a test
// sees only the disc images it lists, on any machine.
void setMachineDrivesListed(bool listed);

// True for a drive that is a disc image (.cue or .toc), not a device.
bool isImageDrive(const QString& drive);

struct CdTrackInfo {
    int number = 0;          // as the disc numbers it
    qint64 firstSector = 0;  // logical sector where the track's audio begins
    qint64 sectors = 0;      // length in sectors, up to the next track or the lead-out
    bool audio = false;
};

struct CdToc {
    bool opened = false;     // the drive could be opened
    bool disc = false;       // a disc with a readable table of contents is in it
    QList<CdTrackInfo> tracks;
    // Logical sector where the disc's lead-out begins (after the last session,
    // data tracks included, as the disc database counts it); -1 when the
    // drive does not report it.
    qint64 leadOut = -1;

    bool hasAudio() const;
};

// Every cdio_open of the program holds this lock: libcdio's image parsers
// share state between calls, so two opens at once can fail.
std::mutex& libcdioOpenMutex();

// Opens the drive for reading; null when it cannot be opened or holds no disc
// (*error says which). Close with cdio_destroy.
CdIo_t* openCdDrive(const QString& drive, bool* noDisc, QString* error);

// The disc's table of contents as the drive reports it now.
CdToc readCdToc(const QString& drive);
CdToc readCdToc(CdIo_t* cd);

// Sectors an image drive's data file really holds (libcdio reads a sector
// past its end as if it were there); -1 for a real drive, where the drive
// itself reports what it cannot read.
qint64 imageSectorLimit(const QString& drive);

// Opens the drive's tray; an image drive has none and succeeds at once.
bool ejectCdDrive(const QString& drive, QString* error);

// Whole seconds of a run of sectors (rounded down).
inline int sectorsToSeconds(qint64 sectors) { return int(sectors / 75); }

} // namespace app::cdrip
