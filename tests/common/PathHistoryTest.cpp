// The folder history shared by the folder boxes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "base/common/AppPaths.h"
#include "base/common/PathHistory.h"
#include "support/MemoryBoxes.h"
#include "support/TestEnv.h"

using namespace app;

class PathHistoryTest : public ::testing::Test {
protected:
    // Reset before each test; the tests rely on no history file existing when they start.
    void SetUp() override { testenv::resetInstallation(); }

    static void writeHistory(const QByteArray& bytes)
    {
        QDir().mkpath(ProgramFolder());
        QFile f(PathHistoryFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray history()
    {
        QFile f(PathHistoryFile());
        // A missing file reads as <missing>, which tells it apart from a file that exists but is
        // empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void save(const QString& text)
    {
        testenv::MemoryComboBox box;
        box.setText(text);
        SavePathHistory(box);
        EXPECT_EQ(box.text(), text);  // the box itself is not changed
        EXPECT_TRUE(box.items.isEmpty());
    }
};

TEST_F(PathHistoryTest, FirstSaveCreatesTheFile)
{
    save(QStringLiteral("/srv/A"));
    EXPECT_EQ(history(), QByteArray("/srv/A\r\n"));
    // Nothing but the history file is written to the program folder.
    EXPECT_EQ(QDir(ProgramFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("PathHistory")});
}

TEST_F(PathHistoryTest, SavingMovesAnExistingFolderToTheTop)
{
    writeHistory("/srv/A\r\n/srv/B\r\n/srv/C\r\n");
    save(QStringLiteral("/srv/B"));
    // The saved folder moves to the front, and the others keep their order.
    EXPECT_EQ(history(), QByteArray("/srv/B\r\n/srv/A\r\n/srv/C\r\n"));
}

TEST_F(PathHistoryTest, FoldersCompareExactly)
{
    writeHistory("/srv/A\r\n");
    save(QStringLiteral("/srv/a"));
    save(QStringLiteral("/srv/a/"));
    // Neither case nor a trailing slash makes two folders equal, so all three lines stay, newest
    // first.
    EXPECT_EQ(history(), QByteArray("/srv/a/\r\n/srv/a\r\n/srv/A\r\n"));
}

TEST_F(PathHistoryTest, AtMostSixteenLinesAreKept)
{
    QByteArray lines;
    for (int i = 1; i <= 20; ++i)
        lines += "/f" + QByteArray::number(i) + "\r\n";
    writeHistory(lines);

    testenv::MemoryComboBox box;
    LoadPathHistory(box);
    EXPECT_EQ(box.count(), 20);  // a hand-edited history shows whole

    save(QStringLiteral("/new"));
    const QList<QByteArray> kept = history().split('\n');
    // /new takes the first line, so /f16 to /f20 are dropped and /f15 ends up at index 15.
    ASSERT_EQ(kept.size(), 17);  // 16 lines and the empty rest after the last line end
    EXPECT_EQ(kept.first(), QByteArray("/new\r"));
    EXPECT_EQ(kept[15], QByteArray("/f15\r"));
}

TEST_F(PathHistoryTest, EmptyOrMultiLineTextsAreNotRecorded)
{
    writeHistory("/srv/A\r\n");
    save(QString());
    save(QStringLiteral("/a\nb"));
    // Neither an empty text nor one holding a line break changes the file.
    EXPECT_EQ(history(), QByteArray("/srv/A\r\n"));
}

TEST_F(PathHistoryTest, HandEditedDuplicatesCollapseIntoOne)
{
    writeHistory("/x\r\n/y\r\n/x\r\n");
    save(QStringLiteral("/x"));
    // The saved folder goes to the top and its later copy is dropped.
    EXPECT_EQ(history(), QByteArray("/x\r\n/y\r\n"));
}

TEST_F(PathHistoryTest, LoadFillsTheBoxAndSelectsTheFirstWithAClick)
{
    writeHistory("/srv/B\r\n\r\n/srv/A\r\n");
    testenv::MemoryComboBox box;
    box.addItem(QStringLiteral("stale"));
    QString textAtClick;
    box.onClick = [&] { textAtClick = box.text(); };
    LoadPathHistory(box);
    // The stale item is gone, and the blank line shows as an empty item instead of being skipped.
    EXPECT_EQ(box.items, (QStringList{QStringLiteral("/srv/B"), QString(), QStringLiteral("/srv/A")}));
    EXPECT_EQ(box.selected, 0);
    EXPECT_EQ(box.clicks, 1);
    // The click comes after the first item is selected, so the handler sees its text.
    EXPECT_EQ(textAtClick, QStringLiteral("/srv/B"));
}

TEST_F(PathHistoryTest, LoadingAMissingHistoryCreatesItEmpty)
{
    testenv::MemoryComboBox box;
    box.setText(QStringLiteral("typed"));
    LoadPathHistory(box);
    EXPECT_EQ(box.count(), 0);
    // The typed text is cleared, no click fires for an empty list, and the file is created with no
    // content.
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(box.clicks, 0);
    EXPECT_EQ(history(), QByteArray());
}
