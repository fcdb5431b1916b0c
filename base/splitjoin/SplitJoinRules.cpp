/*
 * Pure text-and-number rules for splitting and joining. PlanSplit turns a source length and the
 * typed box value into part ranges, and the two name functions build output file names from a
 * source path, a target-format text, a pattern and the clock.
 */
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
    // Parsed in the C locale after trimming, so "61.5" works in every user locale, and infinities
    // or NaN are refused.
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
    int64_t count = 0;
    if (byParts) {
        // For 10 s in 4 parts, 2.5 rounds half-even to 2, and 3 parts of 2 s take only 6000 of
        // 10000 ms, so L stays 2; the starts are 0, 2, 4 and 6 s, with the last part running to
        // the end.
        if (*value != std::floor(*value) || *value > double(INT32_MAX))
            return std::nullopt;
        count = int64_t(*value);
        length = RoundHalfEven(seconds / *value);
        // Rounded up so far that the first N - 1 parts would take the whole
        // source, the length is rounded down instead: the last part keeps
        // something of its own.
        if ((count - 1) * int64_t(length) * 1000 >= ms)
            length = int32_t(std::floor(seconds / *value));
    } else {
        if (*value >= seconds)
            return std::nullopt;
        length = RoundHalfEven(*value);
    }
    // A tiny source can give 0 here: 3 s in 5 parts rounds 0.6 to 1, 4 parts of 1 s reach 3000 ms,
    // so floor gives 0 and the plan is refused.
    if (length < 1)
        return std::nullopt;
    const int64_t lengthMs = int64_t(length) * 1000;
    if (!byParts)
        count = (ms + lengthMs - 1) / lengthMs;
    SplitPlan plan;
    plan.partLength = length;
    for (int64_t n = 0; n < count; ++n) {
        const int64_t startMs = n * lengthMs;
        SplitPart part{int32_t(startMs / 1000), length};
        if (n + 1 == count)
            part.length = byParts ? 0 : int32_t((ms - startMs + 999) / 1000);
        plan.parts.append(part);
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
