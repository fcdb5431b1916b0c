#pragma once
// A plain progress bar: Min, Max, Value (kept within Min..Max;
// an empty range shows an empty bar), bar and
// back colours, an optional picture behind the bar.
#include "components/winctl/RangeBar.h"

class QPixmap;

namespace app {

class cProgressBar : public RangeBar {
    Q_OBJECT
public:
    explicit cProgressBar(QWidget* parent = nullptr);

    void setBarColor(uint32_t oleColor);
    uint32_t BarColor() const { return m_barColor; }
    void setBackColor(uint32_t oleColor);
    void setPicture(const QPixmap& picture);

private:
    uint32_t m_barColor = 0;
};

} // namespace app
