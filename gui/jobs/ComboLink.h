#pragma once
// A combo box of a job window as the core's helpers see it (IComboBox);
// choosing an entry from code runs the box's Click handler, as the user's
// choice does.
#include <QComboBox>
#include <functional>

#include "base/common/Boxes.h"
#include "gui/common/SelectAsClicked.h"

namespace app {

// A combo box as the core's helpers see it; choosing an entry from code
// runs the box's Click handler, as the user's choice does.
class ComboLink final : public IComboBox {
public:
    ComboLink(QComboBox* box, std::function<void()> click) : m_box(box), m_click(std::move(click)) {}
    void clear() override
    {
        const QSignalBlocker block(m_box);
        m_box->clear();
        if (m_box->isEditable())
            m_box->setEditText(QString());
    }
    void addItem(const QString& text) override
    {
        const QSignalBlocker block(m_box);
        m_box->addItem(text);
        if (m_box->count() == 1 && !m_box->isEditable())
            m_box->setCurrentIndex(-1); // adding selects nothing
        else if (m_box->count() == 1)
            m_box->setEditText(QString());
    }
    int count() const override { return m_box->count(); }
    void setListIndex(int i) override { SelectAsClicked(m_box, i, m_click); }
    QString text() const override { return m_box->currentText(); }

private:
    QComboBox* m_box;
    std::function<void()> m_click;
};


} // namespace app
