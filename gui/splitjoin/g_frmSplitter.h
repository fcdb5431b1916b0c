#pragma once
// The Audio Splitter: cuts one item into consecutive parts, by a number of
// parts or by seconds a part, and converts each part through its own
// converter control into "Part_<n>_<name>.<ext>". A member of the job family:
// it states its texts, the split-mode group, and its own part loop on the
// converter's events.
#include <optional>

#include "base/splitjoin/SplitJoinRules.h"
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
    // Starts the next part or ends the run.
    void ConvertTracks();
    // Sets up and starts the part in work: 0 started, 1 not started (No at
    // the overwrite question, or a name that may not be written), 2 Cancel.
    int ConvertTask();
    QString GetPartFileName(int32_t partNumber);

    void Splitter_Progress(int percent);
    void Splitter_Done();
    void Splitter_Error(int code, const QString& text);
    void Splitter_Aborted();

    QLabel* Label2;
    QRadioButton* ptnSplitByParts;
    QLineEdit* txtSplitParts;
    QRadioButton* ptnSplitBySecs;
    QLineEdit* txtSplitSecs;
    QFrame* Line1;

    // Run state.
    int32_t m_lPartNumber = 0;
    int32_t m_lPartStart = 0;
    int32_t m_lPartLength = 0;
    int32_t m_lSourceMs = 0;
    SplitPlan m_plan;

protected:
    void loadExtras() override;
    QString preparingLogLine() override;
    void startJob() override;
    int32_t tagTrackNumber() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endRun(bool aborted);
};

} // namespace app
