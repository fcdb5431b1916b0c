#pragma once
// What both progress bars share: a QProgressBar with Min, Max and Value,
// the value kept within Min..Max and an empty range shown as an empty bar.
#include "components/winctl/WinControl.h"

class QProgressBar;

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

protected:
    // Sets one colour role of the bar's palette.
    void setBarPalette(int role, const QColor& color);

private:
    void apply();

    QProgressBar* m_bar;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
};

} // namespace app
