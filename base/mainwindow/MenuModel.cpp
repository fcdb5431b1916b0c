/*
 * Builds the popup menu as one flat list in which each entry points to its holder by the holder's
 * 1-based position. MenuBuilder keeps the current holder, so every item added after a holder call
 * belongs to it. BuildMenuModel writes the holders and their items in order and leaves out items
 * whose tool switch is off. The two lookups search that flat list: one by holder key, one by item
 * key.
 */
#include "base/mainwindow/MenuModel.h"

#include <QStringList>

namespace app {
namespace {

// m_parent is the 1-based position of the most recent holder, or 0 before any holder is added.
// Items take it as their parent.
class MenuBuilder {
public:
    // The returned position equals the list size right after the push. For example, the first
    // holder is 1.
    int holder(const QString& caption, const QString& key)
    {
        m_items.push_back({caption, key, -1, 0, false});
        m_parent = int(m_items.size());
        return m_parent;
    }
    // With when false nothing is added, so the entry's switch decides whether it exists at all,
    // not whether it is greyed.
    void item(const QString& caption, const QString& key, int icon, bool when = true)
    {
        if (when)
            m_items.push_back({caption, key, icon, m_parent, false});
    }
    void separator(const QString& key, bool when = true) { item(QStringLiteral("-"), key, -1, when); }
    // Needs a holder added first, because it indexes the entry at m_parent - 1.
    void hideCurrentHolder() { m_items[m_parent - 1].hidden = true; }
    // Moves the list out, so the builder is empty afterwards.
    QVector<MenuEntry> take() { return std::move(m_items); }

private:
    QVector<MenuEntry> m_items;
    int m_parent = 0;
};

} // namespace

QVector<MenuEntry> BuildMenuModel(const ToolSwitches& s)
{
    const QString sepFile = QStringLiteral("mnuFile(4)");
    const QString st1 = QStringLiteral("st1");
    MenuBuilder m;

    m.holder("File", "mnuFileTop");
    m.item("Remove", "Remove", 4);
    m.separator(sepFile);
    m.item("Exit", "Exit", -1);

    m.holder("Edit", "mnuEditTop");

    m.holder("Tools", "Tools");
    // Each separator depends on the pair of tools below it, but those at 326, 328 and 332 are
    // unconditional. With every switch off the Tools captions are "-", "-", "Master Volume", "-",
    // "Notes".
    m.separator(sepFile, isOn(s.converter) || isOn(s.acmConverter));
    m.item("Audio Converter", "Audio Converter", 60, isOn(s.converter));
    m.item("ACM Converter", "ACM Converter", 61, isOn(s.acmConverter));
    m.separator(sepFile, isOn(s.join) || isOn(s.split));
    m.item("Audio Joiner", "Audio Joiner", 64, isOn(s.join));
    m.item("Audio Splitter", "Audio Splitter", 63, isOn(s.split));
    m.separator(sepFile, isOn(s.editor) || isOn(s.micRec));
    m.item("Audio Analyser", "Audio Analyser", 62, isOn(s.editor));
    m.item("Audio Recorder", "Audio Recorder", 70, isOn(s.micRec));
    m.separator(sepFile, isOn(s.audioBurner) || isOn(s.cdRipper));
    m.item("Audio CD Maker", "Audio CD Maker", 73, isOn(s.audioBurner));
    m.item("Audio CD Ripper", "Audio CD Ripper", 25, isOn(s.cdRipper));
    m.separator(sepFile, isOn(s.mp3Burner) || isOn(s.wmaBurner));
    m.item("MP3 CD Maker", "MP3 CD Maker", 72, isOn(s.mp3Burner));
    m.item("WMA CD Maker", "WMA CD Maker", 72, isOn(s.wmaBurner));
    m.separator(sepFile);
    m.item("MP3 Tags Editor", "MP3 Tags Editor", 6, isOn(s.tagsEditor));
    m.separator(sepFile);
    m.item("Text To Speech", "Text To Speech", 82, isOn(s.tts));
    m.separator(sepFile, isOn(s.tts));
    m.item("Master Volume", "Master Volume", 79);
    m.separator(sepFile);
    m.item("Notes", "Notes", 8);

    m.holder("Options", "mnuOptionsTop");

    m.holder("Mode", "Mode");
    m.item("Transparent", "Transparent", 11);
    m.item("On Top", "On Top", 53);
    m.separator(sepFile);
    m.item("Minimize", "Minimize", 76);
    m.item("Go to SysTray", "GoSysTray", 77);
    m.separator(sepFile);
    m.item("Exit", "Exit", 78);

    m.holder("Options", "Options");
    // The trailing blanks are part of the caption, so SubmenuCaptions returns "General" followed
    // by 21 spaces.
    m.item(QStringLiteral("General") + QString(21, QLatin1Char(' ')), "General", 9);
    m.separator("Options Line1");
    m.item("Events", "Events", 10);
    m.item("View", "View", 11);
    m.separator("Options Line2");
    m.item("ID3 Tags", "ID3 Tags", 18);
    m.separator("Options Line2");
    m.item("Advanced", "Advanced", 59);
    // This marks the "Options" holder hidden, not "mnuOptionsTop", because hideCurrentHolder
    // always acts on the last holder added.
    m.hideCurrentHolder();

    m.holder("Help", "Help");
    m.item(QStringLiteral("Help Topics") + QString(5, QLatin1Char(' ')), "HelpTopic", 12);
    m.item("Support", "Support", -1);
    m.separator(sepFile);
    m.item("About", "About", 22);
    m.hideCurrentHolder();

    m.holder("mnuSysTry", "mnuSysTry");
    m.item(QStringLiteral("Exit") + QString(22, QLatin1Char(' ')), "RC Exit", 27);
    m.separator(st1);
    m.item("Hide", "RC Open", -1);
    m.hideCurrentHolder();

    m.holder("Player", "Player");
    m.item("System Player", "Open Default Player", 38);
    m.hideCurrentHolder();

    m.holder("mnuProjects", "mnuProjects");
    m.item("New Items List", "New Items List", 48);
    m.item("Rename Items List", "Rename Items List", 49);
    m.item("Remove Items List", "Remove Items List", 50);
    m.separator("st4");
    m.item("Items List Properties", "Items List Properties", 51);
    m.item("Open Destination Folder", "Open Destination Folder", 4);
    m.hideCurrentHolder();

    m.holder("mnuFilesList", "mnuFilesList");
    m.item("Mark/Unmark All", "MarkUnmark All", 74);
    m.separator(st1);
    m.item("Move Up", "Move Up", 0);
    m.item("Move Down", "Move Down", 1);
    m.separator(st1);
    m.item("Move To First", "Move To First", 80);
    m.item("Move To Last", "Move To Last", 81);
    m.separator(st1);
    m.item("Edit", "Rename Item", 32);
    m.item("Save As...", "Save As", 5);
    m.separator(st1);
    m.item("Audio Analyser", "Audio Analyser", 62, isOn(s.editor));
    m.separator(st1, isOn(s.editor));
    m.item("Remove Item", "Remove Item", 3);
    m.separator("ClearLine");
    m.item("Remove All", "Clear the List", 27);
    m.separator(st1, isOn(s.cdRipper));
    m.item("FreeDB", "FreeDB", 22, isOn(s.cdRipper));
    m.hideCurrentHolder();

    m.holder("mnuAdd", "mnuAdd");
    m.item("Add Files", "Add Files", 39);
    m.separator(st1);
    m.item("Add Directories", "Add Directories", 4);
    m.hideCurrentHolder();

    return m.take();
}

// Takes the first top-level entry whose key matches and collects the entries that name its
// position as parent. A holder with no items, such as "mnuEditTop", and an unknown key both give
// an empty list. For example, "mnuAdd" gives "Add Files", "-", "Add Directories".
QStringList SubmenuCaptions(const QVector<MenuEntry>& menu, const QString& holderKey)
{
    QStringList out;
    int holder = 0;
    for (int i = 0; i < menu.size(); ++i) {
        if (menu[i].parent == 0 && menu[i].key == holderKey) {
            holder = i + 1;
            break;
        }
    }
    if (holder == 0)
        return out;
    for (const MenuEntry& e : menu)
        if (e.parent == holder)
            out << e.caption;
    return out;
}

// Keys repeat across submenus, for example "Exit" and "Audio Analyser", so this returns the
// earliest one. "Exit" finds the File menu's entry, at position 4.
int MenuItemIndex(const QVector<MenuEntry>& menu, const QString& key)
{
    for (int i = 0; i < menu.size(); ++i)
        if (menu[i].key == key)
            return i + 1;
    return 0;
}

} // namespace app
