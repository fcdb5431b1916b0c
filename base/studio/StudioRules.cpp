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
    const int32_t ms = (blank < 0 ? label : label.left(blank)).toInt(&ok);
    return ok ? ms : 0;
}

QString SpeechDialogExtension(const QString& targetText)
{
    return targetText.left(3).toLower();
}

QString SpeechTargetExtension(const QString& targetText)
{
    const QString first = targetText.left(3).toUpper();
    if (first == QLatin1String("WAV") || first == QLatin1String("ACM"))
        return QStringLiteral("wav");
    if (first == QLatin1String("MP3") || first == QLatin1String("WMA") || first == QLatin1String("OGG")
        || first == QLatin1String("APE"))
        return first.toLower();
    return QString();
}

QString SpeechItemFileName(const QDateTime& now, const QString& targetText)
{
    return QStringLiteral("TTS_") + SpeechFileName(now, SpeechTargetExtension(targetText), QString());
}

} // namespace app
