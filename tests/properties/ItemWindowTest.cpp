// The item-properties window on the real main window over a real list file:
// opening, the facts of the file, navigation, the range pickers, and the
// save with its results, checked in the list file.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <cerrno>
#include <cstring>
#include <memory>

#include "components/datepick/cDateTimePick.h"
#include "components/winctl/cBalloonTip.h"
#include "components/winctl/cTabControl.h"
#include "gui/lists/g_frmItem.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/g_frmProgParameters.h"
#include "PropsFixture.h"
#include "support/CappedChild.h"
#include "support/ModalDriver.h"
#include "support/RecordingShell.h"

using namespace app;
using namespace propstest;

namespace {

// The picker keeps only a time of day and drops the date it is given, so these tests compare just
// the QTime part of its value.
QTime picked(const cDateTimePick* p) { return p->Value().time(); }

// Fixture with a three-row list and a way to open the properties window on a row; a, b and c keep
// the three media paths so tests can compare shown names and opened targets against them.
class ItemWindowTest : public PropsTest {
protected:
    // Three rows: a 70 s mono WAV, a 2 s stereo WAV, a 1 s WAV named without a dot.
    class frmMain& loadThree()
    {
        a = wav("a.wav", 70);
        b = wav("b.wav", 2, 2);
        // The third file is created under a .wav name and then renamed to one with no dot, so its
        // row has no extension while the file still holds the same kind of data.
        const QString c0 = wav("c.wav", 1);
        c = media + "/plain";
        // The rename is checked because every later check of the "plain" row needs that file to
        // exist.
        EXPECT_TRUE(QFile::rename(c0, c));
        // Only row 2 carries tags, in the order album, artist, comment, genre, year, title, track,
        // which is the order ShowsTheFileFactsTabsAndTags reads them back in.
        QStringList tags{"Alb", "Art", "Com", "Gen", "1999", "Tit", "7"};
        auto& w = loadList(record(a) + record(b, "1", "1", tags) + record(c));
        // EXPECT rather than ASSERT, so a wrong count is reported and the caller still gets the
        // window.
        EXPECT_EQ(w.cGrid1->Rows(), 3);
        return w;
    }

    // The window on a row, loaded as the double-click loads it.
    std::unique_ptr<g_frmItem> open(class frmMain& w, int row)
    {
        // The window takes its row from the grid's selection, not from an argument, so the row
        // must be selected before the window is built.
        w.cGrid1->setSelectedRow(row);
        auto f = std::make_unique<g_frmItem>(&w);
        // Load fills the controls from the selected row; the unique_ptr owns the window and
        // destroys it when the test ends.
        f->Load();
        return f;
    }

    QString a, b, c;
};

// Both grids' double-clicks open the window modally; for each opening the driver runs one queued
// step, which records row, name and caption and then closes with Exit.
TEST_F(ItemWindowTest, OpensFromTheGridAndTheInfoGridOnTheSelectedRow)
{
    auto& w = loadThree();
    w.cGrid1->setSelectedRow(2);
    // Each then() queues a handler for the next modal window, and pending() counts the handlers
    // not yet used, so 0 at the end proves that both double-clicks opened the window.
    testsupport::ModalDriver modal;
    QStringList seen;
    auto look = [&](Form& f) {
        auto& item = static_cast<g_frmItem&>(f);
        // lItem is the row shown: 2 both times, although the first double-click passes row 3.
        seen << QString::number(item.lItem) + "|" + item.txtItemName->text() + "|" + item.Caption();
        item.cmdExit->click();
    };
    modal.then(look).then(look);
    // The double-click's row argument is not what the window shows: the
    // selected row is.
    emit w.cGrid1->DblClick(3, 3);
    // The info grid's double-click at (1, 2) also leads to the main grid's selected row, 2.
    emit w.cGridInfo->DblClick(1, 2);
    EXPECT_EQ(seen, (QStringList{"2|b.wav|Item Properties", "2|b.wav|Item Properties"}));
    EXPECT_EQ(modal.pending(), 0);
}

TEST_F(ItemWindowTest, ShowsTheFileFactsTabsAndTags)
{
    auto& w = loadThree();
    auto f = open(w, 1);
    // The title and file-name labels show the bare name, and the path label shows the folder with
    // a trailing slash.
    EXPECT_EQ(f->lblTitle->text(), "a.wav");
    EXPECT_EQ(f->lblFileName->Caption(), "a.wav");
    EXPECT_EQ(f->lblPath->Caption(), media + "/");
    // 70 seconds is shown as 00:01:10; time, size and created date are also compared with the main
    // grid's cells, so the window and the grid must agree.
    EXPECT_EQ(f->lblTotalTime->text(), "00:01:10");
    EXPECT_EQ(f->lblTotalTime->text(), cell(w, 1, "Time"));
    EXPECT_EQ(f->lblTotalSize->text(), cell(w, 1, "Size"));
    EXPECT_EQ(f->lblCreated->text(), cell(w, 1, "Created"));
    EXPECT_EQ(f->lblFormat->text(), "WAV");
    EXPECT_EQ(f->lblSamples->text(), "8000");
    EXPECT_EQ(f->lblBitrate->text(), "16");
    EXPECT_EQ(f->lblChannels->text(), "MONO");

    // Tabs with their captions, pictures and keys; one page at a time.
    ASSERT_EQ(f->cTabControl1->TabCount(), 3);
    // Tab indexes start at 1: tab 3 is the tags tab, whose caption ends with two spaces, and tab 2
    // has the key "Range".
    EXPECT_EQ(f->cTabControl1->TabCaption(3), "Destination ID3 Tags  ");
    EXPECT_EQ(f->cTabControl1->TabKey(2), "Range");
    EXPECT_FALSE(f->TabInfo->isHidden());
    EXPECT_TRUE(f->TabRange->isHidden());
    // Both the selection and the click handler are called, as a user's click does; the handler
    // takes the index, 3 for the tags tab.
    f->cTabControl1->SelectTab("ID3 Tags");
    f->cTabControl1_TabClick(3);
    EXPECT_TRUE(f->TabInfo->isHidden());
    EXPECT_FALSE(f->TabTags->isHidden());

    // Row 2: a stereo file with its tags shown as stored.
    f->cmdNext->click();
    EXPECT_EQ(f->lblChannels->text(), "STEREO");
    EXPECT_FALSE(f->TabTags->isHidden()) << "the selected tab stays";
    EXPECT_EQ((QStringList{f->txtTagAlbum->text(), f->txtTagArtist->text(), f->txtTagComment->toPlainText(),
                           f->txtTagGenre->text(), f->txtTagYear->text(), f->txtTagSong->text(), f->txtTagTrack->text()}),
              (QStringList{"Alb", "Art", "Com", "Gen", "1999", "Tit", "7"}));

    // Row 3: a name without a dot has no format.
    f->cmdNext->click();
    EXPECT_EQ(f->lblFileName->Caption(), "plain");
    EXPECT_EQ(f->lblFormat->text(), "");
    EXPECT_EQ(f->lblSamples->text(), "8000") << "the converter still reads the file";
}

// For each row opened directly, Back is off only on row 1 and Next only on the last row, and lItem
// and l_lGridRowNum both equal the row.
TEST_F(ItemWindowTest, NavigationFollowsTheRowAndTheMainGridsSelection)
{
    auto& w = loadThree();
    struct Case {
        int row;
        bool back, next;
    } cases[] = {{1, false, true}, {2, true, true}, {3, true, false}};
    for (const Case& cs : cases) {
        auto f = open(w, cs.row);
        EXPECT_EQ(f->lItem, cs.row);
        EXPECT_EQ(f->l_lGridRowNum, cs.row);
        EXPECT_EQ(f->cmdBack->isEnabled(), cs.back) << cs.row;
        EXPECT_EQ(f->cmdNext->isEnabled(), cs.next) << cs.row;
    }
    // Moving with the buttons also moves the main grid's selection, so the window and the grid
    // stay on the same row.
    auto f = open(w, 1);
    f->cmdNext->click();
    f->cmdNext->click();
    EXPECT_EQ(w.cGrid1->SelectedRow(), 3);
    EXPECT_EQ(f->lItem, 3);
    EXPECT_EQ(f->l_lGridRowNum, 3);
    EXPECT_EQ(f->txtItemName->text(), "plain");
    EXPECT_FALSE(f->cmdNext->isEnabled());
    // Back from row 3 lands on row 2, and Next is enabled again.
    f->cmdBack->click();
    EXPECT_EQ(w.cGrid1->SelectedRow(), 2);
    EXPECT_EQ(f->lblTitle->text(), "b.wav");
    EXPECT_TRUE(f->cmdNext->isEnabled() && f->cmdBack->isEnabled());
}

// With a single row, that row is both the first and the last.
TEST_F(ItemWindowTest, OneRowDisablesBothMoves)
{
    auto& w = loadList(record(wav("only.wav", 1)));
    auto f = open(w, 1);
    EXPECT_FALSE(f->cmdBack->isEnabled());
    EXPECT_FALSE(f->cmdNext->isEnabled());
}

// How a row's three range cells set the range option, the enabled state of six range controls, and
// the times of the two pickers.
TEST_F(ItemWindowTest, RangeFillTable)
{
    auto& w = loadThree();
    // The cells are written into the grid, not into the file; open() reads them, so each case is
    // set before the window is opened.
    auto set = [&](int row, const QString& all, const QString& start, const QString& length) {
        w.cGrid1->Cell(row, w.cGrid1->ColumnIndex("COL_RANGE_ALL")).setText(all);
        w.cGrid1->Cell(row, w.cGrid1->ColumnIndex("COL_RANGE_START_TIME")).setText(start);
        w.cGrid1->Cell(row, w.cGrid1->ColumnIndex("COL_RANGE_LENGTH_TIME")).setText(length);
    };
    struct Case {
        const char* all;
        const char* start;
        const char* length;
        bool byTime;
        QTime from, until;
    } cases[] = {
        {"1", "", "", false, QTime(0, 0, 0), QTime(0, 1, 10)},       // "All": 00:00:00 and the length
        {"0", "65", "115", true, QTime(0, 1, 5), QTime(0, 3, 0)},
        {"0", "abc", "115", true, QTime(0, 0, 0), QTime(0, 1, 10)},  // garbage start
    };
    // Case 2: start 65 s is 00:01:05, and until is start plus length, 65 + 115 = 180 s = 00:03:00.
    // Case 3: a start that is not a number gives 00:00:00 and until falls back to the item's
    // length, 00:01:10, while the option stays by time.
    for (const Case& cs : cases) {
        set(1, cs.all, cs.start, cs.length);
        auto f = open(w, 1);
        // Each failure is labelled with the case's start cell.
        const std::string what = cs.start;
        EXPECT_EQ(f->ptnConvertByTime->isChecked(), cs.byTime) << what;
        EXPECT_EQ(f->ptnAllFile->isChecked(), !cs.byTime) << what;
        // Both pickers, both go-to buttons and Label20 and Label21 are enabled exactly when
        // converting by time.
        for (QWidget* field : std::initializer_list<QWidget*>{f->dtStartAfter, f->dtUntil, f->cmdGoTSoStart,
                                                              f->cmdGoToEnd, f->Label20, f->Label21})
            EXPECT_EQ(field->isEnabled(), cs.byTime) << what;
        EXPECT_EQ(picked(f->dtStartAfter), cs.from) << what;
        EXPECT_EQ(picked(f->dtUntil), cs.until) << what;
    }

    // Clicking the options switches the fields.
    set(1, "1", "", "");
    // Clicking the options also switches the enabled state, not only loading the window.
    auto f = open(w, 1);
    f->ptnConvertByTime->click();
    EXPECT_TRUE(f->dtUntil->isEnabled());
    f->ptnAllFile->click();
    EXPECT_FALSE(f->dtUntil->isEnabled());
}

TEST_F(ItemWindowTest, PickersAreClampedToTheItemsLength)
{
    auto& w = loadThree(); // row 1 lasts 00:01:10
    auto f = open(w, 1);
    // The window is shown with the Range tab selected so that the editors can take focus and key
    // clicks.
    f->show();
    f->cTabControl1->SelectTab("Range");
    f->cTabControl1_TabClick(2);
    // Converting by time enables the pickers; a disabled picker takes no key.
    f->ptnConvertByTime->click();
    QTimeEdit* until = f->dtUntil->editor();
    QTimeEdit* start = f->dtStartAfter->editor();

    // A step past the length snaps back to the length.
    until->setFocus();
    until->setCurrentSection(QDateTimeEdit::HourSection);
    // Hours up from 00:01:10 would give 01:01:10, which is past the length, so the value is held
    // at 00:01:10.
    QTest::keyClick(until, Qt::Key_Up);
    EXPECT_EQ(picked(f->dtUntil), QTime(0, 1, 10));

    // Typed: exactly the length stays, one second more snaps back.
    until->setCurrentSection(QDateTimeEdit::SecondSection);
    // Seconds down gives 00:01:09, then up gives 00:01:10 again, which equals the length and is
    // kept.
    QTest::keyClick(until, Qt::Key_Down);
    EXPECT_EQ(picked(f->dtUntil), QTime(0, 1, 9));
    QTest::keyClick(until, Qt::Key_Up);
    EXPECT_EQ(picked(f->dtUntil), QTime(0, 1, 10));
    // setTime on the editor goes through the same clamp: 00:01:11 becomes 00:01:10.
    until->setTime(QTime(0, 1, 11));
    EXPECT_EQ(picked(f->dtUntil), QTime(0, 1, 10));

    // The start too; the two are not compared here.
    start->setTime(QTime(0, 5, 0));
    // The start is clamped to the length too, 00:05:00 becoming 00:01:10, and here it may equal
    // the until time.
    EXPECT_EQ(picked(f->dtStartAfter), QTime(0, 1, 10));
    start->setTime(QTime(0, 1, 10));
    EXPECT_EQ(picked(f->dtStartAfter), QTime(0, 1, 10));

    // The go-to buttons.
    f->cmdGoTSoStart->click();
    // Go-to-start sets the start to 00:00:00, and go-to-end sets until from 00:00:30 back to the
    // length.
    EXPECT_EQ(picked(f->dtStartAfter), QTime(0, 0, 0));
    until->setTime(QTime(0, 0, 30));
    f->cmdGoToEnd->click();
    EXPECT_EQ(picked(f->dtUntil), QTime(0, 1, 10));
}

// Edits last only until a move: Next then Back reloads row 1, and neither the grid nor the bytes
// of the list file change.
TEST_F(ItemWindowTest, MovingDropsUnsavedEdits)
{
    auto& w = loadThree();
    const QByteArray before = readBytes(listPath);
    auto f = open(w, 1);
    f->txtItemName->setText("Edited");
    f->txtTagArtist->setText("Someone");
    f->ptnConvertByTime->click();
    // Moving does not save, so the edited name, the tag and the range option are all lost.
    f->cmdNext->click();
    f->cmdBack->click();
    EXPECT_EQ(f->txtItemName->text(), "a.wav");
    EXPECT_EQ(f->txtTagArtist->text(), "");
    EXPECT_EQ(cell(w, 1, "Item Name"), "a.wav");
    EXPECT_EQ(cell(w, 1, "COL_TAG_ARTIST"), "");
    EXPECT_EQ(readBytes(listPath), before);
}

// The name field filters characters as they are typed, the file and path labels open their targets
// through the shell, and two links open other windows modally.
TEST_F(ItemWindowTest, NameKeysAreFilteredAndLinksOpen)
{
    auto& w = loadThree();
    auto f = open(w, 2);
    f->show();
    f->txtItemName->clear();
    f->txtItemName->setFocus();
    // The colon and the asterisk are dropped, leaving abc, and the balloon tip is shown on the
    // field.
    QTest::keyClicks(f->txtItemName, "a:b*c");
    EXPECT_EQ(f->txtItemName->text(), "abc");
    EXPECT_EQ(cBalloonTip::lastShownTarget(), f->txtItemName);

    // RecordingShell records what would be opened: the file label is clicked with the mouse and
    // opens file b, and the path label's handler opens the folder with its trailing slash.
    testenv::RecordingShell shell;
    QTest::mouseClick(f->lblFileName, Qt::LeftButton);
    f->lblPath_Click();
    EXPECT_EQ(shell.openedTargets(), (QStringList{b, media + "/"}));

    // A handler is queued before each link: the parameters window must open on its ID3 section and
    // is closed with OK, and the options window is told apart by its object name and hidden.
    testsupport::ModalDriver modal;
    QStringList shown;
    modal.then([&](Form& p) {
        auto& params = static_cast<g_frmProgParameters&>(p);
        shown << params.cboSections->currentText();
        params.cmdOk_Click();
    });
    f->lblID3TagParameters_Click();
    modal.then([&](Form& o) {
        shown << o.objectName();
        o.Hide();
    });
    f->lblDefaultID3Tags_Click();
    EXPECT_EQ(shown, (QStringList{"ID3 Audio Tags", frmOptions().objectName()}));
}

TEST_F(ItemWindowTest, SaveResultsReachTheListFile)
{
    // ScriptedMessages answers message boxes in queue order and records text, icon and buttons;
    // count() is the number of boxes shown.
    testsupport::ScriptedMessages boxes;
    auto& w = loadThree();
    const QByteArray before = readBytes(listPath);
    auto f = open(w, 1);
    f->ptnConvertByTime->click();

    // Equal ends: refused, and nothing at all is written, the name neither.
    f->txtItemName->setText("Renamed");
    f->dtStartAfter->setValue(cDateTimePick::TimeValue(QTime(0, 1, 0)));
    f->dtUntil->setValue(cDateTimePick::TimeValue(QTime(0, 1, 0)));
    boxes.answer(MsgResult::OK);
    f->cmdOK->click();
    ASSERT_EQ(boxes.count(), 1);
    // The box text is compared exactly, nine trailing spaces included.
    EXPECT_EQ(boxes.last().text, "'Start after' field is more or an equel to the 'Until' field." + QString(9, ' '));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_TRUE(f->IsLoaded()) << "a refusal keeps the window open";
    // Neither the grid row nor the list file changes, although a new name was typed.
    EXPECT_EQ(cell(w, 1, "Item Name"), "a.wav");
    EXPECT_EQ(cell(w, 1, "Range"), "All");
    EXPECT_EQ(readBytes(listPath), before);

    // One second apart, with Apply: saved, the window stays.
    f->dtUntil->setValue(cDateTimePick::TimeValue(QTime(0, 1, 1)));
    // The name is trimmed on save, in the file and back in the field; the track placeholder and
    // the comment's leading blanks and line break are stored as typed.
    f->txtItemName->setText("  Renamed  ");
    f->txtTagTrack->setText("[TRACK_NUM]");
    f->txtTagComment->setPlainText("  two\nlines");
    // SaveItemProperties returns 0 on success and -1 on a refused name, and it leaves the window
    // open.
    EXPECT_EQ(f->SaveItemProperties(), 0);
    EXPECT_EQ(f->txtItemName->text(), "Renamed");
    // The Range cell shows start and until as text; the file stores the start in seconds, 60, and
    // the length, 61 - 60 = 1.
    EXPECT_EQ(cell(w, 1, "Range"), "00:01:00 - 00:01:01");
    EXPECT_EQ(stored(listPath, 1, "Item Name"), "Renamed");
    EXPECT_EQ(stored(listPath, 1, "COL_RANGE_ALL"), "0");
    EXPECT_EQ(stored(listPath, 1, "COL_RANGE_START_TIME"), "60");
    EXPECT_EQ(stored(listPath, 1, "COL_RANGE_LENGTH_TIME"), "1");
    EXPECT_EQ(stored(listPath, 1, "COL_TAG_TRACK"), "[TRACK_NUM]");
    EXPECT_EQ(stored(listPath, 1, "COL_TAG_COMMENT"), "  two\nlines");
    EXPECT_EQ(stored(listPath, 2, "Item Name"), "b.wav") << "other rows keep theirs";
    EXPECT_EQ(f->lblTitle->text(), "a.wav") << "the title keeps the name it was filled with";

    // Apply saves again on every press, and stays open.
    f->txtTagArtist->setText("Artist");
    f->cmdApply->click();
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_EQ(stored(listPath, 1, "COL_TAG_ARTIST"), "Artist");

    // Names refused: blanks only, and a pasted illegal character.
    boxes.answer(MsgResult::OK).answer(MsgResult::OK);
    // One answer is queued for each of the two refusals; saved is the file after Apply, which must
    // stay unchanged.
    const QByteArray saved = readBytes(listPath);
    f->txtItemName->setText("    ");
    // A name of only blanks is trimmed to empty and refused, and the field is left empty.
    EXPECT_EQ(f->SaveItemProperties(), -1);
    EXPECT_EQ(boxes.last().text, "Empty Item Name." + QString(42, ' '));
    EXPECT_EQ(f->txtItemName->text(), "");
    // setText bypasses the key filter, so the save itself checks the name: it is trimmed to x:y,
    // refused, and the balloon is shown on the field.
    f->txtItemName->setText(" x:y ");
    EXPECT_EQ(f->SaveItemProperties(), -1);
    EXPECT_EQ(boxes.last().text, "Illegal Item Name." + QString(42, ' '));
    EXPECT_EQ(f->txtItemName->text(), "x:y");
    EXPECT_EQ(cBalloonTip::lastShownTarget(), f->txtItemName);
    EXPECT_EQ(readBytes(listPath), saved);
    // The grid keeps the last name that was saved.
    EXPECT_EQ(cell(w, 1, "Item Name"), "Renamed");

    // "All" with OK: "1", two empty cells, "All"; the window closes.
    f->txtItemName->setText("Whole");
    // "All" with OK saves and closes the window, and no further box is shown, so the count stays
    // at 3.
    f->ptnAllFile->click();
    f->cmdOK->click();
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(cell(w, 1, "Range"), "All");
    EXPECT_EQ(stored(listPath, 1, "Item Name"), "Whole");
    EXPECT_EQ(stored(listPath, 1, "COL_RANGE_ALL"), "1");
    EXPECT_EQ(stored(listPath, 1, "COL_RANGE_START_TIME"), "");
    EXPECT_EQ(stored(listPath, 1, "COL_RANGE_LENGTH_TIME"), "");
    EXPECT_EQ(boxes.count(), 3);
}

// The disk fills up (a file-size cap in a child process) when OK saves the
// item: one box names the list and gives the system's reason, the row shows
// what the file holds, and the window stays open with what was typed; OK
// with room saves it and closes the window.
TEST_F(ItemWindowTest, AFullDiskKeepsTheWindowOpenWithWhatWasTyped)
{
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    const rlim_t cap = testenv::childFileSizeCap();
    testsupport::ScriptedMessages boxes;
    // The 5000-character comment on row 2 makes the list file larger than 4096 bytes, as ASSERT_GT
    // checks, so a rewrite cannot fit under either cap.
    const QString longComment(5000, 'c');
    auto& w = loadList(record(wav("a.wav", 70)) + record(wav("b.wav", 2), {}, {}, {"", "", longComment, "", "", "", ""}));
    const QByteArray before = readBytes(listPath);
    ASSERT_GT(before.size(), 4096);
    // After the failed save, the fields must still show what the handler typed.
    auto typedIsShown = [](g_frmItem& item) {
        EXPECT_EQ(item.txtItemName->text(), "Typed name");
        EXPECT_TRUE(item.ptnConvertByTime->isChecked());
        EXPECT_EQ(picked(item.dtStartAfter), QTime(0, 0, 10));
        EXPECT_EQ(picked(item.dtUntil), QTime(0, 0, 40));
        EXPECT_EQ(item.txtTagArtist->text(), "Typed artist");
        EXPECT_EQ(item.txtTagComment->toPlainText(), "typed\ncomment");
    };
    testsupport::ModalDriver modal;
    modal.then([&](Form& f) {
        auto& item = static_cast<g_frmItem&>(f);
        item.txtItemName->setText("Typed name");
        item.ptnConvertByTime->click();
        item.dtStartAfter->setValue(cDateTimePick::TimeValue(QTime(0, 0, 10)));
        item.dtUntil->setValue(cDateTimePick::TimeValue(QTime(0, 0, 40)));
        item.txtTagArtist->setText("Typed artist");
        item.txtTagComment->setPlainText("typed\ncomment");
        boxes.answer(MsgResult::OK);
        {
            // The cap holds only inside this block, so it limits only the first OK; the second OK
            // below runs with room.
            testenv::FileSizeCap full(cap);
            item.cmdOK->click();
        }
        ASSERT_EQ(boxes.count(), 1);
        // The box names list L and its path, with strerror(EFBIG), the error a write past the
        // file-size limit gives.
        EXPECT_EQ(boxes.last().text, ListSaveFailedText("L", listPath, QString::fromLocal8Bit(std::strerror(EFBIG))));
        EXPECT_TRUE(item.IsLoaded());
        typedIsShown(item);
        // The file is byte for byte as before, and the grid shows what it holds: row 1 as stored,
        // row 2 with its long comment.
        EXPECT_EQ(readBytes(listPath), before);
        EXPECT_EQ(w.cGrid1->Rows(), 2);
        EXPECT_EQ(w.cGrid1->SelectedRow(), 1);
        EXPECT_EQ(cell(w, 1, "Item Name"), "a.wav") << "the row as the file holds it";
        EXPECT_EQ(cell(w, 1, "Range"), "All");
        EXPECT_EQ(cell(w, 1, "COL_TAG_ARTIST"), "");
        EXPECT_EQ(cell(w, 2, "COL_TAG_COMMENT"), longComment);

        // Room again: the same OK saves what was typed.
        item.cmdOK->click();
        EXPECT_FALSE(item.IsLoaded());
    });
    // ShowItemProperties opens the window modally on the selected row, so the handler above runs
    // inside this call.
    w.cGrid1->setSelectedRow(1);
    ShowItemProperties();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(stored(listPath, 1, "Item Name"), "Typed name");
    // Start 10 s and length 40 - 10 = 30 s; the grid shows the range as start - until.
    EXPECT_EQ(stored(listPath, 1, "COL_RANGE_START_TIME"), "10");
    EXPECT_EQ(stored(listPath, 1, "COL_RANGE_LENGTH_TIME"), "30");
    EXPECT_EQ(stored(listPath, 1, "COL_TAG_ARTIST"), "Typed artist");
    EXPECT_EQ(stored(listPath, 1, "COL_TAG_COMMENT"), "typed\ncomment");
    EXPECT_EQ(stored(listPath, 2, "COL_TAG_COMMENT"), longComment);
    EXPECT_EQ(cell(w, 1, "Item Name"), "Typed name");
    EXPECT_EQ(cell(w, 1, "Range"), "00:00:10 - 00:00:40");
}

// Escape in the name field leaves the window open; Return acts as OK, so it saves and closes the
// window.
TEST_F(ItemWindowTest, EnterIsOkAndEscapeClosesNothing)
{
    auto& w = loadThree();
    auto f = open(w, 2);
    f->show();
    f->txtItemName->setText("By Enter");
    f->txtItemName->setFocus();
    QTest::keyClick(f->txtItemName, Qt::Key_Escape);
    EXPECT_TRUE(f->IsLoaded());
    QTest::keyClick(f->txtItemName, Qt::Key_Return);
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(stored(listPath, 2, "Item Name"), "By Enter");
}

// The window opens twice, once closed with Exit and once with its close box; neither edit reaches
// the grid or the file.
TEST_F(ItemWindowTest, ExitAndTheCloseBoxSaveNothing)
{
    auto& w = loadThree();
    const QByteArray before = readBytes(listPath);
    testsupport::ModalDriver modal;
    modal.then([](Form& f) {
        auto& item = static_cast<g_frmItem&>(f);
        item.txtItemName->setText("Changed");
        item.cmdExit->click();
    });
    modal.then([](Form& f) {
        static_cast<g_frmItem&>(f).txtTagYear->setText("2001");
        f.close();
    });
    w.cGrid1->setSelectedRow(1);
    ShowItemProperties();
    ShowItemProperties();
    EXPECT_EQ(cell(w, 1, "Item Name"), "a.wav");
    EXPECT_EQ(cell(w, 1, "COL_TAG_YEAR"), "");
    EXPECT_EQ(readBytes(listPath), before);
}

} // namespace
