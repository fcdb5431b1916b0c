// libFuzzer target for the items-list file. Each input is the bytes of a list
// file. It is opened as the main window opens it (a record whose file name
// has a length divisible by 3 counts as missing and stays hidden; on odd
// input lengths the rows take their tags from the "source file", so they
// are written anew), saved
// without a change, opened and saved again. The checks: the second opening
// gives the same records in the same order (the same rows, and hidden
// records of the same text), and the second save gives the first one's bytes.
#include "base/lists/ItemsListFile.h"
#include "base/lists/ListFileLayout.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "check failed: %s\n", what);
        abort();
    }
}

QStringList storedFields(const app::PlainRow& row)
{
    QStringList out{QString::number(row.incIcon)};
    for (const char* key : {"Item Name", "COL_FILE", "COL_RANGE_ALL", "COL_RANGE_START_TIME", "COL_RANGE_LENGTH_TIME",
                            "Range", "COL_TAG_ALBUM", "COL_TAG_ARTIST", "COL_TAG_COMMENT", "COL_TAG_GEN",
                            "COL_TAG_YEAR", "COL_TAG_TITLE", "COL_TAG_TRACK"})
        out << row.cell(QLatin1String(key));
    return out;
}

// One opening: what each record became, and the save without a change.
struct Opened {
    QStringList records; // "row:" and its fields, or "hidden:" and its text
    QByteArray saved;
};

Opened openList(const QByteArray& bytes, const app::SourceFacts& facts)
{
    const app::ParsedListFile parsed = app::ParseListBytes(bytes);
    check(parsed.records.size() <= parsed.pieces + 1, "more records than pieces");
    app::ListFileLayout layout(parsed.encoding);
    QVector<app::ListRecord> rows;
    Opened out;
    for (const app::StoredRecord& r : parsed.records) {
        check(!r.bytes.isEmpty(), "an empty record");
        const QString decoded = app::DecodeListBytes(r.bytes, parsed.encoding);
        check(r.text == decoded || r.text == QStringLiteral("<ITEM>") + decoded, "a record's text is not its bytes");
        std::optional<app::PlainRow> row;
        if (!r.file.isEmpty() && r.file.size() % 3 != 0)
            row = app::RowFromRecord(r, facts);
        if (row) {
            layout.addShown(r);
            rows.push_back(app::RecordFromRow(*row));
            out.records << QStringLiteral("row:") + storedFields(*row).join(QChar(0));
        } else {
            layout.addHidden(r);
            out.records << QStringLiteral("hidden:") + r.text;
        }
    }
    out.saved = layout.fileBytes(rows);
    check(out.saved.endsWith("\r\n"), "a save without its line end");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    app::SourceFacts facts;
    facts.durationMs = qint64(size) * 37;
    facts.bytes = qint64(size);
    // Tags the code page has (ï, €) and one it lacks (☃): the second makes a
    // Windows-1252 file UTF-8.
    if (size % 2 != 0)
        facts.fileTags = QStringList{"Alb", "Art <&>", "Com", "Gen", "1999", size % 4 == 1 ? "☃" : "Tït€", "7"};

    const Opened first = openList(bytes, facts);
    const Opened second = openList(first.saved, facts);
    check(second.records == first.records, "a save changed the records or their order");
    check(second.saved == first.saved, "a second save gave other bytes");
    // A file saved without a change keeps the bytes of every record (only
    // line ends between records, and rows read in another form, are rewritten).
    if (app::DetectListEncoding(first.saved) == app::DetectListEncoding(bytes))
        for (const app::StoredRecord& r : app::ParseListBytes(bytes).records)
            if (r.file.isEmpty() || r.file.size() % 3 == 0)
                check(first.saved.contains(r.bytes), "a hidden record lost bytes");
    return 0;
}
