#pragma once
// What the core's helpers need of a combo box and of a log text box. The
// windows implement these over their Qt widgets; tests use in-memory boxes.
#include <QString>

namespace app {

class IComboBox {
public:
    virtual ~IComboBox() = default;
    // Empties the list and the text.
    virtual void clear() = 0;
    // Appends an entry to the list.
    virtual void addItem(const QString& text) = 0;
    virtual int count() const = 0;
    // Selects entry i: the box's text becomes that entry and the box raises
    // its Click event, as when the user chooses it.
    virtual void setListIndex(int i) = 0;
    virtual QString text() const = 0;
};

class ILogBox {
public:
    virtual ~ILogBox() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // Puts the caret after the last character, so the box shows its last line.
    virtual void moveCaretToEnd() = 0;
};

} // namespace app
