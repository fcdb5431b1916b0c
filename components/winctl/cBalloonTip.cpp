/*
 * Shows a balloon's text as a Qt tooltip under its target. It records the last text and target in
 * file-level globals that all instances share.
 */
#include "components/winctl/cBalloonTip.h"

#include <QToolTip>
#include <QWidget>

namespace app {
namespace {
QString g_lastText;
// As a QPointer, lastShownTarget returns null once that widget is destroyed.
QPointer<QWidget> g_lastTarget;
} // namespace

cBalloonTip::cBalloonTip(QObject* parent)
    : QObject(parent)
{
}

void cBalloonTip::setTargetHwnd(QWidget* target) { m_target = target; }

void cBalloonTip::Show()
{
    if (!m_target)
        return;
    g_lastText = m_text;
    g_lastTarget = m_target;
    // Anchored a quarter of the width in, at the bottom edge; the tip hides after 5000 ms.
    const QPoint at = m_target->mapToGlobal(QPoint(m_target->width() / 4, m_target->height()));
    QToolTip::showText(at, m_text, m_target, QRect(), 5000);
}

QString cBalloonTip::lastShownText() { return g_lastText; }
QWidget* cBalloonTip::lastShownTarget() { return g_lastTarget; }

} // namespace app
