#pragma once
// The audio joiner control: joins a list of audio files, each whole or a part
// of it in whole seconds, in list order into one file of one of the six
// target formats, with tags.
//
// The entries are decoded through FFmpeg, brought to one PCM layout with
// libswresample and written by the converter control's encoders, so a joined
// file is written exactly as a converted one. The join runs on a worker thread
// of the control; its events reach the control's own (user-interface) thread
// queued, never before StartJoin has returned: any number of Progress, then
// exactly one of Done, Error or, after Abort, Aborted. The output is written
// under a hidden temporary name beside the destination and takes its real name
// only when complete, so a failed or aborted join leaves no file behind.
#include "components/converter/EncodingControl.h"
#include "components/join/JoinWorker.h"

#include <QObject>
#include <QString>
#include <memory>

namespace app {

// Besides its own members below, the control has those of
// conv::EncodingControl, as the converter control has them: DestinationFormat,
// DestinationFile, the seven Tag properties, SetWAVFormat .. SetAPELevel,
// Abort, and the Done, Aborted and Error events.
class cAudioJoin : public conv::EncodingControl
{
    Q_OBJECT

public:
    explicit cAudioJoin(QObject* parent = nullptr);
    ~cAudioJoin() override;

    // The entry list, numbered from 1 in the order of adding.
    qint32 GetEntryCount() const;
    // Removes entry index; the later ones move up. Nothing happens for a number not in the list.
    void RemoveEntry(qint32 index);
    // Appends a file: start and length in whole seconds, -1 and -1 for the whole
    // file; a length of 0 or less from a start takes the rest of the file.
    void AddEntry(const QString& path, qint32 start, qint32 length);
    // The path of entry index, with its start and length; an empty path and
    // -1, -1 for a number not in the list.
    QString GetEntry(qint32 index, qint32& start, qint32& length) const;

    // Joins the whole list into DestinationFile and returns at once: 0 when the
    // join started. While a join runs a second one is refused with 10 and no
    // event (the running one goes on); a list or destination that cannot be
    // joined is reported by the Error event as well.
    qint32 StartJoin();
    // As Abort, and waits until the worker has stopped and removed its
    // partial output; Aborted still follows.
    void StopJoin();
    // Stops any join without an event and frees the control's resources.
    void Release();

    // True from StartJoin until the final event has been raised.
    bool isJoining() const { return isRunning(); }

signals:
    // entry from 1 in list order; percent of that entry done.
    void Progress(int entry, int percent);

private:
    QList<join::JoinEntry> m_entries;
};

} // namespace app
