/*
 * Wraps a QSlider and turns its signals into Change plus one ScrollStart and ScrollEnd pair per
 * user move. m_scrolling makes the pair fire once however many actions a move triggers.
 * m_mouseHeld is set by the event filter before the slider handles a press, and tells a held track
 * press apart from a key or wheel step.
 */
#include "components/winctl/cSlider.h"

#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"

#include <QEvent>
#include <QSlider>
#include <QVBoxLayout>

namespace app {

cSlider::cSlider(QWidget* parent)
    : WinControl(parent), m_slider(new QSlider(Qt::Horizontal, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider);
    // The default range is 0..10, with ticks below.
    m_slider->setRange(0, 10);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->installEventFilter(this);
    connect(m_slider, &QSlider::valueChanged, this, [this] { emit Change(); });
    connect(m_slider, &QSlider::sliderPressed, this, &cSlider::beginScroll);
    connect(m_slider, &QSlider::sliderReleased, this, &cSlider::endScroll);
    connect(m_slider, &QAbstractSlider::actionTriggered, this, [this](int) {
        // Qt emits actionTriggered after moving the slider position but before updating the value,
        // so the ScrollStart emitted here carries the old value.
        if (m_slider->isSliderDown())
            return; // a drag: framed by the press and release of the thumb
        beginScroll();
        if (m_mouseHeld)
            return; // the track held down: ended when the button comes up
        // A key or the wheel: the whole move at once.
        m_slider->setValue(m_slider->sliderPosition());
        endScroll();
    });
}

void cSlider::beginScroll()
{
    // A held track press repeats its action; only the first one starts a scroll.
    if (m_scrolling)
        return;
    m_scrolling = true;
    emit ScrollStart(m_slider->value());
}

void cSlider::endScroll()
{
    if (!m_scrolling)
        return;
    m_scrolling = false;
    emit ScrollEnd(m_slider->value());
}

bool cSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slider) {
        // Event filters run before the slider's own handler, so the flag is set before the press
        // triggers a page step.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            m_mouseHeld = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_mouseHeld = false;
            // A thumb that is down ends its drag in sliderReleased.
            if (!m_slider->isSliderDown())
                endScroll();
        }
    }
    return WinControl::eventFilter(watched, event);
}

int cSlider::Value() const { return m_slider->value(); }
void cSlider::setValue(int value) { m_slider->setValue(value); }
int cSlider::Min() const { return m_slider->minimum(); }
void cSlider::setMin(int value) { m_slider->setMinimum(value); }
int cSlider::Max() const { return m_slider->maximum(); }

void cSlider::setMax(int value)
{
    m_slider->setMaximum(value);
    // There is one tick per tenth of the range, at least 1. Min 0 and Max 100 give 10; Max 5 gives
    // 0, raised to 1.
    m_slider->setTickInterval(qMax(1, (value - m_slider->minimum()) / 10));
}

void cSlider::setBackColor(uint32_t oleColor)
{
    SetBackColor(this, OleToColor(oleColor));
}

} // namespace app
