// The MP3/WMA CD Maker's copy stage without a window: how a row's copy is
// named, which file a row owns, and the copies themselves on their worker
// thread (content, the overwrite question, failures, and a stop in the
// middle of a long copy).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "base/burning/DataCdCopy.h"
#include "burner/BurnerHarness.h"
#include "jobs/JobFixture.h"
#include "support/SlowSource.h"
#include "support/TestEnv.h"

namespace {

using app::CopyRow;
using app::CopyStage;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives empty bytes, so a missing copy compares as empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds naming input with fixed values (row 3, item name "Item", an MP3 target format, a fixed
// time and the C locale), so the expected names in the tests do not depend on the clock or the
// machine's locale.
app::DestNameInput nameInput(const QString& pattern, const QString& source, int row = 3)
{
    app::DestNameInput in;
    in.pattern = pattern;
    in.row = row;
    in.sourceFile = source;
    in.itemName = QStringLiteral("Item");
    in.targetFormat = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
    in.now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    in.locale = QLocale::c();
    return in;
}

TEST(DataCdCopyNaming, ACopyKeepsTheSourceExtensionAndStaysInTheFolder)
{
    const QString folder = QStringLiteral("/tmp/datacdtmp/");
    const struct {
        QString pattern, source, name, path;
        bool refused;
    } cases[] = {
        {"[file_name].[dest_extension]", "/music/song.ogg", "song.ogg", "/tmp/datacdtmp/song.ogg", false},
        {"[123] [item_name].[convert_extension]", "/music/a.b.flac", "3 Item.flac", "/tmp/datacdtmp/3 Item.flac", false},
        {"[file_name] [time].[dest_extension]", "/music/x.WAV", "x 03-04-05.WAV", "/tmp/datacdtmp/x 03-04-05.WAV",
         false},
        {"../[file_name].[dest_extension]", "/music/up.wav", "../up.wav", "", true},
        {"", "/music/empty.wav", "", "", true},
    };
    // For each case the planned name must match, a refusal must appear only where expected, and
    // the path is checked only when the plan is accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        const app::CopyTarget t = app::PlanRowCopy(nameInput(c.pattern, c.source), folder);
        EXPECT_EQ(t.name, c.name);
        EXPECT_EQ(t.refusal.isEmpty(), !c.refused) << t.refusal.toStdString();
        if (!c.refused) {
            EXPECT_EQ(t.path, c.path);
        }
    }
    // The third argument adds a sub-folder, so the copy lands in "CD" inside the folder.
    const app::CopyTarget sub = app::PlanRowCopy(nameInput("[file_name].[dest_extension]", "/m/s.ogg"), folder, "CD");
    EXPECT_EQ(sub.path, "/tmp/datacdtmp/CD/s.ogg");
    EXPECT_TRUE(sub.refusal.isEmpty());
}

// Recording a path again moves it to the later row: a.mp3 first went to row 1, then to row 3, so
// the list holds row 2's b.mp3 first and then row 3's a.mp3.
TEST(DataCdCopyNaming, AFileWrittenAgainBelongsToItsLastRow)
{
    app::WrittenFiles w;
    w.record(1, "/t/a.mp3");
    w.record(2, "/t/b.mp3");
    w.record(3, "/t/a.mp3");
    const QList<QPair<int, QString>> expected{{2, "/t/b.mp3"}, {3, "/t/a.mp3"}};
    EXPECT_EQ(w.list(), expected);
    w.clear();
    EXPECT_TRUE(w.isEmpty());
}

class CopyStageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        src = testenv::freshDir(QStringLiteral("copysrc"));
        dest = testenv::freshDir(QStringLiteral("copydest")) + QLatin1Char('/');
        // The lambdas collect each signal into the fixture's members; the stage is a member, so
        // the connections last as long as the fixture.
        QObject::connect(&stage, &CopyStage::Copied, [this](int row, const QString& path) {
            copied << qMakePair(row, path);
        });
        QObject::connect(&stage, &CopyStage::Failed, [this](int, const QString& line) { failed << line; });
        QObject::connect(&stage, &CopyStage::RowDone, [this](int row) { done << row; });
        QObject::connect(&stage, &CopyStage::Ended, [this](bool canceled) {
            ended = true;
            endedCanceled = canceled;
        });
    }

    CopyStage::Naming naming() const
    {
        // The name is the source's file name with the destination extension, written straight into
        // dest with no sub-folder.
        return {QStringLiteral("[file_name].[dest_extension]"), QStringLiteral("MP3 - x (*.mp3)"), dest, QString(),
                QLocale::c()};
    }
    // Clears the end flag, requires start() to accept the rows, and returns whether Ended arrived
    // before the wait ran out.
    bool run(const QList<CopyRow>& rows)
    {
        ended = false;
        EXPECT_TRUE(stage.start(rows, naming()));
        return jobstest::waitFor([&] { return ended; });
    }

    QString src, dest;
    CopyStage stage;
    QList<QPair<int, QString>> copied;
    QStringList failed;
    QList<int> done;
    bool ended = false, endedCanceled = false;
};

TEST_F(CopyStageTest, CopiesEveryRowWithItsBytesAndReportsFailures)
{
    // Three full blocks plus 17 bytes, so the copy crosses block boundaries and ends on a partial
    // block; the zero-byte b.ogg covers empty input.
    ASSERT_TRUE(burntest::writeBytes(src + "/a.wav", 3 * app::FileCopy::kBlockSize + 17, 1));
    ASSERT_TRUE(burntest::writeBytes(src + "/b.ogg", 0, 2));
    const QList<CopyRow> rows{{1, src + "/a.wav", "A"}, {2, src + "/missing.wav", "M"}, {3, src + "/b.ogg", "B"}};
    ASSERT_TRUE(run(rows));
    EXPECT_FALSE(endedCanceled);
    const QList<QPair<int, QString>> expected{{1, dest + "a.wav"}, {3, dest + "b.ogg"}};
    // The missing file produces no Copied signal, so only rows 1 and 3 appear, in row order.
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(bytesOf(dest + "a.wav"), bytesOf(src + "/a.wav"));
    EXPECT_TRUE(QFileInfo::exists(dest + "b.ogg"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0], "Couldn't copy the file " + src + "/missing.wav: the file does not exist");
    // RowDone is sent for every row, the failed row 2 as well.
    EXPECT_EQ(done, QList<int>({1, 2, 3}));
    EXPECT_FALSE(QFileInfo::exists(dest + "missing.wav"));
    EXPECT_FALSE(stage.isRunning());
}

TEST_F(CopyStageTest, ATakenNameIsAskedAbout)
{
    const QString one = testenv::freshDir("one"), two = testenv::freshDir("two");
    ASSERT_TRUE(burntest::writeBytes(one + "/x.wav", 100, 1));
    ASSERT_TRUE(burntest::writeBytes(two + "/x.wav", 200, 2));
    ASSERT_TRUE(burntest::writeBytes(src + "/c.wav", 50, 3));
    // The two x.wav sources share a name, so the second row finds the name already taken; the
    // third row shows whether the stage went on after the answer.
    const QList<CopyRow> rows{{1, one + "/x.wav", ""}, {2, two + "/x.wav", ""}, {3, src + "/c.wav", ""}};
    const struct {
        CopyStage::Answer answer;
        QString keptFrom;
        bool thirdCopied;
    } cases[] = {
        {CopyStage::Answer::Yes, two, true},
        {CopyStage::Answer::No, one, true},
        {CopyStage::Answer::Cancel, one, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Copies left by the previous case are removed, so the question comes only from row 2.
        for (const QString& f : QDir(dest).entryList(QDir::Files))
            QFile::remove(dest + f);
        QStringList asked;
        stage.askOverwrite = [&](const QString& name) {
            asked << name;
            return c.answer;
        };
        ASSERT_TRUE(run(rows));
        EXPECT_FALSE(endedCanceled);
        EXPECT_EQ(asked, QStringList({"x.wav"}));
        EXPECT_EQ(bytesOf(dest + "x.wav"), bytesOf(c.keptFrom + "/x.wav"));
        EXPECT_EQ(QFileInfo::exists(dest + "c.wav"), c.thirdCopied);
    }
}

// A stop in the middle of a copy that cannot end for seconds: the stage
// ends at once, cancelled, with no copy left behind, and the rows after it
// are never started.
TEST_F(CopyStageTest, CancelStopsALongCopyAndLeavesNoFile)
{
    // A 400 MiB slow source (400 shifted left by 20 bits), so the copy cannot finish within the
    // wait.
    testenv::SlowSource big(src + "/big.wav", qint64(400) << 20);
    ASSERT_TRUE(big.ok());
    ASSERT_TRUE(burntest::writeBytes(src + "/after.wav", 10, 1));
    ended = false;
    ASSERT_TRUE(stage.start({{1, big.path(), ""}, {2, src + "/after.wav", ""}}, naming()));
    EXPECT_TRUE(stage.isRunning());
    // The copy is under way.
    ASSERT_TRUE(jobstest::waitFor([&] { return QFileInfo(dest + "big.wav").size() > 0; }));
    stage.cancel();
    ASSERT_TRUE(jobstest::waitFor([&] { return ended; }));
    // Less than the whole source was fed, so the stage ended before the copy could have finished.
    EXPECT_LT(big.fed(), big.total()) << "the stage ended before the copy could have finished";
    EXPECT_TRUE(endedCanceled);
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_TRUE(done.isEmpty());
    EXPECT_TRUE(failed.isEmpty());
    // The partial copy is removed, and the second row was never started.
    EXPECT_TRUE(QDir(dest).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(stage.isRunning());
}

} // namespace
