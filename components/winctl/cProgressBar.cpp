/*
 * Wraps a QProgressBar and keeps its own Min, Max and Value, pushing them to the bar through apply
 * after every change. Colours and the picture are set through the bar's palette.
 */
#include "components/winctl/cProgressBar.h"

#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace app {

cProgressBar::cProgressBar(QWidget* parent)
    : WinControl(parent), m_bar(new QProgressBar(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    // BarColor starts as the palette highlight, so it reports the colour actually drawn before any
    // setBarColor.
    m_barColor = ColorToOle(m_bar->palette().color(QPalette::Highlight));
}

int cProgressBar::Min() const { return m_min; }
int cProgressBar::Max() const { return m_max; }
int cProgressBar::Value() const { return m_value; }

void cProgressBar::setMin(int value)
{
    m_min = value;
    apply();
}

void cProgressBar::setMax(int value)
{
    m_max = value;
    apply();
}

void cProgressBar::setValue(int value)
{
    m_value = value;
    apply();
}

void cProgressBar::apply()
{
    // Qt shows a busy bar for an empty range; an empty bar is meant here.
    const int top = qMax(m_min, m_max);
    // The stored value itself is clamped, so a value set outside the range is lost. With Min 0 and
    // Max 100, setValue(150) keeps 100. A Max below Min counts as equal to Min.
    m_value = qBound(m_min, m_value, top);
    if (top == m_min) {
        // A range of 0..1 at 0 draws an empty bar. For example, Min 10 and Max 5 give a top of 10
        // and land here.
        m_bar->setRange(0, 1);
        m_bar->setValue(0);
    } else {
        m_bar->setRange(m_min, top);
        m_bar->setValue(m_value);
    }
}

void cProgressBar::setBarColor(uint32_t oleColor)
{
    m_barColor = oleColor;
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Highlight, OleToColor(oleColor));
    m_bar->setPalette(pal);
}

void cProgressBar::setBackColor(uint32_t oleColor)
{
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Base, OleToColor(oleColor));
    pal.setColor(QPalette::Window, OleToColor(oleColor));
    m_bar->setPalette(pal);
}

void cProgressBar::setPicture(const QPixmap& picture)
{
    // A null picture is ignored, leaving the current background.
    if (picture.isNull())
        return;
    QPalette pal = m_bar->palette();
    pal.setBrush(QPalette::Base, QBrush(picture));
    m_bar->setPalette(pal);
}

} // namespace app
