/*
 * Defines the Audio Splitter as a JobWindow that cuts the single file g_sFileToSplit into parts,
 * either a fixed count or a fixed number of seconds each. The constructor pushes the base Settings
 * controls down and adds the split-mode group above them. loadExtras colours the group and enables
 * the matching field. jobItems reads the source duration, asks PlanSplit for the parts and makes
 * one JobItem per part. The itemStarting handler records the part that is running.
 * WriteAudioSplitterLaunch copies the main grid's selected row into row 1 of this window.
 */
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
#include "base/common/TimeSizeHelpers.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include <algorithm>

namespace app {

namespace {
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
    s.jobVerb = QStringLiteral("split");
    s.timeLeft = false;
    s.fileNamePattern = false;
    s.fullTagForm = false;
    s.titleCaptionDuringRun = true;
    s.abortedCaption = false;
    s.busyPointer = false;
    s.work = JobKind::Parts;
    s.boldFileCount = true;
    s.noticeAppCaption = QStringLiteral("Execute external program");
    return s;
}

g_frmSplitter::g_frmSplitter(QWidget* owner) : JobWindow(splitterSpec(), owner)
{
    setConverter(MakeAudioConverter());

    // Make room for the split-mode group at the top of the Settings page.
    for (QWidget* child : TabSettings->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->x(), child->y() + TwipsToPixels(kModeGroupTwips));
    // The overwrite box gets an explicit spot in the shifted layout instead of keeping its moved
    // position.
    placeTwips(chkOverWrite, 3700, 2085 + kModeGroupTwips, 3200, 255);
    nameHeadingsLabel4And5(Label4, Label5);

    QWidget* p = TabSettings;
    Label2 = new QLabel(QStringLiteral("Splitter Mode:"), p);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    placeTwips(Label2, 360, 240);
    // The spaces leave a gap between "Split to" and "parts", where txtSplitParts sits (1500–2340
    // twips).
    ptnSplitByParts = new QRadioButton(QStringLiteral("Split to") + QString(25, QLatin1Char(' ')) + QStringLiteral("parts"), p);
    placeTwips(ptnSplitByParts, 600, 540, 3500, 285);
    // Splitting into parts is the starting mode, with 6 parts, or 10 seconds in the other mode.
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
    // The filter below vets keys typed into both count fields.
    txtSplitParts->installEventFilter(this);
    txtSplitSecs->installEventFilter(this);
    // Ranged parts carry a start, and a part without one is recorded as starting at 0.
    connect(&run(), &JobRun::itemStarting, this, [this](const JobItem& part) {
        m_lPartNumber = part.number;
        m_lPartStart = part.rangeStart.value_or(0);
    });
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
        // Only keys with exactly one character are checked. Keys with no text pass through
        // untouched.
        if (text.size() == 1) {
            int16_t key = int16_t(text.at(0).unicode());
            ValidateFileNameKey(static_cast<QWidget*>(watched), key);
            // ValidateFileNameKey may set key to 0, and a key set to 0 is swallowed.
            if (key == 0)
                return true;
        }
    }
    return JobWindow::eventFilter(watched, event);
}

void g_frmSplitter::UpdateSplitModeFields()
{
    // Exactly one of the two fields is enabled at any time.
    const bool byParts = ptnSplitByParts->isChecked();
    txtSplitParts->setEnabled(byParts);
    txtSplitSecs->setEnabled(!byParts);
}

QString g_frmSplitter::preparingLogLine()
{
    return QStringLiteral("Preparing to split: ") + GetFileName(g_sFileToSplit) + QStringLiteral("..");
}

QString g_frmSplitter::GetPartFileName(int32_t partNumber)
{
    return app::GetPartFileName(partNumber, g_sFileToSplit, cboTargetFormat->currentText());
}

bool g_frmSplitter::jobItems(QList<JobItem>& items, int& barMaximum)
{
    // The duration is read afresh on every run, so a changed source file is picked up.
    cAudioConverter1->LoadSourceInfo(g_sFileToSplit);
    m_lSourceMs = cAudioConverter1->SrcDuration();
    const bool byParts = ptnSplitByParts->isChecked();
    const std::optional<SplitPlan> plan =
        PlanSplit(m_lSourceMs, byParts, byParts ? txtSplitParts->text() : txtSplitSecs->text());
    if (!plan) {
        MsgBox(SourceTooSmallMessage(), MsgButtons::OK, MsgIcon::Information, QString(), this);
        return false;
    }
    m_lPartLength = plan->partLength;
    // The part counters are reset so values from a previous run do not linger before the first
    // itemStarting.
    m_lPartNumber = 1;
    m_lPartStart = 0;
    barMaximum = plan->barMaximum;
    // Parts are 1-based. Item n uses plan part n-1, and n is also its slot and tag track, so three
    // parts give items 1–3.
    for (int n = 1; n <= plan->parts.size(); ++n) {
        JobItem part;
        part.number = n;
        part.slot = n;
        part.tagTrack = n;
        part.source = g_sFileToSplit;
        part.whole = false;
        part.rangeStart = plan->parts.at(n - 1).start;
        part.rangeLength = plan->parts.at(n - 1).length;
        part.outputName = GetPartFileName(n);
        items << part;
    }
    return true;
}

void WriteAudioSplitterLaunch(g_frmSplitter& window, IJobSource& main)
{
    cGrid& items = main.itemsGrid();
    const int row = items.SelectedRow();
    auto cell = [&](const char* key) {
        const int col = items.ColumnIndex(QLatin1String(key));
        // An unknown column (index ≤ 0) or a row outside the grid yields empty text, so the labels
        // are still set.
        return (col > 0 && row >= 1 && row <= items.Rows()) ? items.Cell(row, col).Text() : QString();
    };
    window.lblFilesToConvert->setText(QStringLiteral("Split: ") + cell("Item Name"));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Size"), QStringLiteral("Total Time: ") + cell("Time"));
    bool ok = false;
    // A size that cannot be parsed is shown as 0 bytes.
    const double bytes = cell("COL_BYTES_SIZE").trimmed().toDouble(&ok);
    window.cStatusBar1->setPanelText(QStringLiteral("Total Time"), LaunchSizeText(FormatFileSize(ok ? bytes : 0)));
    window.txtUndeForlder->setText(MakeValidFileName(main.selectedNodeText()));
    window.g_sFileToSplit = cell("COL_FILE");
    // Without a valid selected row, the labels and source path are set from empty cells and the
    // grid is left as it is.
    if (row < 1 || row > items.Rows())
        return;
    // Columns 2 up to the smaller grid's column count are copied into row 1; column 1 is never
    // copied.
    const int cols = std::min(items.Columns(), window.cGrid1->Columns());
    for (int c = 2; c <= cols; ++c)
        window.cGrid1->SetCell(1, c, items.Cell(row, c).Text());
    window.cGrid1->setSelectedRow(1);
}

} // namespace app
