// Text files, the file-name pattern list and the log line.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <gtest/gtest.h>

#include "base/common/AppPaths.h"
#include "base/common/TextFiles.h"
#include "support/MemoryBoxes.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// Writes the bytes to a file of the given name inside a new empty folder and returns its path; the
// path is returned even when opening fails, and the EXPECT records that failure, so each call gets
// a file of its own.
QString fileWith(const QByteArray& bytes, const QString& name = QStringLiteral("f.txt"))
{
    const QString path = testenv::freshDir() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// An unreadable file yields a marker instead of an empty array, so a missing file can never pass a
// comparison against expected empty or "\r\n" content.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The cases show the reading rules: a final line break is dropped, lone CR and lone LF each become
// CRLF, empty lines inside the text stay, a leading UTF-8 byte order mark is removed, and a file
// holding only line breaks reads as a single "\r\n".
TEST(TextFiles, ReadTextFileJoinsLinesWithCrLf)
{
    const struct {
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {"a;b\r\nc;d\r\n", "a;b\r\nc;d"},
        {"a;b\r\nc;d", "a;b\r\nc;d"},
        {"a\nb\rc\r\n", "a\r\nb\r\nc"},
        {"\r\n", "\r\n"},
        {"", ""},
        {"\r\n\r\n", "\r\n"},
        {"x\r\n\r\ny\r\n", "x\r\n\r\ny"},
        {"\xEF\xBB\xBF" "caf\xC3\xA9\n", "caf\xC3\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadTextFile(fileWith(c.bytes)), QString::fromUtf8(c.text)) << c.bytes.toStdString();
    // A file that does not exist reads as a null QString rather than failing.
    EXPECT_EQ(ReadTextFile(testenv::freshDir() + QStringLiteral("/missing.txt")), QString());
    // A name starting with a dot reads as empty even though the file exists and holds text.
    EXPECT_EQ(ReadTextFile(fileWith("hidden\r\n", QStringLiteral(".hidden"))), QString());
}

TEST(TextFiles, WriteTextFileWritesUtf8WithCrLfAndReadsBack)
{
    const QString path = testenv::freshDir() + QStringLiteral("/out.txt");
    // An empty text is still written as one CRLF, and it reads back as "\r\n", the same result as
    // the "\r\n" read case.
    ASSERT_TRUE(WriteTextFile(QString(), path));
    EXPECT_EQ(bytesOf(path), QByteArray("\r\n"));
    EXPECT_EQ(ReadTextFile(path), QStringLiteral("\r\n"));

    const QString text = QStringLiteral("Notes \u266B caf\u00e9\r\nsecond line");
    ASSERT_TRUE(WriteTextFile(text, path));
    // The file holds the UTF-8 of the text followed by one CRLF, so the text's own line break is
    // kept and nothing is put before it.
    EXPECT_EQ(bytesOf(path), text.toUtf8() + "\r\n");  // no byte order mark
    EXPECT_EQ(ReadTextFile(path), text);
    // Hidden files are included in the listing, so this also proves that no temporary or backup
    // file is left next to the target.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.txt")});

    // A path that cannot be replaced leaves what is there.
    const QString folder = testenv::freshDir();
    // The target path is an existing folder; the write must report failure and leave the folder in
    // place.
    EXPECT_FALSE(WriteTextFile(QStringLiteral("x"), folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// The box starts with an old item and typed text so that the test can show both are replaced.
TEST(TextFiles, LoadComboFromFileAddsTheNonEmptyLines)
{
    testenv::MemoryComboBox box;
    box.addItem(QStringLiteral("old"));
    box.setText(QStringLiteral("typed"));
    LoadComboFromFile(fileWith("x\r\n\r\ny\r\n"), box);
    // The blank middle line is skipped and the old item is gone, so loading replaces the list
    // instead of adding to it.
    EXPECT_EQ(box.items, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(box.text(), QString());
    // Loading must not count as a user click on the box.
    EXPECT_EQ(box.clicks, 0);

    // A missing file still empties the list.
    LoadComboFromFile(testenv::freshDir() + QStringLiteral("/missing"), box);
    EXPECT_TRUE(box.items.isEmpty());
}

TEST(TextFiles, LoadFileNameFormatsReplacesTheBuiltInPatternsOnlyWhenTheFileExists)
{
    // The installation is reset before ProgramFolder is used, so no pattern file from an earlier
    // test is present.
    testenv::resetInstallation();
    QDir().mkpath(ProgramFolder());
    const QString path = ProgramFolder() + QStringLiteral("/FileNameFormats.txt");
    // Each call builds a new box already filled with the built-in patterns, so every scenario
    // starts from the same six items.
    auto freshBox = [] {
        testenv::MemoryComboBox box;
        for (const QString& p : kBuiltInFileNamePatterns)
            box.addItem(p);
        return box;
    };

    testenv::MemoryComboBox missing = freshBox();
    LoadFileNameFormats(missing);
    EXPECT_EQ(missing.items, kBuiltInFileNamePatterns);
    EXPECT_EQ(kBuiltInFileNamePatterns.size(), 6);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One pattern followed by an empty line, which must not become an item.
    f.write("[123]_[file_name].[dest_extension]\r\n\r\n");
    f.close();
    testenv::MemoryComboBox present = freshBox();
    LoadFileNameFormats(present);
    EXPECT_EQ(present.items, QStringList{QStringLiteral("[123]_[file_name].[dest_extension]")});
    // After the replacement no item is selected (-1).
    EXPECT_EQ(present.selected, -1);

    // Truncating leaves an existing but empty file; existence alone decides, so the list becomes
    // empty instead of falling back to the built-ins.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    testenv::MemoryComboBox empty = freshBox();
    LoadFileNameFormats(empty);
    EXPECT_TRUE(empty.items.isEmpty());
}

TEST(TextFiles, AddToLogAppendsTimeStampedLines)
{
    // The stamp is the locale's long time without the time zone: pinned here
    // to two locales, whatever the machine's own is.
    struct Case {
        QLocale locale;
        const char* format; // what that locale's long time format comes to
    };
    // Each locale comes with the format string that produces its expected stamp.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "h:mm:ss AP"},
        {QLocale(QLocale::German, QLocale::Germany), "HH:mm:ss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The default locale is set only around the two AddToLog calls and restored before any
        // ASSERT, so an early return cannot leave it changed for later tests.
        QLocale::setDefault(c.locale);
        testenv::MemoryLogBox log;
        // The time is read before and after logging; a stamp must match one of the two, which
        // covers a second that ticks over during the calls.
        const QTime before = QTime::currentTime();
        AddToLog(QStringLiteral("Started."), log);
        AddToLog(QStringLiteral("Error: bad file(5)"), log);
        const QTime after = QTime::currentTime();
        QLocale::setDefault(QLocale::system());
        // Each entry ends in CRLF, so two entries split into three parts with an empty last part.
        const QStringList lines = log.text().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[2], QString());
        const QStringList stamps = {c.locale.toString(before, QLatin1String(c.format)),
                                    c.locale.toString(after, QLatin1String(c.format))};
        for (int i = 0; i < 2; ++i) {
            const QString message = i == 0 ? QStringLiteral("Started.") : QStringLiteral("Error: bad file(5)");
            // The stamp and the message are joined by a colon with no space.
            EXPECT_TRUE(lines[i] == stamps[0] + QLatin1Char(':') + message
                        || lines[i] == stamps[1] + QLatin1Char(':') + message)
                << qPrintable(lines[i]) << " / " << qPrintable(stamps.join(QLatin1Char(' ')));
        }
        // After appending, the caret sits at the end of the log text.
        EXPECT_EQ(log.caret, log.text().size());
    }
}
