#pragma once
// A horizontal slider. Change is raised whenever the value changes (by the
// user or by code); ScrollStart and ScrollEnd frame every move the user makes,
// each with the value at that moment: a drag of the thumb (grab .. let go), a
// press on the track (press .. release), a key or a turn of the wheel.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void beginScroll();
    void endScroll();

    QSlider* m_slider;
    bool m_scrolling = false;
    bool m_mouseHeld = false;
};

} // namespace app
