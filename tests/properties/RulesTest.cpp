// The window-free rules of the properties windows: the range fill, the
// item save's checks and cells, the list name's checks and the folder a
// node opens.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "base/lists/ItemProperties.h"
#include "base/lists/TreeNodeKey.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// Turns an optional time into the text "HH:mm:ss", or "keep" when it holds no value, so each table
// row can state its expected picker value as one string.
QString opt(const std::optional<QTime>& t) { return t ? t->toString("HH:mm:ss") : QStringLiteral("keep"); }

// Each row gives the three stored range cells (the all flag, start seconds, length seconds) and
// the expected fill. The until time is start plus length: 65 + 115 = 180 s, shown as 00:03:00. A
// start of -5 gives no start time, yet -5 + 10 = 5 still gives until 00:00:05. A length of 86400
// from 0 would be 24:00:00, which no time of day holds, so until stays "keep".
TEST(ItemPropertiesRules, RangeFillTable)
{
    struct Case {
        const char* all;
        const char* start;
        const char* length;
        bool selectAll;
        bool byTime;
        const char* startTime;
        const char* untilTime;
    } cases[] = {
        {"1", "", "", true, false, "keep", "keep"},
        {"0", "65", "115", false, true, "00:01:05", "00:03:00"},
        {"1", "65", "115", false, true, "00:01:05", "00:03:00"},  // both: by time wins
        {"0", "30", "", false, true, "00:00:30", "00:00:30"},       // empty length counts 0
        {"0", "abc", "10", false, true, "keep", "keep"},            // garbage start
        {"0", "10", "xyz", false, true, "00:00:10", "keep"},        // garbage length
        {"0", "0", "86400", false, true, "00:00:00", "keep"},       // 24 hours cannot be shown
        {"0", "86399", "0", false, true, "23:59:59", "23:59:59"},
        {"0", "-5", "10", false, true, "keep", "00:00:05"},
        {"0", "1.5", "1.5", false, true, "00:00:02", "00:00:03"},   // whole seconds, halves to even
        {"0", "", "", false, false, "keep", "keep"},                // neither: nothing changes
        {"", "", "", false, false, "keep", "keep"},
    };
    // The all|start|length text is printed with any failing check, so the failing row can be
    // found.
    for (const Case& c : cases) {
        const RangeFill fill = GetRangeFill(c.all, c.start, c.length);
        const QString what = QStringLiteral("%1|%2|%3").arg(c.all, c.start, c.length);
        EXPECT_EQ(fill.selectAll, c.selectAll) << what.toStdString();
        EXPECT_EQ(fill.selectByTime, c.byTime) << what.toStdString();
        EXPECT_EQ(opt(fill.start), QLatin1String(c.startTime)) << what.toStdString();
        EXPECT_EQ(opt(fill.until), QLatin1String(c.untilTime)) << what.toStdString();
    }
}

// ReadTimeOfDay takes a one-digit hour but refuses 24:00:00, empty text and words. TrimBlanks
// strips only spaces, so tabs at either end stay.
TEST(ItemPropertiesRules, TimeTexts)
{
    EXPECT_EQ(opt(ReadTimeOfDay("00:03:00")), "00:03:00");
    EXPECT_EQ(opt(ReadTimeOfDay("0:03:00")), "00:03:00");
    EXPECT_EQ(opt(ReadTimeOfDay("23:59:59")), "23:59:59");
    EXPECT_EQ(opt(ReadTimeOfDay("24:00:00")), "keep");
    EXPECT_EQ(opt(ReadTimeOfDay("")), "keep");
    EXPECT_EQ(opt(ReadTimeOfDay("three minutes")), "keep");
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t") << "only blanks are trimmed";
}

// A result of -1 means a name error, 1 means the range order is wrong and 0 means the save goes
// ahead. Only an illegal name asks for the balloon. The messages carry trailing spaces (42 or 9),
// which must match exactly. On success the cells come from the pickers: 00:01:00 to 00:01:01 gives
// start "60" and length 61 - 60 = "1".
TEST(ItemPropertiesRules, SaveChecksTable)
{
    // Two times one second apart let the table test an equal pair, a reversed pair and a forward
    // pair.
    const QTime t60(0, 1, 0), t61(0, 1, 1);
    const QString blanks42(42, ' ');
    struct Case {
        QString name;
        bool byTime;
        QTime start, end;
        int result;
        QString message;
        bool balloon;
        QStringList cells; // all, start, length, range text
    } cases[] = {
        {"", false, {}, {}, -1, "Empty Item Name." + blanks42, false, {}},
        {"a:b", false, {}, {}, -1, "Illegal Item Name." + blanks42, true, {}},
        {"a\"b", true, t60, t61, -1, "Illegal Item Name." + blanks42, true, {}},
        {"a.b, c", false, t61, t60, 0, "", false, {"1", "", "", "All"}}, // "All" ignores the pickers
        {"x", true, t60, t60, 1, "'Start after' field is more or an equel to the 'Until' field." + QString(9, ' '),
         false, {}},
        {"x", true, t61, t60, 1, "'Start after' field is more or an equel to the 'Until' field." + QString(9, ' '),
         false, {}},
        {"x", true, t60, t61, 0, "", false, {"0", "60", "1", "00:01:00 - 00:01:01"}},
        {"x", true, QTime(0, 0, 0), QTime(23, 59, 59), 0, "", false, {"0", "0", "86399", "00:00:00 - 23:59:59"}},
    };
    for (const Case& c : cases) {
        const ItemSaveCheck check = CheckItemSave(c.name, c.byTime, c.start, c.end);
        EXPECT_EQ(check.result, c.result) << c.name.toStdString();
        EXPECT_EQ(check.message, c.message) << c.name.toStdString();
        EXPECT_EQ(check.nameBalloon, c.balloon) << c.name.toStdString();
        // Only an accepted save fills the range cells, so only those rows compare them.
        if (c.result == 0) {
            EXPECT_EQ((QStringList{check.rangeAll, check.rangeStart, check.rangeLength, check.rangeText}), c.cells);
        }
    }
}

// The folder holds two empty list files and a directory named like a list. The directory also
// blocks the name "Sub". "b" collides with B.flst, while newPath keeps the case that was typed. A
// drive node never gets a file: a new name there changes only the caption.
TEST(ItemPropertiesRules, ListNameChecks)
{
    const QString folder = testenv::freshDir("lists") + "/";
    // The temporary QFile creates an empty file and closes it when the statement ends.
    QFile(folder + "A.flst").open(QIODevice::WriteOnly);
    QFile(folder + "B.flst").open(QIODevice::WriteOnly);
    QDir().mkpath(folder + "Sub.flst");
    const QString a = folder + "A.flst";
    struct Case {
        QString key, caption, name;
        ListNameCheck::Outcome outcome;
        QString message;
        QString newPath;
    } cases[] = {
        {a, "A", "", ListNameCheck::EmptyName, "Empty Item Name." + QString(42, ' '), ""},
        {a, "A", "x|y", ListNameCheck::IllegalName, "Illegal Item Name." + QString(42, ' '), ""},
        {a, "A", "A", ListNameCheck::NoChange, "", ""},
        {a, "A", "B", ListNameCheck::Exists, "Folder name already exists, please select a different name.", folder + "B.flst"},
        {a, "A", "Sub", ListNameCheck::Exists, "Folder name already exists, please select a different name.",
         folder + "Sub.flst"},
        {a, "A", "b", ListNameCheck::Exists, "Folder name already exists, please select a different name.",
         folder + "b.flst"}, // one list per name, whatever the case
        {a, "A", "C d", ListNameCheck::Rename, "", folder + "C d.flst"},
        {DriveNodeKey("/dev/sr0"), "sr0", "My Disc", ListNameCheck::CaptionOnly, "", ""},
        {DriveNodeKey("/dev/sr0"), "sr0", "sr0", ListNameCheck::NoChange, "", ""},
    };
    for (const Case& c : cases) {
        const ListNameCheck check = CheckListName(c.key, c.caption, c.name);
        EXPECT_EQ(check.outcome, c.outcome) << c.name.toStdString();
        EXPECT_EQ(check.message, c.message) << c.name.toStdString();
        // newPath is checked only where the row gives one, because the other outcomes leave it
        // unspecified.
        if (!c.newPath.isEmpty()) {
            EXPECT_EQ(check.newPath, c.newPath) << c.name.toStdString();
        }
    }
}

// A list file gives its folder with a trailing slash. A root key gives the same result with or
// without its slash. The CD root, a drive node and an empty key give an empty folder.
TEST(ItemPropertiesRules, FolderOfANode)
{
    EXPECT_EQ(ListNodeFolder("/home/u/Main/My list.flst"), "/home/u/Main/");
    EXPECT_EQ(ListNodeFolder(ListsRootKey("/home/u/Main/")), "/home/u/Main/");
    EXPECT_EQ(ListNodeFolder(ListsRootKey("/home/u/Main")), "/home/u/Main/");
    EXPECT_EQ(ListNodeFolder(CDRootKey()), "");
    EXPECT_EQ(ListNodeFolder(DriveNodeKey("/dev/sr0")), "");
    EXPECT_EQ(ListNodeFolder(""), "");
}

} // namespace
