#pragma once
// In-memory combo and log boxes for tests of code that fills or reads boxes.
#include <QString>
#include <QStringList>
#include <functional>

#include "base/common/Boxes.h"

namespace testenv {

class MemoryComboBox : public app::IComboBox {
public:
    void clear() override
    {
        items.clear();
        m_text.clear();
        selected = -1;
    }
    void addItem(const QString& text) override { items << text; }
    int count() const override { return static_cast<int>(items.size()); }
    void setListIndex(int i) override
    {
        selected = i;
        m_text = items.value(i);
        ++clicks;
        if (onClick)
            onClick();
    }
    QString text() const override { return m_text; }

    // What a user typing into an editable box does.
    void setText(const QString& text)
    {
        m_text = text;
        selected = -1;
    }

    QStringList items;
    int selected = -1;
    int clicks = 0;
    std::function<void()> onClick;

private:
    QString m_text;
};

class MemoryLogBox : public app::ILogBox {
public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override
    {
        m_text = text;
        caret = 0;  // as a text box does when its text is replaced
    }
    void moveCaretToEnd() override { caret = static_cast<int>(m_text.size()); }

    int caret = 0;

private:
    QString m_text;
};

} // namespace testenv
