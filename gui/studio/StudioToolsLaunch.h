#pragma once
// The main window's launches of the Audio Analyser and of Text To Speech.
// The dispatcher calls them after its own checks (for the analyser the list
// gate: a list with rows, one of them marked) and runs its tail afterwards;
// both return when the tool window has closed.
//
//   LaunchAudioAnalyser(app::mainWindowHost());   // on the items grid's selected row
//   LaunchTextToSpeech(app::mainWindowHost());
namespace app {

class IMainWindowHost;

// The analyser on the selected row of the main window's items grid, marked
// or not. A WAV file (any case of ".wav") opens as it is; any other file is
// first converted by the one-file conversion window into the program
// folder's "tmpeditor.wav", which is deleted before the conversion. When the
// conversion is aborted or fails nothing opens: the analyser stays loaded and
// hidden for the next launch, and a failure is explained in a message box.
// Nothing happens without a selected row.
void LaunchAudioAnalyser(IMainWindowHost& main);

// Text To Speech, loaded afresh and shown modally; no list check.
void LaunchTextToSpeech(IMainWindowHost& main);

} // namespace app
