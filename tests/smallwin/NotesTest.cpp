/*
 * Tests of the notes window and its file. Typing in the window and closing it saves the text with
 * one CRLF appended, and reopening shows the text without that last line end. Each successful
 * close announces a one-line summary through NotesStatusChanged, and GetNotesToStatus builds the
 * same summary from the file alone. Each test starts from a reset installation with the program
 * folder present. The ScriptedMessages member records every message box, so a test can count the
 * boxes and read their texts.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include "components/platform/Twips.h"
#include "base/common/AppPaths.h"
#include "base/common/NotesFile.h"
#include "gui/common/g_frmNotes.h"
#include "smallwin/SmallWinSupport.h"
#include "support/CappedChild.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

using namespace app;
using smallwin::readFile;
using smallwin::writeFile;

namespace {

class Notes : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::resetInstallation();
        // The notes file lives in this folder (the failed-save test lists it as the folder's only
        // file), so the folder is made before any test reads or writes it.
        QDir().mkpath(ProgramFolder());
    }

    // Opens the notes window, lets the user type, closes it; returns the
    // status text it announced.
    QString editNotes(const std::function<void(g_frmNotes&)>& edit)
    {
        g_frmNotes w;
        QSignalSpy status(&w, &g_frmNotes::NotesStatusChanged);
        w.Show();
        edit(w);
        w.close();
        EXPECT_FALSE(w.IsLoaded());
        // A successful close announces the summary exactly once; if nothing was announced the
        // helper returns an empty string rather than reading a missing entry.
        EXPECT_EQ(status.count(), 1);
        // First recorded emission, first signal argument.
        return status.isEmpty() ? QString() : status.first().first().toString();
    }

    // A fresh window, loaded but never shown, reads the file back; exactly one trailing line end
    // is dropped from what it shows.
    QString shownText()
    {
        g_frmNotes w;
        w.Load();
        return w.NotesText();
    }

    testsupport::ScriptedMessages boxes;
};

TEST_F(Notes, SavedWithOneLineEndAndReadBack)
{
    const QString status = editNotes([](g_frmNotes& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Notes"));
        EXPECT_TRUE(w.Text1->toPlainText().isEmpty());
        w.Text1->setPlainText(QStringLiteral("abc"));
    });
    // The typed "abc" gains exactly one CRLF on disk.
    EXPECT_EQ(readFile(NotesFilePath()), QByteArray("abc\r\n"));
    EXPECT_EQ(status, QStringLiteral("Notes [ abc ]"));
    EXPECT_EQ(shownText(), QStringLiteral("abc"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(Notes, TextsSurviveSavingAndReopeningUnchanged)
{
    const QStringList texts = {
        QStringLiteral("first line\r\nsecond line"),
        QStringLiteral("ends with a line break\r\n"),
        QStringLiteral("\r\n\r\nblank lines first and last\r\n\r\n"),
        QStringLiteral("äöü – € and 日本語"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        editNotes([&](g_frmNotes& w) { w.setNotesText(text); });
        // Every text gains exactly one more CRLF, even one that already ends in a line break:
        // "ends with a line break\r\n" is stored with two line ends and comes back with one. The
        // non-ASCII text is stored as UTF-8.
        EXPECT_EQ(readFile(NotesFilePath()), (text + QStringLiteral("\r\n")).toUtf8());
        EXPECT_EQ(shownText(), text);
    }
}

TEST_F(Notes, MissingOrEmptyFileOpensAnEmptyBox)
{
    // A reset installation has no notes file yet.
    ASSERT_FALSE(QFile::exists(NotesFilePath()));
    EXPECT_EQ(GetNotesToStatus(), QStringLiteral("Notes [ Empty ]"));
    EXPECT_EQ(shownText(), QString());
    // Opening a missing file creates it with zero bytes, not with a line end.
    EXPECT_TRUE(QFile::exists(NotesFilePath())) << "created empty on first opening";
    EXPECT_EQ(readFile(NotesFilePath()), QByteArray());

    // An empty file, a lone CRLF and a lone LF all read back as an empty box and an "Empty"
    // summary.
    for (const QByteArray& content : {QByteArray(""), QByteArray("\r\n"), QByteArray("\n")}) {
        ASSERT_TRUE(writeFile(NotesFilePath(), content));
        EXPECT_EQ(shownText(), QString());
        EXPECT_EQ(GetNotesToStatus(), QStringLiteral("Notes [ Empty ]"));
    }
    // Closing an empty box leaves one line end and an empty summary.
    EXPECT_EQ(editNotes([](g_frmNotes&) {}), QStringLiteral("Notes [ Empty ]"));
    // Saving an empty box still writes its one line end.
    EXPECT_EQ(readFile(NotesFilePath()), QByteArray("\r\n"));
}

TEST_F(Notes, StatusSummaryCutsLongTextsAt35Characters)
{
    const QString a36(36, QLatin1Char('a'));
    const QString b37(37, QLatin1Char('b'));
    const QString forty = QStringLiteral("0123456789012345678901234567890123456789");
    struct Case {
        QByteArray file;
        QString status;
    };
    // As the cases show, 36 characters are shown whole, while 37 or more are cut to 35 followed by
    // "...". In the last case, 20 digits, one blank and 16 digits make 37 characters, which are
    // cut to 35: the first line, the blank and 14 digits of the second line.
    const std::vector<Case> cases = {
        {"abc\r\n", QStringLiteral("Notes [ abc ]")},
        {"two\r\nlines\r\n", QStringLiteral("Notes [ two lines ]")},
        {"unix\nends\n", QStringLiteral("Notes [ unix ends ]")},
        {a36.toUtf8() + "\r\n", QStringLiteral("Notes [ ") + a36 + QStringLiteral(" ]")},
        {b37.toUtf8() + "\r\n", QStringLiteral("Notes [ ") + QString(35, QLatin1Char('b')) + QStringLiteral("... ]")},
        {forty.toUtf8() + "\r\n", QStringLiteral("Notes [ ") + forty.left(35) + QStringLiteral("... ]")},
        // Line ends count as one blank each before the cut.
        {"12345678901234567890\r\n1234567890123456\r\n",
         QStringLiteral("Notes [ 12345678901234567890 12345678901234... ]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(writeFile(NotesFilePath(), c.file));
        EXPECT_EQ(GetNotesToStatus(), c.status);
    }
    // The window announces the same summary after saving.
    EXPECT_EQ(editNotes([&](g_frmNotes& w) { w.setNotesText(forty); }),
              QStringLiteral("Notes [ ") + forty.left(35) + QStringLiteral("... ]"));
}

// The disk fills up (a file-size cap in a child process) while the notes
// are saved: the file keeps its old text, the box gives the system's reason,
// and the window stays open with what was typed; closing it again once there
// is room saves it.
TEST_F(Notes, AFailedSaveKeepsTheWindowOpenWithTheText)
{
    // Both caps, 0 and 4096 bytes, are below the more than 6000 bytes typed below, so the save
    // fails under either.
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    const rlim_t cap = testenv::childFileSizeCap();
    ASSERT_TRUE(writeFile(NotesFilePath(), "old notes\r\n"));
    const QString typed = QString(6000, QLatin1Char('x')) + QStringLiteral("\r\nthe last line");
    g_frmNotes w;
    QSignalSpy status(&w, &g_frmNotes::NotesStatusChanged);
    w.Show();
    EXPECT_EQ(w.NotesText(), QStringLiteral("old notes"));
    w.setNotesText(typed);
    boxes.answer(MsgResult::OK);
    {
        // The cap holds only for the first close, so the second close after the block can succeed.
        testenv::FileSizeCap full(cap);
        w.close();
    }
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.NotesText(), typed);
    // The failed save leaves the old content byte for byte, not a shortened file.
    EXPECT_EQ(readFile(NotesFilePath()), QByteArray("old notes\r\n"));
    EXPECT_EQ(status.count(), 0) << "nothing new to show";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("The notes could not be saved to ") + NotesFilePath()
                                     + QStringLiteral(".\r\n\r\n") + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(boxes.last().buttons, MsgButtons::OK);
    // Apart from the notes file itself, nothing is left in the folder, hidden files included.
    EXPECT_EQ(QDir(ProgramFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Notes")});

    // Room again: the same close saves the text and the window goes.
    w.close();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(readFile(NotesFilePath()), (typed + QStringLiteral("\r\n")).toUtf8());
    ASSERT_EQ(status.count(), 1);
    // 6000 x's come before the first line break, so the summary is 35 x's and "...".
    EXPECT_EQ(status.first().first().toString(), QStringLiteral("Notes [ ") + QString(35, QLatin1Char('x'))
                                                     + QStringLiteral("... ]"));
    EXPECT_EQ(boxes.count(), 1);
}

// The window centres on the primary screen's available area, not over its owner at (10, 10); a
// 6-pixel Manhattan distance allows for rounding.
TEST_F(Notes, OpensInTheCentreOfTheScreenEvenWithAnOwner)
{
    QWidget owner;
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    g_frmNotes w(&owner);
    w.Show();
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((w.frameGeometry().center() - screenCentre).manhattanLength(), 6);
    w.Unload();
}

TEST_F(Notes, TextBoxFollowsTheWindowSize)
{
    g_frmNotes w;
    w.Show();
    EXPECT_EQ(w.Text1->pos(), QPoint(0, 0));
    for (const QSize& size : {QSize(541, 363), QSize(300, 200), QSize(800, 600)}) {
        w.resize(size);
        // At each size the text box stays 100 twips narrower and 500 twips shorter than the
        // window, within 15 twips of conversion rounding.
        EXPECT_NEAR(PixelsToTwips(w.Text1->width()), w.Width() - 100, 15) << size.width();
        EXPECT_NEAR(PixelsToTwips(w.Text1->height()), w.Height() - 500, 15) << size.height();
    }
    w.Unload();
}

} // namespace
