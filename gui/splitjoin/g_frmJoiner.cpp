/*
 * Defines the Audio Joiner as a JobWindow. joinerSpec supplies its texts and flags, and the
 * constructor adds the name box and wires its own cAudioJoin in through JobControlOver steps.
 * jobItems turns all grid rows into a single JobItem, and JoinFiles runs the base ConvertTracks
 * and maps the outcome to a code. Join progress is re-emitted as job progress, and logEntry names
 * each entry once as the run reaches it.
 */
#include "gui/splitjoin/g_frmJoiner.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/join/cAudioJoin.h"
#include "components/platform/Messages.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "base/common/AppIdentity.h"
#include "base/common/PathHelpers.h"
#include "base/settings/TargetFormatSettings.h"
#include "base/splitjoin/SplitJoinRules.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

JobWindowSpec g_frmJoiner::joinerSpec()
{
    JobWindowSpec s;
    s.title = QStringLiteral("Audio Joiner");
    s.iconName = QStringLiteral("colors");
    s.widthTwips = 8340;
    s.heightTwips = 7890;
    s.settingsTabCaption = QStringLiteral("Joiner Options") + QString(8, QLatin1Char(' '));
    s.settingsTabImage = 64;
    s.startCaption = QStringLiteral("Join");
    s.jobVerb = QStringLiteral("join");
    s.timeLeft = false;
    s.fileNamePattern = false;
    s.overwriteBox = false;
    s.fullTagForm = false;
    s.busyPointer = false;
    s.titleCaptionDuringRun = true;
    s.errorOnLabel = true;
    s.work = JobKind::Joined;
    s.boldFileCount = true;
    s.playSoundCaption = QStringLiteral("Play sound");
    s.noticeAppCaption = QStringLiteral("Notice application ");
    return s;
}

QString g_frmJoiner::defaultJoinedFileName()
{
    return QStringLiteral("Joined_File-[date]-[time].[dest_extension]");
}

g_frmJoiner::g_frmJoiner(QWidget* owner) : JobWindow(joinerSpec(), owner), cAudioJoin1(new cAudioJoin(this))
{
    // The name box takes the pattern list's place, under the same heading
    // and "Parameters" link; there is no "Set as default" for it.
    lblFileNameFormat->setVisible(true);
    lblParameters->setVisible(true);
    txtJoinedFileName = new QLineEdit(defaultJoinedFileName(), TabSettings);
    placeTwips(txtJoinedFileName, 360, 2880, 6465, 315);
    nameHeadingsLabel4And5(Label4, Label5);

    cAudioJoin& c = *cAudioJoin1;
    JobControlSteps steps;
    // The source step empties the control's list by calling RemoveEntry(1) once per entry counted
    // at the start (three calls for three entries). It then adds the pieces in row order. The
    // lambdas capture c by reference, and c stays alive until the destructor releases it.
    steps.source = [&c](const JobItem& item) {
        for (int32_t n = c.GetEntryCount(); n > 0; --n)
            c.RemoveEntry(1);
        for (const JobPiece& piece : item.pieces)
            c.AddEntry(piece.file, piece.start, piece.length);
    };
    steps.start = [&c] { c.StartJoin(); };
    steps.afterAbort = [&c] { c.StopJoin(); };
    auto control = std::make_unique<JobControlOver<cAudioJoin>>(c, std::move(steps));
    // The raw pointer is taken before the unique_ptr is moved into setJobControl, because control
    // is empty after the move.
    IJobControl* job = control.get();
    connect(cAudioJoin1, &cAudioJoin::Progress, job,
            [job](int entry, int percent) { emit job->Progress(percent, entry); });
    setJobControl(std::move(control));
    connect(&run(), &JobRun::progress, this, [this](const JobItem& item, int, int entry) { logEntry(item, entry); });
}

g_frmJoiner::~g_frmJoiner()
{
    cAudioJoin1->Release();
}

QString g_frmJoiner::GetJoinedFileName(const QString& pattern)
{
    return app::GetJoinedFileName(pattern, cboTargetFormat->currentText(), JobNow(), QLocale());
}

void g_frmJoiner::ConvertTracks()
{
    JoinFiles();
}

int32_t g_frmJoiner::JoinFiles()
{
    // Resetting lets entry 1 be logged again in each new run.
    m_lLastLoggedEntry = 0;
    JobWindow::ConvertTracks();
    // Returns 0 while the join runs. Otherwise it returns 2 only when the overwrite answer was
    // Cancel, and 1 in every other case.
    if (IsJobRunning())
        return 0;
    return run().overwriteAnswer() == IJobRunHandler::Overwrite::Cancel ? 2 : 1;
}

void g_frmJoiner::logEntry(const JobItem& item, int entry)
{
    // Entries are 1-based into pieces, so entry 2 names pieces[1]. Out-of-range entries and
    // repeats of the last logged one are skipped.
    if (entry < 1 || entry == m_lLastLoggedEntry || entry > item.pieces.size())
        return;
    m_lLastLoggedEntry = entry;
    AddLog(QStringLiteral("Add ") + GetFileName(item.pieces.at(entry - 1).file) + QStringLiteral("..."));
}

bool g_frmJoiner::jobItems(QList<JobItem>& items, int& barMaximum)
{
    // One item: its tags take the first row's, and "[TRACK_NUM]" is 1.
    JobItem joined;
    for (int r = 1; r <= cGrid1->Rows(); ++r) {
        const JobRowCells cells = rowCells(r);
        JobPiece piece;
        piece.file = cells.file;
        // Whole rows keep the piece's default start and length. For ranged rows, a value that
        // WholeSeconds cannot read becomes 0.
        if (!IsWholeItem(cells)) {
            piece.start = WholeSeconds(cells.rangeStart).value_or(0);
            piece.length = WholeSeconds(cells.rangeLength).value_or(0);
        }
        joined.pieces << piece;
    }
    // With no rows, the source stays empty.
    joined.source = joined.pieces.isEmpty() ? QString() : joined.pieces.first().file;
    joined.outputName = GetJoinedFileName(txtJoinedFileName->text());
    // Allows 100 units per row, so 4 rows give 400.
    barMaximum = 100 * cGrid1->Rows();
    items << joined;
    return true;
}

void WriteAudioJoinerLaunch(g_frmJoiner& window, IJobSource& main)
{
    cGrid& items = main.itemsGrid();
    // The header counts the marked rows of the main grid, and CopyGridRows then fills this
    // window's grid from it.
    WriteLaunchHeader(window, main, QString::number(CountMarkedRows(items)) + QStringLiteral(" items to join."));
    CopyGridRows(items, *window.cGrid1, true);
}

} // namespace app
