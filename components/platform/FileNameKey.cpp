/*
 * Blocks the nine characters that file names may not hold while they are typed: each one shows a
 * warning balloon on the box and is swallowed.
 */
#include "components/platform/FileNameKey.h"

#include <QWidget>

#include "components/winctl/cBalloonTip.h"

namespace app {

QString IllegalNameMessage()
{
    return QStringLiteral("Illegal name.\r\n\r\nThe chars:   /\\:?*<>\"|   are not legal.");
}

void ValidateFileNameKey(QWidget* textBox, int16_t& keyAscii)
{
    static const QString illegal = QStringLiteral("/\\:?*<>\"|");
    // Zero or negative codes are never matched, so a key that was already swallowed stays as it
    // is.
    if (keyAscii <= 0 || !illegal.contains(QChar(keyAscii)))
        return;
    cBalloonTip tip;
    tip.setIcon(1);
    tip.setText(IllegalNameMessage());
    tip.setTargetHwnd(textBox);
    tip.Show();
    keyAscii = 0;
}

} // namespace app
