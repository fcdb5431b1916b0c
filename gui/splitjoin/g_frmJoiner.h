#pragma once
// The Audio Joiner: joins the job rows (the marked items, in list order),
// each whole or only its range, into one file of the target format through
// its own cAudioJoin, with the tags of the first row. A member of the job
// family: it states its texts, the free-text name box, and its work: one
// joined file whose pieces are the rows.
#include "gui/jobs/JobLaunch.h"
#include "gui/jobs/JobWindow.h"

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

    cAudioJoin* cAudioJoin1;
    QLineEdit* txtJoinedFileName;

protected:
    bool jobItems(QList<JobItem>& items, int& barMaximum) override;
};

// The Audio Joiner's launch (after the dispatcher's gate, which wants two
// marked rows): the launch header ("N items to join."), the marked rows in
// list order.
void WriteAudioJoinerLaunch(g_frmJoiner& window, IJobSource& main);

} // namespace app
