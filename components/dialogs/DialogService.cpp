/*
 * Implements IDialogService with modal Qt dialogs and chooses which implementation dialogService()
 * hands out. chooseFiles sets up one QFileDialog for Open or Save from the request. chooseColor
 * copies the request's custom colours into QColorDialog's process-wide slots before the dialog and
 * back afterwards. chooseFolder shows a folder dialog that can carry a status line. Each dialog is
 * sized and placed by centre before exec, and an installed service takes precedence until nullptr
 * is installed.
 */
#include "components/dialogs/DialogService.h"

#include "components/dialogs/CommonDialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>

namespace app {
namespace {

// Centres a dialog over its owner, or over the screen, keeping its size.
void centre(QWidget* dialog, QWidget* owner, bool onOwner)
{
    // adjustSize comes first so that width() and height() give the dialog's laid-out size for the
    // centring arithmetic.
    dialog->adjustSize();
    QRect area;
    if (onOwner && owner)
        area = owner->window()->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // With neither owner nor screen the area stays invalid and the dialog keeps Qt's own
    // placement.
    if (area.isValid())
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

// A status line under the folder view that names the selected folder; a
// selection that is not a folder leaves it as it is. The line needs Qt's own
// dialog (a desktop's native one has no room for it).
void addStatusLine(QFileDialog& dlg, const QString& startFolder)
{
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    // Qt's own file dialog lays its widgets out in a grid; without one the status line is skipped.
    // Otherwise the label goes in a new bottom row spanning all columns.
    auto* grid = qobject_cast<QGridLayout*>(dlg.layout());
    if (!grid)
        return;
    auto* status = new QLabel(&dlg);
    status->setObjectName(QStringLiteral("browseStatus"));
    status->setTextFormat(Qt::PlainText);
    grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
    // A file or empty path leaves the previous text, so the line keeps naming the last folder
    // seen.
    auto show = [status](const QString& path) {
        if (!path.isEmpty() && QFileInfo(path).isDir())
            status->setText(BrowseStatusText(QDir::cleanPath(path)));
    };
    show(startFolder);
    // The label is the receiver, so both connections end when the label, a child of the dialog, is
    // destroyed.
    QObject::connect(&dlg, &QFileDialog::currentChanged, status, show);
    QObject::connect(&dlg, &QFileDialog::directoryEntered, status, show);
}

class QtDialogService final : public IDialogService {
public:
    std::optional<QStringList> chooseFiles(const FileDialogRequest& req) override
    {
        QFileDialog dlg(req.owner, req.title);
        dlg.setNameFilters(req.nameFilters);
        if (req.kind == FileDialogRequest::Open) {
            dlg.setAcceptMode(QFileDialog::AcceptOpen);
            dlg.setFileMode(req.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            if (!req.startFolder.isEmpty())
                dlg.setDirectory(req.startFolder);
        } else {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
            // Qt asks before overwriting by default; the question is turned off only when the
            // request does not ask for it.
            dlg.setOption(QFileDialog::DontConfirmOverwrite, !req.confirmOverwrite);
            if (!req.startFolder.isEmpty())
                dlg.setDirectory(req.startFolder);
            if (!req.defaultSuffix.isEmpty())
                dlg.setDefaultSuffix(req.defaultSuffix);
            if (!req.initialName.isEmpty())
                dlg.selectFile(req.initialName);
        }
        centre(&dlg, req.owner, req.centerOnOwner);
        // Accepted with no selection counts as Cancel.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles();
    }

    std::optional<QColor> chooseColor(ColorDialogRequest& req) override
    {
        // QColorDialog's custom colours are shared by the whole process. They are loaded from the
        // request before the dialog and read back after it, even on Cancel. Entries beyond
        // customCount are left alone.
        for (int i = 0; i < req.customColors.size() && i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, req.customColors[i]);
        QColorDialog dlg(req.initial, req.owner);
        centre(&dlg, req.owner, req.centerOnOwner);
        const bool ok = dlg.exec() == QDialog::Accepted;
        for (int i = 0; i < req.customColors.size() && i < QColorDialog::customCount(); ++i)
            req.customColors[i] = QColorDialog::customColor(i);
        if (!ok)
            return std::nullopt;
        return dlg.selectedColor();
    }

    std::optional<QString> chooseFolder(const FolderDialogRequest& req) override
    {
        QFileDialog dlg(req.owner, req.title, req.startFolder);
        dlg.setFileMode(req.includeFiles ? QFileDialog::AnyFile : QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, !req.includeFiles);
        if (req.statusText)
            addStatusLine(dlg, req.startFolder);
        // Folder dialogs are always centred over the owner's window when there is an owner,
        // whatever the request says.
        centre(&dlg, req.owner, true);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }
};

IDialogService* g_installed = nullptr;

} // namespace

IDialogService& dialogService()
{
    // The Qt service is built on first use and lives for the program; an installed one is used
    // without taking ownership.
    static QtDialogService qtService;
    return g_installed ? *g_installed : qtService;
}

void setDialogService(IDialogService* service)
{
    g_installed = service;
}

} // namespace app
