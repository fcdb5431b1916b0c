/*
 * Starts the Audio Analyser on the items grid's selected row and starts Text To Speech; both block
 * until their window closes. A non-WAV item is first converted into a temporary WAV in the program
 * folder, and the analyser opens only if that conversion produced the file. The analyser window
 * comes from its shared accessor, so one left hidden by a failed preparation is reused next time.
 */
#include "gui/studio/StudioToolsLaunch.h"

#include "base/common/AppPaths.h"
#include "base/common/PathHelpers.h"
#include "components/platform/Messages.h"
#include "components/winctl/cGrid.h"
#include "components/editor/cAudioEditor.h"
#include "gui/jobs/g_frmAudioEditorProc.h"
#include "gui/common/MainWindowHost.h"
#include "gui/studio/StudioConversion.h"
#include "gui/studio/g_frmAudioEditor.h"
#include "gui/studio/g_frmWaveTTS.h"

#include <QFile>
#include <QLineEdit>

namespace app {

void LaunchAudioAnalyser(IMainWindowHost& main)
{
    cGrid& grid = *main.itemsGrid();
    const int row = grid.SelectedRow();
    // Grid rows count from 1, so a row outside 1 to Rows() means nothing is selected and the
    // launch does nothing.
    if (row < 1 || row > grid.Rows())
        return;
    auto cell = [&](const char* key) { return grid.Cell(row, grid.ColumnIndex(QLatin1String(key))).Text(); };
    const QString sourceFile = cell("COL_FILE");
    const QString itemName = cell("Item Name");

    main.setBusy(true);
    class g_frmAudioEditor& window = g_frmAudioEditor(main.window());
    window.Load();
    // Both aborted flags are cleared before any conversion, so a flag left over from an earlier
    // launch cannot stop this one.
    main.abortedAudioEditor() = false;
    g_frmAudioEditorProc::abortedFlag() = false;

    QString path = sourceFile;
    bool ready = true;
    // The extension is compared in upper case: "song.Wav" opens directly, while "song.mp3" goes
    // through the conversion.
    if (GetExtension(sourceFile).toUpper() != QLatin1String("WAV")) {
        main.setBusy(true);
        path = ProgramFolder() + QStringLiteral("/tmpeditor.wav");
        // The file of an earlier item must never stand in for this one.
        QFile::remove(path);
        const OneFileConversion converted = ConvertOneFile(sourceFile, path, std::nullopt, main.window());
        ready = converted.made;
        if (!ready && !converted.error.isEmpty())
            MsgBox(QStringLiteral("The item \"") + itemName
                       + QStringLiteral("\" could not be prepared for the Audio Analyser: ") + converted.error,
                   MsgButtons::OK, MsgIcon::Information, QString(), main.window());
    }

    if (ready && !g_frmAudioEditorProc::abortedFlag()) {
        window.txtWavFile->setText(path);
        window.cAudioEditor1->OpenFile(path);
        window.setCaption(itemName);
        main.setBusy(false);
        window.ShowModal();
    }
    main.setBusy(false);
    // A window that was shown has unloaded itself; one that was not stays
    // loaded and hidden for the next launch.
    if (!window.IsLoaded())
        delete &window;
}

void LaunchTextToSpeech(IMainWindowHost& main)
{
    main.setBusy(true);
    auto* window = new class g_frmWaveTTS(main.window());
    window->Load();
    window->ShowModal();
    main.setBusy(false);
    // Unlike the analyser, the Text To Speech window is created afresh for each launch and deleted
    // as soon as its modal show returns.
    delete window;
}

} // namespace app
