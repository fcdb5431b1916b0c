#pragma once
// A horizontal slider. Change is raised whenever the value changes (by the
// user or by code); ScrollStart and ScrollEnd when the user grabs and lets go
// of the thumb, each with the value at that moment.
#include "components/winctl/WinControl.h"

class QSlider;

namespace app {

class cSlider : public WinControl {
    Q_OBJECT
public:
    explicit cSlider(QWidget* parent = nullptr);

    int Value() const;
    void setValue(int value); // kept within Min..Max
    int Min() const;
    void setMin(int value);
    int Max() const;
    void setMax(int value);
    void setBackColor(uint32_t oleColor);

    QSlider* slider() const { return m_slider; }

signals:
    void Change();
    void ScrollStart(int value);
    void ScrollEnd(int value);

private:
    QSlider* m_slider;
};

} // namespace app
