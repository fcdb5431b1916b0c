#pragma once
// Opening the Audio Recorder from the main window's dispatcher: no list
// gate and nothing written into the window.
//
//   LaunchAudioRecorder(app::frmMain());   // returns when the window has closed
namespace app {

class frmMain;

// Hourglass over the main window, load the recorder, default pointer, show it
// modally; once it has closed (Exit, the close box, or after "Add") the main
// window's info grid is refreshed. The recorder's "Add" puts its file into
// the main window's current items list.
void LaunchAudioRecorder(class frmMain& main);

} // namespace app
