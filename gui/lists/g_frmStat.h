#pragma once
// The add-files window "Add Files": turns paths into new rows at the end of
// the main window's items grid, one converter probe per file, with a
// progress bar and Cancel. It is modal to the main window while it adds, so
// the grid and the selected list cannot change under it.
//
//   app::g_frmStat().Load();
//   app::g_frmStat().AddFilesToList(paths, main.itemsGrid(), main);   // main: IMainWindowHost
//   app::g_frmStat().Unload();      // it has unloaded itself by then
//   then the caller saves the list and shows its totals (frmMain::AddPathsToList).
#include <QStringList>

#include "components/platform/Form.h"

class QLabel;
class QPushButton;

namespace app {

class cAudioConverter;
class cGrid;
class cProgressBar;
class IMainWindowHost;

// The cancel flag of the add-files window.
inline bool g_bCancelAdding = false;

class g_frmStat : public Form {
    Q_OBJECT
public:
    explicit g_frmStat(QWidget* owner = nullptr);

    void AddFilesToList(const QStringList& files, cGrid* grid, IMainWindowHost& main);
    // True when the name's extension is one of the supported audio formats
    // (exact, without case), or it has none.
    static bool SupportAudioFile(const QString& path);
    static QString getLegaName(const QString& name);

    void cmdCancel_Click();

    QLabel* lblStat;
    cProgressBar* cProgressBar1;
    QPushButton* cmdCancel;
    cAudioConverter* cAudioConverter1;

signals:
    // A file's turn has come (1-based), before it is tested.
    void FileStarted(int index, const QString& path);

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    bool m_adding = false;
};

// The one add-files window (created on first use, not loaded).
class g_frmStat& g_frmStat();

} // namespace app
