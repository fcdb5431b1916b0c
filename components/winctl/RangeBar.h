#pragma once
// What both progress bars share: a QProgressBar with Min, Max and Value,
// the value kept within Min..Max and an empty range shown as an empty bar.
#include "components/winctl/WinControl.h"

#include <QElapsedTimer>

class QProgressBar;
class QTimer;

namespace app {

class RangeBar : public WinControl {
    Q_OBJECT
public:
    explicit RangeBar(QWidget* parent = nullptr);

    int Min() const { return m_min; }
    void setMin(int value);
    int Max() const { return m_max; }
    void setMax(int value);
    int Value() const { return m_value; }
    void setValue(int value);

    QProgressBar* bar() const { return m_bar; }

    // Limits how often the bar is drawn while its value changes quickly (a
    // job's progress events): Min, Max and Value take every change at once,
    // the drawing follows at most every ms milliseconds and always ends on
    // the last value. 0, the default, draws every change.
    void setRedrawInterval(int ms);
    int RedrawInterval() const { return m_redrawInterval; }

protected:
    // Sets one colour role of the bar's palette.
    void setBarPalette(int role, const QColor& color);

private:
    void apply();
    void draw();

    QProgressBar* m_bar;
    QTimer* m_pendingDraw = nullptr;
    QElapsedTimer m_lastDraw;
    int m_redrawInterval = 0;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
};

} // namespace app
