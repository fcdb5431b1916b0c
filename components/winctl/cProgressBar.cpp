#include "components/winctl/cProgressBar.h"

#include "components/platform/OleColor.h"

#include <QPixmap>
#include <QProgressBar>

namespace app {

cProgressBar::cProgressBar(QWidget* parent)
    : RangeBar(parent)
{
    m_barColor = ColorToOle(bar()->palette().color(QPalette::Highlight));
}

void cProgressBar::setBarColor(uint32_t oleColor)
{
    m_barColor = oleColor;
    setBarPalette(QPalette::Highlight, OleToColor(oleColor));
}

void cProgressBar::setBackColor(uint32_t oleColor)
{
    setBarPalette(QPalette::Base, OleToColor(oleColor));
    setBarPalette(QPalette::Window, OleToColor(oleColor));
}

void cProgressBar::setPicture(const QPixmap& picture)
{
    if (picture.isNull())
        return;
    QPalette pal = bar()->palette();
    pal.setBrush(QPalette::Base, QBrush(picture));
    bar()->setPalette(pal);
}

} // namespace app
