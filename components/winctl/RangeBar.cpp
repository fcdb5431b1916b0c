/*
 * Keeps Min, Max and Value in members and mirrors them onto a child QProgressBar that fills the
 * control. Each setter stores its value and calls apply. apply clamps Value into Min..max(Min,
 * Max), then either draws at once or, when a redraw interval is set and the last draw was too
 * recent, arms a single-shot timer whose timeout calls draw. draw restarts the elapsed clock, so
 * the interval always counts from the last actual paint.
 */
#include "components/winctl/RangeBar.h"

#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

RangeBar::RangeBar(QWidget* parent)
    : WinControl(parent), m_bar(new QProgressBar(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    // The bar starts at 0..100 with value 0, the same as the member defaults, so the first draw
    // changes nothing visible.
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
}

void RangeBar::setMin(int value)
{
    m_min = value;
    apply();
}

void RangeBar::setMax(int value)
{
    m_max = value;
    apply();
}

void RangeBar::setValue(int value)
{
    m_value = value;
    apply();
}

void RangeBar::setRedrawInterval(int ms)
{
    // Negative intervals count as 0. The timer is made once, on the first positive interval, and
    // kept afterwards.
    m_redrawInterval = qMax(0, ms);
    if (m_redrawInterval > 0 && !m_pendingDraw) {
        m_pendingDraw = new QTimer(this);
        m_pendingDraw->setSingleShot(true);
        connect(m_pendingDraw, &QTimer::timeout, this, &RangeBar::draw);
    }
    // Switching throttling off while a draw is still pending draws now, so the latest value is not
    // left unshown.
    if (m_redrawInterval == 0 && m_pendingDraw && m_pendingDraw->isActive()) {
        m_pendingDraw->stop();
        draw();
    }
}

void RangeBar::apply()
{
    // Clamp examples: Min 0, Max 100, Value 150 gives 100; Min 10, Max 5 gives top 10, so Value is
    // forced to 10.
    const int top = qMax(m_min, m_max);
    m_value = qBound(m_min, m_value, top);
    // m_lastDraw is invalid until the first draw, so the first change always draws at once. A
    // running timer is left alone; draw reads the members when it fires, so it shows the latest
    // value. Example: interval 200 ms, last draw 50 ms ago, so the timer is set to 150 ms.
    if (m_redrawInterval > 0 && m_lastDraw.isValid() && m_lastDraw.elapsed() < m_redrawInterval) {
        if (!m_pendingDraw->isActive())
            m_pendingDraw->start(int(m_redrawInterval - m_lastDraw.elapsed()));
        return;
    }
    draw();
}

void RangeBar::draw()
{
    m_lastDraw.start();
    // Qt shows a busy bar for an empty range; an empty bar is meant here.
    const int top = qMax(m_min, m_max);
    // True whenever Max is at or below Min.
    if (top == m_min) {
        m_bar->setRange(0, 1);
        m_bar->setValue(0);
    } else {
        m_bar->setRange(m_min, top);
        m_bar->setValue(m_value);
    }
}

void RangeBar::setBarPalette(int role, const QColor& color)
{
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::ColorRole(role), color);
    m_bar->setPalette(pal);
}

} // namespace app
