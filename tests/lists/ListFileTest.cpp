// The list file and the list rules on plain rows: byte-exact writing,
// escaping, reading hand-edited and damaged files, totals and status texts.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "base/lists/ItemsListFile.h"
#include "base/lists/ListFileNames.h"
#include "base/lists/ListTotals.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// Returns the whole file, or the text "<missing>" when it cannot be opened, so a failed read never
// compares equal to any expected bytes, not even to an empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds a marked whole-item record (rangeAll "1") whose seven tag values follow the order
// BuildListRecord writes them in: album, artist, comment, genre, year, title and track.
ListRecord sampleRecord(const QString& file, const QString& name = QStringLiteral("a.mp3"))
{
    ListRecord r;
    r.incIcon = 1;
    r.itemName = name;
    r.file = file;
    r.rangeAll = QStringLiteral("1");
    r.tags = QStringList{"Alb", "Art", "Com", "Gen", "1999", "Tit", "7"};
    return r;
}

// Builds a grid row holding only the cells the totals read: the whole-item flag, the Time text,
// the range length in seconds and the byte size. Each is plain text, so malformed values can be
// fed in.
PlainRow timeRow(int inc, const QString& rangeAll, const QString& time, const QString& length,
                 const QString& bytes)
{
    PlainRow r;
    r.incIcon = inc;
    r.setCell("COL_RANGE_ALL", rangeAll);
    r.setCell("Time", time);
    r.setCell("COL_RANGE_LENGTH_TIME", length);
    r.setCell("COL_BYTES_SIZE", bytes);
    return r;
}

} // namespace

TEST(ListFile, RecordLayoutIsExact)
{
    // The layout is fixed field by field. Type comes out as "Audio" though the record sets none,
    // and the range start and length are written as empty fields rather than left out.
    EXPECT_EQ(BuildListRecord(sampleRecord("/m/a.mp3")),
              "<ITEM><Inc>1</Inc><Type>Audio</Type><Item Name>a.mp3</Item Name><COL_FILE>/m/a.mp3</COL_FILE>"
              "<COL_RANGE_ALL>1</COL_RANGE_ALL><COL_RANGE_START_TIME></COL_RANGE_START_TIME>"
              "<COL_RANGE_LENGTH_TIME></COL_RANGE_LENGTH_TIME><COL_TAG_ALBUM>Alb</COL_TAG_ALBUM>"
              "<COL_TAG_ARTIST>Art</COL_TAG_ARTIST><COL_TAG_COMMENT>Com</COL_TAG_COMMENT><COL_TAG_GEN>Gen</COL_TAG_GEN>"
              "<COL_TAG_YEAR>1999</COL_TAG_YEAR><COL_TAG_TITLE>Tit</COL_TAG_TITLE><COL_TAG_TRACK>7</COL_TAG_TRACK></ITEM>");
}

TEST(ListFile, SavesAreByteExactAndStable)
{
    const QString dir = testenv::freshDir();
    const QString path = dir + "/L.flst";

    // Empty list: CR LF alone.
    ASSERT_TRUE(WriteListFile(path, BuildListText({})));
    // Even with no records the file holds the line end, so an emptied list is two bytes long, not
    // zero.
    EXPECT_EQ(readBytes(path), QByteArray("\r\n"));

    // Two records, then the same again: identical files, one line.
    const QVector<ListRecord> recs{sampleRecord("/m/a.mp3"), sampleRecord("/m/b.wav", "b.wav")};
    ASSERT_TRUE(WriteListFile(path, BuildListText(recs)));
    const QByteArray first = readBytes(path);
    ASSERT_TRUE(WriteListFile(path, BuildListText(recs)));
    EXPECT_EQ(readBytes(path), first);
    // All records share one line, and the single CR LF comes after the last one.
    EXPECT_TRUE(first.endsWith("</ITEM>\r\n"));
    EXPECT_EQ(first.count("\r\n"), 1);
    EXPECT_EQ(first.count("<ITEM>"), 2);

    // Escaped values: a tag can neither split the record nor end its field.
    ListRecord tricky = sampleRecord("/m/R&B <live>.mp3", "R&B");
    // The album value holds a record opener, a field closer and an ampersand that is already
    // escaped; each must survive the round trip unchanged.
    tricky.tags[0] = "x<ITEM>y</COL_TAG_ALBUM>&amp;";
    ASSERT_TRUE(WriteListFile(path, BuildListText({tricky})));
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.contains("<COL_FILE>/m/R&amp;B &lt;live&gt;.mp3</COL_FILE>"));
    // The ampersand of "&amp;" is escaped again to "&amp;amp;", so reading unescapes one level
    // only and gives the literal text back.
    EXPECT_TRUE(bytes.contains("<COL_TAG_ALBUM>x&lt;ITEM&gt;y&lt;/COL_TAG_ALBUM&gt;&amp;amp;</COL_TAG_ALBUM>"));
    const ParsedListFile parsed = ParseListText(ReadListFile(path));
    ASSERT_EQ(parsed.records.size(), 1);
    EXPECT_EQ(parsed.records[0].file, "/m/R&B <live>.mp3");
    // RowFromRecord unescapes the fields, so the row shows the tag and the item name exactly as
    // they were set.
    const auto row = RowFromRecord(parsed.records[0], SourceFacts{});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->cell("COL_TAG_ALBUM"), "x<ITEM>y</COL_TAG_ALBUM>&amp;");
    EXPECT_EQ(row->cell("Item Name"), "R&B");
}

TEST(ListFile, GetTagValueTakesFirstTags)
{
    const struct {
        const char* tag;
        const char* record;
        const char* value;
    } cases[] = {
        {"Inc", "<Inc>1</Inc>", "1"},
        {"Inc", "<Inc>1</Inc><Inc>2</Inc>", "1"},
        {"Inc", "<Inc>1", ""},                    // no closing tag
        {"Inc", "</Inc>x<Inc>1", ""},              // closing tag first
        {"Inc", "<inc>1</inc>", ""},               // exact case
        {"Item Name", "<Item Name>a b</Item Name>", "a b"},
        {"Inc", "<Inc></Inc>", ""},
    };
    // GetTagValue returns the text between the first exact-case opening tag and its closing tag.
    // It gives "" when the closing tag is missing, when it only comes before the opening tag, or
    // when the field is empty.
    for (const auto& c : cases)
        EXPECT_EQ(GetTagValue(c.tag, c.record), c.value) << c.record;
    // GetTypeIcon maps "Audio" to 3 and "Data" to 4, with exact case; any other text gives 0, and
    // the overload taking an int stores that result in it.
    EXPECT_EQ(GetTypeIcon("Audio"), 3);
    EXPECT_EQ(GetTypeIcon("Data"), 4);
    EXPECT_EQ(GetTypeIcon("audio"), 0);
    int icon = -1;
    GetTypeIcon("x", icon);
    EXPECT_EQ(icon, 0);
}

TEST(ListFile, ReadingRecordsAndRanges)
{
    auto rec = [](const QString& fields) {
        return ParseListText("<ITEM>" + fields + "<COL_FILE>/f.wav</COL_FILE></ITEM>\r\n");
    };
    // The source facts are shared by every case: 2500 ms always shows as Time "00:00:02", and the
    // byte count is copied into COL_BYTES_SIZE whatever the record holds.
    SourceFacts facts;
    facts.durationMs = 2500;
    facts.bytes = 1500;
    facts.createdText = "2026-01-02 03:04:05";

    // ok false means RowFromRecord gives no row: the mark is not a number, there is no exact-case
    // <Inc>, or a partial range has a start that is not a number. A missing or empty COL_RANGE_ALL
    // counts as "1". A partial range shows its start and the start plus the length: 30 and 45 give
    // 00:00:30 - 00:01:15, and 3599 plus 1.5 ends at 3600.5 s, shown as 01:00:00.
    struct Case {
        const char* fields;
        bool ok;
        const char* range;
        const char* rangeAll;
        int inc;
    } cases[] = {
        {"<Inc>1</Inc><COL_RANGE_ALL>0</COL_RANGE_ALL><COL_RANGE_START_TIME>30</COL_RANGE_START_TIME>"
         "<COL_RANGE_LENGTH_TIME>45</COL_RANGE_LENGTH_TIME>", true, "00:00:30 - 00:01:15", "0", 1},
        {"<Inc>0</Inc><COL_RANGE_ALL>1</COL_RANGE_ALL><COL_RANGE_START_TIME>30</COL_RANGE_START_TIME>", true, "All",
         "1", 0},
        {"<Inc>1</Inc>", true, "All", "1", 1},                                   // range missing
        {"<Inc>1</Inc><COL_RANGE_ALL></COL_RANGE_ALL>", true, "All", "1", 1},    // range empty
        {"<Inc>x</Inc>", false, "", "", 0},                                      // malformed mark
        {"<inc>1</inc>", false, "", "", 0},                                      // no <Inc>
        {"<Inc>1</Inc><COL_RANGE_ALL>0</COL_RANGE_ALL><COL_RANGE_START_TIME>a</COL_RANGE_START_TIME>", false, "", "",
         0},
        {"<Inc>1</Inc><COL_RANGE_ALL>0</COL_RANGE_ALL><COL_RANGE_START_TIME>3599</COL_RANGE_START_TIME>"
         "<COL_RANGE_LENGTH_TIME>1.5</COL_RANGE_LENGTH_TIME>", true, "00:59:59 - 01:00:00", "0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const ParsedListFile parsed = rec(c.fields);
        ASSERT_EQ(parsed.records.size(), 1);
        const auto row = RowFromRecord(parsed.records[0], facts);
        ASSERT_EQ(bool(row), c.ok);
        if (!row)
            continue;
        EXPECT_EQ(row->cell("Range"), c.range);
        EXPECT_EQ(row->cell("COL_RANGE_ALL"), c.rangeAll);
        EXPECT_EQ(row->incIcon, c.inc);
        EXPECT_EQ(row->cell("Time"), "00:00:02");
        EXPECT_EQ(row->cell("COL_BYTES_SIZE"), "1500");
        EXPECT_EQ(row->cell("COL_FILE"), "/f.wav");
        // A whole-item row carries no start time, even when the record stored one, as the second
        // case does with 30.
        if (QString(c.rangeAll) == "1") {
            EXPECT_EQ(row->cell("COL_RANGE_START_TIME"), "");
        }
    }

    // The record's own tag fields win over the file's; only a record holding
    // none takes the file's tags (when the option copies them).
    const struct {
        const char* fields;
        bool holdsTags;
        const char* album;
        const char* title;
    } tagCases[] = {
        {"<COL_TAG_ALBUM>stored</COL_TAG_ALBUM>", true, "stored", ""},
        {"<COL_TAG_TITLE></COL_TAG_TITLE>", true, "", ""},            // an empty field is kept too
        {"<COL_TAG_TRACK>7", true, "", ""},                           // an opening tag alone counts
        {"<Item Name>COL_TAG_TITLE</Item Name>", false, "A", "T"},    // the key as a value is no field
        {"", false, "A", "T"},
    };
    for (const auto& c : tagCases) {
        SCOPED_TRACE(c.fields);
        // Every tag case gets a valid mark, so RowFromRecord always yields a row and only the tag
        // handling varies.
        const StoredRecord stored = rec(QStringLiteral("<Inc>1</Inc>") + c.fields).records[0];
        EXPECT_EQ(HoldsTagFields(stored), c.holdsTags);
        // The file's tags use the same seven-field order, album "A" and title "T". Setting
        // fileTags stands for the option that copies the source's tags.
        facts.fileTags = QStringList{"A", "", "", "", "", "T", ""};
        const auto row = RowFromRecord(stored, facts);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->cell("COL_TAG_ALBUM"), c.album);
        EXPECT_EQ(row->cell("COL_TAG_TITLE"), c.title);
        // With fileTags reset, a record holding no tag fields gets empty tags instead of the
        // file's.
        facts.fileTags.reset();
        EXPECT_EQ(RowFromRecord(stored, facts)->cell("COL_TAG_ALBUM"), c.holdsTags ? c.album : "")
            << "without the option every record reads its own fields";
    }
}

TEST(ListFile, DamagedFilesGiveTheirReadableRecords)
{
    // Both records name a file; the first has a Type and the second none, so only the framing
    // around them varies below.
    const QString good = "<ITEM><Inc>1</Inc><Type>Audio</Type><COL_FILE>/a.wav</COL_FILE></ITEM>";
    const QString good2 = "<ITEM><Inc>0</Inc><COL_FILE>/b.wav</COL_FILE></ITEM>";
    const struct {
        QString text;
        QStringList files;
        int pieces;
    } cases[] = {
        {"", {}, 0},
        {"\r\n", {}, 0},
        {good + good2 + "\r\n", {"/a.wav", "/b.wav"}, 2},
        {good + "\n" + good2 + "\n", {"/a.wav", "/b.wav"}, 2},            // LF line ends
        {good + "\r" + good2 + "\r", {"/a.wav", "/b.wav"}, 2},            // CR line ends
        // Pieces without a file are records too (never shown, never lost).
        {"junk\x01\x02" + good + "<ITEM>no file here</ITEM>" + good2, {"", "/a.wav", "", "/b.wav"}, 3},
        {"<ITEM><Unknown>x</Unknown><COL_FILE>/c.wav</COL_FILE><Inc>1</Inc>", {"/c.wav"}, 1},
        {QString(200000, QLatin1Char('x')) + good, {"", "/a.wav"}, 1},   // a huge single line
    };
    // pieces counts the <ITEM> pieces found. Text before the first <ITEM> becomes a record of its
    // own with no file but is not counted as a piece, which is why the junk case and the huge-line
    // case each have one record more than pieces. A last record without </ITEM> is still read.
    for (const auto& c : cases) {
        const ParsedListFile parsed = ParseListText(c.text);
        QStringList files;
        for (const StoredRecord& r : parsed.records)
            files << r.file;
        EXPECT_EQ(files, c.files) << c.text.left(60).toStdString();
        EXPECT_EQ(parsed.pieces, c.pieces);
    }
    // Records keep their text for writing back, without the line end.
    const ParsedListFile parsed = ParseListText(good + good2 + "\r\n");
    // The stored text runs from <ITEM> to </ITEM>, so the CR LF belongs to the file and not to the
    // last record.
    EXPECT_EQ(parsed.records[1].text, good2);
    // The second argument holds record texts to write as they are; with no new records they
    // rebuild the original line byte for byte.
    EXPECT_EQ(BuildListText({}, {parsed.records[0].text, parsed.records[1].text}), good + good2 + "\r\n");

    // A folder and a missing file read as empty.
    const QString dir = testenv::freshDir();
    EXPECT_EQ(ReadListFile(dir), "");
    EXPECT_EQ(ReadListFile(dir + "/missing.flst"), "");
    // Writing over a folder fails and leaves it.
    EXPECT_FALSE(WriteListFile(dir, "x"));
    // The failed write leaves the folder in place.
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

TEST(ListFile, NewListNameFillsTheGap)
{
    const QString dir = testenv::freshDir() + "/";
    // Numbering starts at 1, and the name comes back without the folder.
    EXPECT_EQ(GetNewListFileName(dir), "New Items List 1.flst");
    for (const char* name : {"New Items List 1.flst", "New Items List 3.flst"}) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The lowest free number is taken, not one past the highest: with 1 and 3 present the result
    // is 2.
    EXPECT_EQ(GetNewListFileName(dir), "New Items List 2.flst");
}

TEST(ListTotals, TimeAndSize)
{
    const struct {
        QVector<PlainRow> rows;
        bool marked;
        qint64 seconds;
        qint64 bytes;
    } cases[] = {
        {{}, false, 0, 0},
        {{timeRow(0, "1", "00:03:25", "99", "10")}, true, 0, 0},   // nothing marked
        {{timeRow(1, "1", "00:03:25", "99", "10")}, true, 205, 10}, // whole item: its Time
        {{timeRow(1, "0", "00:03:25", "45", "10")}, false, 45, 10}, // range: its length
        {{timeRow(1, "0", "00:03:25", "", "")}, false, 0, 0},      // empty range length
        {{timeRow(1, " 1", "00:03:25", "", "x")}, false, 0, 0},    // " 1" is no whole item
        {{timeRow(2, "1", "00:01:00", "", "5"), timeRow(1, "1", "00:01:00", "", "7")}, true, 60, 7},
        {{timeRow(1, "1", "00:01:00", "", "2000000000"), timeRow(1, "1", "00:01:00", "", "2000000000"),
          timeRow(0, "1", "00:01:00", "", "2000000000")},
         false, 180, 6000000000LL}, // past 2 GiB
        {{timeRow(1, "1", "25:00:00", "", "2.5")}, false, 90000, 2}, // halves to even
    };
    // With marked true, only rows whose incIcon is exactly 1 count, so the row with 2 is left out;
    // with false, every row counts. A row whose COL_RANGE_ALL is exactly "1" adds its Time
    // (00:03:25 = 205 s); any other value adds its range length. A non-number adds 0, and the byte
    // text "2.5" rounds to 2. Sums are qint64, so three counts of 2000000000 give 6000000000.
    for (const auto& c : cases) {
        EXPECT_EQ(TotalSeconds(c.rows, c.marked), c.seconds);
        EXPECT_EQ(TotalBytes(c.rows, c.marked), c.bytes);
        // TotalTimeText gives the total as a plain count of seconds, not in hours, minutes and
        // seconds.
        EXPECT_EQ(TotalTimeText(c.rows, c.marked), QString::number(c.seconds));
    }
    EXPECT_EQ(TotalSizeText({}, false), "0");
    // Sizes are divided by 1024 and shown with two decimals: 1500 / 1024 = 1.4648 gives "1.46 KB".
    // No rows give "0".
    EXPECT_EQ(TotalSizeText({timeRow(1, "1", "", "", "1500")}, false), "1.46 KB");
}

TEST(ListTotals, StatusTexts)
{
    const struct {
        int rows;
        const char* size;
        qint64 seconds;
        const char* text;
    } cases[] = {
        {0, "5 KB", 10, "0 Items, 0 KB, 00:00:00"},
        {1, "1.46 KB", 59, "1 Items, 1.46 KB, 00:00:59"},
        {3, "3 MB", 180, "3 Items, 3 MB, 00:03:00"},
        {2, "1 GB", 90000, "2 Items, 1 GB, 25:00:00"},
        {2, "1 GB", 360000 * 3, "2 Items, 1 GB, 300:00:00"},
    };
    // With zero rows, the given size and seconds are ignored and the text shows 0 KB and 00:00:00.
    // Hours are neither wrapped at 24 nor capped at 99: 360000 * 3 = 1080000 s shows as 300:00:00.
    for (const auto& c : cases)
        EXPECT_EQ(ListStatusText(c.rows, c.size, c.seconds), c.text);
}

TEST(ListRules, MovesAndSwaps)
{
    const struct {
        const char* command;
        int current;
        int rows;
        std::optional<int> offset;
    } cases[] = {
        {"Move Up", 1, 3, std::nullopt},  {"Move Up", 2, 3, -1},       {"Move Down", 3, 3, std::nullopt},
        {"Move Down", 1, 3, 1},           {"Move To First", 5, 8, -4}, {"Move To First", 1, 8, 0},
        {"Move To First", 1, 1, std::nullopt}, {"Move To Last", 8, 8, std::nullopt}, {"Move To Last", 2, 8, 6},
        {"Move Up", 1, 0, std::nullopt},
    };
    // MoveOffset gives the signed step from the 1-based current row to its target. It gives
    // nullopt for up from row 1, for down or to last from the last row, for any move in an empty
    // grid and for to first in a one-row list. To first from row 1 of 8 gives 0, not nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(MoveOffset(c.command, c.current, c.rows), c.offset) << c.command << c.current;

    // Eight rows named "1" to "8"; only row 5 is unmarked and only row 1 has type icon 4, so the
    // swap shows which fields travel with a row.
    QVector<PlainRow> rows(8);
    for (int i = 0; i < 8; ++i) {
        rows[i].setCell("Item Name", QString::number(i + 1));
        rows[i].incIcon = i == 4 ? 0 : 1;
        rows[i].typeIcon = 3 + (i == 0);
    }
    // SwapRows exchanges row 5 with the row the offset reaches (5 - 4 = 1) and returns that row.
    // The rows in between keep their places, and the mark moves with the name.
    EXPECT_EQ(SwapRows(rows, 5, -4), 1);
    QStringList names;
    for (const PlainRow& r : rows)
        names << r.cell("Item Name");
    EXPECT_EQ(names, (QStringList{"5", "2", "3", "4", "1", "6", "7", "8"}));
    EXPECT_EQ(rows[0].incIcon, 0);
    EXPECT_EQ(rows[4].incIcon, 1);
    EXPECT_EQ(rows[0].typeIcon, 4); // the type icon stays with its place

    EXPECT_EQ(getLegaName("a:b:c.mp3"), "ab:c.mp3");
    EXPECT_EQ(getLegaName("a\"?<>\\/*|.mp3"), "a\".mp3");
}
