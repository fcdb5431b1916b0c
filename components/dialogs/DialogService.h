#pragma once
// The modal common dialogs behind one seam: production shows Qt's file,
// colour and folder dialogs; tests install a scripted implementation.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class QWidget;

namespace app {

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QWidget* owner = nullptr;
    QString title;
    QStringList nameFilters;   // Qt form: "Description (*.a *.b)"
    QString startFolder;       // where the dialog starts; empty: the desktop's choice
    QString initialName;       // Save: the proposed name
    QString defaultSuffix;     // Save: added to a typed name without one
    bool multiSelect = false;
    bool confirmOverwrite = false;
    bool centerOnOwner = false;
};

struct ColorDialogRequest {
    QWidget* owner = nullptr;
    QColor initial;
    QVector<QColor> customColors; // 16 entries, updated with the user's choices
    bool centerOnOwner = false;
};

struct FolderDialogRequest {
    QWidget* owner = nullptr;
    QString title;
    QString startFolder;
    bool includeFiles = false;
    // A status line under the folders naming the selected folder
    // (BrowseStatusText, CommonDialogs.h).
    bool statusText = false;
};

class IDialogService {
public:
    virtual ~IDialogService() = default;
    // The chosen absolute paths, or nothing when cancelled.
    virtual std::optional<QStringList> chooseFiles(const FileDialogRequest& req) = 0;
    // The chosen colour, or nothing when cancelled. May update req.customColors.
    virtual std::optional<QColor> chooseColor(ColorDialogRequest& req) = 0;
    // The chosen folder, or nothing when cancelled.
    virtual std::optional<QString> chooseFolder(const FolderDialogRequest& req) = 0;
};

// The service in use: Qt's dialogs unless one was installed.
IDialogService& dialogService();
// Installs a service (tests); nullptr restores Qt's dialogs. Not owned.
void setDialogService(IDialogService* service);

} // namespace app
