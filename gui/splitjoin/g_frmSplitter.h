#pragma once
// The Audio Splitter: cuts one item into consecutive parts, by a number of
// parts or by seconds a part, and converts each part through its own
// converter control into "Part_<n>_<name>.<ext>". A member of the job family:
// it states its texts, the split-mode group, and its work list (the parts).
#include <optional>

#include "base/splitjoin/SplitJoinRules.h"
#include "gui/jobs/JobLaunch.h"
#include "gui/jobs/JobWindow.h"

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace app {

class g_frmSplitter : public JobWindow {
    Q_OBJECT
public:
    explicit g_frmSplitter(QWidget* owner = nullptr);
    ~g_frmSplitter() override;

    static JobWindowSpec splitterSpec();

    // The file to split, written by the launch.
    QString g_sFileToSplit;

    void UpdateSplitModeFields();
    QString GetPartFileName(int32_t partNumber);

    QLabel* Label2;
    QRadioButton* ptnSplitByParts;
    QLineEdit* txtSplitParts;
    QRadioButton* ptnSplitBySecs;
    QLineEdit* txtSplitSecs;
    QFrame* Line1;
    QLabel* Label4; // "Destination:"
    QLabel* Label5; // "Audio Format:"

    // The split's run state, set by Split and by each part as it starts.
    int32_t m_lPartNumber = 0; // the part in work, from 1
    int32_t m_lPartStart = 0;  // its start, in whole seconds
    int32_t m_lPartLength = 0; // what every part but the last asks for, in whole seconds
    int32_t m_lSourceMs = 0;   // the source's length as the converter measured it

protected:
    void loadExtras() override;
    QString preparingLogLine() override;
    bool jobItems(QList<JobItem>& items, int& barMaximum) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The Audio Splitter's launch works on the items grid's selected row, marked
// or not: "Split: " and its name, the whole item's time and size in the
// (crossed) panels, the sub-folder name, the file to split, and the row's
// columns 2 to the last as job row 1.
void WriteAudioSplitterLaunch(g_frmSplitter& window, IJobSource& main);

} // namespace app
