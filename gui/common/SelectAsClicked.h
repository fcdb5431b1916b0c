#pragma once
// Selecting an entry of a list from code as if the user had clicked it: the
// box's own change signals stay quiet, then the box's Click handler runs
// once, as it does for the user's choice.
//
//   SelectAsClicked(cboDevices, 0, [this] { cboDevices_Click(); });
#include <QComboBox>
#include <QSignalBlocker>
#include <functional>

namespace app {

inline void SelectAsClicked(QComboBox* box, int index, const std::function<void()>& click)
{
    {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
        if (box->isEditable())
            box->setEditText(box->itemText(index));
    }
    if (click)
        click();
}

} // namespace app
