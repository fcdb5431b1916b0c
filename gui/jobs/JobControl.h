#pragma once
// What a job run drives: one control of the encoding family (the converter,
// the CD ripper, the joiner), seen through one interface. Its rules are the
// controls' own: start returns at once; then any number of Progress and
// exactly one of Done, Error or (after abort) Aborted, each delivered queued
// on the user-interface thread.
//
// JobControlOver<Control> implements the interface once for every control
// that has the family's members (ApplyTargetFormat's encoder settings, the
// seven tags, DestinationFile, Abort, Release and the Done, Aborted and Error
// events); a window states only how its control takes an item's source and
// range and how it starts, and forwards its control's progress event.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "base/settings/TargetFormatSettings.h"

namespace app {

// One piece of a joined file: whole (-1, -1) or a range in whole seconds.
struct JobPiece {
    QString file;
    qint32 start = -1;
    qint32 length = -1;
};

// One unit of a run's work: a job row, a part of the file to split, or the
// one joined file.
struct JobItem {
    int row = 1;        // the job-grid row it comes from
    int number = 1;     // its place in the work list (the part number)
    int slot = 1;       // its hundred in the total bar
    int tagTrack = 1;   // what "[TRACK_NUM]" stands for in its tags
    QString source;
    bool whole = true;  // else the range below
    std::optional<qint32> rangeStart;
    std::optional<qint32> rangeLength;
    QList<JobPiece> pieces; // the joined file's sources, in order
    QString outputName;     // the file name under the run's output folder
    int32_t seconds = 0;    // its length, for the time left
};

// The seven tag texts of an item, expanded.
struct JobTags {
    QString album, artist, comment, genre, title, track, year;
};

class IJobControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~IJobControl() override = default;

    virtual void setTargetFormat(const QString& formatText) = 0;
    virtual void setTags(const JobTags& tags) = 0;
    // The item's source (before the output checks).
    virtual void setSource(const JobItem& item) = 0;
    // The item's range and destination, then the start.
    virtual void start(const JobItem& item, const QString& destinationFile) = 0;
    virtual void abort() = 0;
    virtual void release() = 0;

signals:
    // entry: the joined file's piece in work (0 for a single source).
    void Progress(int percent, int entry);
    void Done();
    void Aborted();
    void Error(int code, const QString& text);
};

// How a control takes what differs between the controls.
struct JobControlSteps {
    std::function<void(const JobItem&)> source;
    std::function<void(const JobItem&)> range;
    std::function<void()> start;
    std::function<void()> afterAbort; // optional
};

template <class Control>
class JobControlOver final : public IJobControl {
public:
    JobControlOver(Control& control, JobControlSteps steps, QObject* parent = nullptr)
        : IJobControl(parent), m_c(control), m_steps(std::move(steps))
    {
        connect(&m_c, &Control::Done, this, &IJobControl::Done);
        connect(&m_c, &Control::Aborted, this, &IJobControl::Aborted);
        connect(&m_c, &Control::Error, this, &IJobControl::Error);
    }

    void setTargetFormat(const QString& formatText) override { ApplyTargetFormat(m_c, formatText); }
    void setTags(const JobTags& t) override
    {
        m_c.setTagAlbum(t.album);
        m_c.setTagArtist(t.artist);
        m_c.setTagComment(t.comment);
        m_c.setTagGenre(t.genre);
        m_c.setTagTitle(t.title);
        m_c.setTagTrack(t.track);
        m_c.setTagYear(t.year);
    }
    void setSource(const JobItem& item) override
    {
        if (m_steps.source)
            m_steps.source(item);
    }
    void start(const JobItem& item, const QString& destinationFile) override
    {
        if (m_steps.range)
            m_steps.range(item);
        m_c.setDestinationFile(destinationFile);
        m_steps.start();
    }
    void abort() override
    {
        m_c.Abort();
        if (m_steps.afterAbort)
            m_steps.afterAbort();
    }
    void release() override { m_c.Release(); }

private:
    Control& m_c;
    JobControlSteps m_steps;
};

// The usual range step: a ranged item writes the parts of its range that
// are whole seconds; a whole item writes nothing.
template <class Control>
void WriteItemRange(Control& control, const JobItem& item)
{
    if (item.whole)
        return;
    if (item.rangeStart)
        control.setRangeStart(*item.rangeStart);
    if (item.rangeLength)
        control.setRangeLength(*item.rangeLength);
}

} // namespace app
