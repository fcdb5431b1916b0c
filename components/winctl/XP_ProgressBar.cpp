#include "components/winctl/XP_ProgressBar.h"

#include "components/platform/OleColor.h"

#include <QProgressBar>

namespace app {

XP_ProgressBar::XP_ProgressBar(QWidget* parent)
    : RangeBar(parent)
{
    bar()->setAlignment(Qt::AlignCenter);
    setColor(m_color);
}

void XP_ProgressBar::setColor(uint32_t oleColor)
{
    m_color = oleColor;
    setBarPalette(QPalette::Highlight, OleToColor(oleColor));
}

void XP_ProgressBar::setShowText(bool on) { bar()->setTextVisible(on); }
bool XP_ProgressBar::ShowText() const { return bar()->isTextVisible(); }

} // namespace app
