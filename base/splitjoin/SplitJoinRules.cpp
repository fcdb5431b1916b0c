#include "base/splitjoin/SplitJoinRules.h"

#include <cmath>

#include "base/common/PathHelpers.h"
#include "base/jobs/JobRules.h"

namespace app {

QString SourceTooSmallMessage()
{
    return QStringLiteral("Source file length is to small.") + QString(7, QLatin1Char(' '));
}

namespace {

std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<SplitPlan> PlanSplit(int32_t sourceMs, bool byParts, const QString& valueText)
{
    if (sourceMs <= 0)
        return std::nullopt;
    const std::optional<double> value = numberOf(valueText);
    if (!value || *value < 1)
        return std::nullopt;
    // Whole milliseconds keep the arithmetic exact: 61.5 s is 61500 ms.
    const int64_t ms = sourceMs;
    const double seconds = double(ms) / 1000.0;
    int32_t length = 0;
    if (byParts) {
        if (*value != std::floor(*value) || *value > double(INT32_MAX))
            return std::nullopt;
        length = RoundHalfEven(seconds / *value);
    } else {
        if (*value >= seconds)
            return std::nullopt;
        length = RoundHalfEven(*value);
    }
    if (length < 1)
        return std::nullopt;
    SplitPlan plan;
    plan.partLength = length;
    for (int64_t startMs = 0; startMs < ms; startMs += int64_t(length) * 1000) {
        const int64_t leftMs = ms - startMs;
        const int64_t lengthMs = std::min<int64_t>(leftMs, int64_t(length) * 1000);
        plan.parts.append({int32_t(startMs / 1000), int32_t((lengthMs + 999) / 1000)});
    }
    plan.barMaximum = int32_t(plan.parts.size()) * 100;
    return plan;
}

QString GetPartFileName(int32_t partNumber, const QString& sourceFile, const QString& targetFormatText)
{
    return QStringLiteral("Part_") + QString::number(partNumber) + QLatin1Char('_')
           + CleanNameValue(RemoveExtension(GetFileName(sourceFile))) + QLatin1Char('.')
           + CleanNameValue(targetFormatText.left(3));
}

QString GetJoinedFileName(const QString& pattern, const QString& targetFormatText, const QDateTime& now,
                          const QLocale& locale)
{
    QString name = pattern;
    name.replace(QStringLiteral("[source_extension]"), CleanNameValue(GetExtension(pattern).toLower()));
    name.replace(QStringLiteral("[dest_extension]"), DestinationExtension(targetFormatText));
    const QTime t = now.time();
    name.replace(QStringLiteral("[time]"), t.toString(QStringLiteral("HH-mm-ss")));
    QString date = locale.toString(now.date(), QLocale::ShortFormat);
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QStringLiteral("[date]"), CleanNameValue(date));
    return name;
}

} // namespace app
