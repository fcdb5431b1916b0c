#pragma once
// The CD ripper control: lists the CD drives (real ones and disc images named
// in $TREVANTO_CD_IMAGES), tells what disc a drive holds and its tracks, and
// rips a track, whole or a part of it, into one of the six target formats.
//
// Inventory: GetDeviceCount and GetDeviceName give the drives in a fixed order
// for the life of the control; a drive's name is its path (/dev/sr0, or the
// image's .cue or .toc file). SelectDevice reads the disc in a drive afresh
// and makes it the current device; IsAudioCD, GetTrackCount,
// GetTrackSeconds and GetTrackType answer from that reading.
//
// Ripping: set DeviceIndex (or SelectDevice), TrackNumber (1-based), the
// target format with its settings, the tags, RangeStart and RangeLength (whole
// seconds, for this track only) and DestinationFile, then StartRip. It returns
// at once; the rip runs on a thread of the control, through libcdio-paranoia
// on a real drive and plain sector reads on an image, and is encoded exactly
// as the converter control encodes a file. Its events reach the control's
// thread queued, never before StartRip returns: Progress per percent, then
// exactly one of Done, Error or, after Abort, Aborted. A handler of Done or
// Error may set the next track and call StartRip. The file is written under a
// hidden temporary name beside the destination and takes its name only when
// complete, so a failed or aborted rip leaves no file.
#include "components/converter/EncodingControl.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace app {

namespace cdrip {
struct CdToc;
}

// Besides its own members below, the control has those of
// conv::EncodingControl, as the converter control has them: DestinationFormat,
// DestinationFile, the seven Tag properties, SetWAVFormat .. SetAPELevel,
// Abort, and the Done, Error and Aborted events.
class cAudioCDRipper : public conv::EncodingControl
{
    Q_OBJECT
    Q_PROPERTY(qint32 DeviceIndex READ DeviceIndex WRITE setDeviceIndex)
    Q_PROPERTY(qint32 TrackNumber READ TrackNumber WRITE setTrackNumber)
    Q_PROPERTY(qint32 RangeStart READ RangeStart WRITE setRangeStart)
    Q_PROPERTY(qint32 RangeLength READ RangeLength WRITE setRangeLength)

public:
    explicit cAudioCDRipper(QObject* parent = nullptr);
    ~cAudioCDRipper() override;

    // Inventory.
    qint32 GetDeviceCount();
    // The drive's path; empty for an index out of range.
    QString GetDeviceName(qint32 index);
    // Reads the disc in the drive and makes the drive current. False for an
    // index out of range or a device that cannot be opened; a drive without a
    // disc can be selected (it then has 0 tracks).
    bool SelectDevice(qint32 index);
    // The current drive holds a disc with at least one audio track.
    bool IsAudioCD() const;
    // Tracks of the disc in the current drive; 0 without a disc or drive.
    qint32 GetTrackCount() const;
    // Whole seconds of a track (1-based); 0 for a track that is not there.
    qint32 GetTrackSeconds(qint32 track) const;
    // 1 audio, 2 data, 0 for a track that is not there.
    qint32 GetTrackType(qint32 track) const;

    // The drive to rip from: the current device (SelectDevice also sets it).
    qint32 DeviceIndex() const { return m_current; }
    void setDeviceIndex(qint32 index) { m_current = index; }

    qint32 TrackNumber() const { return m_trackNumber; }
    void setTrackNumber(qint32 track) { m_trackNumber = track; }

    // Whole seconds. Writing either makes the next StartRip rip that part of
    // its track only; a rip started without them rips the whole track.
    // RangeLength 0 or less means to the end of the track.
    qint32 RangeStart() const { return m_range.start; }
    void setRangeStart(qint32 seconds) { m_range.setStart(seconds); }
    qint32 RangeLength() const { return m_range.length; }
    void setRangeLength(qint32 seconds) { m_range.setLength(seconds); }

    // Rips TrackNumber of the current drive into DestinationFile; returns at once.
    void StartRip();
    // Opens the current drive's tray (an image drive: nothing to do). Never
    // raises Error: the answer is the result, and *error says why it failed.
    bool Eject(QString* error = nullptr);
    // Stops any rip without an event, leaves no file and frees the drives;
    // the control can be used again afterwards.
    void Release();

    // True when no rip is at work and every event it queued has been raised:
    // with both, no further event can come from the control on its own.
    using EncodingControl::workFinished;
    using EncodingControl::pendingEvents;

signals:
    void Progress(int percent);

private:
    const QStringList& drives();
    QString currentDrive();

    bool m_drivesListed = false;
    QStringList m_drives;
    qint32 m_current = -1;
    std::unique_ptr<cdrip::CdToc> m_toc;

    qint32 m_trackNumber = 1;
    conv::NextRunRange m_range;
};

} // namespace app
