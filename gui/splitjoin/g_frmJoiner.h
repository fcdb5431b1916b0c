#pragma once
// The Audio Joiner: joins the job rows (the marked items, in list order),
// each whole or only its range, into one file of the target format through
// its own cAudioJoin, with the tags of the first row. A member of the job
// family: it states its texts, the free-text name box, and its own run, which
// is one operation of the join control followed through its four events.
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

    // Fills the control's entry list, sets tags and the output path, asks
    // before overwriting and starts the join: 0 started, 1 No, 2 Cancel,
    // 3 refused (the name leaves the destination).
    int32_t JoinFiles();
    // The joined file's name from the name box's text and the target format.
    QString GetJoinedFileName(const QString& pattern);

    void cAudioJoin1_Progress(int entry, int percent);
    void cAudioJoin1_Done();
    void cAudioJoin1_Aborted();
    void cAudioJoin1_Error(int code, const QString& text);

    cAudioJoin* cAudioJoin1;
    QLineEdit* txtJoinedFileName;
    int32_t m_lLastLoggedEntry = 0;

protected:
    QString preparingLogLine() override;
    void applyTargetFormat(const QString& formatText) override;
    void startJob() override;
    void applyTags(const QString& album, const QString& artist, const QString& comment, const QString& genre,
                   const QString& title, const QString& track, const QString& year) override;
    void abortControl() override;
    void releaseControl() override;

private:
    int32_t jobRows() const;
};

} // namespace app
