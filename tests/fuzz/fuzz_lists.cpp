// libFuzzer target for the items-list file reader. Each input is the text of
// a list file: it is parsed, every record is opened as a row, and the checks
// are that writing the rows and the kept records and reading that text again
// gives the same records, and that the rows' stored fields come back equal.
#include "base/lists/ItemsListFile.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const app::ParsedListFile parsed = app::ParseListText(text);
    check(parsed.records.size() <= parsed.pieces + 1, "more records than pieces");

    app::SourceFacts facts;
    facts.durationMs = qint64(size) * 37;
    facts.bytes = qint64(size);
    QVector<app::ListRecord> shown;
    QVector<QStringList> shownFields;
    QStringList kept;
    for (const app::StoredRecord& r : parsed.records) {
        check(!r.file.isEmpty(), "record without a file");
        const std::optional<app::PlainRow> row = app::RowFromRecord(r, facts);
        if (row) {
            shown.push_back(app::RecordFromRow(*row));
            shownFields.push_back(storedFields(*row));
        } else {
            kept << r.text;
        }
    }

    // Written and read again: the shown rows come back with the same fields,
    // then the kept records, each with its file.
    const app::ParsedListFile again = app::ParseListText(app::BuildListText(shown, kept));
    check(again.records.size() == parsed.records.size(), "record count changed");
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const std::optional<app::PlainRow> row = app::RowFromRecord(again.records[i], facts);
        check(row.has_value(), "a written row does not read back");
        check(storedFields(*row) == shownFields[i], "a written row reads back different");
    }
    for (qsizetype i = 0; i < kept.size(); ++i)
        check(again.records[shown.size() + i].text == kept[i], "a kept record changed");
    return 0;
}
