// The items list in the real main window: opening list files and CD images,
// saving, the row operations with their questions, adding files through the
// Open dialog, drops and the add-files window.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QDropEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalSpy>

#include <cerrno>
#include <cstring>

#include "base/lists/ItemsListFile.h"
#include "base/lists/ListFileText.h"
#include "base/lists/TreeNodeKey.h"
#include "components/platform/Timer.h"
#include "components/winctl/cDataObject.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTreeView.h"
#include "gui/lists/g_frmDirProperties.h"
#include "gui/lists/g_frmStat.h"
#include "mainwindow/MainWindowFixture.h"
#include "support/AudioFixtures.h"
#include "support/CappedChild.h"
#include "support/CdImage.h"
#include "support/FramedDisplay.h"
#include "support/Screenshots.h"
#include "support/ScriptedDialogs.h"

using namespace app;
using namespace mainwintest;

namespace {

// Gives the file's bytes, or "<missing>" when the file cannot be opened, so an absent file fails
// every byte comparison.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A record of the file; with a start, a range from it of that length.
QString record(const QString& file, int inc = 1, const QString& start = {}, const QString& length = {})
{
    ListRecord r;
    r.incIcon = inc;
    r.itemName = QFileInfo(file).fileName();
    r.file = file;
    // With no start the record is a whole item. Any start makes it a partial range, and the start
    // and length are written as given.
    r.rangeAll = start.isEmpty() ? QStringLiteral("1") : QStringLiteral("0");
    r.rangeStart = start;
    r.rangeLength = length;
    return BuildListRecord(r);
}

// Runs each test on the real main window from MainWindowTest. Media files are made in a fresh
// folder and the list file is written into listsFolder(); listPath follows the list, even when it
// is renamed.
class ListWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Manual timers do not tick on their own. The tests call fire() on tmrRemove and tmrCDs to
        // run the deferred removal and the CD poll at a chosen point.
        cTimer::setManualMode(true);
        media = testenv::freshDir(QStringLiteral("media"));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        cTimer::setManualMode(false);
        // The CD test points this variable at its image, so it is cleared for the tests that
        // follow.
        qunsetenv("TREVANTO_CD_IMAGES");
    }

    // Short mono 8000 Hz WAV files. The duration sets what the Time column shows: 2.5 s gives
    // 00:00:02 and 3.5 s gives 00:00:04.
    QString wav(const QString& name, double seconds = 0.2)
    {
        fixtures::WavSpec spec;
        spec.seconds = seconds;
        spec.sampleRate = 8000;
        spec.channels = 1;
        return fixtures::makeWav(media, name, spec);
    }

    // A list "L" holding the records, opened by the load as the first list.
    class frmMain& loadList(const QString& records, const QString& name = QStringLiteral("L"))
    {
        // The records are written on one line ending in CR LF, as BuildListText writes a list.
        return loadListBytes((records + "\r\n").toUtf8(), name);
    }
    // The same with the file's bytes as they are given.
    class frmMain& loadListBytes(const QByteArray& bytes, const QString& name = QStringLiteral("L"))
    {
        // listPath keeps the file's path for fileItems and for the byte checks.
        listPath = listsFolder() + name + ".flst";
        QDir().mkpath(listsFolder());
        QFile f(listPath);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        auto& w = loadMain();
        // After the load, removing a single item asks nothing unless a test turns the question
        // back on. Clearing the whole list still asks, as the emptying and full-disk tests show.
        g_bDisplayMSGWhenErase = false;
        g_bSelectTheLastItem = false;
        return w;
    }

    // Reads one column of the items grid by its key, rows 1 to Rows().
    static QStringList column(class frmMain& w, const char* key)
    {
        QStringList out;
        for (int r = 1; r <= w.cGrid1->Rows(); ++r)
            out << w.cGrid1->Cell(r, w.cGrid1->ColumnIndex(key)).Text();
        return out;
    }
    // The names of the file's records in order, "*" before a marked one.
    QStringList fileItems() const
    {
        QStringList out;
        // The file is parsed directly, so hidden records are listed too; a record counts as marked
        // only when its Inc field is exactly "1".
        for (const StoredRecord& r : ParseListText(ReadListFile(listPath)).records)
            out << (GetTagValue("Inc", r.text) == "1" ? "*" : "") + QFileInfo(r.file).completeBaseName();
        return out;
    }

    // The grid's rows as fileItems gives the file's records.
    static QStringList gridItems(class frmMain& w)
    {
        QStringList out;
        const int file = w.cGrid1->ColumnIndex("COL_FILE");
        // Column 1 holds the mark icon, index 1 for a marked row, so the result compares directly
        // with fileItems when no record is hidden.
        for (int r = 1; r <= w.cGrid1->Rows(); ++r)
            out << (w.cGrid1->Cell(r, 1).IconIndex() == 1 ? "*" : "")
                       + QFileInfo(w.cGrid1->Cell(r, file).Text()).completeBaseName();
        return out;
    }

    QString media;
    QString listPath;
};

TEST_F(ListWindowTest, OpeningHidesUnopenableRecordsButSavingKeepsThem)
{
    const QString a = wav("a.wav", 2.5);
    const QString b = wav("b.wav", 3.5);
    const QString missing = media + "/gone.wav";
    const QString junk = media + "/junk.mp3";
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write("this is no audio at all");
    j.close();
    const QString malformed = record(b).replace("<Inc>1</Inc>", "<Inc>x</Inc>");
    // Five records: a with a 30 s start and a 45 s length, a missing file, a file that is no
    // audio, a record with a bad mark, and b unmarked. Only a and b can be shown.
    const QString text = record(a, 1, "30", "45") + record(missing) + record(junk) + malformed + record(b, 0);
    auto& w = loadList(text);
    const QByteArray before = readBytes(listPath);

    EXPECT_EQ(column(w, "Item Name"), (QStringList{"a.wav", "b.wav"}));
    EXPECT_EQ(column(w, "Time"), (QStringList{"00:00:02", "00:00:04"}));
    EXPECT_EQ(column(w, "Range"), (QStringList{"00:00:30 - 00:01:15", "All"}));
    // b's row has mark icon 0, and a's type icon is 3, the value GetTypeIcon gives for Audio.
    EXPECT_EQ(w.cGrid1->Cell(2, 1).IconIndex(), 0);
    EXPECT_EQ(w.cGrid1->Cell(1, 2).IconIndex(), 3);
    EXPECT_EQ(w.cStatusBar1->PanelText("Items List Properties").left(9), "2 Items, ");
    EXPECT_TRUE(w.cStatusBar1->PanelText("Items List Properties").endsWith(", 00:00:49")); // the range's 45 s and b's 4 s
    EXPECT_EQ(readBytes(listPath), before) << "opening never writes";
    // The info grid describes the first row: its second column gives the name in row 1 and the
    // format, sample rate and channels in rows 5, 6 and 8.
    EXPECT_EQ(w.cGridInfo->Cell(1, 2).Text(), "a.wav");
    EXPECT_EQ(w.cGridInfo->Cell(5, 2).Text(), "WAV");
    EXPECT_EQ(w.cGridInfo->Cell(6, 2).Text(), "8000");
    EXPECT_EQ(w.cGridInfo->Cell(8, 2).Text(), "MONO");

    // A save without a change writes every record back in its place.
    w.SaveGridToFile();
    EXPECT_EQ(readBytes(listPath), before);
    // KeptRecords holds the hidden records' texts in file order, so the save can put each one back
    // where it stood.
    EXPECT_EQ(w.KeptRecords(), (QStringList{record(missing), record(junk), malformed}));
}

TEST_F(ListWindowTest, Windows1252ListsOpenAndSaveByteForByte)
{
    const QString cafe = wav("café.wav");
    const QString band = wav("Motörhead.wav");
    const QString gone = media + "/usb/café/song.wav";
    // A list in the Western code page (Windows-1252): one byte per letter.
    const QByteArray file = (record(cafe) + record(gone) + record(band, 0)).toLatin1() + "\r\n";
    ASSERT_TRUE(file.contains("caf\xE9/song.wav"));
    auto& w = loadListBytes(file);
    g_bCopyID3FromSource = false;
    // Clicking the selected node reads the list again, now with the tag copy turned off.
    w.cTreeView1_NodeClick(w.cTreeView1->SelectedNode());

    EXPECT_EQ(column(w, "Item Name"), (QStringList{"café.wav", "Motörhead.wav"}));
    EXPECT_EQ(column(w, "COL_FILE"), (QStringList{cafe, band}));
    ASSERT_EQ(w.KeptRecords().size(), 1);
    EXPECT_TRUE(w.KeptRecords().first().contains("<COL_FILE>" + gone + "</COL_FILE>"));

    // The mark of the second row toggled twice, each time saved.
    w.cGrid1->setSelectedRow(2);
    w.cGrid1->setSelectedCol(1);
    // A mouse-up on column 1 toggles the selected row's mark and saves. The exact bytes show that
    // the file is written back in the code page, hidden record included.
    w.cGrid1_MouseUp(1, 0, 100, 10);
    EXPECT_EQ(readBytes(listPath), (record(cafe) + record(gone) + record(band, 1)).toLatin1() + "\r\n");
    w.cGrid1_MouseUp(1, 0, 100, 10);
    // A second toggle restores the first bytes exactly.
    EXPECT_EQ(readBytes(listPath), file);
}

TEST_F(ListWindowTest, AMixedListLosesNoByte)
{
    const QString a = wav("a.wav");
    // One record holds a UTF-8 "é" and a Latin-1 one; so does a hidden one.
    const QByteArray shown = record(a).toUtf8().replace("<COL_TAG_COMMENT></COL_TAG_COMMENT>",
                                                        "<COL_TAG_COMMENT>caf\xC3\xA9 caf\xE9</COL_TAG_COMMENT>");
    const QByteArray hidden =
        record(media + "/gone.wav").toUtf8().replace("gone.wav</Item Name>", "gone \xC3\xA9 \xE9\x81.wav</Item Name>");
    const QByteArray file = shown + hidden + "\r\n";
    auto& w = loadListBytes(file);
    g_bCopyID3FromSource = false;
    w.cTreeView1_NodeClick(w.cTreeView1->SelectedNode());
    ASSERT_EQ(w.cGrid1->Rows(), 1);
    // The whole file is read as the code page, so the UTF-8 pair shows as two characters and the
    // single byte as é.
    EXPECT_EQ(column(w, "COL_TAG_COMMENT"), QStringList{"cafÃ© café"}) << "read as the code page";

    w.cGrid1->setSelectedRow(1);
    w.cGrid1->setSelectedCol(1);
    w.cGrid1_MouseUp(1, 0, 100, 10);
    // Only the mark changes. Both forms in the shown record and all the hidden record's bytes come
    // back as they were read.
    EXPECT_EQ(readBytes(listPath), QByteArray(shown).replace("<Inc>1</Inc>", "<Inc>0</Inc>") + hidden + "\r\n");
    w.cGrid1_MouseUp(1, 0, 100, 10);
    EXPECT_EQ(readBytes(listPath), file);

    // A file whose name the code page cannot hold makes the list UTF-8: every
    // record is transcoded from the text it was read as, none replaced.
    const QString snow = wav("☃.wav");
    // Adding a file saves the list, and the snowman cannot be written in the code page.
    w.AddPathsToList({snow});
    const QByteArray saved = readBytes(listPath);
    EXPECT_FALSE(saved.contains("\xEF\xBF\xBD"));
    const ParsedListFile again = ParseListBytes(saved);
    ASSERT_EQ(again.encoding, ListEncoding::Utf8);
    ASSERT_EQ(again.records.size(), 3);
    // The old records keep the text they were decoded to, now stored as UTF-8, rather than their
    // raw bytes being reinterpreted.
    EXPECT_EQ(again.records[0].text, DecodeWindows1252(shown));
    EXPECT_EQ(again.records[1].text, DecodeWindows1252(hidden));
    EXPECT_EQ(again.records[2].file, snow);
}

TEST_F(ListWindowTest, HiddenRecordsStayBetweenTheirNeighbours)
{
    const QString a0 = wav("a0.wav");
    const QString a1 = wav("a1.wav");
    const QString a2 = wav("a2.wav");
    const QString gone = record(media + "/gone.wav");
    const QString bad = record(wav("bad.wav")).replace("<Inc>1</Inc>", "<Inc>x</Inc>");
    // The shown rows a0, a1 and a2 have a missing file and a bad mark between them, so in the file
    // they are records 1, 3 and 5.
    const QByteArray file = (record(a0) + gone + record(a1) + bad + record(a2) + "\r\n").toUtf8();
    auto& w = loadListBytes(file);
    g_bCopyID3FromSource = false;
    testsupport::ScriptedMessages boxes;

    // The removal runs when tmrRemove fires, not when it is requested.
    auto removeRow = [&](int row) {
        w.cGrid1->setSelectedRow(row);
        w.RequestRemoval("Item");
        w.tmrRemove->fire();
    };
    struct Case {
        const char* name;
        std::function<void()> op;
        QStringList items;
    };
    // Row operations act on the shown rows only, and the hidden records keep their slots. Moves
    // swap two rows rather than shift the ones between: Move To Last on row 1 exchanges a0 and a2.
    // After a1 is removed the grid is a0, a2, so Move Up on row 2 swaps those two.
    const Case cases[] = {
        {"save", [&] { w.SaveGridToFile(); }, {"*a0", "*gone", "*a1", "bad", "*a2"}},
        {"Move Down on row 1", [&] { w.cGrid1->setSelectedRow(1); w.MoveSelectedItem("Move Down"); },
         {"*a1", "*gone", "*a0", "bad", "*a2"}},
        {"Move To Last on row 1", [&] { w.cGrid1->setSelectedRow(1); w.MoveSelectedItem("Move To Last"); },
         {"*a2", "*gone", "*a1", "bad", "*a0"}},
        {"remove row 2", [&] { removeRow(2); }, {"*a0", "*gone", "bad", "*a2"}},
        {"remove row 1", [&] { removeRow(1); }, {"*gone", "*a1", "bad", "*a2"}},
        {"remove row 2, then move the last row up", [&] {
             removeRow(2);
             w.cGrid1->setSelectedRow(2);
             w.MoveSelectedItem("Move Up");
         },
         {"*a2", "*gone", "bad", "*a0"}},
        {"add a file", [&] { w.AddPathsToList({wav("a3.wav")}); }, {"*a0", "*gone", "*a1", "bad", "*a2", "*a3"}},
        {"remove every row", [&] {
             w.cGrid1->view()->selectAll();
             w.RequestRemoval("Item");
             w.tmrRemove->fire();
         },
         {"*gone", "bad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the original bytes, read again through the node click.
        QFile f(listPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        w.cTreeView1_NodeClick(w.cTreeView1->SelectedNode());
        ASSERT_EQ(column(w, "Item Name"), (QStringList{"a0.wav", "a1.wav", "a2.wav"}));
        c.op();
        EXPECT_EQ(fileItems(), c.items);
        const QByteArray saved = readBytes(listPath);
        EXPECT_TRUE(saved.contains(gone.toUtf8()) && saved.contains(bad.toUtf8())) << "hidden records byte for byte";
    }
    // The last case removed every shown row. The list stays empty when read again, and only the
    // hidden records are kept.
    EXPECT_EQ(w.cGrid1->Rows(), 0) << "the emptied list shows no row";
    w.cTreeView1_NodeClick(w.cTreeView1->SelectedNode());
    EXPECT_EQ(w.cGrid1->Rows(), 0);
    EXPECT_EQ(w.KeptRecords(), (QStringList{gone, bad}));
}

// "Remove All" and "Clear the Items List on exit" empty the file, records
// that are not shown included: a source that comes back brings nothing back.
TEST_F(ListWindowTest, EmptyingAListRemovesEveryRecord)
{
    const QString tone = wav("tone2.wav");
    const QString gone = wav("gone.wav");
    const QString away = media + "/gone.away";
    // gone.wav exists when the window loads and is renamed before the node click reads the list
    // again, so it becomes a hidden record.
    const QString text = record(gone) + record(tone);
    testsupport::ScriptedMessages boxes;
    struct Case {
        const char* name;
        std::function<void(class frmMain&)> empty;
        std::function<class frmMain&()> reopen;
    };
    const Case cases[] = {
        {"Remove All",
         [&](class frmMain& w) {
             // Yes answers the question; the clear itself waits for the tmrRemove tick.
             boxes.answer(MsgResult::Yes);
             w.m_cMenu_Click("Clear the List");
             w.tmrRemove->fire();
             EXPECT_EQ(w.cGrid1->Rows(), 0);
             EXPECT_FALSE(w.picEmptyMsg->isHidden());
             EXPECT_EQ(w.cStatusBar1->PanelText("Items List Properties"), "0 Items, 0 KB, 00:00:00");
         },
         [&]() -> class frmMain& {
             // Another node, then the list again.
             class frmMain& w = app::frmMain();
             // Clicking the lists root and then the list's node reads the file again from disk.
             w.cTreeView1_NodeClick(w.listsRoot());
             w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listPath));
             return w;
         }},
        {"Clear the Items List on exit",
         [&](class frmMain& w) {
             // The exit question is off, so Unload closes the window without asking, and the
             // emptied file is written during the unload.
             g_bDisplayMSGWhenExit = false;
             g_bClearOnExit = true;
             ASSERT_TRUE(w.Unload());
             g_bAppExiting = false;
             g_bClearOnExit = false;
         },
         [&]() -> class frmMain& {
             // The old window is dropped and a fresh one is loaded; it opens the same list.
             discardWindows();
             return loadMain();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::exists(gone));
        discardWindows();
        auto& w = loadList(text);
        ASSERT_TRUE(QFile::rename(gone, away)) << "the source is missing when the list opens";
        w.cTreeView1_NodeClick(w.cTreeView1->SelectedNode());
        ASSERT_EQ(column(w, "Item Name"), QStringList{"tone2.wav"});
        // The one hidden record is gone.wav.
        ASSERT_EQ(w.KeptRecords().size(), 1);

        c.empty(w);
        EXPECT_EQ(readBytes(listPath), QByteArray("\r\n")) << "CR LF alone";

        ASSERT_TRUE(QFile::rename(away, gone)) << "the source comes back";
        class frmMain& again = c.reopen();
        // The list is still the selected node after reopening.
        EXPECT_EQ(again.cTreeView1->SelectedNode().Key(), listPath);
        EXPECT_EQ(again.cGrid1->Rows(), 0);
        EXPECT_TRUE(again.KeptRecords().isEmpty());
        EXPECT_EQ(readBytes(listPath), QByteArray("\r\n"));
    }
    EXPECT_EQ(boxes.count(), 1) << "only Remove All asks";
}

TEST_F(ListWindowTest, AFailedSaveSaysSoAndShowsTheFile)
{
    auto& w = loadList(record(wav("a.wav")) + record(media + "/gone.wav"));
    ASSERT_EQ(w.cGrid1->Rows(), 1);
    // Where the file was stands a folder now: neither a save nor a clear can replace it.
    ASSERT_TRUE(QFile::remove(listPath));
    // A folder now stands at the list's path.
    ASSERT_TRUE(QDir().mkpath(listPath));
    testsupport::ScriptedMessages boxes;
    // Two OK answers, one for each failing action below.
    boxes.answer(MsgResult::OK).answer(MsgResult::OK);
    // Unmarking every item saves the list; the save fails and shows one box.
    w.MarkAllItems(false);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith("The list 'L' could not be saved to " + listPath + ".\r\n\r\n"))
        << boxes.last().text.toStdString();
    // The box is longer than the text built with an empty reason, so a reason follows the fixed
    // opening.
    EXPECT_GT(boxes.last().text.size(), ListSaveFailedText("L", listPath, "").size()) << "with a reason";
    EXPECT_EQ(w.cGrid1->Rows(), 0) << "a folder reads as an empty list";
    // The clear fails too and shows the second box, and the folder is left standing.
    w.DoClearTheList();
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_TRUE(QFileInfo(listPath).isDir());
}

// The disk fills up (a file-size cap in a child process) while a change to
// the list is saved: the file keeps every byte and no temporary file stays
// beside it; one box per action names the list and gives the system's
// reason, and the grid shows what the file holds. A renamed list is named
// by its new name and path; with room the same change is saved.
TEST_F(ListWindowTest, AFullDiskKeepsTheListFileAndTheGridShowsIt)
{
    // The body runs only where runInCappedChildren returns false. The caps asked for are 0 and
    // 4096 bytes, and childFileSizeCap gives the one in force.
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    const rlim_t cap = testenv::childFileSizeCap();
    QString text;
    for (int i = 0; i < 12; ++i)
        text += record(wav(QStringLiteral("item %1.wav").arg(i)), i == 3 ? 0 : 1);
    auto& w = loadList(text);
    QByteArray old = readBytes(listPath);
    // Twelve records take more than 4096 bytes, so a full rewrite fits under neither cap.
    ASSERT_GT(old.size(), 4096);
    const QString added = wav("added.wav");
    const QString added2 = wav("added2.wav");
    testsupport::ScriptedMessages boxes;
    // The expected reason is the system's text for EFBIG, the error a write past the file-size
    // limit gives.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    auto toggleMark = [&](int row) {
        w.cGrid1->setSelectedRow(row);
        w.cGrid1->setSelectedCol(1);
        w.cGrid1_MouseUp(1, 0, 100, 10);
    };
    struct Case {
        const char* name;
        std::function<void()> op;
        int currentRow;     // the row selected afterwards (0: where the grid puts it)
        bool small = false; // writes less than 4096 bytes
        int questions = 0;  // boxes that ask before the save
    };
    // currentRow 0 leaves the selection unchecked. Clear the List writes only CR LF, which fits
    // under a 4096 cap, so it runs only under cap 0. It answers its question with Yes before the
    // save fails.
    const Case cases[] = {
        {"add two files", [&] { w.AddPathsToList({added, added2}); }, 1},
        {"toggle a mark", [&] { toggleMark(2); }, 2},
        {"MarkUnmark All", [&] { w.m_cMenu_Click("MarkUnmark All"); }, 7},
        {"Move Down", [&] { w.cGrid1->setSelectedRow(5); w.m_cMenu_Click("Move Down"); }, 6},
        {"remove a row", [&] {
             w.cGrid1->setSelectedRow(4);
             w.RequestRemoval("Item");
             w.tmrRemove->fire();
         }, 0},
        {"Clear the List", [&] {
             w.RequestRemoval("All");
             w.tmrRemove->fire();
         }, 7, true, 1},
    };
    // The folder is listed, hidden files included, before any case, so that a temporary file left
    // by a failed save shows up as a difference.
    const QStringList entries = QDir(listsFolder()).entryList(QDir::Files | QDir::Hidden);
    for (const Case& c : cases) {
        if (c.small && cap > 0)
            continue;
        SCOPED_TRACE(testing::Message() << c.name << ", files capped at " << cap << " bytes");
        // Each case reads the unchanged file again and selects row 7 before the action.
        w.cTreeView1_NodeClick(w.cTreeView1->SelectedNode());
        ASSERT_EQ(w.cGrid1->Rows(), 12);
        w.cGrid1->setSelectedRow(7);
        boxes.clearShown();
        if (c.questions)
            boxes.answer(MsgResult::Yes);
        boxes.answer(MsgResult::OK);
        {
            // The cap holds only inside this block, so the checks after it read freely.
            testenv::FileSizeCap full(cap);
            c.op();
        }
        ASSERT_EQ(boxes.count(), c.questions + 1) << "one box for the action";
        EXPECT_EQ(boxes.last().text, ListSaveFailedText("L", listPath, reason));
        EXPECT_EQ(boxes.last().buttons, MsgButtons::OK);
        // The failed save leaves the old bytes, and the grid is brought back to what the file
        // holds.
        EXPECT_EQ(readBytes(listPath), old);
        EXPECT_EQ(QDir(listsFolder()).entryList(QDir::Files | QDir::Hidden), entries);
        EXPECT_EQ(gridItems(w), fileItems()) << "the grid shows the file";
        if (c.currentRow) {
            EXPECT_EQ(w.cGrid1->SelectedRow(), c.currentRow);
        }
        // All twelve rows remain, which shows that the change was not kept.
        EXPECT_EQ(w.cStatusBar1->PanelText("Items List Properties").left(10), "12 Items, ");
        EXPECT_FALSE(w.cStatusBar1->PanelText("Main").contains("Cannot")) << "the box is the one report";
    }

    // Renamed in the tree, and again in the properties window: the box names
    // the list as it is now called, and with room the change is saved there.
    struct Rename {
        const char* how;
        std::function<void(const QString& name)> rename;
    };
    const Rename renames[] = {
        {"tree", [&](const QString& name) {
             int cancel = 0;
             w.cTreeView1_AfterLabelEdit(w.cTreeView1->SelectedNode(), name, cancel);
             EXPECT_EQ(cancel, 0);
         }},
        {"properties window", [&](const QString& name) {
             g_frmDirProperties().Open(w.cTreeView1->SelectedNode(), QString());
             g_frmDirProperties().txtFolderName->setText(name);
             g_frmDirProperties().cmdOk_Click();
             EXPECT_FALSE(g_frmDirProperties().IsLoaded());
         }},
    };
    for (const Rename& r : renames) {
        SCOPED_TRACE(r.how);
        const QString name = QStringLiteral("Renamed in the ") + r.how;
        r.rename(name);
        // The file moved with the rename, so the path is built from the new name.
        listPath = listsFolder() + name + ".flst";
        ASSERT_EQ(w.cTreeView1->SelectedNode().Key(), listPath);
        ASSERT_EQ(readBytes(listPath), old);
        boxes.clearShown();
        boxes.answer(MsgResult::OK);
        {
            testenv::FileSizeCap full(cap);
            // Row 4 is "item 3", the unmarked record; under the cap the toggle fails.
            toggleMark(4);
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, ListSaveFailedText(name, listPath, reason));
        EXPECT_EQ(gridItems(w), fileItems());
        // With room, the same toggle marks item 3 and saves without a box. The next toggle unmarks
        // it again, and old takes the new bytes for the following rename.
        toggleMark(4);
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(fileItems().value(3), "*item 3") << "saved with room";
        EXPECT_EQ(gridItems(w), fileItems());
        toggleMark(4);
        old = readBytes(listPath);
    }
    // The properties window used above is deleted at the end.
    delete &g_frmDirProperties();
}

TEST_F(ListWindowTest, RowOperationsLeaveTheirListFiles)
{
    QStringList files;
    QString text;
    for (int i = 1; i <= 8; ++i) {
        files << wav(QStringLiteral("%1.wav").arg(i));
        // Eight records, the third of them unmarked.
        text += record(files.last(), i == 3 ? 0 : 1);
    }
    auto& w = loadList(text);
    ASSERT_EQ(w.cGrid1->Rows(), 8);
    const QStringList start{"*1", "*2", "3", "*4", "*5", "*6", "*7", "*8"};

    struct Case {
        const char* name;
        std::function<void()> op;
        QStringList items;
    };
    // Move To First on row 5 exchanges rows 5 and 1, Move To Last on row 3 exchanges rows 3 and 8,
    // and Move Up on row 1 changes nothing. MarkUnmark All with seven of eight marked unmarks all
    // eight. Removing row 4 leaves seven records.
    const Case cases[] = {
        {"Move To First on row 5", [&] { w.cGrid1->setSelectedRow(5); w.MoveSelectedItem("Move To First"); },
         {"*5", "*2", "3", "*4", "*1", "*6", "*7", "*8"}},
        {"Move To Last on row 3", [&] { w.cGrid1->setSelectedRow(3); w.MoveSelectedItem("Move To Last"); },
         {"*1", "*2", "*8", "*4", "*5", "*6", "*7", "3"}},
        {"Move Up on row 1", [&] { w.cGrid1->setSelectedRow(1); w.MoveSelectedItem("Move Up"); }, start},
        {"Move Down on row 2", [&] { w.cGrid1->setSelectedRow(2); w.MoveSelectedItem("Move Down"); },
         {"*1", "3", "*2", "*4", "*5", "*6", "*7", "*8"}},
        {"MarkUnmark All", [&] { w.MarkUnmarkAll(); }, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"mark toggle", [&] {
             w.cGrid1->setSelectedRow(3);
             w.cGrid1->setSelectedCol(1);
             w.cGrid1_MouseUp(1, 0, 100, 10);
         },
         {"*1", "*2", "*3", "*4", "*5", "*6", "*7", "*8"}},
        {"remove row 4", [&] {
             w.cGrid1->setSelectedRow(4);
             w.RequestRemoval("Item");
             w.tmrRemove->fire();
         },
         {"*1", "*2", "3", "*5", "*6", "*7", "*8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.cTreeView1_NodeClick(w.cTreeView1->SelectedNode());
        ASSERT_EQ(fileItems(), start);
        c.op();
        EXPECT_EQ(fileItems(), c.items);
        EXPECT_EQ(w.cStatusBar1->PanelText("Items List Properties").left(9),
                  QString::number(c.items.size()) + " Items, ");
        // Put the list back for the next case.
        QVector<ListRecord> recs;
        for (int i = 0; i < 8; ++i) {
            ListRecord r;
            r.incIcon = i == 2 ? 0 : 1;
            r.itemName = QFileInfo(files[i]).fileName();
            r.file = files[i];
            r.rangeAll = "1";
            recs << r;
        }
        ASSERT_TRUE(WriteListFile(listPath, BuildListText(recs)));
    }
    w.cTreeView1_NodeClick(w.cTreeView1->SelectedNode());
    // After the final reload, the restored file has seven of its eight rows marked.
    EXPECT_EQ(w.CountMarkedItems(), 7);
    EXPECT_TRUE(w.IsAnyItemMarked());
}

TEST_F(ListWindowTest, RemovalQuestionsAndTheDeferredRequest)
{
    auto& w = loadList(record(wav("x.wav")) + record(wav("y.wav")));
    testsupport::ScriptedMessages boxes;
    // The question is shown for every removal in this test.
    g_bDisplayMSGWhenErase = true;

    // No keeps everything; the question names the current item.
    w.cGrid1->setSelectedRow(2);
    boxes.answer(MsgResult::No);
    w.RequestRemoval("Item");
    // The request only starts tmrRemove. The box and the removal come on its tick, which stops the
    // timer.
    EXPECT_TRUE(w.tmrRemove->Enabled());
    w.tmrRemove->fire();
    EXPECT_FALSE(w.tmrRemove->Enabled());
    EXPECT_EQ(boxes.last().text, "This operation will erase the y.wav under the 'L'.\r\n\r\nContinue?");
    EXPECT_EQ(fileItems(), (QStringList{"*x", "*y"}));

    // "Remove Item" then "Clear the List" before the tick: only the clear runs.
    boxes.answer(MsgResult::Yes);
    w.RequestRemoval("Item");
    // A second request before the tick replaces the first, so only the clear's question is shown
    // and a single tick runs it.
    w.RequestRemoval("All");
    w.tmrRemove->fire();
    EXPECT_FALSE(w.tmrRemove->fire()) << "one tick per request";
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, "This operation will erase all the items under the 'L' list.\r\n\r\nAre you sure?");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(readBytes(listPath), QByteArray("\r\n"));
    EXPECT_EQ(w.cGrid1->Rows(), 0);
    EXPECT_FALSE(w.picEmptyMsg->isHidden());
    EXPECT_EQ(w.AddOrDragText(), "Add or Drag and Drop audio items to here.");
    EXPECT_EQ(w.cStatusBar1->PanelText("Items List Properties"), "0 Items, 0 KB, 00:00:00");

    // An empty list asks nothing.
    w.ClearList();
    // ClearList on an empty grid shows no box.
    EXPECT_EQ(boxes.count(), 2);
}

TEST_F(ListWindowTest, AddingFilesThroughTheDialogAndDrops)
{
    auto& w = loadList("");
    const QString a = wav("two.wav", 2.5);
    const QString b = wav("four.wav", 3.5);
    const QString garbage = media + "/garbage.mp3";
    {
        QFile g(garbage);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(4000, 'z'));
    }
    const QString notes = media + "/notes.txt";
    {
        QFile n(notes);
        ASSERT_TRUE(n.open(QIODevice::WriteOnly));
        n.write("text");
    }
    testenv::ScriptedDialogs dialogs;
    testsupport::ScriptedMessages boxes;
    // The dialog returns four paths: two WAV files, an .mp3 that is no audio, and a .txt file.
    dialogs.queueFiles(QStringList{a, garbage, notes, b});
    boxes.answer(MsgResult::OK);
    g_bCopyID3FromSource = false;
    g_sTagAlbum = "[album]";
    w.AddFiles();

    // Only the .mp3 gives a box; the .txt file is skipped without one.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Cannot add " + garbage);
    EXPECT_EQ(column(w, "Item Name"), (QStringList{"two.wav", "four.wav"}));
    EXPECT_EQ(column(w, "Time"), (QStringList{"00:00:02", "00:00:04"}));
    // With the tag copy off, each new row takes its album from g_sTagAlbum.
    EXPECT_EQ(column(w, "COL_TAG_ALBUM"), (QStringList{"[album]", "[album]"}));
    EXPECT_EQ(dialogs.fileRequests().back().title, "Add audio files");
    EXPECT_EQ(fileItems(), (QStringList{"*two", "*four"}));
    EXPECT_TRUE(w.picEmptyMsg->isHidden());
    EXPECT_EQ(w.cStatusBar1->PanelText("Main"), "Ready.");

    // A cancelled dialog adds nothing.
    dialogs.queueFiles(std::nullopt);
    w.AddFiles();
    EXPECT_EQ(w.cGrid1->Rows(), 2);

    // A drop while a root or a drive is selected adds nothing.
    const cDataObject drop(QStringList{a});
    // While the lists root is selected the drop is ignored. Once the list node is clicked, the
    // same drop adds a row and saves it.
    w.listsRoot().setSelected(true);
    w.cGrid1_OLEDragDrop(drop, 1, 1, 0, 0, 0);
    w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listPath));
    EXPECT_EQ(w.cGrid1->Rows(), 2);
    w.cGrid1_OLEDragDrop(drop, 1, 1, 0, 0, 0);
    EXPECT_EQ(w.cGrid1->Rows(), 3);
    EXPECT_EQ(fileItems().size(), 3);
}

TEST_F(ListWindowTest, FilesDroppedOnTheEmptyListPanelOrItsLabelsAreAdded)
{
    auto& w = loadList("");
    ASSERT_FALSE(w.picEmptyMsg->isHidden());
    EXPECT_EQ(w.lblEmptylist->parentWidget(), w.picEmptyMsg);
    EXPECT_EQ(w.lblAddorDrag->parentWidget(), w.picEmptyMsg);
    EXPECT_EQ(w.lblEmptylist->text(), "Empty list.");
    EXPECT_EQ(w.lblAddorDrag->text(), "Add or Drag and Drop audio items to here.");
    int rows = 0;
    // The notice panel and both its labels accept a drag of files, and each drop adds its file to
    // the list.
    for (QWidget* target : {w.picEmptyMsg, static_cast<QWidget*>(w.lblEmptylist), static_cast<QWidget*>(w.lblAddorDrag)}) {
        SCOPED_TRACE(target->metaObject()->className());
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(wav(QStringLiteral("drop%1.wav").arg(rows)))});
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        EXPECT_EQ(w.cGrid1->Rows(), ++rows);
    }
    EXPECT_EQ(fileItems(), (QStringList{"*drop0", "*drop1", "*drop2"}));
    EXPECT_TRUE(w.picEmptyMsg->isHidden());
}

TEST_F(ListWindowTest, CancelDuringTheFirstOfFiveFilesKeepsOneRow)
{
    auto& w = loadList("");
    QStringList paths;
    for (int i = 1; i <= 5; ++i)
        paths << wav(QStringLiteral("c%1.wav").arg(i));
    QList<int> started;
    // FileStarted reports a 1-based index, and the cancel button is clicked while the first file
    // is being added.
    QObject::connect(&g_frmStat(), &g_frmStat::FileStarted, [&](int i, const QString&) {
        started << i;
        if (i == 1)
            g_frmStat().cmdCancel->click();
    });
    w.AddPathsToList(paths);
    // No later file is started, the first stays added and saved, and the progress window is
    // closed.
    EXPECT_EQ(started, QList<int>{1});
    EXPECT_EQ(w.cGrid1->Rows(), 1);
    EXPECT_EQ(fileItems(), QStringList{"*c1"});
    EXPECT_FALSE(g_frmStat().IsLoaded());
}

TEST_F(ListWindowTest, CdImageTracksAndThePoll)
{
    const QString dir = testenv::freshDir("cd");
    // Two audio tracks and one data track. The size column shows each audio track's frame count
    // times four bytes: 44100 * 3 * 4 = 529200 and 44100 * 2 * 4 = 352800.
    const QString cue = cdimage::writeBinCue(
        dir, "disc", {cdimage::audio(cdimage::makePcm(44100 * 3, 1)), cdimage::audio(cdimage::makePcm(44100 * 2, 2)),
                      cdimage::data(300)});
    ASSERT_FALSE(cue.isEmpty());
    qputenv("TREVANTO_CD_IMAGES", cue.toLocal8Bit());
    auto& w = loadList("");
    ASSERT_EQ(w.cdRoot().Children().Count(), 1);
    cTreeNode drive = w.cdRoot().Children().Item(1);
    // The drive node's key is built from the cue path.
    EXPECT_EQ(drive.Key(), DriveNodeKey(cue));

    QSignalSpy commands(&w, &frmMain::CommandDispatched);
    // The automatic lookup runs on the node click, and its failure box is answered with OK.
    g_bAutoFreeDB = true;
    {
        // The automatic lookup finds no server.
        testsupport::ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        w.cTreeView1_NodeClick(drive);
        EXPECT_TRUE(boxes.last().text.startsWith("There is no internet connection."));
    }
    g_bAutoFreeDB = false;
    // The spy shows the "FreeDB" command was dispatched during the click.
    EXPECT_TRUE(commands.contains(QVariantList{QStringLiteral("FreeDB")}));
    EXPECT_EQ(column(w, "Item Name"), (QStringList{"Track01.cda", "Track02.cda", "Track03.cda"}));
    EXPECT_EQ(column(w, "COL_FILE"), (QStringList{cue + "/Track01.cda", cue + "/Track02.cda", cue + "/Track03.cda"}));
    // Only the audio tracks' times and sizes are checked.
    EXPECT_EQ(column(w, "Time").mid(0, 2), (QStringList{"00:00:03", "00:00:02"}));
    EXPECT_EQ(column(w, "COL_BYTES_SIZE").mid(0, 2), (QStringList{"529200", "352800"}));
    EXPECT_EQ(w.cGrid1->Cell(3, 1).IconIndex(), 0) << "the data track is unmarked";
    EXPECT_EQ(w.cGrid1->Cell(3, 2).IconIndex(), 4);
    EXPECT_EQ(w.cGrid1->Cell(1, 1).IconIndex(), 1);
    EXPECT_EQ(w.cGrid1->Cell(1, 2).IconIndex(), 3);
    // The CD poll runs while a drive is shown.
    EXPECT_TRUE(w.tmrCDs->Enabled());
    EXPECT_EQ(w.cGridInfo->Cell(5, 2).Text(), "CDA");

    // A data track opens no editor; a drop on a drive adds nothing.
    {
        testsupport::ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        w.cGrid1_DblClick(3, 3);
        // The box text is padded with 36 spaces.
        EXPECT_EQ(boxes.last().text, "Cannot edit a data track." + QString(36, ' '));
        w.cGrid1_OLEDragDrop(cDataObject(QStringList{wav("d.wav")}), 1, 1, 0, 0, 0);
        EXPECT_EQ(w.cGrid1->Rows(), 3);
    }

    // Saving a drive writes no file.
    const QByteArray listBefore = readBytes(listPath);
    // listPath is still the empty list from the load, and saving the drive leaves it untouched.
    w.SaveGridToFile();
    EXPECT_EQ(readBytes(listPath), listBefore);

    // The disc goes: the next tick empties the grid and resets the caption.
    drive.setText("Artist - Album");
    ASSERT_TRUE(QFile::rename(cue, cue + ".out"));
    w.tmrCDs->fire();
    EXPECT_EQ(w.cGrid1->Rows(), 0);
    EXPECT_EQ(w.AddOrDragText(), "Insert an Audio CD to the CD drive.");
    EXPECT_EQ(drive.Text(), DriveCaption(cue));
    // It comes back: the next tick lists it.
    ASSERT_TRUE(QFile::rename(cue + ".out", cue));
    w.tmrCDs->fire();
    EXPECT_EQ(w.cGrid1->Rows(), 3);

    // Opening a list stops the poll; the first audio CD opens the drive again.
    w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listPath));
    EXPECT_FALSE(w.tmrCDs->Enabled());
    // SelectFirstAudioCD selects the drive node again.
    w.SelectFirstAudioCD();
    EXPECT_EQ(w.cTreeView1->SelectedNode().Key(), drive.Key());
}

// Run by the next test only: under a window manager, with real fonts, the
// empty-list notice is drawn whole at the default size, the tree and the info
// grid keep their widths, and the items grid takes the room a maximised
// window gives.
TEST_F(ListWindowTest, DISABLED_TheNoticeAndTheWidthsUnderAWindowManager)
{
    // Needs the X11 platform, which the framed display of the next test provides.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // The view the installation ships: title strip, player and graphs shown.
    for (const char* box : {"chkDisplayTitle", "chkDisplayPlayer", "chkDisplayAudioGraph", "chkDisplayGridLine"})
        settingstest::store(QStringLiteral("General"), QLatin1String(box), QStringLiteral("1"));
    settingstest::store(QStringLiteral("General"), QStringLiteral("picColor"), QStringLiteral("8421376"));
    settingstest::store(QStringLiteral("General"), QStringLiteral("picTextColor"), QStringLiteral("16777215"));
    // A second list file, empty; the checks below expect its notice to be the one shown first.
    makeFile(listsFolder() + "An Empty List.flst");
    auto& w = loadList(record(wav("Song.wav", 2.5)), "New Items List 1");
    w.Show();
    // Pumps events for 1.5 s so the window manager can map and size the window before anything is
    // measured.
    auto settle = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1500)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    settle();
    ASSERT_EQ(w.WindowState(), Form::vbNormal);
    EXPECT_NEAR(w.Width(), 13140, 15) << "the default size";

    // The empty list opened first: its notice, every line whole, over the grid.
    ASSERT_TRUE(w.picEmptyMsg->isVisible());
    for (QLabel* line : {w.lblEmptylist, w.lblAddorDrag}) {
        // Each label's text must fit its contents width at the label's font, and the label must
        // lie inside the panel.
        EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->contentsRect().width())
            << line->text().toStdString();
        EXPECT_TRUE(w.picEmptyMsg->rect().contains(line->geometry()));
    }
    EXPECT_GE(w.picEmptyMsg->x(), w.cGrid1->x());
    EXPECT_LE(w.picEmptyMsg->geometry().right(), w.cGrid1->geometry().right());

    // The tree keeps its width whatever its captions; the info grid its two
    // column widths (a longer text is cut, as in any grid).
    EXPECT_EQ(w.cTreeView1->width(), 2535 / 15);
    w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listPath));
    settle();
    ASSERT_EQ(w.cGrid1->Rows(), 1);
    ASSERT_EQ(w.cGridInfo->Rows(), 9);
    QHeaderView* infoHeader = w.cGridInfo->view()->horizontalHeader();
    EXPECT_EQ(infoHeader->sectionSize(0), 70);
    EXPECT_EQ(infoHeader->sectionSize(1), 130);

    // Maximised: the items grid and its last column take the room.
    QTableView* items = w.cGrid1->view();
    const int gridWidth = items->width();
    // The section under the viewport's right edge, 2 pixels in, is taken as the last visible
    // column.
    const int lastColumn = items->horizontalHeader()->sectionSize(items->horizontalHeader()->logicalIndexAt(items->viewport()->width() - 2));
    w.setWindowState(Form::vbMaximized);
    settle();
    ASSERT_EQ(w.WindowState(), Form::vbMaximized);
    EXPECT_GT(items->width(), gridWidth + 200);
    EXPECT_GT(items->horizontalHeader()->sectionSize(items->horizontalHeader()->logicalIndexAt(items->viewport()->width() - 2)),
              lastColumn + 200);
    // The header's total length must be within one pixel of the viewport width, so the columns
    // neither fall short nor overflow.
    EXPECT_LE(items->horizontalHeader()->length(), items->viewport()->width() + 1) << "the columns fill the grid";
    EXPECT_GE(items->horizontalHeader()->length(), items->viewport()->width() - 1);
    EXPECT_EQ(w.cTreeView1->width(), 2535 / 15);
    EXPECT_EQ(infoHeader->sectionSize(0), 70);
    EXPECT_EQ(infoHeader->sectionSize(1), 130);
    testsupport::keepScreenshot(w.grab().toImage(), "main-window-maximised.png");
    w.Unload();
    // g_bAppExiting is put back to false after the unload, as the exit case above also does.
    g_bAppExiting = false;
}

TEST(MainWindowUnderAWindowManager, TheNoticeIsWholeAndTheWidthsAreKept)
{
    testsupport::FramedDisplay display;
    // Without a display there is no child to run, and the error text says why.
    ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The display's variables are laid over the current environment so the child draws on it.
    for (const QString& key : display.environment().keys())
        env.insert(key, display.environment().value(key));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same test binary, running only the disabled test.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=ListWindowTest.DISABLED_TheNoticeAndTheWidthsUnderAWindowManager"});
    // A child that has not finished within 120 s is killed and then waited for.
    const bool finished = child.waitForFinished(120000);
    if (!finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    const QString out = QString::fromLocal8Bit(child.readAll());
    ASSERT_TRUE(finished) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // The pass line is checked as well, so a filter that runs no test cannot pass on exit code 0
    // alone.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

} // namespace
