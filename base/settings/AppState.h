#pragma once
// Program-wide state that is not a stored setting.

namespace app {

// True while the main window is closing: set first by the main window's
// unload and cleared again when the user answers No to the exit question.
// While it is false, closing the Options or the target-format window only
// hides it.
inline bool g_bAppExiting = false;

} // namespace app
