/*
 * Lays out bands as horizontal rows stacked in a vertical layout; AddBand appends to the current
 * row or opens a new one. Create puts the bar inside a host window, and an event filter on that
 * host keeps the bar sized to the host's rectangle.
 */
#include "components/winctl/cReBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

cReBar::cReBar(QWidget* parent)
    : WinControl(parent), m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(1, 1, 1, 1);
    m_rows->setSpacing(1);
}

void cReBar::Create(QWidget* parentWindow)
{
    if (!parentWindow)
        return;
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = parentWindow;
    setParent(parentWindow);
    setGeometry(parentWindow->rect());
    parentWindow->installEventFilter(this);
    show();
}

void cReBar::AddBand(QWidget* band, const QString& text, bool newRow, bool fixedSize,
                     const QString& key)
{
    if (!band)
        return;
    if (!m_row || newRow) {
        m_row = new QHBoxLayout;
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(4);
        m_rows->addLayout(m_row);
    }
    if (!text.isEmpty())
        m_row->addWidget(new QLabel(text, this));
    band->setParent(this);
    // Stretch 1 lets a band share the spare width; fixed bands keep their size hint.
    m_row->addWidget(band, fixedSize ? 0 : 1);
    band->show();
    m_bands.push_back({band, key});
}

QString cReBar::BandKey(int index) const
{
    // Indexes are 1-based, in the order the bands were added.
    return (index >= 1 && index <= BandCount()) ? m_bands[size_t(index - 1)].key : QString();
}

QWidget* cReBar::Band(const QString& key) const
{
    for (const BandEntry& b : m_bands)
        if (b.key == key)
            return b.widget;
    return nullptr;
}

bool cReBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        setGeometry(m_host->rect());
    return WinControl::eventFilter(watched, event);
}

} // namespace app
