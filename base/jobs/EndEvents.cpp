/*
 * Runs the chosen end-of-job steps on a JobEndActions in a fixed order. Also builds the
 * placeholder list for the external program's command line from the product identity and a row's
 * cells.
 */
#include "base/jobs/EndEvents.h"

#include "base/common/AppIdentity.h"

namespace app {

void DoEndEvents(const EndEventChoices& choices, JobEndActions& actions)
{
    if (choices.playSound)
        actions.playSound(choices.soundFile);
    if (choices.afterSound)
        choices.afterSound();
    if (choices.openFolder)
        actions.openFolder(choices.folder);
    // The checked box alone is not enough: an empty program name skips the start.
    if (choices.noticeApp && !choices.command.program.isEmpty())
        actions.startProgram(choices.command);
    if (choices.beforeCountdown)
        choices.beforeCountdown();
    // runError outranks the turn-off choice, so a failed run never shows the countdown.
    if (!choices.runError && choices.turnOff)
        actions.showCountdown(kEndCountdownSeconds);
}

Placeholders NoticeAppPlaceholders(const QString& itemName, const QString& size, const QString& time,
                                   const QString& created)
{
    return {
        {QStringLiteral("[PROG_NAME]"), g_sProductName},
        {QStringLiteral("[PROG_VERSION]"), g_sVersion},
        {QStringLiteral("[FILE_RECORDED]"), itemName},
        {QStringLiteral("[FILE_SIZE]"), size},
        {QStringLiteral("[FILE_TIME_LENGTH]"), time},
        {QStringLiteral("[FILE_CREATED]"), created},
    };
}

} // namespace app
