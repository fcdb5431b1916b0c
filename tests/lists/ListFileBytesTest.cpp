// The bytes of list files: UTF-8 and Windows-1252 files, records written back
// as they came, and every record keeping its place through the row
// operations.
#include <gtest/gtest.h>

#include "base/lists/ItemsListFile.h"
#include "base/lists/ListFileLayout.h"
#include "base/lists/ListFileText.h"

using namespace app;

namespace {

// A record of its own making (not BuildListRecord), in bytes as given.
QByteArray rawRecord(const QByteArray& file, const QByteArray& name = "n", const QByteArray& inc = "1")
{
    return "<ITEM><Inc>" + inc + "</Inc><Type>Audio</Type><Item Name>" + name + "</Item Name><COL_FILE>" + file
        + "</COL_FILE><COL_RANGE_ALL>1</COL_RANGE_ALL><COL_RANGE_START_TIME></COL_RANGE_START_TIME>"
          "<COL_RANGE_LENGTH_TIME></COL_RANGE_LENGTH_TIME><COL_TAG_ALBUM></COL_TAG_ALBUM><COL_TAG_ARTIST>"
          "</COL_TAG_ARTIST><COL_TAG_COMMENT></COL_TAG_COMMENT><COL_TAG_GEN></COL_TAG_GEN><COL_TAG_YEAR></COL_TAG_YEAR>"
          "<COL_TAG_TITLE></COL_TAG_TITLE><COL_TAG_TRACK></COL_TAG_TRACK></ITEM>";
}

// Opens the bytes as the main window does, with the records whose file name
// holds "gone" (or that are malformed) hidden, and gives the layout and the
// rows' records.
struct Opened {
    ListFileLayout layout;
    QVector<ListRecord> rows;
    ListEncoding encoding = ListEncoding::Utf8;
};

Opened openList(const QByteArray& bytes)
{
    const ParsedListFile parsed = ParseListBytes(bytes);
    Opened out{ListFileLayout(parsed.encoding), {}, parsed.encoding};
    for (const StoredRecord& r : parsed.records) {
        const std::optional<PlainRow> row =
            r.file.isEmpty() || r.file.contains("gone") ? std::nullopt : RowFromRecord(r, SourceFacts{});
        if (row) {
            out.layout.addShown(r);
            out.rows << RecordFromRow(*row);
        } else {
            out.layout.addHidden(r);
        }
    }
    return out;
}

// The file names of the records, in file order.
QStringList files(const QByteArray& bytes)
{
    QStringList out;
    for (const StoredRecord& r : ParseListBytes(bytes).records)
        out << r.file;
    return out;
}

} // namespace

TEST(ListFileText, Windows1252BothWays)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = DecodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(EncodeWindows1252(text), all) << "every byte comes back";
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x81], QChar(0x81)) << "an undefined byte is its C1 control";
    EXPECT_EQ(text[0x9F], QChar(0x178));
    EXPECT_EQ(DecodeWindows1252("caf\xE9"), QString::fromUtf8("café"));
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("Motörhead €")), QByteArray("Mot\xF6rhead \x80"));
    EXPECT_FALSE(EncodeWindows1252(QString::fromUtf8("☃")).has_value());
    EXPECT_FALSE(EncodeWindows1252(QString(QChar(0x80))).has_value()) << "U+0080 is no byte of the code page";

    const struct {
        QByteArray bytes;
        ListEncoding encoding;
        const char* text; // as UTF-8
    } cases[] = {
        {"", ListEncoding::Utf8, ""},
        {"plain", ListEncoding::Utf8, "plain"},
        {"caf\xC3\xA9", ListEncoding::Utf8, "café"},
        {"caf\xE9", ListEncoding::Windows1252, "café"},
        {"caf\xC3\xA9 caf\xE9", ListEncoding::Windows1252, "cafÃ© café"}, // mixed: the file is not UTF-8
        {"ab\xC3", ListEncoding::Windows1252, "abÃ"},                       // an unfinished sequence
        {"\xED\xA0\x80", ListEncoding::Windows1252, "í\xC2\xA0€"},          // an encoded surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DetectListEncoding(c.bytes), c.encoding);
        EXPECT_EQ(DecodeListBytes(c.bytes, c.encoding), QString::fromUtf8(c.text));
    }
    // A byte-order mark stays in the text (and so in the file).
    EXPECT_EQ(DetectListEncoding("\xEF\xBB\xBFx"), ListEncoding::Utf8);
    EXPECT_EQ(DecodeListBytes("\xEF\xBB\xBFx", ListEncoding::Utf8), QString(QChar(0xFEFF)) + "x");
}

TEST(ListFileLayout, RecordsKeepTheirPlaces)
{
    // a0, gone, a1, bad, a2 behind a line of junk in front of the first record.
    const QByteArray file = "junk" + rawRecord("/a0") + rawRecord("/gone") + rawRecord("/a1")
        + rawRecord("/bad", "n", "x") + rawRecord("/a2") + "\r\n";
    const QStringList all{"", "/a0", "/gone", "/a1", "/bad", "/a2"};
    {
        Opened o = openList(file);
        ASSERT_EQ(o.rows.size(), 3);
        EXPECT_EQ(o.layout.hiddenTexts().size(), 3);
        EXPECT_EQ(o.layout.hiddenTexts().first(), "junk");
        const QByteArray saved = o.layout.fileBytes(o.rows);
        EXPECT_EQ(saved, file) << "a save without a change gives the file back";
        EXPECT_EQ(o.layout.fileBytes(o.rows), saved);
    }

    const struct {
        const char* name;
        std::function<void(Opened&)> op;
        QStringList files;
    } cases[] = {
        {"exchange rows 1 and 3", [](Opened& o) { o.layout.swapRows(1, 3); std::swap(o.rows[0], o.rows[2]); },
         {"", "/a2", "/gone", "/a1", "/bad", "/a0"}},
        {"remove row 2", [](Opened& o) { o.layout.removeRow(2); o.rows.remove(1); },
         {"", "/a0", "/gone", "/bad", "/a2"}},
        {"remove row 1", [](Opened& o) { o.layout.removeRow(1); o.rows.remove(0); },
         {"", "/gone", "/a1", "/bad", "/a2"}},
        {"remove rows 3 and 2, then add one", [](Opened& o) {
             o.layout.removeRow(3);
             o.layout.removeRow(2);
             o.rows.resize(1);
             ListRecord added;
             added.file = "/new";
             o.rows << added;
         },
         {"", "/a0", "/gone", "/bad", "/new"}},
        {"remove every row", [](Opened& o) {
             for (int i = 0; i < 3; ++i)
                 o.layout.removeRow(1);
             o.rows.clear();
         },
         {"", "/gone", "/bad"}},
        {"an added row exchanged with a read one", [](Opened& o) {
             ListRecord added;
             added.file = "/new";
             o.rows << added;
             o.layout.swapRows(4, 1);
             std::swap(o.rows[0], o.rows[3]);
         },
         {"", "/new", "/gone", "/a1", "/bad", "/a2", "/a0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o = openList(file);
        c.op(o);
        const QByteArray saved = o.layout.fileBytes(o.rows);
        EXPECT_EQ(files(saved), c.files);
        EXPECT_TRUE(saved.startsWith("junk<ITEM>"));
        // The records that were read are there byte for byte.
        for (const QByteArray& r : {rawRecord("/gone"), rawRecord("/bad", "n", "x")})
            EXPECT_TRUE(saved.contains(r));
        for (const char* f : {"/a0", "/a1", "/a2"}) {
            if (c.files.contains(f)) {
                EXPECT_TRUE(saved.contains(rawRecord(f))) << f;
            }
        }
        EXPECT_EQ(files(openList(saved).layout.fileBytes(openList(saved).rows)), c.files) << "and again";
    }
}

TEST(ListFileLayout, ChangedRowsAreWrittenAnewTheRestAsTheyCame)
{
    // Stored forms the writer would not choose: an "Inc" of "01", tags left out.
    const QByteArray odd = "<ITEM><Inc>01</Inc><COL_FILE>/odd</COL_FILE><COL_RANGE_ALL>1</COL_RANGE_ALL></ITEM>";
    Opened o = openList(odd + rawRecord("/a") + "\r\n");
    ASSERT_EQ(o.rows.size(), 2);
    EXPECT_EQ(o.layout.fileBytes(o.rows), odd + rawRecord("/a") + "\r\n");

    o.rows[1].incIcon = 0;
    QByteArray saved = o.layout.fileBytes(o.rows);
    EXPECT_EQ(saved, odd + rawRecord("/a", "n", "0") + "\r\n");
    o.rows[1].incIcon = 1;
    EXPECT_EQ(o.layout.fileBytes(o.rows), odd + rawRecord("/a") + "\r\n") << "changed back: as it came";

    // A row whose fields differ from the stored ones (tags taken from the
    // source file, a range made whole) is written in the writer's form.
    o.rows[0].tags[0] = "from the file";
    saved = o.layout.fileBytes(o.rows);
    EXPECT_FALSE(saved.contains(odd));
    EXPECT_TRUE(saved.contains("<Inc>1</Inc><Type>Audio</Type><Item Name></Item Name><COL_FILE>/odd</COL_FILE>"));
    EXPECT_TRUE(saved.contains("<COL_TAG_ALBUM>from the file</COL_TAG_ALBUM>"));
}

TEST(ListFileLayout, Windows1252FilesStayOrBecomeUtf8Faithfully)
{
    const QByteArray cafe = rawRecord("/m/caf\xE9.wav", "caf\xE9.wav");
    const QByteArray hidden = rawRecord("/media/usb/caf\xE9/gone.wav", "Mot\xF6rhead \x81\x8D\x8F\x90\x9D");
    const QByteArray file = cafe + hidden + rawRecord("/m/b.wav") + "\r\n";
    Opened o = openList(file);
    ASSERT_EQ(o.encoding, ListEncoding::Windows1252);
    ASSERT_EQ(o.rows.size(), 2);
    EXPECT_EQ(o.rows[0].file, QString::fromUtf8("/m/café.wav"));
    const QString hiddenText = o.layout.hiddenTexts().value(0);

    // New text the code page holds: the file stays Windows-1252, byte for byte
    // but for the change.
    o.rows[1].itemName = QString::fromUtf8("Motörhead – €");
    QByteArray saved = o.layout.fileBytes(o.rows);
    EXPECT_EQ(saved, cafe + hidden + rawRecord("/m/b.wav", "Mot\xF6rhead \x96 \x80") + "\r\n");

    // New text it does not hold: the whole file becomes UTF-8, every record
    // transcoded from the text it was read as.
    o.rows[1].itemName = QString::fromUtf8("☃");
    saved = o.layout.fileBytes(o.rows);
    ASSERT_EQ(DetectListEncoding(saved), ListEncoding::Utf8);
    EXPECT_FALSE(saved.contains("\xEF\xBF\xBD")) << "no replacement character";
    const ParsedListFile again = ParseListBytes(saved);
    ASSERT_EQ(again.records.size(), 3);
    EXPECT_EQ(again.records[0].file, QString::fromUtf8("/m/café.wav"));
    EXPECT_EQ(again.records[1].text, hiddenText);
    EXPECT_EQ(again.records[1].bytes, hiddenText.toUtf8());
    EXPECT_EQ(UnescapeListValue(GetTagValue("Item Name", again.records[2].text)), QString::fromUtf8("☃"));

    // It stays UTF-8 when the snowman goes again.
    o.rows[1].itemName = "b";
    EXPECT_EQ(DetectListEncoding(o.layout.fileBytes(o.rows)), ListEncoding::Utf8);
    EXPECT_TRUE(o.layout.fileBytes(o.rows).contains(QString::fromUtf8("caf\u00e9").toUtf8()));
}

TEST(ListFileLayout, Windows1252BytesThatWouldReadAsUtf8AreTranscoded)
{
    // The only byte that is not UTF-8 is in the record that changes; what
    // is left ("Ã©") would read back as "é".
    const QByteArray kept = rawRecord("/m/a.wav", "\xC3\xA9");
    Opened o = openList(kept + rawRecord("/m/b.wav", "\xE9") + "\r\n");
    ASSERT_EQ(o.encoding, ListEncoding::Windows1252);
    o.rows[1].itemName = "plain";
    const QByteArray saved = o.layout.fileBytes(o.rows);
    EXPECT_EQ(DecodeListBytes(saved, DetectListEncoding(saved)),
              DecodeWindows1252(kept) + QString::fromUtf8(rawRecord("/m/b.wav", "plain")) + "\r\n");
}
