#pragma once
// The progress bar of the job windows: Min, Max, Value (kept within
// Min..Max; an empty range shows an empty bar), the bar's colour, and an optional percentage text on the bar.
#include "components/winctl/WinControl.h"

class QProgressBar;

namespace app {

class XP_ProgressBar : public WinControl {
    Q_OBJECT
public:
    explicit XP_ProgressBar(QWidget* parent = nullptr);

    int Min() const;
    void setMin(int value);
    int Max() const;
    void setMax(int value);
    int Value() const;
    void setValue(int value);
    void setColor(uint32_t oleColor);
    uint32_t Color() const { return m_color; }
    void setShowText(bool on);
    bool ShowText() const;

    QProgressBar* bar() const { return m_bar; }

private:
    void apply();

    QProgressBar* m_bar;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    uint32_t m_color = 12937777; // the design colour
};

} // namespace app
