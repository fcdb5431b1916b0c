/*
 * Adds files as new rows at the end of the main window's items grid, showing a progress bar and a
 * Cancel button while it works. Form_Load clears the shared flag g_bCancelAdding, and Cancel, the
 * close box and Form_Unload set it. AddFilesToList makes the window modal to the main window and
 * prefilters the paths. It then starts probing the accepted paths on worker threads and takes each
 * file in order. Between files it checks the flag. At the end it tells the main window and unloads
 * itself. m_adding decides whether the close box cancels the run or closes the window.
 */
#include "gui/lists/g_frmStat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "base/common/FileHelpers.h"
#include "base/common/PathHelpers.h"
#include "base/common/SupportedFormats.h"
#include "base/common/TimeSizeHelpers.h"
#include "base/lists/ItemsListFile.h"
#include "base/lists/ListTotals.h"
#include "base/settings/ProgramOptions.h"
#include "components/converter/SourcePrefetch.h"
#include "components/converter/cAudioConverter.h"
#include "components/platform/Messages.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/StdFont.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cProgressBar.h"
#include "components/winctl/cStatusBar.h"
#include "gui/common/MainWindowHost.h"

namespace app {
namespace {

// Each of the four twip values is converted to pixels separately.
void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace

g_frmStat::g_frmStat(QWidget* owner) : Form(owner)
{
    setObjectName(QStringLiteral("g_frmStat"));
    setCaption(QStringLiteral("Add Files"));
    setFont(StdFont(QStringLiteral("Tahoma"), 8.25).toQFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(7125), TwipsToPixels(1305));
    lblStat = new QLabel(QStringLiteral("Adding"), this);
    placeTwips(lblStat, 240, 120, 6615, 195);
    cProgressBar1 = new cProgressBar(this);
    placeTwips(cProgressBar1, 240, 360, 6615, 375);
    cProgressBar1->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    placeTwips(cmdCancel, 5520, 840, 1335, 375);
    connect(cmdCancel, &QPushButton::clicked, this, &g_frmStat::cmdCancel_Click);
    cAudioConverter1 = new cAudioConverter(this);
}

void g_frmStat::Form_Load()
{
    SetFormIcon(this, QStringLiteral("replace2"), true);
    // Form_Unload leaves the flag set, so it must be cleared here, before AddFilesToList runs, or
    // the next run would stop at its first file.
    g_bCancelAdding = false;
}

// While files are being added, the close box only asks the loop to stop and the close is refused.
// The loop then unloads the window itself once m_adding is false. Any other close goes ahead.
void g_frmStat::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The close box while files are added is Cancel; the loop ends the window.
    if (m_adding && unloadMode == FromControlMenu) {
        g_bCancelAdding = true;
        cancel = 1;
    }
}

void g_frmStat::Form_Unload(int&)
{
    cAudioConverter1->Release();
    // Setting the flag here stops a loop that is still running before the next file, because the
    // loop checks it after processEvents.
    g_bCancelAdding = true;
}

void g_frmStat::cmdCancel_Click() { g_bCancelAdding = true; }

// Only the file name is tested, so the folders in the path play no part.
bool g_frmStat::SupportAudioFile(const QString& path) { return app::SupportAudioFile(GetFileName(path)); }

QString g_frmStat::getLegaName(const QString& name) { return app::getLegaName(name); }

void g_frmStat::AddFilesToList(const QStringList& files, cGrid* grid, IMainWindowHost& main)
{
    const int n = int(files.size());
    m_adding = true;
    // 1. Modal to the main window: its grid and list stay as they are.
    setOwner(main.window());
    setWindowModality(Qt::WindowModal);
    CentreOnOwner();
    Show();

    // 2. - 3.
    cProgressBar1->setMin(1);
    // The bar's value is set to i after the i-th file is handled. With 3 files the range is 1..4
    // and the values go 1, 2, 3.
    cProgressBar1->setMax(n + 1);
    cProgressBar1->setValue(1);
    // Drawing stays off while the rows are filled and is turned back on after the loop.
    grid->setRedraw(false);
    // New rows follow the existing ones. The n-th accepted file goes to row r0 + n.
    const int r0 = grid->Rows();
    int accepted = 0;

    auto col = [grid](const char* key) { return grid->ColumnIndex(QLatin1String(key)); };
    // The test each file must pass: a supported extension, not empty, not a folder.
    auto passesTest = [this](const QString& path) {
        const QFileInfo info(path);
        bool passes = SupportAudioFile(path);
        if (passes && info.exists())
            passes = info.size() > 0 && !IsFolder(path);
        return passes;
    };
    // The files that pass are probed ahead on worker threads; each one is
    // still taken, and its row made, here in the files' order.
    QStringList toProbe;
    toProbe.reserve(n);
    for (const QString& path : files)
        toProbe << (passesTest(path) ? path : QString());
    conv::SourcePrefetch prefetch(toProbe);
    for (int i = 1; i <= n; ++i) {
        // Let Cancel, the close box and repaints in between two files.
        QCoreApplication::processEvents();
        if (g_bCancelAdding)
            break;
        const QString& path = files[i - 1];
        emit FileStarted(i, path);

        const QFileInfo info(path);
        // The same test as the prefilter decides here. A refused file only moves the progress bar
        // on.
        if (!passesTest(path)) {
            cProgressBar1->setValue(i);
            continue;
        }

        ++accepted;
        if (cAudioConverter1->LoadSourceInfo(path, prefetch, i - 1) != 0) {
            MsgBox(QStringLiteral("Cannot add ") + path, MsgButtons::OK, MsgIcon::Information, QString(), this);
            // The failed file gives its row back, so the next accepted file takes that row number
            // and the grid has no gap.
            --accepted;
            cProgressBar1->setValue(i);
            continue;
        }

        // For example, with r0 = 5: A passes and goes to row 6, B fails the test, C passes and
        // goes to row 7.
        const int row = r0 + accepted;
        lblStat->setText(QStringLiteral("Adding ") + path);
        setCaption(QStringLiteral("Adding ") + path);
        // A file that does not exist gets a size of 0 bytes.
        const qint64 bytes = info.exists() ? info.size() : 0;
        const qint64 seconds = RoundedSeconds(cAudioConverter1->SrcDuration());
        // Icon 1 in the "Inc" cell is what the mark counts read, so each new row starts marked.
        grid->SetCell(row, col("Inc"), QString(), cGrid::kSingleLineEllipsis, 1);
        grid->SetCell(row, col("Type"), QString(), cGrid::kSingleLineEllipsis, 3);
        grid->SetCell(row, col("Item Name"), getLegaName(GetFileName(path)));
        grid->SetCell(row, col("Time"), cAudioConverter1->FormatTime(qint32(seconds)));
        grid->SetCell(row, col("Size"), FormatFileSize(double(bytes)));
        grid->SetCell(row, col("COL_FILE"), path);
        grid->SetCell(row, col("Created"), GetFileDate(path));
        grid->SetCell(row, col("Range"), QStringLiteral("All"));
        grid->SetCell(row, col("COL_RANGE_ALL"), QStringLiteral("1"));
        grid->SetCell(row, col("COL_BYTES_SIZE"), QString::number(bytes));
        QStringList tags;
        if (g_bCopyID3FromSource) {
            cAudioConverter1->LoadSourceTags(path);
            // The tags are paired with TagColumnKeys() by position, so this order (album, artist,
            // comment, genre, year, title, track) and the order of the keys must agree. The same
            // goes for the list in the else branch.
            tags = {cAudioConverter1->TagAlbum(), cAudioConverter1->TagArtist(), cAudioConverter1->TagComment(),
                    cAudioConverter1->TagGenre(), cAudioConverter1->TagYear(),   cAudioConverter1->TagTitle(),
                    cAudioConverter1->TagTrack()};
        } else {
            tags = {g_sTagAlbum, g_sTagArtist, g_sTagComment, g_sTagGenre, g_sTagYear, g_sTagSong, g_sTagTrack};
        }
        const QStringList& keys = TagColumnKeys();
        for (int t = 0; t < keys.size(); ++t)
            grid->SetCell(row, grid->ColumnIndex(keys[t]), tags[t]);
        // The source is closed before the next file is probed.
        cAudioConverter1->CloseSourceInfo();
        cProgressBar1->setValue(i);
    }

    // 5. - 6.
    grid->setRedraw(true);
    if (grid->Rows() > 0)
        grid->setSelectedRow(g_bSelectTheLastItem ? grid->Rows() : 1);
    main.rowsAdded();
    // 7.
    m_adding = false;
    Unload();
}

// The window is created on first use. Because QPointer becomes null when the window is deleted,
// the next call builds a fresh one.
class g_frmStat& g_frmStat()
{
    static QPointer<class g_frmStat> window;
    if (!window)
        window = new class g_frmStat();
    return *window;
}

} // namespace app
