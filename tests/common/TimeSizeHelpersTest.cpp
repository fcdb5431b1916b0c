// Time and size texts.
#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

#include "base/common/TimeSizeHelpers.h"

using namespace app;

// Every test starts in the C locale, so the decimal separator is '.', and the system locale is put
// back afterwards.
class TimeSizeHelpers : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(TimeSizeHelpers, SecondsToTime)
{
    // Hours do not wrap at 24: 360000 s gives "100:00:00", while minutes and seconds always have
    // two digits.
    const std::pair<int32_t, const char*> cases[] = {{0, "0:00:00"},      {65, "0:01:05"},  {3599, "0:59:59"},
                                                    {3600, "1:00:00"},   {86399, "23:59:59"}, {360000, "100:00:00"}};
    for (const auto& [s, text] : cases)
        EXPECT_EQ(SecondsToTime(s), QString::fromLatin1(text)) << s;
}

TEST_F(TimeSizeHelpers, TimeToSeconds)
{
    // Two fields are read as hours and minutes ("1:02" is 3720), AM/PM is honoured ("12:30 PM" is
    // 45000, "12:00 am" is 0), fractional seconds round (3723.6 gives 3724), fields after the
    // third are ignored, and text that is not a number, a lone number or an hour count too large
    // for int32 gives 0.
    const std::pair<const char*, int32_t> cases[] = {
        {"0:01:05", 65}, {"100:00:00", 360000}, {"", 0},        {"1:02", 3720},        {"25:00:00", 90000},
        {"12:30 PM", 45000}, {"12:00 am", 0}, {"1:02:03", 3723}, {"a:b:c", 0},        {"10:20", 37200},
        {"1:2:3.6", 3724}, {"5", 0},            {"0:00:01:99", 1}, {"99999999:00:00", 0},
    };
    for (const auto& [text, s] : cases)
        EXPECT_EQ(TimeToSeconds(QString::fromLatin1(text)), s) << text;
    // Every value, up to 2000000000 seconds, must survive a round trip through the text form.
    for (int32_t s : {0, 59, 3600, 86399, 86400, 359999, 360000, 2000000000})
        EXPECT_EQ(TimeToSeconds(SecondsToTime(s)), s) << s;
}

TEST_F(TimeSizeHelpers, FormatFileSize)
{
    // Sizes under 1000 stay in bytes; at 1000 the next unit is used (1000/1024 = 0.977 gives "0.98
    // KB"). 102912/1024 = 100.5 rounds to even ("100"), 1022977 is just past 999 KB and becomes
    // "0.98 MB", and 1e30/1024^8 = 827181 stays in YB, the last unit.
    const std::pair<double, const char*> cases[] = {
        {0, "0 bytes"},          {999, "999 bytes"},       {1000, "0.98 KB"},      {1024, "1.00 KB"},
        {10240, "10.0 KB"},      {102400, "100 KB"},       {102912, "100 KB"},     {103424, "101 KB"},
        {1022976, "999 KB"},     {1022977, "0.98 MB"},     {4700000000.0, "4.38 GB"}, {1047527424, "999 MB"},
        {1e30, "827181 YB"},
    };
    for (const auto& [b, text] : cases)
        EXPECT_EQ(FormatFileSize(b), QString::fromLatin1(text)) << b;
}

TEST_F(TimeSizeHelpers, FormatSizeNumberRoundsHalvesToEvenFromOneHundred)
{
    // From 100 up, whole numbers are shown and halves go to the even neighbour: 100.5 gives 100
    // and 101.5 gives 102.
    EXPECT_EQ(FormatSizeNumber(100.5), QStringLiteral("100"));
    EXPECT_EQ(FormatSizeNumber(101.5), QStringLiteral("102"));
    // The number of decimals follows the unrounded value: 99.95 keeps one decimal and 9.999 keeps
    // two, even after they round up to 100 and 10.
    EXPECT_EQ(FormatSizeNumber(99.95), QStringLiteral("100.0"));
    EXPECT_EQ(FormatSizeNumber(9.999), QStringLiteral("10.00"));
    // Below 100, a half rounds up: 0.125 gives 0.13.
    EXPECT_EQ(FormatSizeNumber(0.125), QStringLiteral("0.13"));
}

TEST_F(TimeSizeHelpers, FormatTotalSize)
{
    // A negative total gives an empty text, 0 gives "0", small totals get no unit, and 102912
    // gives "101 KB", unlike FormatFileSize's "100 KB". The int64 maximum, 2^63, is 8 EB.
    const std::pair<int64_t, const char*> cases[] = {
        {-1, ""},          {0, "0"},           {5, "5.00"},        {999, "999"},   {1000, "0.98 KB"},
        {102912, "101 KB"}, {4700000000, "4.38 GB"}, {5000000000000LL, "4.55 TB"},
        {std::numeric_limits<int64_t>::max(), "8.00 EB"},
    };
    for (const auto& [t, text] : cases)
        EXPECT_EQ(FormatTotalSize(t), QString::fromLatin1(text)) << t;
    // The int, double and long double overloads follow the same rules; a negative double also
    // gives empty text, and the int64 maximum times 1024 reaches ZB.
    EXPECT_EQ(FormatTotalSize(512), QStringLiteral("512"));
    EXPECT_EQ(FormatTotalSize(5.0), QStringLiteral("5.00"));
    EXPECT_EQ(FormatTotalSize(1000.0L), QStringLiteral("0.98 KB"));
    EXPECT_EQ(FormatTotalSize(-0.5), QString());
    EXPECT_EQ(FormatTotalSize(static_cast<long double>(std::numeric_limits<int64_t>::max()) * 1024), QStringLiteral("8.00 ZB"));
}

TEST_F(TimeSizeHelpers, NumberTextsUseTheLocalesDecimalSeparator)
{
    // The fixture's TearDown restores the system locale after this German override.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatFileSize(1000), QStringLiteral("0,98 KB"));
    EXPECT_EQ(FormatTotalSize(int64_t{10240}), QStringLiteral("10,0 KB"));
    EXPECT_EQ(FormatTotalSize(int64_t{1024000}), QStringLiteral("0,98 MB"));
}
