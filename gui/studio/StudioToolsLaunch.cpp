#include "gui/studio/StudioToolsLaunch.h"

#include "base/common/AppPaths.h"
#include "base/common/PathHelpers.h"
#include "components/platform/Messages.h"
#include "components/winctl/cGrid.h"
#include "components/editor/cAudioEditor.h"
#include "gui/jobs/g_frmAudioEditorProc.h"
#include "gui/mainwindow/frmMain.h"
#include "gui/studio/StudioConversion.h"
#include "gui/studio/g_frmAudioEditor.h"
#include "gui/studio/g_frmWaveTTS.h"

#include <QFile>
#include <QLineEdit>

namespace app {

void LaunchAudioAnalyser(class frmMain& main)
{
    cGrid& grid = *main.cGrid1;
    const int row = grid.SelectedRow();
    if (row < 1 || row > grid.Rows())
        return;
    auto cell = [&](const char* key) { return grid.Cell(row, grid.ColumnIndex(QLatin1String(key))).Text(); };
    const QString sourceFile = cell("COL_FILE");
    const QString itemName = cell("Item Name");

    main.setMousePointer(Form::vbHourglass);
    class g_frmAudioEditor& window = g_frmAudioEditor(&main);
    window.Load();
    main.g_bAbortedAudioEditor = false;
    g_frmAudioEditorProc::abortedFlag() = false;

    QString path = sourceFile;
    bool ready = true;
    if (GetExtension(sourceFile).toUpper() != QLatin1String("WAV")) {
        main.setMousePointer(Form::vbHourglass);
        path = ProgramFolder() + QStringLiteral("/tmpeditor.wav");
        // The file of an earlier item must never stand in for this one.
        QFile::remove(path);
        const OneFileConversion converted = ConvertOneFile(sourceFile, path, std::nullopt, &main);
        ready = converted.made;
        if (!ready && !converted.error.isEmpty())
            MsgBox(QStringLiteral("The item \"") + itemName
                       + QStringLiteral("\" could not be prepared for the Audio Analyser: ") + converted.error,
                   MsgButtons::OK, MsgIcon::Information, QString(), &main);
    }

    if (ready && !g_frmAudioEditorProc::abortedFlag()) {
        window.txtWavFile->setText(path);
        window.cAudioEditor1->OpenFile(path);
        window.setCaption(itemName);
        main.setMousePointer(Form::vbDefault);
        window.ShowModal();
    }
    main.setMousePointer(Form::vbDefault);
    // A window that was shown has unloaded itself; one that was not stays
    // loaded and hidden for the next launch.
    if (!window.IsLoaded())
        delete &window;
}

void LaunchTextToSpeech(class frmMain& main)
{
    main.setMousePointer(Form::vbHourglass);
    auto* window = new class g_frmWaveTTS(&main);
    window->Load();
    window->ShowModal();
    main.setMousePointer(Form::vbDefault);
    delete window;
}

} // namespace app
