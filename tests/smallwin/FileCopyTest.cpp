/*
 * Checks FileCopyClass on its own and the copy window that drives it. copyWatchingPercent samples
 * PercentREady from the events that run during Copy, so each case yields the percentages seen
 * while the chunks are read. The window tests open g_frmFileCopy modally through runWindow and
 * fire its timers by hand: tmrStart begins the copy, Timer1 updates the progress and tmrEnd closes
 * the window after a success. Message boxes are scripted, and expectFailedCopy holds what every
 * failure must show. The failures covered are copying onto the source itself, a missing or
 * unreadable source and an unwritable destination; each one leaves the source and any old
 * destination as they were.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QFrame>
#include <QTest>
#include <set>
#include <unistd.h>

#include "components/winctl/XP_ProgressBar.h"
#include "base/common/AppIdentity.h"
#include "base/common/FileCopyClass.h"
#include "gui/common/g_frmFileCopy.h"
#include "smallwin/SmallWinSupport.h"
#include "support/FileSizeCap.h"
#include "support/ModalDriver.h"
#include "support/PermissionsBind.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

using namespace app;
using smallwin::folderEntries;
using smallwin::patternBytes;
using smallwin::readFile;
using smallwin::writeFile;

namespace {

// The percentages FileCopyClass reports, one per chunk, seen from the
// events it lets run; outsideMs: how long the call took, timed around it.
std::vector<int> copyWatchingPercent(FileCopyClass& copy, const QString& src, const QString& dst, qint64* outsideMs)
{
    // Gets one percentage each time events are processed during Copy.
    std::vector<int> seen;
    smallwin::WhileEventsRun watch([&] { seen.push_back(copy.PercentREady()); });
    // The timer is started just before Copy, so it bounds SecondsTaken from outside.
    QElapsedTimer outside;
    outside.start();
    copy.Copy(src, dst);
    *outsideMs = outside.elapsed();
    return seen;
}

TEST(FileCopyClassCopy, CopiesEveryByteAndReportsPercentPerWrittenBlock)
{
    const QString dir = testenv::freshDir(QStringLiteral("fcc"));
    struct Case {
        qint64 size;
        int32_t cache;
        std::vector<int> percents; // one per chunk read; none for a one-read copy
    };
    // Worked case: 100,000 bytes read 8,000 at a time is 13 reads. The percentage changes only
    // after each 16,000-byte write (16,000 of 100,000 is 16), so each value shows twice and 100
    // never appears. With cache 0, 200,000 bytes is 7 reads of 32,000, and each 64,000-byte block
    // adds 32. Exactly 8,000 bytes gives one entry, while 7,999 gives none.
    const std::vector<Case> cases = {
        {0, 8000, {}},
        {1, 8000, {}},
        {7999, 8000, {}},
        // Reads of 8,000, writes of 16,000: the percentage moves every other chunk.
        {8000, 8000, {0}},
        {100000, 8000, {0, 16, 16, 32, 32, 48, 48, 64, 64, 80, 80, 96, 96}},
        // Cache 0 means chunks of 32,000 and blocks of 64,000.
        {200000, 0, {0, 32, 32, 64, 64, 96, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QString src = dir + QStringLiteral("/src-%1.bin").arg(c.size);
        const QString dst = dir + QStringLiteral("/dst-%1.bin").arg(c.size);
        const QByteArray bytes = patternBytes(c.size);
        ASSERT_TRUE(writeFile(src, bytes));
        FileCopyClass copy;
        copy.setCacheSize(c.cache);
        qint64 outsideMs = 0;
        EXPECT_EQ(copyWatchingPercent(copy, src, dst, &outsideMs), c.percents);
        EXPECT_TRUE(copy.Sucessfull()) << copy.ErrorText().toStdString();
        EXPECT_TRUE(copy.ErrorText().isEmpty());
        // Whole seconds, rounded: no more than the time the call took from outside.
        EXPECT_GE(copy.SecondsTaken(), 0);
        // (outsideMs + 999) / 1000 rounds up to whole seconds: 1 ms gives 1, 1000 gives 1 and 1001
        // gives 2.
        EXPECT_LE(copy.SecondsTaken(), (outsideMs + 999) / 1000);
        EXPECT_EQ(readFile(dst), bytes);
    }
    // No temporary file stays behind.
    for (const QString& name : folderEntries(dir))
        EXPECT_TRUE(name.startsWith(QLatin1String("src-")) || name.startsWith(QLatin1String("dst-")))
            << name.toStdString();
}

// The 5,000-byte copy must replace a 300,000-byte file completely, with nothing of the old file's
// tail left.
TEST(FileCopyClassCopy, ReplacesALongerDestination)
{
    const QString dir = testenv::freshDir(QStringLiteral("fcc"));
    const QString src = dir + QStringLiteral("/a.wav");
    const QString dst = dir + QStringLiteral("/b.wav");
    ASSERT_TRUE(writeFile(src, patternBytes(5000, 1)));
    ASSERT_TRUE(writeFile(dst, patternBytes(300000, 2)));
    FileCopyClass copy;
    copy.setCacheSize(8000);
    copy.Copy(src, dst);
    EXPECT_TRUE(copy.Sucessfull());
    EXPECT_EQ(readFile(dst), patternBytes(5000, 1));
}

class FileCopyWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitAppIdentity();
        dir = testenv::freshDir(QStringLiteral("copywin"));
        src = dir + QStringLiteral("/song.wav");
        // The destination name contains spaces.
        dst = dir + QStringLiteral("/copy of song.wav");
    }
    // Opens the window as the Save As command does and runs the action in its
    // modal loop.
    void runWindow(const QString& from, const QString& to, std::function<void(g_frmFileCopy&)> action)
    {
        // Follows the Save As order: load the window, set the file fields and labels, then enable
        // tmrStart. The queued action runs inside ShowModal, and the window must be unloaded once
        // ShowModal returns.
        g_frmFileCopy w;
        w.Load();
        w.g_sSourceFile = from;
        w.g_sDestFile = to;
        w.lblFrom->setText(from);
        w.lblTo->setText(to);
        // The timer is only enabled; each action fires it itself, so the copy starts under the
        // test's control.
        w.tmrStart.setEnabled(true);
        modal.then([action](Form& f) { action(dynamic_cast<g_frmFileCopy&>(f)); });
        w.ShowModal();
        EXPECT_FALSE(w.IsLoaded()) << "the window did not close";
    }

    // Starts the copy; expects it to fail with a report and the window to
    // stay open, then closes it with Exit. Returns the report.
    QString expectFailedCopy(g_frmFileCopy& w)
    {
        // Counting the boxes first lets exactly one new box be required; the OK answer is queued
        // for it.
        const int before = boxes.count();
        boxes.answer(MsgResult::OK);
        // fire runs the start handler and the whole copy before returning, so the state and the
        // report can be checked straight away.
        EXPECT_TRUE(w.tmrStart.fire());
        EXPECT_EQ(w.lblState->text(), QStringLiteral("Failed"));
        EXPECT_NE(w.lblState->text(), QStringLiteral("Ready"));
        EXPECT_FALSE(w.tmrEnd.Enabled()) << "a failed copy does not close the window";
        EXPECT_TRUE(w.cmdOK->isEnabled());
        EXPECT_TRUE(w.cmdExit->isEnabled());
        EXPECT_TRUE(w.IsLoaded());
        QString report;
        EXPECT_EQ(boxes.count(), before + 1);
        // The report is read only when the box appeared, so last() is never called on a missing
        // entry.
        if (boxes.count() == before + 1)
            report = boxes.last().text;
        EXPECT_TRUE(report.startsWith(QStringLiteral("The file could not be copied."))) << report.toStdString();
        // Exit closes the window and ends the modal loop, so runWindow's unload check passes.
        QTest::mouseClick(w.cmdExit, Qt::LeftButton);
        return report;
    }

    testsupport::ModalDriver modal;
    testsupport::ScriptedMessages boxes;
    QString dir, src, dst;
};

TEST_F(FileCopyWindow, CopiesAMultiChunkFileWithProgressThenShowsReadyAndCloses)
{
    const QByteArray bytes = patternBytes(100000);
    ASSERT_TRUE(writeFile(src, bytes));

    std::vector<int> bars;
    QStringList states;
    bool buttonsEverEnabled = false;
    bool closedDuringCopy = false;
    bool secondCopyStarted = false;
    const QString other = dir + QStringLiteral("/second.wav");

    runWindow(src, dst, [&](g_frmFileCopy& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("File Copy"));
        EXPECT_EQ(w.lblTitle->text(), QStringLiteral("File Copy"));
        EXPECT_EQ(w.lblState->text(), QStringLiteral("State"));
        EXPECT_EQ(w.ProgressBar1->Min(), 0);
        EXPECT_EQ(w.ProgressBar1->Max(), 100);
        EXPECT_EQ(w.tmrStart.Interval(), 100);
        EXPECT_EQ(w.Timer1.Interval(), 1000);
        EXPECT_EQ(w.tmrEnd.Interval(), 100);

        // Each pass of events during the copy acts as a user: it ticks Timer1, samples the bar and
        // the state, and tries the close box, OK and a direct second copy. Once copying stops, it
        // does nothing.
        smallwin::WhileEventsRun user([&] {
            if (!w.IsCopying())
                return;
            w.Timer1.fire(); // a second has passed
            bars.push_back(w.ProgressBar1->Value());
            states << w.lblState->text();
            buttonsEverEnabled = buttonsEverEnabled || w.cmdOK->isEnabled() || w.cmdExit->isEnabled();
            w.close(); // the close box is refused while the copy runs
            closedDuringCopy = closedDuringCopy || !w.IsLoaded();
            // Neither OK nor a direct call starts a second copy meanwhile.
            w.cmdOK_Click();
            w.FileCopyEx(src, other);
            secondCopyStarted = secondCopyStarted || QFile::exists(other);
        });
        // The whole copy runs inside this fire; stopping the watcher afterwards keeps later events
        // from being sampled.
        ASSERT_TRUE(w.tmrStart.fire());
        user.stop();

        EXPECT_FALSE(w.tmrStart.Enabled()) << "the start fires once";
        EXPECT_EQ(w.lblState->text(), QStringLiteral("Ready"));
        EXPECT_EQ(w.ProgressBar1->Value(), 100);
        EXPECT_TRUE(w.cmdOK->isEnabled());
        EXPECT_TRUE(w.cmdExit->isEnabled());
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_TRUE(w.tmrEnd.Enabled());
        EXPECT_TRUE(w.IsLoaded());
        // tmrEnd closes the window, which returns from ShowModal.
        ASSERT_TRUE(w.tmrEnd.fire()); // a tenth of a second later it closes itself
    });

    EXPECT_EQ(readFile(dst), bytes);
    EXPECT_EQ(folderEntries(dir), (QStringList{QStringLiteral("copy of song.wav"), QStringLiteral("song.wav")}));
    EXPECT_EQ(boxes.count(), 0);
    // Progress: only the block boundaries of 16,000 bytes, never backwards.
    const std::set<int> allowed{0, 16, 32, 48, 64, 80, 96};
    // At least ten samples are required, so the progress checks below have enough values to judge.
    ASSERT_GE(bars.size(), 10u);
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_TRUE(allowed.count(bars[i])) << bars[i];
        if (i > 0) {
            EXPECT_GE(bars[i], bars[i - 1]);
        }
    }
    EXPECT_EQ(bars.front(), 0);
    // The last sample is 96: the bar reaches 100 only after the copy, as the Ready check shows.
    EXPECT_EQ(bars.back(), 96);
    // Every sample taken during the copy reads "Copying".
    EXPECT_EQ(states.count(QStringLiteral("Copying")), states.size());
    EXPECT_FALSE(buttonsEverEnabled);
    EXPECT_FALSE(closedDuringCopy);
    EXPECT_FALSE(secondCopyStarted);
}

TEST_F(FileCopyWindow, TheButtonsAreSeparatedByAnEtchedLine)
{
    g_frmFileCopy w;
    w.Load();
    ASSERT_NE(w.Line1, nullptr);
    EXPECT_EQ(w.findChild<QFrame*>(QStringLiteral("Line1")), w.Line1);
    EXPECT_EQ(w.Line1->frameShape(), QFrame::VLine);
    EXPECT_EQ(w.Line1->frameShadow(), QFrame::Sunken);
    w.Show();
    QCoreApplication::processEvents();
    // Between OK and Exit.
    const int x = w.Line1->mapTo(&w, QPoint(0, 0)).x();
    EXPECT_GT(x, w.cmdOK->mapTo(&w, QPoint(0, 0)).x() + w.cmdOK->width() - 1);
    EXPECT_LT(x, w.cmdExit->mapTo(&w, QPoint(0, 0)).x());
    w.Unload();
}

TEST_F(FileCopyWindow, RefusesToCopyAFileOntoItself)
{
    const QByteArray bytes = patternBytes(50000);
    ASSERT_TRUE(writeFile(src, bytes));
    // QFile::link makes a symbolic link and ::link a hard link. A hard link shares no path with
    // the source, so the window must recognise the file itself, not just a tidied path.
    ASSERT_TRUE(QFile::link(src, dir + QStringLiteral("/link.wav")));
    ASSERT_EQ(::link(QFile::encodeName(src).constData(), QFile::encodeName(dir + QStringLiteral("/hard.wav")).constData()),
              0);
    QDir().mkpath(dir + QStringLiteral("/sub"));

    const QStringList sameFile = {src, dir + QStringLiteral("/./song.wav"),
                                  dir + QStringLiteral("/sub/../song.wav"), dir + QStringLiteral("/link.wav"),
                                  dir + QStringLiteral("/hard.wav")};
    for (const QString& target : sameFile) {
        SCOPED_TRACE(target.toStdString());
        runWindow(src, target, [&](g_frmFileCopy& w) {
            const QString report = expectFailedCopy(w);
            EXPECT_TRUE(report.contains(QStringLiteral("source file itself"))) << report.toStdString();
        });
        // Every attempt leaves the source bytes as they were.
        EXPECT_EQ(readFile(src), bytes) << "the source was not touched";
    }
    // No attempt adds a file to the folder.
    EXPECT_EQ(folderEntries(dir), (QStringList{QStringLiteral("hard.wav"), QStringLiteral("link.wav"),
                                               QStringLiteral("song.wav"), QStringLiteral("sub")}));
}

TEST_F(FileCopyWindow, MissingSourceIsReportedAndOkTriesAgain)
{
    ASSERT_TRUE(writeFile(dst, "old copy"));
    // The answer is queued before the window opens, because the box appears from inside the
    // action.
    boxes.answer(MsgResult::OK);
    runWindow(src, dst, [&](g_frmFileCopy& w) {
        ASSERT_TRUE(w.tmrStart.fire());
        EXPECT_EQ(w.lblState->text(), QStringLiteral("Failed"));
        ASSERT_EQ(boxes.count(), 1);
        // The report is a fixed first sentence, a blank line made of two \r\n, then the reason and
        // the path.
        EXPECT_EQ(boxes.last().text, QStringLiteral("The file could not be copied.\r\n\r\nThe source file does not exist: ") + src);
        EXPECT_EQ(readFile(dst), QByteArray("old copy"));

        // The file turns up; OK copies it.
        ASSERT_TRUE(writeFile(src, patternBytes(20000)));
        // OK starts the copy again and finishes it before returning, so the state reads Ready at
        // once.
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_EQ(w.lblState->text(), QStringLiteral("Ready"));
        ASSERT_TRUE(w.tmrEnd.fire());
    });
    EXPECT_EQ(readFile(dst), patternBytes(20000));
    // Only the first failure showed a box; the retry that succeeded showed none.
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(FileCopyWindow, UnreadableSourceKeepsTheOldDestination)
{
    ASSERT_TRUE(writeFile(src, patternBytes(100000)));
    ASSERT_TRUE(writeFile(dst, "old copy"));

    // The source shrinks while it is being read.
    runWindow(src, dst, [&](g_frmFileCopy& w) {
        // Whenever events run during the copy, the source is cut to 20,000 bytes, so reads past
        // that point fail.
        smallwin::WhileEventsRun shrink([&] {
            if (w.IsCopying())
                QFile::resize(src, 20000);
        });
        const QString report = expectFailedCopy(w);
        EXPECT_TRUE(report.contains(QStringLiteral("Cannot read the source file"))) << report.toStdString();
    });
    EXPECT_EQ(readFile(dst), QByteArray("old copy"));
    EXPECT_EQ(folderEntries(dir), (QStringList{QStringLiteral("copy of song.wav"), QStringLiteral("song.wav")}));

    // A source without read permission (binding root too).
    ASSERT_TRUE(writeFile(src, patternBytes(1000)));
    // The owner keeps only write permission; the existing comment notes that the bind makes this
    // hold for root too, and active() confirms it took effect.
    ASSERT_TRUE(QFile::setPermissions(src, QFileDevice::WriteOwner));
    {
        testenv::PermissionsBind bind;
        ASSERT_TRUE(bind.active()) << bind.why().toStdString();
        runWindow(src, dst, [&](g_frmFileCopy& w) { expectFailedCopy(w); });
    }
    // Read permission is given back so readFile and the folder cleanup can work.
    QFile::setPermissions(src, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(dst), QByteArray("old copy"));
    EXPECT_EQ(folderEntries(dir), (QStringList{QStringLiteral("copy of song.wav"), QStringLiteral("song.wav")}));
}

TEST_F(FileCopyWindow, UnwritableDestinationKeepsTheOldOneAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(writeFile(src, patternBytes(100000)));
    ASSERT_TRUE(writeFile(dst, "old copy"));

    // The disk fills up half-way (a file-size cap holds even for root).
    runWindow(src, dst, [&](g_frmFileCopy& w) {
        // The cap is set inside the action, before the copy starts; 40,000 bytes is below the
        // 100,000-byte source, so writing fails part-way through.
        testenv::FileSizeCap cap(40000);
        const QString report = expectFailedCopy(w);
        EXPECT_TRUE(report.contains(QStringLiteral("Cannot write the destination file"))) << report.toStdString();
    });
    EXPECT_EQ(readFile(dst), QByteArray("old copy"));
    EXPECT_EQ(folderEntries(dir), (QStringList{QStringLiteral("copy of song.wav"), QStringLiteral("song.wav")}));

    // A destination folder that does not exist is not created.
    const QString nowhere = dir + QStringLiteral("/missing/copy.wav");
    runWindow(src, nowhere, [&](g_frmFileCopy& w) { expectFailedCopy(w); });
    // The missing folder must still be absent afterwards.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/missing")));

    // A folder without write permission (binding root too).
    const QString locked = testenv::freshDir(QStringLiteral("locked"));
    ASSERT_TRUE(writeFile(locked + QStringLiteral("/copy.wav"), "old copy"));
    // The folder keeps read and execute permission but loses write permission, so a file can be
    // found in it but none can be created.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        testenv::PermissionsBind bind;
        ASSERT_TRUE(bind.active()) << bind.why().toStdString();
        runWindow(src, locked + QStringLiteral("/copy.wav"), [&](g_frmFileCopy& w) { expectFailedCopy(w); });
    }
    // Write permission is given back before the checks and the cleanup.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readFile(locked + QStringLiteral("/copy.wav")), QByteArray("old copy"));
    EXPECT_EQ(folderEntries(locked), QStringList{QStringLiteral("copy.wav")});
}

} // namespace
