#pragma once
// The Audio Joiner: joins the job rows (the marked items, in list order),
// each whole or only its range, into one file of the target format through
// its own cAudioJoin, with the tags of the first row. A member of the job
// family: it states its texts, the free-text name box, and its work: one
// joined file whose pieces are the rows.
#include "gui/jobs/JobLaunch.h"
#include "gui/jobs/JobWindow.h"

class QLabel;
class QLineEdit;

namespace app {

class cAudioJoin;

class g_frmJoiner : public JobWindow {
    Q_OBJECT
public:
    explicit g_frmJoiner(QWidget* owner = nullptr);
    ~g_frmJoiner() override;

    static JobWindowSpec joinerSpec();

    // The name box's design text, shown at every opening.
    static QString defaultJoinedFileName();

    // The joined file's name from the name box's text and the target format.
    QString GetJoinedFileName(const QString& pattern);

    // The run's work: the joined file of the job rows, checked and started.
    void ConvertTracks() override;
    // Names the entries anew in the log and starts the join of the job rows
    // (the control's entry list, the tags of row 1, the overwrite question,
    // the start): 0 when the join started, 1 when it was not (No at the
    // overwrite question, or a name that would leave the destination), 2 for
    // Cancel.
    int32_t JoinFiles();

    cAudioJoin* cAudioJoin1;
    QLineEdit* txtJoinedFileName;
    QLabel* Label4; // "Destination:"
    QLabel* Label5; // "Audio Format:"

    // The entry last named in the log ("Add <name>..."): each entry is named
    // once, at its first progress.
    int32_t m_lLastLoggedEntry = 0;

protected:
    bool jobItems(QList<JobItem>& items, int& barMaximum) override;

private:
    void logEntry(const JobItem& item, int entry);
};

// The Audio Joiner's launch (after the dispatcher's gate, which wants two
// marked rows): the launch header ("N items to join."), the marked rows in
// list order.
void WriteAudioJoinerLaunch(g_frmJoiner& window, IJobSource& main);

} // namespace app
