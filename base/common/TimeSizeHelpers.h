#pragma once
// Time texts of items (H:MM:SS) and size texts of files and lists (binary
// units). Number texts use the decimal separator of the current QLocale.
#include <QString>
#include <concepts>
#include <cstdint>

namespace app {

// H:MM:SS with unpadded hours (0 gives 0:00:00, 360000 gives 100:00:00).
QString SecondsToTime(int32_t seconds);

// Whole seconds of a time text: a time of day such as 1:02 or 12:30 PM is read
// as HH:mm:ss, anything else is split at ":" into hours, minutes and seconds
// (so 100:00:00 gives 360000). 0 when it does not give three numbers.
int32_t TimeToSeconds(const QString& time);

// The size of one file: "999 bytes", "0.98 KB", "10.0 KB", "999 KB" ... "YB";
// no unit ever shows more than 999.
QString FormatFileSize(double bytes);

// The number of FormatFileSize: 100 and more rounded to a whole number (halves
// to even), 10 to 100 with one decimal, below 10 with two.
QString FormatSizeNumber(double value);

// The size of a whole list: the empty text below 0, "0" for 0, else the value
// in the smallest unit that keeps it below 1000 ("5.00", "999", "0.98 KB",
// "101 KB" ...), halves rounded away from zero.
QString FormatTotalSize(int64_t total);
QString FormatTotalSize(long double total);
template <std::integral T>
QString FormatTotalSize(T total)
{
    return FormatTotalSize(static_cast<int64_t>(total));
}
template <std::floating_point T>
QString FormatTotalSize(T total)
{
    return FormatTotalSize(static_cast<long double>(total));
}

} // namespace app
