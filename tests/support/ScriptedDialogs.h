#pragma once
// A dialog service for tests: answers from a queue and records every request.
// A dialog asked for with no answer queued fails the test and is cancelled.
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "components/dialogs/DialogService.h"

namespace testenv {

class ScriptedDialogs final : public app::IDialogService {
public:
    ScriptedDialogs();   // installs itself
    ~ScriptedDialogs() override; // restores Qt's dialogs

    // Answers, in order of use. nullopt = the user cancels.
    void queueFiles(std::optional<QStringList> files) { m_files.push_back(std::move(files)); }
    void queueColor(std::optional<QColor> color) { m_colors.push_back(color); }
    void queueFolder(std::optional<QString> folder) { m_folders.push_back(std::move(folder)); }

    const std::vector<app::FileDialogRequest>& fileRequests() const { return m_fileReqs; }
    const std::vector<app::ColorDialogRequest>& colorRequests() const { return m_colorReqs; }
    const std::vector<app::FolderDialogRequest>& folderRequests() const { return m_folderReqs; }

    // What a colour dialog does to the custom colours before answering.
    void setCustomColorEdit(int index, QColor c) { m_editIndex = index; m_editColor = c; }

    std::optional<QStringList> chooseFiles(const app::FileDialogRequest& req) override;
    std::optional<QColor> chooseColor(app::ColorDialogRequest& req) override;
    std::optional<QString> chooseFolder(const app::FolderDialogRequest& req) override;

private:
    std::deque<std::optional<QStringList>> m_files;
    std::deque<std::optional<QColor>> m_colors;
    std::deque<std::optional<QString>> m_folders;
    std::vector<app::FileDialogRequest> m_fileReqs;
    std::vector<app::ColorDialogRequest> m_colorReqs;
    std::vector<app::FolderDialogRequest> m_folderReqs;
    int m_editIndex = -1;
    QColor m_editColor;
};

} // namespace testenv
