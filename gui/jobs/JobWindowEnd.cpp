// The end of a job window's run: the endings (Done, Aborted, failed items)
// and the one end-of-job path every job window takes.
#include "gui/jobs/JobWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "components/platform/ShellOpen.h"
#include "components/platform/WindowHelpers.h"
#include "components/sound/SoundPlayer.h"
#include "components/winctl/XP_ProgressBar.h"
#include "base/settings/ProgramOptions.h"
#include "gui/common/g_frmTurnOff.h"
#include "gui/settings/frmOptions.h"

namespace app {

namespace {

// The production end-of-job steps.
class DesktopEndActions final : public JobEndActions {
public:
    // Tries the player first and falls back to the desktop's beep only when play reports failure,
    // so a missing or unplayable sound file still gives an audible end.
    void playSound(const QString& file) override
    {
        if (!m_player.play(file))
            QApplication::beep(); // the desktop's default sound
    }
    void openFolder(const QString& folder) override { ShellOpen(nullptr, folder); }
    void startProgram(const CommandLine& command) override { StartCommandLine(command); }
    void showCountdown(int32_t seconds) override { ShowShutDownCountdown(seconds); }

private:
    // The player lives as long as this actions object, and the desktop instance in endActions is
    // never deleted.
    SoundPlayer m_player;
};

// Null means no test recorder is installed, and endActions then hands out the desktop set.
JobEndActions* g_endActions = nullptr;

} // namespace

// Stores the pointer without taking ownership, so the caller must keep the object alive until it
// installs another one or nullptr.
void JobWindow::setEndActions(JobEndActions* actions)
{
    g_endActions = actions;
}

JobEndActions& JobWindow::endActions()
{
    // Never destroyed: the sound player must not go down with the statics.
    static auto* desktop = new DesktopEndActions;
    // An installed recorder wins over the desktop steps for every job window at once, because the
    // pointer is shared.
    return g_endActions ? *g_endActions : *desktop;
}

// For example, 2 failed of 10 items gives "Done with errors: 2 of 10 failed."; zero or a negative
// count gives the empty string that callers test for.
QString JobWindow::FailedItemsText(int failed, int items)
{
    if (failed <= 0)
        return QString();
    return QStringLiteral("Done with errors: %1 of %2 failed.").arg(failed).arg(items);
}

// For example, 3 of 8 gives "3 of 8 failed before the abort."; zero failures gives empty, and
// showAborted then logs nothing.
QString JobWindow::AbortedFailedItemsText(int failed, int items)
{
    if (failed <= 0)
        return QString();
    return QStringLiteral("%1 of %2 failed before the abort.").arg(failed).arg(items);
}

// Counts come from the run, so this is only meaningful after the run has finished its items; with
// no failures the labels are left untouched.
bool JobWindow::showFailedItems(bool onStatusLine)
{
    const QString text = FailedItemsText(m_run.failedCount(), int(m_run.items().size()));
    if (text.isEmpty())
        return false;
    lblTitle->setText(m_jobTitle + QStringLiteral(" - ") + text);
    if (onStatusLine)
        lblCurrentTrack->setText(text);
    return true;
}

// The order matters: the running state is dropped and the loop texts are set first, then the
// outcome text, the bars and the pointer, and DoEndEvents comes last so its sound, program or
// countdown follow a finished display.
void JobWindow::DoneEnding()
{
    setRunning(false);
    loopEndTexts();
    const bool failed = m_run.hadErrors();
    const QString text = failed ? FailedItemsText(m_run.failedCount(), int(m_run.items().size()))
                                : QStringLiteral("Done.");
    ShowBalloon(text);
    lblCurrentTrack->setText(text);
    if (failed)
        showFailedItems(true);
    // The caption copies the label just set, so it reads "Done." or the failed-items text.
    if (!m_spec.titleCaptionDuringRun)
        setCaption(lblCurrentTrack->text());
    // The bars are forced full even when the last progress event reported less.
    prgTotal->setValue(prgTotal->Max());
    prgCurrnet->setValue(100);
    Timer1.setEnabled(false);
    setMousePointer(vbDefault);
    DoEndEvents();
}

void JobWindow::AbortedEnding()
{
    // Unlike DoneEnding, this path neither calls setRunning nor DoEndEvents here.
    m_run.endByAbort();
    loopEndTexts();
    setMousePointer(vbDefault);
    showAborted();
    // This relies on showAborted having just put "Aborted." into lblCurrentTrack; swapping the two
    // calls would copy an older text.
    if (m_spec.abortedCaption)
        setCaption(lblCurrentTrack->text());
    ShowBalloon(QStringLiteral("Aborted."));
}

void JobWindow::showAborted()
{
    const QString aborted = QStringLiteral("Aborted.");
    lblTitle->setText(m_jobTitle + QStringLiteral(" - ") + aborted);
    lblCurrentTrack->setText(aborted);
    const QString failed = AbortedFailedItemsText(m_run.failedCount(), int(m_run.items().size()));
    if (!failed.isEmpty())
        AddLog(failed);
}

// ============================================================================
// End of job
// ============================================================================

void JobWindow::addEndStep(EndPlace place, QCheckBox* box, std::function<void()> step)
{
    // Steps run in the order they were added within their place; a null box makes the step
    // unconditional.
    m_endSteps << EndStep{place, box, std::move(step)};
}

void JobWindow::addEjectStep(EndPlace place, QCheckBox* box, std::function<bool()> eject)
{
    // The eject callable is moved into the step, so the recorded end action decides how and
    // whether it is called.
    addEndStep(place, box, [eject = std::move(eject)] { endActions().ejectDisc(eject); });
}

QString JobWindow::endFolder()
{
    // The destination box's text plus the sub-folder; an empty result means DoEndEvents opens no
    // folder.
    return OutputFolder(txtToPath->currentText(), GetSubFolder());
}

void JobWindow::DoEndEvents()
{
    EndEventChoices c;
    c.playSound = chkPlaySound->isChecked();
    c.noticeApp = chkNoticeApp->isChecked();
    c.turnOff = chkTurnOffComputer->isChecked();
    c.runError = m_run.hadErrors();
    c.soundFile = g_sPlayAtEnd;
    if (chkOpenDestFolder->isChecked()) {
        c.folder = endFolder();
        // A checked box with an empty folder still opens nothing.
        c.openFolder = !c.folder.isEmpty();
    }
    if (c.noticeApp) {
        // Without a host function, the program runs with all four placeholders empty.
        const Placeholders fill = m_host.noticeAppPlaceholders
                                      ? m_host.noticeAppPlaceholders()
                                      : NoticeAppPlaceholders(QString(), QString(), QString(), QString());
        c.command = PrepareCommandLine(g_sAppNotice, fill);
    }
    auto stepsAt = [this](EndPlace place) {
        for (const EndStep& s : m_endSteps)
            if (s.place == place && (!s.box || s.box->isChecked()))
                s.step();
    };
    // Both hooks capture the local stepsAt by reference, so they are valid only during the
    // app::DoEndEvents call below.
    c.afterSound = [&] { stepsAt(EndPlace::AfterSound); };
    c.beforeCountdown = [&] { stepsAt(EndPlace::BeforeCountdown); };
    app::DoEndEvents(c, endActions());
}

void JobWindow::lblEventsSettings_Click()
{
    frmOptions().ShowPage(QStringLiteral("Events"));
    // After ShowPage returns, the four boxes are reloaded from the program-wide flags, so a change
    // made on the Events page shows here.
    loadEventBoxes();
}

} // namespace app
