/*
 * Implements the widget-free job rules: the fixed grid column list, a row's length in seconds,
 * output names built by placeholder replacement, output paths joined and checked against the
 * destination, tag templates, and the run's progress and time-left texts. JobNow reads a
 * replaceable clock held in a function-local static; an empty one means the system clock.
 * JoinOutputPath builds on OutputFolder, and CheckOutputPath tests the joined path.
 * ItemSecondsDone and TimeLeftSeconds both round through RoundHalfEven.
 */
#include "base/jobs/JobRules.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>

#include "base/common/PathHelpers.h"
#include "base/common/TextFiles.h"
#include "base/common/SupportedFormats.h"

namespace app {

namespace {

// A function-local static, so the slot exists on first use; while it holds an empty function,
// JobNow uses the system time.
std::function<QDateTime()>& clockSlot()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QString twoDigits(int64_t v)
{
    // Pads to at least two digits: 5 gives "05", and 123 stays "123".
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

const QList<JobGridColumn>& JobGridColumns()
{
    // Built once on the first call. The seven visible columns come first, then twelve hidden data
    // columns of width -1 whose key also serves as header.
    static const QList<JobGridColumn> columns = [] {
        QList<JobGridColumn> c{
            {QStringLiteral("Inc"), QString(), 20},
            {QStringLiteral("Type"), QStringLiteral("Type"), 40},
            {QStringLiteral("Item Name"), QStringLiteral("Item Name"), 160},
            {QStringLiteral("Size"), QStringLiteral("Size"), 80},
            {QStringLiteral("Time"), QStringLiteral("Time-Length"), 80},
            {QStringLiteral("Created"), QStringLiteral("Created"), 140},
            {QStringLiteral("Range"), QStringLiteral("Range"), 120},
        };
        for (const char* key : {"COL_FILE", "COL_RANGE_ALL", "COL_RANGE_START_TIME", "COL_RANGE_LENGTH_TIME",
                                "COL_BYTES_SIZE", "COL_TAG_ALBUM", "COL_TAG_ARTIST", "COL_TAG_COMMENT",
                                "COL_TAG_GEN", "COL_TAG_YEAR", "COL_TAG_TITLE", "COL_TAG_TRACK"})
            c.append({QLatin1String(key), QLatin1String(key), -1});
        return c;
    }();
    return columns;
}

bool IsWholeItem(const JobRowCells& row)
{
    return row.rangeAll == QLatin1String("1");
}

std::optional<int32_t> WholeSeconds(const QString& text)
{
    bool ok = false;
    // Trimmed, so " 65 " reads as 65. A fractional text such as "1.5" fails toLongLong and gives
    // nothing, and values outside the int32 range are refused rather than truncated.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return int32_t(v);
}

int32_t JobRowSeconds(const JobRowCells& row)
{
    if (!IsWholeItem(row))
        return WholeSeconds(row.rangeLength).value_or(0);
    // The Time cell must have exactly three colon parts; "1:02" gives 0.
    const QStringList parts = row.time.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3)
        return 0;
    int64_t total = 0;
    for (const QString& p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok || v < 0)
            return 0;
        // Each part is folded in base 60 with no per-part limit: "1:90:00" gives (60 + 90) * 60 =
        // 9000. The int64 total cannot overflow before the clamp.
        total = total * 60 + v;
    }
    return total > INT32_MAX ? INT32_MAX : int32_t(total);
}

QDateTime JobNow()
{
    return clockSlot() ? clockSlot()() : QDateTime::currentDateTime();
}

void setJobClock(std::function<QDateTime()> clock)
{
    clockSlot() = std::move(clock);
}

QString CleanNameValue(const QString& value)
{
    QString out = value;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Characters are replaced in place, so the length never changes: "a/b" gives "a-b".
        if (u == u'/' || u < 0x20 || u == 0x7F)
            c = QLatin1Char('-');
    }
    return out;
}

QString GetSubFolder(bool createSubFolder, const QString& subFolderName)
{
    if (!createSubFolder || subFolderName.isEmpty())
        return QString();
    return subFolderName + QLatin1Char('/');
}

QString DestinationExtension(const QString& targetFormatText)
{
    // Any index outside 0 to 5 falls back to the first entry, "wav".
    static const char* const ext[] = {"wav", "wav", "mp3", "wma", "ogg", "ape"};
    const int32_t i = GetDestinationFormatIndex(targetFormatText);
    return QLatin1String(ext[(i >= 0 && i < 6) ? i : 0]);
}

QString CreateDestFileName(const DestNameInput& in)
{
    QString name = in.pattern;
    // An explicit destExtension is cleaned; the target format's extension comes from the fixed
    // list and goes in as it is.
    const QString ext = in.destExtension ? CleanNameValue(*in.destExtension) : DestinationExtension(in.targetFormat);
    // Later replacements also search text inserted by earlier ones, so the order decides the
    // result when an inserted value itself contains a placeholder.
    name.replace(QStringLiteral("[123]"), QString::number(in.row));
    name.replace(QStringLiteral("[file_name]"), CleanNameValue(RemoveExtension(GetFileName(in.sourceFile))));
    name.replace(QStringLiteral("[source_extension]"), CleanNameValue(GetExtension(in.itemName).toLower()));
    name.replace(QStringLiteral("[dest_extension]"), ext);
    name.replace(QStringLiteral("[convert_extension]"), ext);
    const QTime t = in.now.time();
    // Fields are joined with "-": 9:05:07 gives "09-05-07".
    name.replace(QStringLiteral("[time]"),
                 twoDigits(t.hour()) + QLatin1Char('-') + twoDigits(t.minute()) + QLatin1Char('-')
                     + twoDigits(t.second()));
    QString date = in.locale.toString(in.now.date(), QLocale::ShortFormat);
    // The locale's "/" separators become "-" first, so cleaning then only has control characters
    // left to change.
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QStringLiteral("[date]"), CleanNameValue(date));
    name.replace(QStringLiteral("[item_name]"), CleanNameValue(in.itemName));
    return name;
}

QString OutputFolder(const QString& destination, const QString& subFolder)
{
    QString dest = destination;
    // Trailing slashes are dropped, but a lone "/" is kept. So "/" with sub-folder "music/" gives
    // "/music", and "C:/out//" with "music" gives "C:/out/music".
    while (dest.size() > 1 && dest.endsWith(QLatin1Char('/')))
        dest.chop(1);
    if (subFolder.isEmpty())
        return dest;
    QString sub = subFolder;
    while (sub.endsWith(QLatin1Char('/')))
        sub.chop(1);
    return dest.endsWith(QLatin1Char('/')) ? dest + sub : dest + QLatin1Char('/') + sub;
}

QString JoinOutputPath(const QString& destination, const QString& subFolder, const QString& name)
{
    QString folder = OutputFolder(destination, subFolder);
    // OutputFolder ends without "/" unless it is a bare "/", so exactly one is added here; an
    // empty folder gives "/" plus the name.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}

QString CheckOutputPath(const QString& destination, const QString& name, const QString& path)
{
    if (name.isEmpty())
        return QStringLiteral("The output file name is empty.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("The output file name '%1' is not a file name.").arg(name);
    if (destination.isEmpty() || !QDir::isAbsolutePath(destination))
        return QStringLiteral("The destination '%1' is not a full folder path.").arg(destination);
    // cleanPath resolves "." and ".." before the comparison. The trailing "/" on the root keeps
    // "/out2/a" from counting as inside "/out", and a path equal to the root names the folder
    // itself, so it is refused.
    QString root = QDir::cleanPath(destination);
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(root) || clean.size() == root.size())
        return QStringLiteral("The output file '%1' does not lie inside the destination folder '%2'.")
            .arg(path, destination);
    return QString();
}

QString CreateID3TagsString(const QString& tagTemplate, const TagTemplateInput& in, bool fullForm)
{
    QString s = tagTemplate;
    // "[DATE]" keeps the locale's own separators, unlike "[date]" in file names.
    s.replace(QStringLiteral("[DATE]"), in.locale.toString(in.now.date(), QLocale::ShortFormat));
    s.replace(QStringLiteral("[TIME]"), in.locale.toString(in.now.time(), LongTimeFormatWithoutZone(in.locale)));
    s.replace(QStringLiteral("[TRACK_NUM]"), QString::number(in.trackNumber));
    s.replace(QStringLiteral("[PROG_NAME]"), in.productName);
    s.replace(QStringLiteral("[PROG_VERSION]"), in.version);
    // Without fullForm, the source, item and range placeholders stay in the text literally.
    if (fullForm) {
        s.replace(QStringLiteral("[SOURCE_NAME]"), in.sourceName);
        s.replace(QStringLiteral("[ITEM_NAME]"), in.itemName);
        s.replace(QStringLiteral("[RANGE]"), in.range);
    }
    s.replace(QStringLiteral("[YEAR]"), QString::number(in.now.date().year()));
    return s;
}

QString OverallPercentText(int32_t value, int32_t maximum, const QLocale& locale)
{
    // A zero maximum gives "0" instead of dividing by zero.
    if (maximum == 0)
        return QStringLiteral("0");
    const double percent = double(value) / double(maximum) * 100.0;
    QLocale l = locale;
    // Group separators are dropped, so 15 of 1 reads "1500" as one number; the decimal separator
    // still follows the locale.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(percent, 'g', 15);
}

QString ProgressCaption(int32_t currentPercent, int32_t totalValue, int32_t totalMaximum, const QLocale& locale)
{
    return QStringLiteral("Converting... [ ") + QString::number(currentPercent) + QStringLiteral("% / ")
           + OverallPercentText(totalValue, totalMaximum, locale) + QStringLiteral("% ]");
}

int32_t RoundHalfEven(double value)
{
    // Non-finite values give 0, and results beyond the int32 range clamp. For example, 2.5 gives
    // 2, 3.5 gives 4 and 1e12 gives INT32_MAX.
    if (!std::isfinite(value))
        return 0;
    const double r = std::nearbyint(value); // the default rounding mode is to nearest, ties to even
    if (r > INT32_MAX)
        return INT32_MAX;
    if (r < INT32_MIN)
        return INT32_MIN;
    return int32_t(r);
}

int32_t ItemSecondsDone(int32_t percent, int32_t itemSeconds)
{
    // 50 percent of 5 seconds is 2.5, which rounds to 2.
    return RoundHalfEven(double(percent) / 100.0 * double(itemSeconds));
}

int32_t TimeLeftSeconds(int32_t elapsedSecs, int32_t itemSecsDone, int32_t finishedSecs, int32_t totalSecs)
{
    // Elapsed time can only be scaled once part of the current row is done; finishedSecs alone
    // does not count.
    if (itemSecsDone <= 0)
        return 0;
    const double done = double(itemSecsDone) + double(finishedSecs);
    // With 60 elapsed, 30 done in the row, 90 finished and 300 in total: done is 120, and 60 / 120
    // * 180 gives 90.
    const int32_t left = RoundHalfEven(double(elapsedSecs) / done * (double(totalSecs) - done));
    return left < 0 ? 0 : left;
}

QString TimeLeftText(int32_t seconds)
{
    // Negative input shows 00:00:00. 360000 gives "Time Left: 100:00:00", because twoDigits only
    // pads and never cuts.
    const int64_t s = seconds < 0 ? 0 : seconds;
    return QStringLiteral("Time Left: ") + twoDigits(s / 3600) + QLatin1Char(':') + twoDigits(s / 60 % 60)
           + QLatin1Char(':') + twoDigits(s % 60);
}

} // namespace app
