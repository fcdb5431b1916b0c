#pragma once
// The file-copy window: copies one file with a progress bar and closes
// itself when the copy is done.
//
//   g_frmFileCopy copy(this);
//   copy.Load();
//   copy.g_sSourceFile = source;
//   copy.g_sDestFile = destination;
//   copy.lblFrom->setText(source);
//   copy.lblTo->setText(destination);
//   copy.tmrStart.setEnabled(true);
//   copy.ShowModal();
//
// A copy that fails (a missing or unreadable source, a destination that is
// the source itself, a destination that cannot be written) leaves an
// existing destination untouched, is reported in a message box and keeps the
// window open ("OK" tries again, "Exit" closes it).
#include "components/platform/Form.h"
#include "components/platform/Timer.h"

class QFrame;
class QLabel;
class QPushButton;

namespace app {

class FileCopyClass;
class XP_ProgressBar;

class g_frmFileCopy : public Form {
    Q_OBJECT
public:
    explicit g_frmFileCopy(QWidget* owner = nullptr);
    ~g_frmFileCopy() override;

    QString g_sSourceFile;
    QString g_sDestFile;

    // Runs one copy in the window; a call while a copy runs does nothing.
    void FileCopyEx(const QString& source, const QString& destination);
    // Whether a copy is running.
    bool IsCopying() const { return m_copy != nullptr; }

    QWidget* picTitle;
    QLabel* lblTitle;
    QLabel* Label1;
    QLabel* lblFrom;
    QLabel* Label2;
    QLabel* lblTo;
    QLabel* lblState;
    XP_ProgressBar* ProgressBar1;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
    QFrame* Line1; // the etched separator between the buttons
    cTimer tmrStart{100, false};
    cTimer Timer1{1000, false};
    cTimer tmrEnd{100, false};

    void tmrStart_Timer();
    void Timer1_Timer();
    void tmrEnd_Timer();
    void cmdOK_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    FileCopyClass* m_copy = nullptr;
};

} // namespace app
