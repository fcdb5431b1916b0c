#pragma once
// The folder history: the program folder's "PathHistory", one folder per
// line, most recent first, at most 16 lines, shared by every folder box.
#include <QString>
#include <functional>

#include "base/common/Boxes.h"

namespace app {

inline constexpr int kPathHistoryMax = 16;

// ProgramFolder() + "/PathHistory".
QString PathHistoryFile();

// Empties the box and adds every line of the history (empty lines and lines
// beyond the sixteenth included); when it holds any, selects the first, which
// raises the box's Click. A missing history is created empty.
void LoadPathHistory(IComboBox& box);

// Puts the box's text at the top of the history (moving it up when it is
// there already, compared with case) and keeps the first 16 lines. An empty
// text, or one holding a line break, is not recorded. The box is not changed.
// False when the history could not be read or written; it then stays as it
// was, and error (when given) holds the reason. (A text that is not recorded
// gives false with no reason.)
bool SavePathHistory(const IComboBox& box, QString* error = nullptr);

// Records a folder the user gave: puts the box's text at the top of the
// history (SavePathHistory) and shows the history in the box again
// (LoadPathHistory). A history that could not be saved stays as it was, so its
// first folder is not the one the user gave: keepText then gives the box that
// folder back, and the result is false with the reason in error (when given).
bool RecordPathHistory(IComboBox& box, const std::function<void(const QString&)>& keepText,
                       QString* error = nullptr);

// What a window tells the user when the history could not be saved.
QString PathHistorySaveFailedText(const QString& reason);

} // namespace app
