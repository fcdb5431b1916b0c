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

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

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
    s.timeLeft = false;
    s.fileNamePattern = false;
    s.overwriteBox = false;
    s.fullTagForm = false;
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

    connect(cAudioJoin1, &cAudioJoin::Progress, this, &g_frmJoiner::cAudioJoin1_Progress);
    connect(cAudioJoin1, &cAudioJoin::Done, this, &g_frmJoiner::cAudioJoin1_Done);
    connect(cAudioJoin1, &cAudioJoin::Aborted, this, &g_frmJoiner::cAudioJoin1_Aborted);
    connect(cAudioJoin1, &cAudioJoin::Error, this, &g_frmJoiner::cAudioJoin1_Error);
}

g_frmJoiner::~g_frmJoiner()
{
    cAudioJoin1->Release();
}

int32_t g_frmJoiner::jobRows() const
{
    return cGrid1->Rows();
}

QString g_frmJoiner::preparingLogLine()
{
    return QStringLiteral("Preparing to join: ") + QString::number(jobRows()) + QStringLiteral(" tracks.");
}

void g_frmJoiner::applyTargetFormat(const QString& formatText)
{
    ApplyTargetFormat(*cAudioJoin1, formatText);
}

void g_frmJoiner::applyTags(const QString& album, const QString& artist, const QString& comment,
                            const QString& genre, const QString& title, const QString& track, const QString& year)
{
    cAudioJoin1->setTagAlbum(album);
    cAudioJoin1->setTagArtist(artist);
    cAudioJoin1->setTagComment(comment);
    cAudioJoin1->setTagGenre(genre);
    cAudioJoin1->setTagTitle(title);
    cAudioJoin1->setTagTrack(track);
    cAudioJoin1->setTagYear(year);
}

void g_frmJoiner::startJob()
{
    JoinFiles();
}

QString g_frmJoiner::GetJoinedFileName(const QString& pattern)
{
    return app::GetJoinedFileName(pattern, cboTargetFormat->currentText(), JobNow(), QLocale());
}

int32_t g_frmJoiner::JoinFiles()
{
    const QString name = GetJoinedFileName(txtJoinedFileName->text());
    // The joined file is one item: its tags take the first row's, and
    // "[TRACK_NUM]" is 1.
    cGrid1->setSelectedRow(1);
    SetID3Tags(1);

    for (int32_t n = cAudioJoin1->GetEntryCount(); n > 0; --n)
        cAudioJoin1->RemoveEntry(1);
    for (int r = 1; r <= jobRows(); ++r) {
        const JobRowCells cells = rowCells(r);
        int32_t start = -1;
        int32_t length = -1;
        if (!IsWholeItem(cells)) {
            start = WholeSeconds(cells.rangeStart).value_or(0);
            length = WholeSeconds(cells.rangeLength).value_or(0);
        }
        cAudioJoin1->AddEntry(cells.file, start, length);
    }

    const QString path = OutputPath(name);
    const QString refusal = CheckOutputPath(txtToPath->currentText(), name, path);
    if (!refusal.isEmpty()) {
        l_bRunError = true;
        const QString line = QStringLiteral("Error: ") + refusal;
        AddLog(line);
        lblCurrentTrack->setText(line);
        return 3;
    }
    if (QFileInfo::exists(path)) {
        AddLog(QStringLiteral("File already exists."));
        const MsgResult answer = MsgBox(QStringLiteral("The file: '") + path + QStringLiteral("' already exists.")
                                            + kCrLf + kCrLf + QStringLiteral("Overwrite it?"),
                                        MsgButtons::YesNoCancel, MsgIcon::Information, QString(), this);
        if (answer == MsgResult::No)
            return 1;
        if (answer != MsgResult::Yes)
            return 2;
        AddLog(QStringLiteral("Overwrite it..."));
    }

    cAudioJoin1->setDestinationFile(path);
    prgTotal->setMax(100 * jobRows());
    setRunning(true);
    lblCurrentTrack->setText(QStringLiteral("Processing..."));
    // Each run names its entries in the log again.
    m_lLastLoggedEntry = 0;
    cAudioJoin1->StartJoin();
    return 0;
}

void g_frmJoiner::cAudioJoin1_Progress(int entry, int percent)
{
    if (percent < 1)
        return;
    prgCurrnet->setValue(percent);
    prgTotal->setValue((entry - 1) * 100 + percent);
    lblFilesToConvert->setText(QStringLiteral("Files: ") + QString::number(entry) + QLatin1Char('/')
                               + QString::number(jobRows()));
    setCaption(g_sProductName + QLatin1Char(' ') + g_sVersion);
    if (entry != m_lLastLoggedEntry) {
        m_lLastLoggedEntry = entry;
        int32_t start = 0;
        int32_t length = 0;
        AddLog(QStringLiteral("Add ") + GetFileName(cAudioJoin1->GetEntry(entry, start, length))
               + QStringLiteral("..."));
    }
}

void g_frmJoiner::cAudioJoin1_Done()
{
    ShowBalloon(QStringLiteral("Done."));
    lblCurrentTrack->setText(QStringLiteral("Done."));
    setRunning(false);
    DoEndEvents();
    AddLog(QStringLiteral("Done."));
    prgCurrnet->setValue(100);
    prgTotal->setValue(100 * jobRows());
}

void g_frmJoiner::cAudioJoin1_Aborted()
{
    setRunning(false);
    AddLog(QStringLiteral("Aborted."));
    lblCurrentTrack->setText(QStringLiteral("Aborted."));
}

void g_frmJoiner::cAudioJoin1_Error(int code, const QString& text)
{
    l_bRunError = true;
    const QString line =
        QStringLiteral("Error: ") + text + QLatin1Char('(') + QString::number(code) + QLatin1Char(')');
    AddLog(line);
    lblCurrentTrack->setText(line);
    setRunning(false);
}

void g_frmJoiner::abortControl()
{
    cAudioJoin1->Abort();
    cAudioJoin1->StopJoin();
}

void g_frmJoiner::releaseControl()
{
    cAudioJoin1->Release();
}

} // namespace app
