/*
 * Formats and reads back the analyser's time labels, and derives the Text To Speech file name and
 * dialog extension from a target-format text and the clock.
 */
#include "base/studio/StudioRules.h"

#include "base/mainwindow/CommandRules.h"

#include <QLocale>

#include "base/common/PathHelpers.h"
#include "base/common/TimeSizeHelpers.h"
#include "base/jobs/JobRules.h"

namespace app {

QString AnalyserTimeText(int64_t ms)
{
    const int32_t seconds = RoundHalfEven(double(ms) / 1000.0);
    return QString::number(ms) + QStringLiteral(" ms [") + SecondsToTime(seconds) + QLatin1Char(']');
}

int32_t AnalyserLabelMs(const QString& label)
{
    const qsizetype blank = label.indexOf(QLatin1Char(' '));
    bool ok = false;
    // Only the text before the first blank is parsed, so "2500 ms [0:00:02]" gives 2500; a label
    // that is not a number gives 0.
    const int32_t ms = (blank < 0 ? label : label.left(blank)).toInt(&ok);
    return ok ? ms : 0;
}

QString SpeechDialogExtension(const QString& targetText)
{
    return targetText.left(3).toLower();
}

QString SpeechItemFileName(const QDateTime& now, const QString& targetText)
{
    return QStringLiteral("TTS_") + SpeechFileName(now, SpeechFormatExtension(targetText), QString());
}

} // namespace app
