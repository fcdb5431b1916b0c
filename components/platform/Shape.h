#pragma once
// A shape drawn on a window: a rectangle outline in its border colour along
// the edges of its place. It paints nothing inside and lets every mouse event
// through to what lies under it.
//
//   auto* Shape1 = new Shape(window);
//   Shape1->setGeometry(window->rect());
//   Shape1->setBorderColor(kSysColorInactiveBorder);
#include <QWidget>
#include <cstdint>

namespace app {

class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent);

    // A colour number or a system-colour code (OleColor.h).
    uint32_t BorderColor() const { return m_borderColor; }
    void setBorderColor(uint32_t ole);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t m_borderColor = 0;
};

} // namespace app
