#pragma once
// The turn-off countdown shown at the end of a job: counts the seconds
// down once a second and then closes the program and turns the computer
// off. "Cancel", Enter or the close box stop it; "Shutdown Now" skips the
// rest of the count.
//
//   ShowShutDownCountdown(30);   // returns when the window has closed
//
// At zero the program's own exit sequence runs first (RunMainWindowExit,
// base/common/MainWindowExit.h); only when it went through is the computer turned
// off (ShutdownSystem, components/platform/ShutDown.h). A refused
// shut-down is reported in a message box.
#include "components/platform/Form.h"
#include "components/platform/Timer.h"

#include <cstdint>

class QLabel;
class QPushButton;

namespace app {

class g_frmTurnOff : public Form {
    Q_OBJECT
public:
    explicit g_frmTurnOff(QWidget* owner = nullptr);

    // Seconds left.
    int32_t lNumOfSecToShutDown = 0;

    // Starts the countdown: shows the seconds, switches the timer on and
    // runs one tick at once.
    void StartShutDown(int32_t seconds);
    // Closes the countdown, then the program, then turns the computer off.
    void ShutDown();

    QLabel* lblStatus;
    QLabel* lblSecToShutDown;
    QLabel* lblSeconds;
    QLabel* lblApplInfo;
    QLabel* Image1;
    QPushButton* cmdCancel;
    QPushButton* cmdTurnOffNow;
    cTimer Timer1{1000, false};

    void cmdCancel_Click();
    void cmdTurnOffNow_Click();
    void Timer1_Timer();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Loads the countdown, starts it with the seconds and shows it modally;
// returns when it closes.
void ShowShutDownCountdown(int32_t seconds);

} // namespace app
