#include "components/winctl/cSlider.h"

#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"

#include <QSlider>
#include <QVBoxLayout>

namespace app {

cSlider::cSlider(QWidget* parent)
    : WinControl(parent), m_slider(new QSlider(Qt::Horizontal, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider);
    m_slider->setRange(0, 10);
    m_slider->setTickPosition(QSlider::TicksBelow);
    connect(m_slider, &QSlider::valueChanged, this, [this] { emit Change(); });
    connect(m_slider, &QSlider::sliderPressed, this, [this] { emit ScrollStart(m_slider->value()); });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { emit ScrollEnd(m_slider->value()); });
}

int cSlider::Value() const { return m_slider->value(); }
void cSlider::setValue(int value) { m_slider->setValue(value); }
int cSlider::Min() const { return m_slider->minimum(); }
void cSlider::setMin(int value) { m_slider->setMinimum(value); }
int cSlider::Max() const { return m_slider->maximum(); }

void cSlider::setMax(int value)
{
    m_slider->setMaximum(value);
    m_slider->setTickInterval(qMax(1, (value - m_slider->minimum()) / 10));
}

void cSlider::setBackColor(uint32_t oleColor)
{
    SetBackColor(this, OleToColor(oleColor));
}

} // namespace app
