/*
 * Runs one file copy through FileCopyClass in a fixed-size dialog and shows its progress. A caller
 * sets g_sSourceFile and g_sDestFile and enables tmrStart, whose single tick calls FileCopyEx; OK
 * calls it again with the same paths. FileCopyEx blocks in Copy while m_copy points at the live
 * copier, and Timer1 copies PercentREady into the bar on each tick that gets to run. A success
 * enables tmrEnd, whose tick unloads the window; a failure reports the error text and re-enables
 * both buttons. While m_copy is set, FileCopyEx ignores a second call, and Form_QueryUnload
 * refuses a close while m_copy is set or Exit is disabled.
 */
#include "gui/common/TitleStrip.h"
#include "gui/common/g_frmFileCopy.h"

#include "components/platform/Messages.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "base/common/FileCopyClass.h"
#include "base/settings/TitleColours.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace app {
namespace {

// Handed to setCacheSize on every copier FileCopyEx creates.
constexpr int32_t kWindowChunk = 8000;

// A vertical sunken frame; the constructor places one between OK and Exit.
QFrame* etchedLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A path label that never widens the window; the whole path is its tip.
QLabel* pathLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Horizontally the grid column sets the width, so a long path is cut off instead of growing
    // the layout; mouse selection lets the path be copied but not edited.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

g_frmFileCopy::g_frmFileCopy(QWidget* owner)
    : Form(owner)
{
    setObjectName(QStringLiteral("g_frmFileCopy"));
    // Fixed dialog border, no minimise or maximise box, not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("File Copy"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);

    // MakeTitleStrip also sets picTitle, which the lines below use.
    lblTitle = MakeTitleStrip(this, QStringLiteral("File Copy"), picTitle);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setFixedHeight(TwipsToPixels(375));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    auto* titleRow = new QHBoxLayout(picTitle);
    titleRow->setContentsMargins(8, 0, 8, 0);
    titleRow->addWidget(lblTitle);

    Label1 = new QLabel(QStringLiteral("From:"), this);
    lblFrom = pathLabel(this);
    Label2 = new QLabel(QStringLiteral("To:"), this);
    lblTo = pathLabel(this);
    lblState = new QLabel(QStringLiteral("State"), this);
    ProgressBar1 = new XP_ProgressBar(this);
    ProgressBar1->setFixedHeight(TwipsToPixels(255));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    QFont boldFont = font;
    boldFont.setBold(true);
    cmdOK->setFont(boldFont);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setAutoDefault(true);
    for (QPushButton* b : {cmdOK, cmdExit})
        b->setMinimumWidth(TwipsToPixels(1215));

    Label1->setObjectName(QStringLiteral("Label1"));
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    Label2->setObjectName(QStringLiteral("Label2"));
    lblTo->setObjectName(QStringLiteral("lblTo"));
    lblState->setObjectName(QStringLiteral("lblState"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    auto* paths = new QGridLayout;
    paths->setColumnStretch(1, 1);
    paths->setHorizontalSpacing(8);
    paths->addWidget(Label1, 0, 0);
    paths->addWidget(lblFrom, 0, 1);
    paths->addWidget(Label2, 1, 0);
    paths->addWidget(lblTo, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    Line1 = etchedLine(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    buttons->addWidget(Line1);
    buttons->addWidget(cmdExit);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->addLayout(paths);
    body->addSpacing(4);
    body->addWidget(lblState);
    body->addWidget(ProgressBar1);
    body->addStretch();
    body->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(picTitle);
    outer->addLayout(body, 1);
    setFixedSize(TwipsToPixels(8355) - 6, TwipsToPixels(2895) - 28);

    // The three timers start disabled; tmrStart is switched on by the caller, Timer1 and tmrEnd
    // only by FileCopyEx.
    connect(&tmrStart, &cTimer::Timer, this, &g_frmFileCopy::tmrStart_Timer);
    connect(&Timer1, &cTimer::Timer, this, &g_frmFileCopy::Timer1_Timer);
    connect(&tmrEnd, &cTimer::Timer, this, &g_frmFileCopy::tmrEnd_Timer);
    connect(cmdOK, &QPushButton::clicked, this, &g_frmFileCopy::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &g_frmFileCopy::cmdExit_Click);
}

g_frmFileCopy::~g_frmFileCopy() = default;

void g_frmFileCopy::Form_Load()
{
    SetFormIcon(this, QStringLiteral("AAA"), true);
    ApplySkin();
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(AppTitleColor()), uint32_t(AppTitleTextColor()));
    ProgressBar1->setColor(uint32_t(AppTitleColor()));
}

void g_frmFileCopy::FileCopyEx(const QString& source, const QString& destination)
{
    // m_copy is set only while Copy runs, so an OK click or tmrStart tick handled by events inside
    // Copy returns here.
    if (m_copy)
        return; // one copy at a time
    // A click on OK before the first start also answers the pending start.
    tmrStart.setEnabled(false);
    // Drops a close still pending from an earlier successful copy, so it cannot unload the window
    // during this one.
    tmrEnd.setEnabled(false);

    // Both buttons stay disabled for the whole copy; Form_QueryUnload reads Exit's state too.
    cmdOK->setEnabled(false);
    cmdExit->setEnabled(false);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    lblState->setText(QStringLiteral("Copying"));

    // The copier is owned here and destroyed when FileCopyEx returns; m_copy only borrows it for
    // Timer1 and the guards.
    auto copy = std::make_unique<FileCopyClass>();
    copy->setCacheSize(kWindowChunk);
    m_copy = copy.get();
    // Timer1 ticks once a second, and only while Copy lets events run.
    Timer1.setEnabled(true);
    // self turns null if the window is deleted while Copy runs; no member may be touched then.
    QPointer<g_frmFileCopy> self(this);
    copy->Copy(source, destination);
    if (!self)
        return; // the window went away while events ran
    // Stops the polling and clears the running mark first, so the next OK or close is accepted.
    Timer1.setEnabled(false);
    m_copy = nullptr;

    cmdOK->setEnabled(true);
    cmdExit->setEnabled(true);
    // On success the bar is forced to 100 whatever the last poll showed, and tmrEnd unloads the
    // window 100 ms later.
    if (copy->Sucessfull()) {
        ProgressBar1->setValue(100);
        lblState->setText(QStringLiteral("Ready"));
        tmrEnd.setEnabled(true);
        return;
    }
    // On failure the window stays open with both buttons enabled, so OK retries with the same
    // stored paths.
    lblState->setText(QStringLiteral("Failed"));
    MsgBox(QStringLiteral("The file could not be copied.") + QStringLiteral("\r\n\r\n") + copy->ErrorText(),
           MsgButtons::OK, MsgIcon::Information, QString(), this);
}

void g_frmFileCopy::tmrStart_Timer()
{
    // Switched off first so the start runs once, even if Copy lets timer events run again.
    tmrStart.setEnabled(false);
    FileCopyEx(g_sSourceFile, g_sDestFile);
}

void g_frmFileCopy::Timer1_Timer()
{
    // Does nothing outside a copy; during one, the bar takes the copier's PercentREady as it is.
    if (m_copy)
        ProgressBar1->setValue(m_copy->PercentREady());
}

void g_frmFileCopy::tmrEnd_Timer()
{
    // One-shot: disabled before the unload.
    tmrEnd.setEnabled(false);
    Unload();
}

void g_frmFileCopy::cmdOK_Click()
{
    // Starts or retries with the paths the caller stored, not with the label texts.
    FileCopyEx(g_sSourceFile, g_sDestFile);
}

void g_frmFileCopy::cmdExit_Click()
{
    Unload();
}

// Sets cancel to 1 to keep the window; Exit is disabled from the start of FileCopyEx until Copy
// returns, which also covers the set-up before m_copy is assigned.
void g_frmFileCopy::Form_QueryUnload(int& cancel, int unloadMode)
{
    (void)unloadMode;
    // Closing is refused while a copy runs.
    if (m_copy || !cmdExit->isEnabled())
        cancel = 1;
}

} // namespace app
