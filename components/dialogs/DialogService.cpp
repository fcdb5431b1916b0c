#include "components/dialogs/DialogService.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

namespace app {
namespace {

// Centres a dialog over its owner, or over the screen, keeping its size.
void centre(QWidget* dialog, QWidget* owner, bool onOwner)
{
    dialog->adjustSize();
    QRect area;
    if (onOwner && owner)
        area = owner->window()->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid())
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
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
            dlg.setOption(QFileDialog::DontConfirmOverwrite, !req.confirmOverwrite);
            if (!req.defaultSuffix.isEmpty())
                dlg.setDefaultSuffix(req.defaultSuffix);
            if (!req.initialName.isEmpty())
                dlg.selectFile(req.initialName);
        }
        centre(&dlg, req.owner, req.centerOnOwner);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles();
    }

    std::optional<QColor> chooseColor(ColorDialogRequest& req) override
    {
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
    static QtDialogService qtService;
    return g_installed ? *g_installed : qtService;
}

void setDialogService(IDialogService* service)
{
    g_installed = service;
}

} // namespace app
