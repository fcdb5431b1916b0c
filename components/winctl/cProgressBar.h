#pragma once
// A plain progress bar: Min, Max, Value (kept within Min..Max;
// an empty range shows an empty bar), bar and
// back colours, an optional picture behind the bar.
#include "components/winctl/WinControl.h"

class QProgressBar;

namespace app {

class cProgressBar : public WinControl {
    Q_OBJECT
public:
    explicit cProgressBar(QWidget* parent = nullptr);

    int Min() const;
    void setMin(int value);
    int Max() const;
    void setMax(int value);
    int Value() const;
    void setValue(int value);
    void setBarColor(uint32_t oleColor);
    uint32_t BarColor() const { return m_barColor; }
    void setBackColor(uint32_t oleColor);
    void setPicture(const QPixmap& picture);

    QProgressBar* bar() const { return m_bar; }

private:
    void apply();

    QProgressBar* m_bar;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    uint32_t m_barColor = 0;
};

} // namespace app
