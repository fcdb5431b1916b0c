#pragma once
// Value types shared by the disc writer controls and their drives.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace app::burn {

// 2048-byte data sectors: the unit of every capacity and size below.
inline constexpr qint64 kDataSector = 2048;
// One CD-DA sector: 1/75 s of 44.1 kHz, 16-bit stereo.
inline constexpr qint64 kAudioSector = 2352;
inline constexpr int kAudioSectorsPerSecond = 75;
// The shortest track the CD format allows (4 seconds).
inline constexpr qint64 kMinTrackSectors = 4 * kAudioSectorsPerSecond;
// An 80-minute CD-R.
inline constexpr qint64 kCd80Sectors = 80LL * 60 * kAudioSectorsPerSecond;
// The speed value that asks for the drive's fastest speed.
inline constexpr int kFastestSpeed = 65535;

enum class MediumKind { None, CdR, CdRw, DvdR, DvdRw, DvdRam, BdR, BdRe, Other };

bool isCd(MediumKind kind);
QString mediumName(MediumKind kind);

struct MediumInfo {
    bool trayOpen = false;
    MediumKind kind = MediumKind::None;
    bool blank = false;          // ready to be written from the start
    bool writable = false;       // a recordable or rewritable medium
    qint64 capacityBytes = 0;    // room of a blank medium, in data bytes (2048 per sector)
    qint64 usedBytes = 0;        // what is already on the medium
    bool present() const { return kind != MediumKind::None; }
};

// What a write reports when it is polled.
struct WriteStatus {
    enum class Stage { Preparing, Caching, Writing, ClosingTrack, ClosingSession, Verifying, Done, Failed };
    Stage stage = Stage::Preparing;
    int track = 0;          // 1-based track being cached or written (audio)
    int trackPercent = 0;
    int percent = 0;        // of the whole run
    int errorCode = 0;
    QString errorText;
};

// A write in progress. poll() is called from the user-interface thread and
// gives every stage reached since the last poll, in order (the last entry is
// the current state); cancel() returns once the write can make no further change.
class WriteSession {
public:
    virtual ~WriteSession() = default;
    virtual QList<WriteStatus> poll() = 0;
    virtual void cancel() = 0;
};

// Error codes of the controls' Error events.
enum ErrorCode : int {
    kErrNoDrive = 1,           // no drive with that letter
    kErrNoMedium = 2,          // no disc, or the tray is open
    kErrNotBlank = 3,          // the disc holds data
    kErrWrongMedium = 4,       // not a medium this control writes
    kErrTooLarge = 5,          // more than the disc holds
    kErrMissingFile = 6,       // a file to write is gone or unreadable
    kErrNothingToBurn = 7,     // no track or file, or no file system
    kErrDecode = 8,            // a track cannot be decoded
    kErrImage = 9,             // the file system image cannot be made
    kErrWrite = 10,            // the drive or the image file failed
    kErrVerify = 11,           // what was read back differs
    kErrBusy = 12,             // a burn already runs
    kErrUdf = 13,              // only UDF chosen, which this program cannot write
};

} // namespace app::burn
