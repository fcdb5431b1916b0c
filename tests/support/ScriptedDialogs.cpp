/*
 * Answers the program's file, colour and folder dialogs from three queues that the test fills
 * beforehand, and records each request. Constructing the object installs it as the dialog service.
 * Destroying it checks that every queue was used up and then uninstalls it.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace testenv {

ScriptedDialogs::ScriptedDialogs() { app::setDialogService(this); }
ScriptedDialogs::~ScriptedDialogs()
{
    // Answers left in any queue mean a dialog the test expected never opened. For example, 1 file,
    // 0 colour and 2 folder answers give 3.
    const size_t unused = m_files.size() + m_colors.size() + m_folders.size();
    if (unused != 0)
        ADD_FAILURE() << unused << " scripted dialog answer(s) were never used (" << m_files.size() << " file, "
                      << m_colors.size() << " colour, " << m_folders.size() << " folder)";
    app::setDialogService(nullptr);
}

std::optional<QStringList> ScriptedDialogs::chooseFiles(const app::FileDialogRequest& req)
{
    // The request is recorded before the queue is checked, so fileRequests() also lists dialogs
    // that failed as unexpected.
    m_fileReqs.push_back(req);
    if (m_files.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << req.title.toStdString();
        return std::nullopt;
    }
    const Answer<QStringList> a = m_files.front();
    m_files.pop_front();
    // A queued cancel still uses up its slot and gives nullopt, just as a user closing the dialog
    // would.
    if (!a.chosen)
        return std::nullopt;
    return a.value;
}

std::optional<QColor> ScriptedDialogs::chooseColor(app::ColorDialogRequest& req)
{
    m_colorReqs.push_back(req);
    // The edit lands in the caller's request even when the answer is a cancel or is missing. Any
    // index outside customColors, including the default -1, leaves the colours alone. The copy
    // recorded above keeps the colours as they were before the edit.
    if (m_editIndex >= 0 && m_editIndex < req.customColors.size())
        req.customColors[m_editIndex] = m_editColor;
    if (m_colors.empty()) {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
    const Answer<QColor> a = m_colors.front();
    m_colors.pop_front();
    if (!a.chosen)
        return std::nullopt;
    return a.value;
}

std::optional<QString> ScriptedDialogs::chooseFolder(const app::FolderDialogRequest& req)
{
    m_folderReqs.push_back(req);
    if (m_folders.empty()) {
        ADD_FAILURE() << "unexpected folder dialog: " << req.title.toStdString();
        return std::nullopt;
    }
    const Answer<QString> a = m_folders.front();
    m_folders.pop_front();
    if (!a.chosen)
        return std::nullopt;
    return a.value;
}

} // namespace testenv
