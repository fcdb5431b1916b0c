/*
 * Converts between seconds and h:mm:ss texts and formats byte counts with 1024-based units.
 * TimeToSeconds first passes its text through asTimeOfDay, so twelve-hour clock times read as the
 * same moment on a 24-hour clock. The size formatters choose the unit, then the decimals through
 * fixed or FormatSizeNumber.
 */
#include "base/common/TimeSizeHelpers.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace app {
namespace {

// The value with the given decimals, halves rounded away from zero.
QString fixed(long double v, int decimals)
{
    // Scaling before std::round rounds halves away from zero at the given decimal; the locale's
    // decimal sign is used without group separators.
    const long double scale = std::pow(10.0L, decimals);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(std::round(v * scale) / scale), 'f', decimals);
}

QString twoDigits(int64_t n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The text rewritten as HH:mm:ss when it reads as a time of day.
QString asTimeOfDay(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(\\S*)\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return text;
    int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4);
    const QLocale locale;
    const bool am = !half.isEmpty() && (half.compare(QStringLiteral("AM"), Qt::CaseInsensitive) == 0
                                        || half.compare(locale.amText(), Qt::CaseInsensitive) == 0);
    const bool pm = !half.isEmpty() && (half.compare(QStringLiteral("PM"), Qt::CaseInsensitive) == 0
                                        || half.compare(locale.pmText(), Qt::CaseInsensitive) == 0);
    // A trailing word other than AM or PM (plain or the locale's) leaves the text unchanged; hours
    // may reach 12 with such a word, 23 without. 12 AM becomes 0 and 1 PM becomes 13, so "1:30 pm"
    // gives "13:30:00".
    if ((!half.isEmpty() && !am && !pm) || min > 59 || s > 59 || h > ((am || pm) ? 12 : 23))
        return text;
    if (am && h == 12)
        h = 0;
    else if (pm && h < 12)
        h += 12;
    return twoDigits(h) + QLatin1Char(':') + twoDigits(min) + QLatin1Char(':') + twoDigits(s);
}

} // namespace

QString SecondsToTime(int32_t seconds)
{
    // Hours are not padded and may exceed 24: 3725 gives "1:02:05".
    const auto hours = static_cast<int64_t>(std::floor(seconds / 3600.0));
    const auto minutes = static_cast<int64_t>(std::floor(seconds / 60.0)) - 60 * hours;
    const int64_t secs = seconds % 60;
    return QString::number(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(secs);
}

int32_t TimeToSeconds(const QString& time)
{
    const QStringList pieces = asTimeOfDay(time).split(QLatin1Char(':'));
    // "1:05" becomes "01:05:00", so 3900; "90:00:00" is no time of day and stays as it is, giving
    // 324000.
    if (pieces.size() < 3)
        return 0;
    double parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Each piece is tried in the C locale, then in the user's, so both "1.5" and a locale's
        // "1,5" are read.
        parts[i] = QLocale::c().toDouble(pieces[i].trimmed(), &ok);
        if (!ok)
            parts[i] = QLocale().toDouble(pieces[i].trimmed(), &ok);
        if (!ok)
            return 0;
    }
    const double total = std::nearbyint(parts[0] * 3600 + parts[1] * 60 + parts[2]);
    // A total outside int32_t, or not a number, gives 0.
    if (!(total >= std::numeric_limits<int32_t>::min() && total <= std::numeric_limits<int32_t>::max()))
        return 0;
    return static_cast<int32_t>(total);
}

QString FormatSizeNumber(double value)
{
    // From 100 no decimals, from 10 one, below 10 two: 12.345 gives "12.3".
    if (value >= 100)
        return QString::number(std::nearbyint(value), 'f', 0);
    return fixed(value, value >= 10 ? 1 : 2);
}

QString FormatFileSize(double bytes)
{
    // 1500 bytes gives 1500/1024, shown as "1.46 KB", and 1000 bytes already shows as "0.98 KB".
    if (bytes <= 999)
        return QString::number(std::round(bytes), 'f', 0) + QStringLiteral(" bytes");
    static const char* const units[] = {" KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
    double unit = 1024;
    for (int k = 0; k < 7; ++k, unit *= 1024)
        if (bytes <= 999 * unit)
            return FormatSizeNumber(bytes / unit) + QLatin1String(units[k]);
    return FormatSizeNumber(bytes / unit) + QLatin1String(units[7]);
}

QString FormatTotalSize(long double total)
{
    // A negative or NaN total gives the empty text.
    if (!(total >= 0))
        return {};
    if (total == 0)
        return QStringLiteral("0");
    static const char* const units[] = {"", " KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
    int d = 0;
    // Divides by 1024 while the number has four digits, up to YB: 1536000 becomes 1500, then "1.46
    // MB".
    while (total >= 1000 && d < 8) {
        total /= 1024;
        ++d;
    }
    return fixed(total, total < 10 ? 2 : total < 100 ? 1 : 0) + QLatin1String(units[d]);
}

QString FormatTotalSize(int64_t total)
{
    return FormatTotalSize(static_cast<long double>(total));
}

} // namespace app
