#pragma once
// Small widgets and helpers shared by the settings windows: link labels,
// colour swatches, etched separator lines, placement in twips, and the
// copying of list and box states between the settings rules and the widgets.
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QString>
#include <cstdint>

class QAbstractButton;
class QCheckBox;
class QComboBox;

namespace app {

class ListState;

// A blue, underlined caption with a hand pointer and a tool tip (the caption
// unless given), optionally with a small icon in front. A click raises Click.
class LinkLabel : public QWidget {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& caption, QWidget* parent = nullptr, const QIcon& icon = QIcon(),
                       const QString& toolTip = QString());
    QString Caption() const;
    void setCaption(const QString& caption);
    QLabel* textLabel() const { return m_text; }

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_text;
};

// A strip filled with a colour (a colour number); a click raises Click.
class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    int32_t BackColor() const { return m_color; }
    void setBackColor(int32_t color);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int32_t m_color = 0;
};

// An etched separator: a grey line with a white line beside it.
class EtchedLine : public QFrame {
public:
    EtchedLine(Qt::Orientation orientation, QWidget* parent = nullptr);
};

// A bold, underlined page heading.
QLabel* makeHeading(const QString& text, QWidget* parent);

// Places a widget at left/top (and, when not negative, width/height) given in
// twips; a widget given no size takes its size hint.
void placeTwips(QWidget* widget, int left, int top, int width = -1, int height = -1);

// Makes the widget's font smaller (down to 6 points) until its text fits in
// the room (pixels).
void shrinkFontToFit(QAbstractButton* widget, int roomPixels);

// The list state into the combo box (entries, selection and, for an
// editable box, its text) without raising its signals, and back.
void pushList(QComboBox* box, const ListState& list);
void pullList(const QComboBox* box, ListState& list);

// Box values: 0 cleared, 1 checked, 2 greyed.
void pushBox(QCheckBox* box, int16_t value);
int16_t pullBox(const QCheckBox* box);

// The skin's back colour (g_sAppBackColor) on each widget, without the
// skin's back picture: for the check boxes, options and frames that take the
// window's colour but not its picture.
void ApplySkinBackColor(const QList<QWidget*>& widgets);

// The window font of the settings windows (Tahoma 8.25, or the nearest).
QFont settingsFont();

// The folder dialog of the destination boxes ("Select a new directory"),
// starting at the box's text: the chosen folder ending in "/", or an empty
// text when the user cancelled.
QString selectDestinationFolder(const QComboBox* txtToPath, QWidget* owner);

} // namespace app
