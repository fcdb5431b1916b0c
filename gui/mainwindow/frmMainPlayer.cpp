// The preview player of the main window: playing the selected item, pause,
// resume, stop and restart, the bold row and node of the item playing, the
// "Main" panel, the position slider and clock labels, the graphs, and the
// move to the next marked item when a file has ended.
//
// The player (cPlayer1) does the playing on threads of its own; everything
// here runs on the UI thread. Its PlayDone always arrives as an event of its
// own, also after a Stop, so the end-of-playback handler may run after
// StopPlay (the playing node is gone: it stops early) or while a restart is
// pending (it does not go on with the next item).
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>

#include "base/common/FileHelpers.h"
#include "base/mainwindow/PreviewRules.h"
#include "base/settings/ProgramOptions.h"
#include "components/cdrip/CdTrackPlayerSource.h"
#include "components/graph/cAudioGraph.h"
#include "components/platform/Messages.h"
#include "components/platform/Timer.h"
#include "components/player/PlayerSource.h"
#include "components/player/cPlayer.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cToolbar.h"
#include "gui/mainwindow/frmMain.h"

namespace app {
namespace {

const QString kPlay = QStringLiteral("Play");
const QString kPause = QStringLiteral("Pause");
const QString kStop = QStringLiteral("Stop");
const QString kMainPanel = QStringLiteral("Main");
const QString kZeroTime = QStringLiteral("0:00:00");

// Whether the item's source is there: a file, or for a CD track the drive
// (device or disc image) that holds it; the player tells whether the track
// itself can be read.
bool sourceExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (isCdTrackPath(path) && cdrip::cdTrackDriveExists(path))
        return true;
    return FileExists(path) && QFileInfo(path).isFile();
}

} // namespace

void frmMain::createPlayerParts()
{
    cPlayer1 = new cPlayer(this);
    tmSlider = new cTimer(200, false, this);
    tmrAudioData = new cTimer(100, false, this);
    tmrPlayer = new cTimer(200, false, this);
    connect(cPlayer1, &cPlayer::PlayDone, this, &frmMain::cPlayer1_PlayDone);
    connect(tmSlider, &cTimer::Timer, this, &frmMain::tmSlider_Timer);
    connect(tmrAudioData, &cTimer::Timer, this, &frmMain::tmrAudioData_Timer);
    connect(tmrPlayer, &cTimer::Timer, this, &frmMain::tmrPlayer_Timer);
    connect(tlbrPlayButtons, &cToolbar::ButtonClick, this, &frmMain::tlbrPlayButtons_ButtonClick);
    connect(cSlider1, &cSlider::ScrollStart, this, &frmMain::cSlider1_ScrollStart);
    connect(cSlider1, &cSlider::ScrollEnd, this, &frmMain::cSlider1_ScrollEnd);

    // CD tracks play through the CD control.
    cdrip::registerCdTrackPlayback();
    // The info grid reads a file's rate, channels and bit rate from this
    // window's player.
    QPointer<class frmMain> self(this);
    setItemFileFacts([self](const QString& path) {
        ItemFileFacts facts;
        if (self && !path.isEmpty() && self->cPlayer1->LoadFile(path) == 0) {
            facts.samplesPerSec = self->cPlayer1->SamplesPerSec();
            facts.channels = self->cPlayer1->Channels();
            facts.bitrate = self->cPlayer1->Bitrate();
        }
        return facts;
    });
}

void frmMain::setMainPanel(const char* text, int icon)
{
    cStatusBar1->setPanelText(kMainPanel, QString::fromLatin1(text));
    cStatusBar1->setPanelIcon(kMainPanel, icon);
}

bool frmMain::IsPreviewPlaying() const { return cPlayer1->IsPlaying(); }

// --- play, stop ------------------------------------------------------------------

void frmMain::StartPlay()
{
    preview::StartPlayState state;
    state.rows = cGrid1->Rows();
    state.paused = cPlayer1->IsPaused();
    state.playing = cPlayer1->IsPlaying();
    state.restartPending = tmrPlayer->Enabled();
    switch (preview::DecideStartPlay(state)) {
    case preview::StartPlayAction::Nothing:
        return;
    case preview::StartPlayAction::Resume:
        cPlayer1->Resume();
        tlbrPlayButtons->setButtonChecked(kPause, false);
        return;
    case preview::StartPlayAction::StopAndRestart:
        // The tick plays the row selected by then, from its beginning.
        cPlayer1->Stop();
        tmrPlayer->setEnabled(true);
        return;
    case preview::StartPlayAction::PlaySelected:
        break;
    }

    const int row = cGrid1->SelectedRow();
    const QString path = cGrid1->Cell(row, cGrid1->ColumnIndex(QStringLiteral("COL_FILE"))).Text();
    if (!sourceExists(path)) {
        MsgBox(preview::MissingFileMessage(path), MsgButtons::OK, MsgIcon::Information, QString(), this);
        // Reloading the list leaves the item out (its record is kept in the file).
        cTreeView1_NodeClick(cTreeView1->SelectedNode());
        return;
    }

    if (cPlayer1->Play(path, g_lPlayDevice) != 0)
        return; // nothing plays, nothing changes

    setMainPanel(preview::kMainPanelPlaying, preview::kMainPanelPlayingIcon);
    const int32_t length = preview::RoundedSeconds(cPlayer1->Length());
    cSlider1->setMax(preview::SliderMaxForLength(cPlayer1->Length()));
    m_cPlayingNode = cTreeView1->SelectedNode();
    m_cPlayingNode.setBold(true);
    lbTotalLengthSec->setText(cPlayer1->FormatTime(length));
    tmSlider->setEnabled(true);
    tmrAudioData->setEnabled(true);
    SetRowBold(row, true);
}

void frmMain::StopPreview()
{
    if (cPlayer1->IsPaused())
        cPlayer1->Resume();
    if (cPlayer1->IsPlaying())
        StopPlay();
}

void frmMain::StopPlay()
{
    tlbrPlayButtons->setButtonEnabled(kPlay, true);
    tlbrPlayButtons->setButtonChecked(kPause, false);
    if (!cPlayer1->IsPlaying())
        return;
    tmrAudioData->setEnabled(false);
    cPlayer1->Stop();
    cAudioGraphFreq->Clear();
    cAudioGraphAmp->Clear();
    m_cPlayingNode.setBold(false);
    m_cPlayingNode = cTreeNode();
    tmSlider->setEnabled(false);
}

void frmMain::tlbrPlayButtons_ButtonClick(int index)
{
    const QString key = tlbrPlayButtons->ButtonKey(index);
    if (key == kPlay) {
        StartPlay();
    } else if (key == kPause) {
        if (!cPlayer1->IsPlaying())
            tlbrPlayButtons->setButtonChecked(kPause, false);
        else if (tlbrPlayButtons->ButtonChecked(kPause))
            cPlayer1->Pause();
        else
            cPlayer1->Resume();
    } else if (key == kStop) {
        StopPreview();
    }
}

// --- the end of a playback ----------------------------------------------------------

void frmMain::cPlayer1_PlayDone()
{
    tmrAudioData->setEnabled(false);
    tmSlider->setEnabled(false);
    cSlider1->setValue(0);
    cAudioGraphFreq->Clear();
    cAudioGraphAmp->Clear();
    lblCurrentPositionSec->setText(kZeroTime);
    StopPreview();
    setMainPanel(preview::kMainPanelReady, preview::kMainPanelReadyIcon);
    SetRowUnBold();
    // The tree shows the node's bold state going.
    cTreeView1->view()->viewport()->update();
    if (!m_cPlayingNode)
        return;
    m_cPlayingNode.setBold(false);

    preview::PlayDoneState state;
    state.hadPlayingNode = true;
    state.goToNextItem = g_bGoToNextItem;
    state.restartPending = tmrPlayer->Enabled();
    state.selectedRow = cGrid1->SelectedRow();
    state.rows = cGrid1->Rows();
    const int inc = cGrid1->ColumnIndex(QStringLiteral("Inc"));
    state.isMarked = [this, inc](int32_t row) { return cGrid1->Cell(row, inc).IconIndex() == 1; };
    const int32_t next = preview::NextRowAfterPlayDone(state);
    if (next < 1)
        return;
    cGrid1->setSelectedRow(next);
    StartPlay();
}

// --- the item's length while idle ----------------------------------------------------

void frmMain::LoadSelectedIntoPlayer()
{
    if (cGrid1->Rows() == 0)
        return;
    const QString path =
        cGrid1->Cell(cGrid1->SelectedRow(), cGrid1->ColumnIndex(QStringLiteral("COL_FILE"))).Text();
    if (path.isEmpty() || cPlayer1->IsPlaying())
        return;
    if (!sourceExists(path) || cPlayer1->LoadFile(path) != 0)
        return;
    lbTotalLengthSec->setText(cPlayer1->FormatTime(preview::RoundedSeconds(cPlayer1->Length())));
    lblCurrentPositionSec->setText(kZeroTime);
}

void frmMain::showEmptyListLength()
{
    // An empty list has no item whose length could show; a preview that
    // still plays keeps its own.
    if (cPlayer1 && cPlayer1->IsPlaying())
        return;
    lbTotalLengthSec->setText(kZeroTime);
    lblCurrentPositionSec->setText(kZeroTime);
}

// --- timers and slider ------------------------------------------------------------------

void frmMain::tmSlider_Timer()
{
    cSlider1->setValue(cPlayer1->GetPosition());
    lblCurrentPositionSec->setText(cPlayer1->FormatTime(cPlayer1->GetPosition()));
}

void frmMain::tmrAudioData_Timer()
{
    if (!cPlayer1->IsPlaying())
        return;
    cAudioGraphAmp->SetData(cPlayer1->AudioData());
    cAudioGraphAmp->Draw();
    cAudioGraphFreq->SetData(cPlayer1->AudioData());
    cAudioGraphFreq->Draw();
}

void frmMain::tmrPlayer_Timer()
{
    tmrPlayer->setEnabled(false);
    StartPlay();
}

void frmMain::cSlider1_ScrollStart(int)
{
    // The thumb follows the user alone until the drag ends.
    if (cPlayer1->IsPlaying())
        tmSlider->setEnabled(false);
}

void frmMain::cSlider1_ScrollEnd(int)
{
    if (!cPlayer1->IsPlaying())
        return;
    cPlayer1->Seek(cSlider1->Value());
    tmSlider->setEnabled(true);
}

// --- row fonts ---------------------------------------------------------------------------

void frmMain::SetRowBold(int row, bool bold)
{
    const StdFont font(QStringLiteral("Tahoma"), 8, bold);
    for (int c = 1; c <= cGrid1->Columns(); ++c)
        cGrid1->setCellFont(row, c, font);
}

void frmMain::SetRowUnBold()
{
    const StdFont font(QStringLiteral("Tahoma"), 8, false);
    cGrid1->setRedraw(false);
    for (int r = 1; r <= cGrid1->Rows(); ++r)
        for (int c = 1; c <= cGrid1->Columns(); ++c)
            cGrid1->setCellFont(r, c, font);
    cGrid1->setRedraw(true);
}

} // namespace app
