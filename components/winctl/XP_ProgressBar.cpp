/*
 * Shows a QProgressBar that fills the control. Each of Min, Max and Value is stored in a member,
 * and apply then clamps Value into Min..max(Min, Max) and pushes the range and value to the bar at
 * once, with no redraw throttling. The colour is kept as an OLE colour and shown through the bar
 * palette's Highlight role.
 */
#include "components/winctl/XP_ProgressBar.h"

#include "components/platform/OleColor.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace app {

XP_ProgressBar::XP_ProgressBar(QWidget* parent)
    : WinControl(parent), m_bar(new QProgressBar(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setAlignment(Qt::AlignCenter);
    // Applies the default design colour so that the palette matches m_color from the start.
    setColor(m_color);
}

int XP_ProgressBar::Min() const { return m_min; }
int XP_ProgressBar::Max() const { return m_max; }
int XP_ProgressBar::Value() const { return m_value; }

void XP_ProgressBar::setMin(int value)
{
    m_min = value;
    apply();
}

void XP_ProgressBar::setMax(int value)
{
    m_max = value;
    apply();
}

void XP_ProgressBar::setValue(int value)
{
    m_value = value;
    apply();
}

void XP_ProgressBar::apply()
{
    // Qt shows a busy bar for an empty range; an empty bar is meant here.
    const int top = qMax(m_min, m_max);
    // Examples: Min 0, Max 50, Value 80 gives 50; with Max at or below Min, Value becomes Min.
    m_value = qBound(m_min, m_value, top);
    if (top == m_min) {
        // The 0..1 range at value 0 draws an empty bar, while m_value keeps the clamped Min.
        m_bar->setRange(0, 1);
        m_bar->setValue(0);
    } else {
        m_bar->setRange(m_min, top);
        m_bar->setValue(m_value);
    }
}

void XP_ProgressBar::setColor(uint32_t oleColor)
{
    m_color = oleColor;
    QPalette pal = m_bar->palette();
    // Only Highlight changes; the other roles stay as they are in the bar's palette.
    pal.setColor(QPalette::Highlight, OleToColor(oleColor));
    m_bar->setPalette(pal);
}

// Text visibility is held by the bar itself rather than by a member.
void XP_ProgressBar::setShowText(bool on) { m_bar->setTextVisible(on); }
bool XP_ProgressBar::ShowText() const { return m_bar->isTextVisible(); }

} // namespace app
