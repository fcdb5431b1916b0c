#pragma once
// The state of a list box as the settings code sees it: its entries, the
// selected entry and its text. The settings windows copy their combo boxes
// into such states, run the loaders and writers of the settings on them and
// copy them back, so the settings rules run the same with and without
// widgets.
#include <QString>
#include <QStringList>

#include "base/common/Boxes.h"

namespace app {

class ListState : public IComboBox {
public:
    ListState() = default;
    explicit ListState(QStringList entries, bool editable = false, bool sorted = false)
        : m_entries(std::move(entries)), m_editable(editable), m_sorted(sorted)
    {
        if (m_sorted)
            sortEntries();
    }

    // IComboBox
    void clear() override;
    // A sorted list puts the entry in its alphabetical place (without case).
    void addItem(const QString& text) override;
    int count() const override { return int(m_entries.size()); }
    // An index outside the list (but -1, which selects nothing) is refused.
    void setListIndex(int i) override { selectIndex(i); }
    QString text() const override { return m_text; }

    // Selects entry i, or nothing for -1; false (nothing changed) for any
    // other index outside the list.
    bool selectIndex(int i);
    // Selects the entry whose text is exactly t; false (nothing changed)
    // when no entry has it.
    bool selectText(const QString& t);
    // An editable box takes any text; the entry of that text, if any,
    // becomes the selected one. A list that is not editable refuses a text
    // no entry has (as selectText).
    bool setText(const QString& t);

    int index() const { return m_index; }
    const QStringList& entries() const { return m_entries; }
    void setEntries(const QStringList& entries);
    bool editable() const { return m_editable; }
    bool sorted() const { return m_sorted; }

    // What the user did in the widget: the selection, or for an editable box
    // the typed text (the entry of that text, if any, counts as selected).
    void setRaw(int index, const QString& text);

    bool operator==(const ListState& other) const
    {
        return m_entries == other.m_entries && m_index == other.m_index && m_text == other.m_text
            && m_editable == other.m_editable && m_sorted == other.m_sorted;
    }

private:
    void sortEntries();

    QStringList m_entries;
    int m_index = -1;
    QString m_text;
    bool m_editable = false;
    bool m_sorted = false;
};

} // namespace app
