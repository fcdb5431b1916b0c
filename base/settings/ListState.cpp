/*
 * Keeps a combo box's entries, selected index and text without a widget. The index is always -1 or
 * a valid position, and in a box that is not editable the text is always the selected entry's. A
 * sorted list keeps its case-insensitive order through the constructor, addItem and setEntries.
 */
#include "base/settings/ListState.h"

#include <algorithm>

namespace app {
namespace {

// Ties are broken case-sensitively, so only identical texts compare equal and "ABC" comes before
// "abc".
bool lessNoCase(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

void ListState::clear()
{
    m_entries.clear();
    m_index = -1;
    m_text.clear();
}

void ListState::addItem(const QString& text)
{
    if (!m_sorted) {
        m_entries << text;
        return;
    }
    // The new text goes after any equal entries. A selection at or after that point moves down
    // one, so [a, c] with c selected at 1 plus "b" gives index 2.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), text, lessNoCase);
    const int pos = int(at - m_entries.begin());
    m_entries.insert(pos, text);
    if (m_index >= pos)
        ++m_index;
}

bool ListState::selectIndex(int i)
{
    if (i == -1) {
        m_index = -1;
        // An editable box keeps its typed text when the selection is dropped.
        if (!m_editable)
            m_text.clear();
        return true;
    }
    if (i < 0 || i >= m_entries.size())
        return false;
    m_index = i;
    m_text = m_entries[i];
    return true;
}

bool ListState::selectText(const QString& t)
{
    const int i = int(m_entries.indexOf(t));
    if (i < 0)
        return false;
    return selectIndex(i);
}

bool ListState::setText(const QString& t)
{
    if (!m_editable)
        return selectText(t);
    m_text = t;
    m_index = int(m_entries.indexOf(t));
    return true;
}

void ListState::setEntries(const QStringList& entries)
{
    m_entries = entries;
    if (m_sorted)
        sortEntries();
    m_index = -1;
    if (!m_editable)
        m_text.clear();
}

void ListState::setRaw(int index, const QString& text)
{
    if (m_editable) {
        m_text = text;
        m_index = int(m_entries.indexOf(text));
        return;
    }
    m_index = (index >= 0 && index < m_entries.size()) ? index : -1;
    m_text = m_index >= 0 ? m_entries[m_index] : QString();
}

void ListState::sortEntries()
{
    std::stable_sort(m_entries.begin(), m_entries.end(), lessNoCase);
}

} // namespace app
