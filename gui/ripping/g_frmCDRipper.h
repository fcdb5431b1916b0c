#pragma once
// The Audio CD Ripper: rips the marked tracks of the disc in one drive into
// files of the target format, one track at a time, through the window's own
// cAudioCDRipper. A member of the job-window family: the frame gives the
// pages, the run, names, tags and end events; this window adds the drive
// list with its disc status line, the "Eject the CD door" end event, and
// passes over the rows of unmarked tracks. Job row n is track n.
#include <memory>

#include "base/ripping/DriveCheck.h"
#include "gui/jobs/JobWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace app {

class cAudioCDRipper;

class g_frmCDRipper : public JobWindow {
    Q_OBJECT
public:
    explicit g_frmCDRipper(QWidget* owner = nullptr);
    ~g_frmCDRipper() override;

    static JobWindowSpec ripperSpec();

    // Fills the drive list from the control and selects the first drive.
    void FillDevices();
    // The drive check of the selected entry: the status line's colour and text.
    void cboDevices_Click();
    // The last check failed (the status line is red).
    bool driveCheckFailed() const { return m_statusError; }

    cAudioCDRipper* cAudioCDRipper1;
    QLabel* Label1;
    QLabel* lblCDStatus;
    QComboBox* cboDevices;
    QPushButton* cmdOpenCD;
    QCheckBox* chkOpenCDdrive;

protected:
    void loadExtras() override;
    bool rowIncluded(int row) const override;
    void beforeFirstRow() override;

private:
    void setStatus(DriveState state, int tracks = 0);

    std::unique_ptr<cAudioCDRipper> m_ripper;
    bool m_statusError = false; // the last check failed (red)
};

// The drive part of a device name: the whole device path (a drive letter
// and colon has no counterpart here).
QString DriveOfDeviceName(const QString& deviceName);

} // namespace app
