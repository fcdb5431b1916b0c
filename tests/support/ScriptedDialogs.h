#pragma once
// A dialog service for tests: answers from a queue and records every request.
// A dialog asked for with no answer queued fails the test and is cancelled;
// answers still queued when the object goes fail the test too.
#include <QColor>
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
    void queueFiles(const std::optional<QStringList>& files) { m_files.push_back({files.has_value(), files.value_or(QStringList())}); }
    void queueColor(const std::optional<QColor>& color) { m_colors.push_back({color.has_value(), color.value_or(QColor())}); }
    void queueFolder(const std::optional<QString>& folder) { m_folders.push_back({folder.has_value(), folder.value_or(QString())}); }

    const std::vector<app::FileDialogRequest>& fileRequests() const { return m_fileReqs; }
    const std::vector<app::ColorDialogRequest>& colorRequests() const { return m_colorReqs; }
    const std::vector<app::FolderDialogRequest>& folderRequests() const { return m_folderReqs; }

    // What a colour dialog does to the custom colours before answering.
    void setCustomColorEdit(int index, QColor c) { m_editIndex = index; m_editColor = c; }

    std::optional<QStringList> chooseFiles(const app::FileDialogRequest& req) override;
    std::optional<QColor> chooseColor(app::ColorDialogRequest& req) override;
    std::optional<QString> chooseFolder(const app::FolderDialogRequest& req) override;

private:
    // Each answer: whether the user chose something, and what.
    template <typename T>
    struct Answer {
        bool chosen;
        T value;
    };
    std::deque<Answer<QStringList>> m_files;
    std::deque<Answer<QColor>> m_colors;
    std::deque<Answer<QString>> m_folders;
    std::vector<app::FileDialogRequest> m_fileReqs;
    std::vector<app::ColorDialogRequest> m_colorReqs;
    std::vector<app::FolderDialogRequest> m_folderReqs;
    int m_editIndex = -1;
    QColor m_editColor;
};

} // namespace testenv
