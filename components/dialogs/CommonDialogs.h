#pragma once
// The program's Open, Save, colour and folder dialogs.
//
// Open and Save share one record that the caller fills first (filter, title,
// and for Save the default extension); it keeps its values between calls.
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

namespace app {

struct FileDialogRecordType {
    QString Filter;            // description/pattern pairs, each followed by a NUL
    QString Title;
    QString DefaultExtension;  // Save: extension without a dot
    uint32_t Flags = 0;        // the option word the last dialog ran with
    QString InitialDir;        // where the last Open dialog started
};
inline FileDialogRecordType FileDialogRecord;
// The tool windows' name for the same record: what they set before ShowOpen
// or ShowSave is what the dialog runs with.
inline FileDialogRecordType& FileDialogSettings = FileDialogRecord;

// Option words of the two file dialogs.
inline constexpr uint32_t kOpenDialogFlags = 0x382204;
inline constexpr uint32_t kSaveDialogFlags = 0x280006;

struct SelectedFiles {
    int16_t Count = 0;
    // Files[k] is position k. Position 0 holds the chosen file's full path
    // (one file) or the folder (several) after Open; it is empty after Save.
    std::vector<QString> Files;
    QString Folder;
    bool Cancelled = true;

    // Position k, or the empty text when the list has no such position.
    QString file(int k) const { return k >= 0 && k < int(Files.size()) ? Files[size_t(k)] : QString(); }
};

struct SelectedColor {
    int32_t Color = -1;        // 0x00BBGGRR, -1 when cancelled
    bool Cancelled = true;
};

// Several files may be chosen. The dialog starts in the remembered last
// folder; a choice is remembered for the next Open dialog.
SelectedFiles ShowOpen(QWidget* owner, bool centerOnOwner);

// One file; asks before an existing file is replaced. Starts where the last
// Open dialog of the run started. Files(1) is the full path, Folder its folder
// with a trailing "/".
SelectedFiles ShowSave(QWidget* owner, QString& initialFileName, bool centerOnOwner);

// Starts at white with the run's custom colours, which keep the user's
// changes for the rest of the run.
SelectedColor ShowColor(QWidget* owner, bool centerOnOwner);

// The chosen folder (no trailing "/" except the root), or the empty text.
// With statusText the dialog shows BrowseStatusText of the selected folder.
QString BrowseForFolder(const QString& title, const QString& startFolder, QWidget* owner,
                        bool statusText = true, const QString& root = QString(),
                        bool newDialogStyle = true, bool includeFiles = false);

// The folder dialog's status line for the selected folder: "Auswahl: "
// followed by its path.
QString BrowseStatusText(const QString& folder);

// The dialog filter (NUL-separated description/pattern pairs) in Qt's form.
QStringList QtNameFilters(const QString& filter);

// Forgets the run's custom colours (a new run starts with the built-in ones).
void ResetCustomColors();

} // namespace app
