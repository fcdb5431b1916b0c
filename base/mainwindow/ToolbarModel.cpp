/*
 * Describes the main window's toolbars as lists of ToolbarButton records built from the tool
 * switches, and maps clicks on the top toolbar to actions. Separators carry no key. Widen values
 * on the tools strip add up to its width, so ToolsStripWidth builds the same list that
 * ToolsToolbarButtons shows. The click functions look at keys only and do not check the switches.
 */
#include "base/mainwindow/ToolbarModel.h"

namespace app {
namespace {

// A separator takes only style and widen; its other fields keep their defaults.
ToolbarButton separator(int widen = 0)
{
    ToolbarButton b;
    b.style = StyleSeparator;
    b.widen = widen;
    return b;
}

ToolbarButton button(const QString& key, const QString& caption, const QString& tip, int image,
                     int style = StyleNormal, int widen = 0)
{
    return ToolbarButton{key, caption, tip, image, style, widen};
}

// Maps a switch name, given as text, to the tool button that may be featured on the top toolbar.
// The tool key also serves as its tip.
struct FeaturedRow {
    const char* switchKey;
    const char* toolKey;
    const char* caption;
    int image;
};

constexpr FeaturedRow kFeatured[] = {
    {"lAppIncConverter", "Audio Converter", "Convert", 7},
    {"lAppIncJoin", "Audio Joiner", "Join", 64},
    {"lAppIncSplit", "Audio Splitter", "Splitter", 63},
    {"lAppIncEditor", "Audio Analyser", "Editor", 62},
    {"lAppIncMicRec", "Audio Recorder", "Recorder", 70},
    {"lAppIncAudioBurner", "Audio CD Maker", "Burn", 73},
    {"lAppIncCDRipper", "Audio CD Ripper", "CD Ripper", 25},
    {"lAppIncACMConverter", "ACM Converter", "Converter", 61},
    {"lAppIncMP3Burner", "MP3 CD Maker", "Burn MP3", 72},
    {"lAppIncWMABurner", "WMA CD Maker", "Burn WMA", 72},
    {"lAppIncTTS", "Text To Speech", "TTS", 82},
};

} // namespace

// Matches the name exactly against the table and does not check whether that switch is on. A name
// not in the table, such as "lAppIncTagsEditor", gives no button.
std::optional<ToolbarButton> FeaturedToolButton(const QString& featuredTool)
{
    for (const FeaturedRow& r : kFeatured) {
        if (featuredTool == QLatin1String(r.switchKey)) {
            const QString key = QString::fromLatin1(r.toolKey);
            return button(key, QString::fromLatin1(r.caption), key, r.image);
        }
    }
    return std::nullopt;
}

QVector<ToolbarButton> TopToolbarButtons(const ToolSwitches& s, const QString& featuredTool)
{
    QVector<ToolbarButton> out;
    if (isOn(s.itemsLists)) {
        out << button("Add", "  Add File(s)  ", "Add Files(s) to The Items List", 2);
        out << separator();
    }
    out << button("Items List", "Items List", "Items List", 39, StyleDropDown);
    out << separator();
    // The featured button is not followed by a separator of its own. For example, with itemsLists
    // on and "lAppIncJoin" the keys are Add, |, Items List, |, Audio Joiner, Tools, |, Options, |,
    // Mode, Help.
    if (const auto featured = FeaturedToolButton(featuredTool))
        out << *featured;
    out << button("Tools", "Tools", "Tools", 19, StyleDropDown);
    out << separator();
    out << button("Options", "Options", "Options", 9, StyleDropDown);
    out << separator();
    out << button("Mode", "Mode", "Modes", 45, StyleDropDown);
    out << button("Help", "Help", "Help", 12, StyleDropDown);
    return out;
}

QVector<ToolbarButton> ProjectsToolbarButtons()
{
    return {
        button("New Items List", "", "New Items List", 48),
        button("Rename Items List", "", "Rename Items List", 49),
        button("Remove Items List", "", "Remove Items List", 50),
        separator(),
        button("Items List Properties", "", "Items List Properties", 51),
    };
}

QVector<ToolbarButton> ListToolbarButtons(const ToolSwitches& s)
{
    QVector<ToolbarButton> out;
    if (isOn(s.itemsLists)) {
        out << button("Add Files", "", "Add File(s)", 2);
        out << separator();
    }
    out << button("MarkUnmark All", "", "Mark/Unmark All", 74) << separator();
    out << button("Move Up", "", "Move Item Up", 0) << button("Move Down", "", "Move Item Down", 1)
        << separator();
    out << button("Move To First", "", "Move Item To First", 80)
        << button("Move To Last", "", "Move Item To Last", 81) << separator();
    out << button("Rename Item", "", "Edit Item", 32) << separator();
    out << button("Save As", "", "Save Item As", 5) << separator();
    out << button("Remove Item", "", "Remove Item", 3) << button("Clear the List", "", "Remove All", 27);
    if (isOn(s.cdRipper)) {
        out << separator();
        out << button("FreeDB", "", "Get FreeDB Information About CD", 22);
    }
    return out;
}

QVector<ToolbarButton> ToolsToolbarButtons(const ToolSwitches& s)
{
    auto tool = [](const QString& key, const QString& caption, int image) {
        // Each tool button widens the strip by 1000, and separators add 1000 or 100.
        return button(key, caption, key, image, StyleNormal, 1000);
    };
    QVector<ToolbarButton> out;
    if (isOn(s.converter))
        out << tool("Audio Converter", "Convert", 19);
    if (isOn(s.acmConverter))
        out << tool("ACM Converter", "Convert", 21);
    // Each separator depends on the pair of tools after it. Text To Speech follows the burners
    // with no separator.
    if (isOn(s.join) || isOn(s.split))
        out << separator(1000);
    if (isOn(s.join))
        out << tool("Audio Joiner", "Join", 23);
    if (isOn(s.split))
        out << tool("Audio Splitter", "Splitter", 22);
    if (isOn(s.micRec) || isOn(s.editor))
        out << separator(100);
    if (isOn(s.editor))
        out << tool("Audio Analyser", "Analyser", 20);
    if (isOn(s.micRec))
        out << tool("Audio Recorder", "Recorder", 24);
    if (isOn(s.cdRipper) || isOn(s.audioBurner))
        out << separator(1000);
    if (isOn(s.cdRipper))
        out << tool("Audio CD Ripper", "CD Ripper", 25);
    if (isOn(s.audioBurner))
        out << tool("Audio CD Maker", "Burn", 27);
    if (isOn(s.mp3Burner) || isOn(s.wmaBurner))
        out << separator(100);
    if (isOn(s.mp3Burner))
        out << tool("MP3 CD Maker", "Burn MP3", 26);
    if (isOn(s.wmaBurner))
        out << tool("WMA CD Maker", "Burn WMA", 26);
    if (isOn(s.tts))
        out << tool("Text To Speech", "TTS", 28);
    return out;
}

QVector<ToolbarButton> PlayButtons()
{
    return {
        button("Play", "", "Play", 0, StyleNormal),
        button("Pause", "", "Pause", 1, StyleCheck),
        button("Stop", "", "Stop", 2, StyleNormal),
    };
}

// Every switch on adds 11 × 1000 + 1000 + 100 + 1000 + 100 = 13200 to the design width. Only join
// on adds 2000.
int ToolsStripWidth(const ToolSwitches& s)
{
    int width = kToolsStripDesignWidth;
    for (const ToolbarButton& b : ToolsToolbarButtons(s))
        width += b.widen;
    return width;
}

const QStringList& ToolKeys()
{
    static const QStringList keys{
        "Audio Converter", "ACM Converter", "Audio Joiner", "Audio Splitter",
        "Audio Analyser", "Audio Recorder", "Audio CD Maker", "Audio CD Ripper",
        "MP3 CD Maker", "WMA CD Maker", "Text To Speech",
    };
    return keys;
}

bool IsToolKey(const QString& key) { return ToolKeys().contains(key); }

// The two lists pair up by position: "Items List" pops up with "Save As", and "Help" with "About".
// Any other key gives a default-constructed action.
TopToolbarAction TopToolbarDropDown(const QString& buttonKey)
{
    static const QStringList drops{"Items List", "Tools", "Mode", "Options", "Help"};
    static const QStringList members{"Save As", "Notes", "Transparent", "ID3 Tags", "About"};
    const int i = int(drops.indexOf(buttonKey));
    if (i < 0)
        return {};
    return {TopToolbarAction::PopupMenu, members[i]};
}

// Tool keys are checked first, then "Add", which runs "Add Files". Everything else goes to the
// drop-down mapping, so "Play" gives a default action.
TopToolbarAction TopToolbarClick(const QString& buttonKey)
{
    if (IsToolKey(buttonKey))
        return {TopToolbarAction::RunCommand, buttonKey};
    if (buttonKey == QLatin1String("Add"))
        return {TopToolbarAction::RunCommand, QStringLiteral("Add Files")};
    return TopToolbarDropDown(buttonKey);
}

// Writes separators as "|" so a whole toolbar can be compared as one list of texts.
QStringList ButtonKeySequence(const QVector<ToolbarButton>& buttons)
{
    QStringList out;
    for (const ToolbarButton& b : buttons)
        out << (b.isSeparator() ? QStringLiteral("|") : b.key);
    return out;
}

} // namespace app
