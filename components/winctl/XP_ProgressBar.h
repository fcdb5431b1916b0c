#pragma once
// The progress bar of the job windows: Min, Max, Value (kept within
// Min..Max; an empty range shows an empty bar), the bar's colour, and an optional percentage text on the bar.
#include "components/winctl/RangeBar.h"

namespace app {

class XP_ProgressBar : public RangeBar {
    Q_OBJECT
public:
    explicit XP_ProgressBar(QWidget* parent = nullptr);

    void setColor(uint32_t oleColor);
    uint32_t Color() const { return m_color; }
    void setShowText(bool on);
    bool ShowText() const;

private:
    uint32_t m_color = 12937777; // the design colour
};

} // namespace app
