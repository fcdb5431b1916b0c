#include "gui/splitjoin/g_frmSplitter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "components/converter/IAudioConverter.h"
#include "components/platform/FileNameKey.h"
#include "components/platform/Messages.h"
#include "gui/settings/frmSettingsControls.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "base/common/AppIdentity.h"
#include "base/common/PathHelpers.h"

namespace app {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The split-mode group sits above the frame's format and destination groups.
constexpr int kModeGroupTwips = 1200;
} // namespace

JobWindowSpec g_frmSplitter::splitterSpec()
{
    JobWindowSpec s;
    s.title = QStringLiteral("Audio Splitter");
    s.iconName = QStringLiteral("cut");
    s.widthTwips = 8685;
    s.heightTwips = 7935;
    s.settingsTabCaption = QStringLiteral("Settings") + QString(8, QLatin1Char(' '));
    s.settingsTabImage = 9;
    s.startCaption = QStringLiteral("Split");
    s.timeLeft = false;
    s.fileNamePattern = false;
    s.fullTagForm = false;
    return s;
}

g_frmSplitter::g_frmSplitter(QWidget* owner) : JobWindow(splitterSpec(), owner)
{
    setConverter(MakeAudioConverter());
    // The part loop follows the converter's events itself.
    disconnect(cAudioConverter1, nullptr, this, nullptr);
    connect(cAudioConverter1, &IAudioConverter::Progress, this, &g_frmSplitter::Splitter_Progress);
    connect(cAudioConverter1, &IAudioConverter::Done, this, &g_frmSplitter::Splitter_Done);
    connect(cAudioConverter1, &IAudioConverter::Error, this, &g_frmSplitter::Splitter_Error);
    connect(cAudioConverter1, &IAudioConverter::Aborted, this, &g_frmSplitter::Splitter_Aborted);

    // Make room for the split-mode group at the top of the Settings page.
    for (QWidget* child : TabSettings->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->x(), child->y() + TwipsToPixels(kModeGroupTwips));
    placeTwips(chkOverWrite, 3700, 2085 + kModeGroupTwips, 3200, 255);

    QWidget* p = TabSettings;
    Label2 = new QLabel(QStringLiteral("Splitter Mode:"), p);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    placeTwips(Label2, 360, 240);
    ptnSplitByParts = new QRadioButton(QStringLiteral("Split to") + QString(25, QLatin1Char(' ')) + QStringLiteral("parts"), p);
    placeTwips(ptnSplitByParts, 600, 540, 3500, 285);
    ptnSplitByParts->setChecked(true);
    txtSplitParts = new QLineEdit(QStringLiteral("6"), p);
    txtSplitParts->setAlignment(Qt::AlignCenter);
    placeTwips(txtSplitParts, 1500, 540, 840, 285);
    ptnSplitBySecs = new QRadioButton(QStringLiteral("Split each") + QString(20, QLatin1Char(' ')) + QStringLiteral("seconds"), p);
    placeTwips(ptnSplitBySecs, 600, 900, 3500, 285);
    txtSplitSecs = new QLineEdit(QStringLiteral("10"), p);
    txtSplitSecs->setAlignment(Qt::AlignCenter);
    placeTwips(txtSplitSecs, 1800, 900, 840, 285);
    Line1 = new QFrame(p);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    placeTwips(Line1, 360, 1320, 6600, 30);

    connect(ptnSplitByParts, &QRadioButton::clicked, this, &g_frmSplitter::UpdateSplitModeFields);
    connect(ptnSplitBySecs, &QRadioButton::clicked, this, &g_frmSplitter::UpdateSplitModeFields);
    txtSplitParts->installEventFilter(this);
    txtSplitSecs->installEventFilter(this);
}

g_frmSplitter::~g_frmSplitter() = default;

void g_frmSplitter::loadExtras()
{
    ApplySkinBackColor({ptnSplitByParts, ptnSplitBySecs});
    UpdateSplitModeFields();
    CheckUnderFolderEna();
}

bool g_frmSplitter::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtSplitParts || watched == txtSplitSecs) && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1) {
            int16_t key = int16_t(text.at(0).unicode());
            ValidateFileNameKey(static_cast<QWidget*>(watched), key);
            if (key == 0)
                return true;
        }
    }
    return JobWindow::eventFilter(watched, event);
}

void g_frmSplitter::UpdateSplitModeFields()
{
    const bool byParts = ptnSplitByParts->isChecked();
    txtSplitParts->setEnabled(byParts);
    txtSplitSecs->setEnabled(!byParts);
}

QString g_frmSplitter::preparingLogLine()
{
    return QStringLiteral("Preparing to split: ") + GetFileName(g_sFileToSplit) + QStringLiteral("..");
}

int32_t g_frmSplitter::tagTrackNumber()
{
    return m_lPartNumber;
}

QString g_frmSplitter::GetPartFileName(int32_t partNumber)
{
    return app::GetPartFileName(partNumber, g_sFileToSplit, cboTargetFormat->currentText());
}

void g_frmSplitter::startJob()
{
    cAudioConverter1->LoadSourceInfo(g_sFileToSplit);
    m_lSourceMs = cAudioConverter1->SrcDuration();
    const bool byParts = ptnSplitByParts->isChecked();
    const std::optional<SplitPlan> plan =
        PlanSplit(m_lSourceMs, byParts, byParts ? txtSplitParts->text() : txtSplitSecs->text());
    if (!plan) {
        MsgBox(SourceTooSmallMessage(), MsgButtons::OK, MsgIcon::Information, QString(), this);
        return;
    }
    m_plan = *plan;
    m_lPartNumber = 1;
    m_lPartStart = 0;
    m_lPartLength = m_plan.partLength;
    prgTotal->setMax(m_plan.barMaximum);
    ConvertTracks();
}

void g_frmSplitter::ConvertTracks()
{
    setRunning(true);
    if (m_lPartNumber >= 1 && m_lPartNumber <= m_plan.parts.size()) {
        const int result = ConvertTask();
        if (result == 0)
            return;
        if (result == 2)
            AddLog(QStringLiteral("Aborted."));
        endRun(true);
        return;
    }
    endRun(false);
}

void g_frmSplitter::endRun(bool aborted)
{
    setRunning(false);
    if (aborted) {
        lblCurrentTrack->setText(QStringLiteral("Aborted."));
        ShowBalloon(QStringLiteral("Aborted."));
        return;
    }
    ShowBalloon(QStringLiteral("Done."));
    lblCurrentTrack->setText(QStringLiteral("Done."));
    DoEndEvents();
}

int g_frmSplitter::ConvertTask()
{
    const QString sourceName = GetFileName(g_sFileToSplit);
    lblCurrentTrack->setText(sourceName);
    AddLog(QStringLiteral("Start to split: ") + sourceName + QStringLiteral("..."));
    SetID3Tags(1);
    const SplitPart part = m_plan.parts.at(m_lPartNumber - 1);
    m_lPartStart = part.start;
    cAudioConverter1->setSourceFile(g_sFileToSplit);
    cAudioConverter1->setRangeStart(part.start);
    cAudioConverter1->setRangeLength(part.length);

    const QString name = GetPartFileName(m_lPartNumber);
    const QString path = OutputPath(name);
    const QString refusal = CheckOutputPath(txtToPath->currentText(), name, path);
    if (!refusal.isEmpty()) {
        l_bRunError = true;
        AddLog(QStringLiteral("Error: ") + refusal);
        return 1;
    }
    if (!chkOverWrite->isChecked() && QFileInfo::exists(path)) {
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
    cAudioConverter1->setDestinationFile(path);
    cAudioConverter1->StartConvert();
    return 0;
}

void g_frmSplitter::Splitter_Progress(int percent)
{
    if (percent <= 0)
        return;
    prgCurrnet->setValue(percent);
    prgTotal->setValue((m_lPartNumber - 1) * 100 + percent);
    setCaption(g_sProductName + QLatin1Char(' ') + g_sVersion);
}

void g_frmSplitter::Splitter_Done()
{
    AddLog(QStringLiteral("Done."));
    lblCurrentTrack->setText(QStringLiteral("Done."));
    m_lPartNumber += 1;
    m_lPartStart += m_lPartLength;
    ConvertTracks();
}

void g_frmSplitter::Splitter_Error(int code, const QString& text)
{
    l_bRunError = true;
    AddLog(QStringLiteral("Error: ") + text + QLatin1Char('(') + QString::number(code) + QLatin1Char(')'));
    setRunning(false);
    m_lPartNumber += 1;
    m_lPartStart += m_lPartLength;
    ConvertTracks();
}

void g_frmSplitter::Splitter_Aborted()
{
    setRunning(false);
    AddLog(QStringLiteral("Aborted."));
    lblCurrentTrack->setText(QStringLiteral("Aborted."));
}

} // namespace app
