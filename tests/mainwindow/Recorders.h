#pragma once
// Recorders for the dispatcher's tests: the tool-window factory and the
// list operations, each installed for its lifetime.
#include <QStringList>
#include <functional>

#include "components/platform/Form.h"
#include "components/winctl/cGrid.h"
#include "gui/mainwindow/ListOperations.h"
#include "gui/mainwindow/ToolWindows.h"
#include "gui/mainwindow/frmMain.h"

namespace mainwintest {

// Records every window asked for. By default it makes no window (the launch
// then opens nothing); passOn hands the request to the production factory,
// make builds a window of the test's own.
class RecordingToolWindows final : public app::ToolWindowFactory {
public:
    RecordingToolWindows() { app::setToolWindowFactory(this); }
    ~RecordingToolWindows() override { app::setToolWindowFactory(nullptr); }
    RecordingToolWindows(const RecordingToolWindows&) = delete;
    RecordingToolWindows& operator=(const RecordingToolWindows&) = delete;

    // The analyser and Text To Speech launch themselves: recorded here,
    // run only when passing on.
    bool runOwnLaunch(const QString& key, class app::frmMain& main) override
    {
        if (!app::LaunchesItself(key))
            return false;
        keys << key;
        if (passOn)
            production.runOwnLaunch(key, main);
        return true;
    }

    app::Form* createToolWindow(const QString& key, QWidget* owner) override
    {
        keys << key;
        if (make)
            return make(key, owner);
        return passOn ? production.createToolWindow(key, owner) : nullptr;
    }

    QStringList keys;
    bool passOn = false;
    std::function<app::Form*(const QString&, QWidget*)> make;
    app::ProductionToolWindows production;
};

// Records the calls, in order, as "Name(arguments)". The counts read the
// real items grid, as the default operations do.
class RecordingListOperations final : public app::ListOperations {
public:
    explicit RecordingListOperations(class app::frmMain& window) : m_window(window) { window.setListOperations(this); }
    ~RecordingListOperations() override { m_window.setListOperations(nullptr); }
    RecordingListOperations(const RecordingListOperations&) = delete;
    RecordingListOperations& operator=(const RecordingListOperations&) = delete;

    void StopPreview() override { calls << "StopPreview"; }
    void GetFileInfoToGridInfo() override { calls << "GetFileInfoToGridInfo"; }
    void MarkAllItems(bool mark) override { calls << QStringLiteral("MarkAllItems(%1)").arg(mark ? "true" : "false"); }
    void ReplaceRow(int offset) override { calls << QStringLiteral("ReplaceRow(%1)").arg(offset); }
    void SaveGridToFile() override { calls << "SaveGridToFile"; }
    void AddFiles() override
    {
        calls << "AddFiles";
        if (onAddFiles)
            onAddFiles();
    }
    void cGrid1_DblClick(int row, int col) override { calls << QStringLiteral("cGrid1_DblClick(%1,%2)").arg(row).arg(col); }
    void StartDeferredRemoval(const QString& mode) override { calls << "StartDeferredRemoval(" + mode + ")"; }
    void DoClearTheList() override { calls << "DoClearTheList"; }
    void SelectFirstAudioCD() override { calls << "SelectFirstAudioCD"; }
    void ReleaseControls() override { calls << "ReleaseControls"; }
    QString GetTotalTime(bool markedOnly) override { return markedOnly ? markedSeconds : QStringLiteral("0"); }
    QString GetTotalSize(bool markedOnly) override { return markedOnly ? markedSize : QString(); }

    // The calls other than the preview stop and the tail.
    QStringList commands() const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c != QLatin1String("StopPreview") && c != QLatin1String("GetFileInfoToGridInfo"))
                out << c;
        return out;
    }
    int count(const QString& call) const { return int(calls.count(call)); }

    QStringList calls;
    std::function<void()> onAddFiles;
    QString markedSeconds = QStringLiteral("0");
    QString markedSize;

private:
    class app::frmMain& m_window;
};

// Fills the items grid with rows: their item names, files, and marks.
inline void fillRows(app::cGrid& grid, const QStringList& names, const QList<bool>& marks = {})
{
    grid.Clear();
    const int inc = grid.ColumnIndex("Inc");
    const int name = grid.ColumnIndex("Item Name");
    const int file = grid.ColumnIndex("COL_FILE");
    for (int i = 0; i < names.size(); ++i) {
        const int row = i + 1;
        grid.SetCell(row, inc, QVariant(), 0, marks.value(i, false) ? 1 : 0);
        grid.SetCell(row, name, names[i]);
        grid.SetCell(row, file, "/music/" + names[i]);
    }
    if (!names.isEmpty())
        grid.setSelectedRow(1);
}

} // namespace mainwintest
