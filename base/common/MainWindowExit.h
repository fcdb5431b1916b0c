#pragma once
// The main window's exit sequence, for code that has to end the program
// without knowing the main window (the turn-off countdown).
//
// The main window registers its exit sequence when it loads:
//
//   setMainWindowExit([this] { return Unload(); });   // false: refused
//
// and clears it (an empty function) when it is gone.
#include <functional>

namespace app {

// Runs the exit sequence and says whether the program is ending: true when
// the main window unloaded, false when the exit was refused (the user
// answered No to the exit question). With no main window registered there
// is nothing to close and the result is true.
bool RunMainWindowExit();

// Registers the exit sequence; an empty function removes it.
void setMainWindowExit(std::function<bool()> exitSequence);

// Whether an exit sequence is registered.
bool hasMainWindowExit();

} // namespace app
