// The Options window driven headless: load, pages, enabling rules, OK,
// Cancel and closing, the pickers and the other handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "base/common/PathHistory.h"
#include "base/common/RunOnStart.h"
#include "base/common/TextFiles.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/g_frmProgParameters.h"
#include "support/AudioFixtures.h"
#include "support/RecordingShell.h"

using namespace app;
using namespace settingstest;

namespace {

// Shared fixture for the Options window. w() uses the same elaborated "class" form, because a
// function named frmOptions returns the window.
class OptionsWindowTest : public WindowTest {
protected:
    static class frmOptions& w() { return frmOptions(); }

    // Returns the single page that is not hidden, or nullptr if all are. A second visible page
    // fails the test.
    static QWidget* visiblePage()
    {
        QWidget* shown = nullptr;
        for (QWidget* p : {w().froGeneral, w().froEvents, w().froView, w().froTags, w().froAdvanced})
            if (!p->isHidden()) {
                EXPECT_EQ(shown, nullptr) << "two pages shown";
                shown = p;
            }
        return shown;
    }

    // The labels and edits of the seven tag fields. They are enabled only while
    // chkCopyID3FromSource is unchecked: it starts checked with these disabled, and one click
    // enables them.
    static QList<QWidget*> tagFields()
    {
        return {w().lblTagArtist, w().lblTagSong,  w().lblTagAlbum,  w().lblTagGenre,  w().lblTagTrack,
                w().lblTagYear,   w().lblTagComment, w().txtTagArtist, w().txtTagSong,   w().txtTagAlbum,
                w().txtTagGenre,  w().txtTagTrack, w().txtTagYear,   w().txtTagComment};
    }

    // Reads the path-history file line by line. A missing or unreadable file gives an empty list
    // through value_or.
    static QStringList history() { return readTextLines(PathHistoryFile()).value_or(QStringList()); }
};

TEST_F(OptionsWindowTest, LoadingFromAnEmptyStoreShowsTheDefaults)
{
    // Load alone builds the window from the store without showing it.
    w().Load();
    EXPECT_TRUE(w().isHidden());
    EXPECT_EQ(w().Caption(), QStringLiteral("Options"));
    EXPECT_EQ(visiblePage(), w().froGeneral);
    EXPECT_EQ(w().lblTitle->text(), QStringLiteral("General"));
    EXPECT_EQ(w().cTreeView1->Nodes().Count(), 5);
    // findChildren searches recursively, so the check boxes on hidden pages are checked as well.
    // On an empty store only chkCopyID3FromSource is checked.
    for (QCheckBox* b : w().findChildren<QCheckBox*>())
        EXPECT_EQ(b->checkState(), b == w().chkCopyID3FromSource ? Qt::Checked : Qt::Unchecked)
            << b->text().toStdString();
    for (QWidget* f : tagFields())
        EXPECT_FALSE(f->isEnabled());
    EXPECT_FALSE(w().txtPlayAtEnd->isEnabled());
    EXPECT_FALSE(w().cmdTestApp->isEnabled());
    EXPECT_EQ(w().cboTargetFormat->count(), 6);
    // With nothing stored, neither the target format nor the file-name pattern is selected (index
    // -1), though both boxes are filled.
    EXPECT_EQ(w().cboTargetFormat->currentIndex(), -1);
    EXPECT_EQ(w().cboFileName->currentIndex(), -1);
    EXPECT_EQ(w().cboFileName->count(), kBuiltInFileNamePatterns.size());
    EXPECT_EQ(w().txtToPath->currentText(), DefaultListsFolder());
    // The sound box shows only the file name, while the tool tip holds the full default path.
    EXPECT_EQ(w().txtPlayAtEnd->toPlainText(), QStringLiteral("notify.wav"));
    EXPECT_EQ(w().txtPlayAtEnd->toolTip(), DefaultNotifySound());
    // The FreeDB box stays hidden here; TheFreeDbBoxIsShownOnlyWithTheRipper shows it with
    // g_lAppIncCDRipper = 1.
    EXPECT_TRUE(w().chkAutoFreeDB->isHidden());
    EXPECT_EQ(g_sMainDir, DefaultListsFolder());
}

// The captions of a page: labels and links, check boxes, buttons, each
// sorted, with the tool tips that differ from the caption.
QStringList captions(const QWidget* page)
{
    // Labels, check boxes, push buttons and tips are sorted separately and then joined in that
    // order, so the expected lists read group by group.
    QStringList labels, boxes, buttons, tips;
    for (const QLabel* l : page->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            labels << l->text();
    for (const QCheckBox* b : page->findChildren<QCheckBox*>())
        boxes << b->text();
    for (const QPushButton* b : page->findChildren<QPushButton*>())
        buttons << b->text();
    // Tips are taken only from push buttons and LinkLabel widgets with a non-empty tool tip. Each
    // is prefixed "tip:" so it cannot be confused with a caption.
    QList<const QWidget*> tipped;
    for (const QPushButton* b : page->findChildren<QPushButton*>())
        tipped << b;
    for (const LinkLabel* l : page->findChildren<LinkLabel*>())
        tipped << l;
    for (const QWidget* t : tipped)
        if (!t->toolTip().isEmpty())
            tips << QStringLiteral("tip:") + t->toolTip();
    labels.sort();
    boxes.sort();
    buttons.sort();
    tips.sort();
    return labels + boxes + buttons + tips;
}

TEST_F(OptionsWindowTest, EveryPageShowsItsTexts)
{
    // Setting this before Load adds the FreeDB box to the General page's captions.
    g_lAppIncCDRipper = 1;
    w().Load();
    EXPECT_EQ(captions(w().froGeneral),
              (QStringList{"Default Audio Format:", "Default File Name Format:", "General Properties:",
                           "More advanced options...", "Parameters",
                           "Auto select the last Item", "Clear the 'Items List' on exit",
                           "Go to next item when done playing an item", "Open the FreeDB service automatically",
                           "Edit",
                           "tip:Edit Target Audio Formats", "tip:More advanced options", "tip:Parameters"}));
    EXPECT_EQ(captions(w().froEvents),
              (QStringList{"Default Events When Done:", "Parameters",
                           "Execute external application", "Open the destination folder", "Play sound",
                           "Turn off computer",
                           "Add", "Test", "Test",
                           "tip:Parameters"}));
    EXPECT_EQ(captions(w().froView),
              (QStringList{"Application Color", "Program View:", "Text Color",
                           "Advanced menus style", "Display Title", "Display grid hot track", "Display grid lines",
                           "Display player", "Display the 'Audio Graph'"}));
    EXPECT_EQ(captions(w().froTags),
              (QStringList{"Album:", "Artist:", "Comment:", "Default ID3 Tags:", "Genre:", "Parameters", "Song:",
                           "Track:", "Year:",
                           "Copy the ID3 tags from source file",
                           "tip:Parameters"}));
    EXPECT_EQ(captions(w().froAdvanced),
              (QStringList{"Advanced Properties:", "Items List Main Directory:", "Open destination folder",
                           "Display a confirmation message when erasing an item",
                           "Display a confirmation message when exiting the program",
                           "Run this program when windows is started",
                           "Save the 'Log' to a text file when exiting the program",
                           "...",
                           "tip:Open destination folder", "tip:Select a new directory"}));
    EXPECT_EQ(w().cmdOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(w().cmdOK->isDefault());
    EXPECT_TRUE(w().cmdOK->font().bold());
    EXPECT_EQ(w().cmdCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(w().chkAutoUpdate->text(), QStringLiteral("Auto check for new updates"));
    EXPECT_EQ(w().chkDisplayLiveUpdateWindow->text(), QStringLiteral("Display the Live Update window"));
    QStringList nodes;
    // Tree nodes are numbered from 1 to Count. Key and text differ only for "ID3 Tags", whose text
    // is "Default ID3 Tags".
    for (int i = 1; i <= w().cTreeView1->Nodes().Count(); ++i)
        nodes << w().cTreeView1->Nodes().Item(i).Key() + QLatin1Char('=') + w().cTreeView1->Nodes().Item(i).Text();
    EXPECT_EQ(nodes, (QStringList{"General=General", "Events=Events", "View=View", "ID3 Tags=Default ID3 Tags",
                                  "Advanced=Advanced"}));
}

TEST_F(OptionsWindowTest, TheFreeDbBoxIsShownOnlyWithTheRipper)
{
    g_lAppIncCDRipper = 1;
    w().Load();
    EXPECT_FALSE(w().chkAutoFreeDB->isHidden());
}

TEST_F(OptionsWindowTest, PagesAreSelectedByKey)
{
    w().Load();
    struct Case { const char* key; QWidget* page; const char* title; };
    const Case cases[] = {{"Events", w().froEvents, "Events"},        {"View", w().froView, "View"},
                          {"ID3 Tags", w().froTags, "Default ID3 Tags"}, {"Advanced", w().froAdvanced, "Advanced"},
                          {"General", w().froGeneral, "General"}};
    for (const Case& k : cases) {
        w().cTreeView1_NodeClick(w().cTreeView1->Nodes().Item(QLatin1String(k.key)));
        EXPECT_EQ(visiblePage(), k.page) << k.key;
        EXPECT_EQ(w().lblTitle->text(), QLatin1String(k.title));
        EXPECT_EQ(w().cTreeView1->SelectedNode().Key(), QLatin1String(k.key));
    }
    // Keys compare exactly.
    w().cTreeView1_NodeClick(w().cTreeView1->Nodes().Item(QStringLiteral("events")));
    EXPECT_EQ(visiblePage(), nullptr);

    // A selection that arrives without a click (keyboard) also turns the page.
    w().cTreeView1->view()->setCurrentItem(w().cTreeView1->Nodes().Item(QStringLiteral("View")).item());
    EXPECT_EQ(visiblePage(), w().froView);

    // The "More advanced options..." link on the General page jumps to the Advanced page.
    w().lblMoreAdvancedOptions_Click();
    EXPECT_EQ(visiblePage(), w().froAdvanced);
}

TEST_F(OptionsWindowTest, OpeningOnAPageShowsItModally)
{
    QString seen;
    Form::queueModalAction([&](Form& f) {
        EXPECT_EQ(&f, &w());
        EXPECT_TRUE(w().isVisible());
        seen = w().lblTitle->text();
        EXPECT_EQ(visiblePage(), w().froTags);
        w().cmdCancel->click();
    });
    // ShowPage opens on the given key and shows the window modally. The queued action runs while
    // it is visible and cancels, after which the window is hidden but still loaded.
    w().ShowPage(QStringLiteral("ID3 Tags"));
    EXPECT_EQ(seen, QStringLiteral("Default ID3 Tags"));
    EXPECT_TRUE(w().isHidden());
    EXPECT_TRUE(w().IsLoaded());
}

TEST_F(OptionsWindowTest, EnablingRulesFollowTheirBoxes)
{
    w().Load();
    // Checking the sound box enables the sound field and both of its buttons.
    w().chkPlaySound->click();
    for (QWidget* f : {static_cast<QWidget*>(w().txtPlayAtEnd), static_cast<QWidget*>(w().cmdAddSound),
                       static_cast<QWidget*>(w().cmdTestSound)})
        EXPECT_TRUE(f->isEnabled());
    w().chkNoticeApp->click();
    EXPECT_TRUE(w().txtAppNotice->isEnabled());
    EXPECT_TRUE(w().cmdTestApp->isEnabled());
    w().chkCopyID3FromSource->click();
    for (QWidget* f : tagFields())
        EXPECT_TRUE(f->isEnabled());
    // The links are never disabled.
    EXPECT_TRUE(w().lblID3TagParameters->isEnabled());

    // Cancel re-reads the store, and the rules follow the re-read boxes.
    w().cmdCancel_Click();
    EXPECT_FALSE(w().txtPlayAtEnd->isEnabled());
    EXPECT_FALSE(w().txtAppNotice->isEnabled());
    for (QWidget* f : tagFields())
        EXPECT_FALSE(f->isEnabled());

    // A greyed box counts as not checked.
    store(QStringLiteral("Events"), QStringLiteral("chkPlaySound"), QStringLiteral("2"));
    w().GetOptions();
    EXPECT_EQ(w().chkPlaySound->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(g_bPlaySound);
    EXPECT_FALSE(w().cmdTestSound->isEnabled());
}

TEST_F(OptionsWindowTest, TheCloseBoxOnlyHidesAndKeepsTheEdits)
{
    w().Show();
    w().chkClearOnExit->click();
    w().txtTagArtist->setText(QStringLiteral("Someone"));
    // Closing only hides the window. The edits stay in the controls, but neither the global nor
    // the store sees them.
    w().close();
    EXPECT_TRUE(w().isHidden());
    EXPECT_TRUE(w().IsLoaded());
    EXPECT_TRUE(w().chkClearOnExit->isChecked());
    EXPECT_EQ(w().txtTagArtist->text(), QStringLiteral("Someone"));
    EXPECT_FALSE(g_bClearOnExit);
    EXPECT_FALSE(isStored(QStringLiteral("General"), QStringLiteral("chkClearOnExit")));

    // A later OK stores them.
    w().cmdOK_Click();
    EXPECT_EQ(stored(QStringLiteral("General"), QStringLiteral("chkClearOnExit")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("ID3 Tags"), QStringLiteral("txtTagArtist")), QStringLiteral("Someone"));
    EXPECT_TRUE(g_bClearOnExit);
    EXPECT_TRUE(w().isHidden());

    // While the program exits, closing unloads.
    w().Show();
    // With g_bAppExiting set, close unloads the window; the flag is cleared again afterwards.
    g_bAppExiting = true;
    w().close();
    EXPECT_FALSE(w().IsLoaded());
    g_bAppExiting = false;
}

TEST_F(OptionsWindowTest, CancelPutsTheStoredValuesBack)
{
    store(QStringLiteral("General"), QStringLiteral("cboFileName"), kBuiltInFileNamePatterns[2]);
    w().Show();
    // Index 4 differs from the stored pattern at index 2, so Cancel has something to undo.
    w().cboFileName->setCurrentIndex(4);
    w().chkDisplayTitle->click();
    w().txtAppNotice->setPlainText(QStringLiteral("edited"));
    // Cancel restores the stored pattern and the defaults for everything unstored, and writes
    // nothing to the store.
    w().cmdCancel->click();
    EXPECT_TRUE(w().isHidden());
    EXPECT_EQ(w().cboFileName->currentText(), kBuiltInFileNamePatterns[2]);
    EXPECT_FALSE(w().chkDisplayTitle->isChecked());
    EXPECT_EQ(w().txtAppNotice->toPlainText(), QString());
    EXPECT_FALSE(isStored(QStringLiteral("General"), QStringLiteral("chkDisplayTitle")));
}

TEST_F(OptionsWindowTest, EverySettingSetInTheWindowReadsBackAfterARestart)
{
    // Records the calls made to the main window during OK.
    MainWindowRecorder main;
    // The folder is given with its trailing slash and must come back unchanged in the confirmed
    // state.
    const QString lists = testenv::freshDir(QStringLiteral("lists")) + QLatin1Char('/');
    w().Load();
    w().cboTargetFormat->setCurrentIndex(3);
    w().cboFileName->setCurrentIndex(5);
    w().txtToPath->setEditText(lists);
    // Every check box is inverted, chkRunWhenWinStarts included, which is why IsRunOnStart is true
    // after OK.
    for (QCheckBox* b : w().findChildren<QCheckBox*>())
        b->setChecked(!b->isChecked());
    // The full path lives in the "Tag" property and the tool tip, while the box shows only the
    // name. g_sPlayAtEnd is read from Tag.
    w().txtPlayAtEnd->setProperty("Tag", QStringLiteral("/srv/bell.wav"));
    w().txtPlayAtEnd->setPlainText(QStringLiteral("bell.wav"));
    w().txtPlayAtEnd->setToolTip(QStringLiteral("/srv/bell.wav"));
    w().txtAppNotice->setPlainText(QStringLiteral("prog [FILE_SIZE]"));
    int n = 0;
    for (QLineEdit* e : {w().txtTagArtist, w().txtTagSong, w().txtTagAlbum, w().txtTagGenre, w().txtTagTrack,
                         w().txtTagYear})
        e->setText(QStringLiteral("tag %1").arg(++n));
    w().txtTagComment->setPlainText(QStringLiteral("two\nlines"));
    // Colours are stored as integers with red in the low byte. For example QColor(1, 2, 3) gives
    // 0x030201 = 197121, as the colour test shows.
    w().picColor->setBackColor(0x123456);
    w().picTextColor->setBackColor(0xABCDEF);

    w().cmdOK_Click();
    const ProgramOptionsControls confirmed = w().controlsState();
    EXPECT_EQ(confirmed.txtToPath.text(), lists);
    EXPECT_EQ(confirmed.chkAutoUpdate, 1);
    EXPECT_EQ(confirmed.chkRunWhenWinStarts, 1);
    EXPECT_TRUE(IsRunOnStart());
    // After OK, the main window first rebuilds its tree and opens the first list. Its last call
    // passes the inverted grid-lines and hot-track boxes as 1 1.
    EXPECT_EQ(main.calls.mid(0, 2), (QStringList{QStringLiteral("setTree"), QStringLiteral("openFirstList")}));
    EXPECT_EQ(main.calls.last(), QStringLiteral("setItemsGridView 1 1"));

    // The windows are discarded and reloaded, so every control must come back from the store
    // alone.
    discardSettingsWindows();
    w().Load();
    EXPECT_EQ(w().controlsState(), confirmed);
    EXPECT_EQ(w().cboTargetFormat->currentIndex(), 3);
    EXPECT_EQ(w().txtTagComment->toPlainText(), QStringLiteral("two\nlines"));
    EXPECT_EQ(w().picColor->BackColor(), 0x123456);
    EXPECT_EQ(g_lAppTextColor, 0xABCDEF);
    EXPECT_EQ(g_sTagYear, QStringLiteral("tag 6"));
    EXPECT_EQ(g_sPlayAtEnd, QStringLiteral("/srv/bell.wav"));
}

TEST_F(OptionsWindowTest, ColourPickersRestyleTheMainWindowAtOnce)
{
    MainWindowRecorder main;
    testenv::ScriptedDialogs dialogs;
    // Only the General section holds a colour here, so the checks below can tell the "Display"
    // writes apart from it.
    store(QStringLiteral("General"), QStringLiteral("picColor"), QStringLiteral("255"));
    w().Load();

    dialogs.queueColor(QColor(1, 2, 3));
    w().picColor_Click();
    // Picked colour (1, 2, 3) becomes 0x030201 and is stored at once as 197121 under "Display".
    // The General value "255" and g_lAppColor are left alone.
    EXPECT_EQ(w().picColor->BackColor(), 0x030201);
    EXPECT_EQ(w().picTitle->palette().color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(stored(QStringLiteral("Display"), QStringLiteral("picColor")), QStringLiteral("197121"));
    EXPECT_EQ(stored(QStringLiteral("General"), QStringLiteral("picColor")), QStringLiteral("255"));
    EXPECT_EQ(g_lAppColor, 255);

    dialogs.queueColor(QColor(10, 20, 30));
    w().picTextColor->setFocus();
    // A real click on the swatch runs the same path: (10, 20, 30) becomes 0x1E140A = 1971210 and
    // is passed to the main window straight away.
    QTest::mouseClick(w().picTextColor, Qt::LeftButton);
    EXPECT_EQ(w().picTextColor->BackColor(), 0x1E140A);
    EXPECT_EQ(w().lblTitle->palette().color(QPalette::WindowText), QColor(10, 20, 30));
    EXPECT_EQ(stored(QStringLiteral("Display"), QStringLiteral("picTextColor")), QStringLiteral("1971210"));
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("setAppColor 197121"), QStringLiteral("setAppTextColor 1971210")}));

    // A cancelled dialog changes nothing.
    dialogs.queueColor(std::nullopt);
    w().picColor_Click();
    EXPECT_EQ(w().picColor->BackColor(), 0x030201);
    EXPECT_EQ(main.calls.size(), 2);
    // The cancelled request still counts, making three colour dialogs. They belong to the Options
    // window and are not centred on it.
    ASSERT_EQ(dialogs.colorRequests().size(), 3u);
    EXPECT_EQ(dialogs.colorRequests()[0].owner, &w());
    EXPECT_FALSE(dialogs.colorRequests()[0].centerOnOwner);

    // Cancel brings back the General colours; the main window keeps the picked ones.
    w().cmdCancel_Click();
    EXPECT_EQ(w().picColor->BackColor(), 255);
    EXPECT_EQ(w().picTextColor->BackColor(), 0);
    EXPECT_EQ(main.calls.size(), 2);
    EXPECT_EQ(stored(QStringLiteral("Display"), QStringLiteral("picColor")), QStringLiteral("197121"));
}

TEST_F(OptionsWindowTest, AddingASoundTakesTheFirstChosenFile)
{
    testenv::ScriptedDialogs dialogs;
    w().Load();
    w().chkPlaySound->click();
    // Of two chosen files only the first is used: the box shows "a b.mp3", and the tool tip and
    // Tag hold its full path.
    dialogs.queueFiles(QStringList{QStringLiteral("/srv/snd/a b.mp3"), QStringLiteral("/srv/snd/c.wav")});
    w().cmdAddSound->click();
    EXPECT_EQ(w().txtPlayAtEnd->toPlainText(), QStringLiteral("a b.mp3"));
    EXPECT_EQ(w().txtPlayAtEnd->toolTip(), QStringLiteral("/srv/snd/a b.mp3"));
    EXPECT_EQ(w().controlsState().txtPlayAtEndTag, QStringLiteral("/srv/snd/a b.mp3"));
    ASSERT_EQ(dialogs.fileRequests().size(), 1u);
    const FileDialogRequest& req = dialogs.fileRequests()[0];
    EXPECT_EQ(req.title, QStringLiteral("Select files"));
    EXPECT_EQ(req.nameFilters, (QStringList{QStringLiteral("media files (*.wav *.mp3)"), QStringLiteral("mp3 (*.mp3)"),
                                            QStringLiteral("wav (*.wav)")}));
    EXPECT_TRUE(req.centerOnOwner);

    // A cancelled dialog leaves the previous sound in place.
    dialogs.queueFiles(std::nullopt);
    w().cmdAddSound->click();
    EXPECT_EQ(w().txtPlayAtEnd->toPlainText(), QStringLiteral("a b.mp3"));

    // One file in the root folder.
    dialogs.queueFiles(QStringList{QStringLiteral("/x.wav")});
    w().cmdAddSound->click();
    EXPECT_EQ(w().txtPlayAtEnd->toolTip(), QStringLiteral("/x.wav"));
}

TEST_F(OptionsWindowTest, TheSoundTestPlaysTheSoundAndClosingStopsIt)
{
    const QString dir = testenv::freshDir(QStringLiteral("snd"));
    const QString out = dir + QStringLiteral("/device.raw");
    // SDL's disk audio driver writes its output to the file named in SDL_DISKAUDIOFILE, so
    // device.raw captures what was played.
    qputenv("SDL_DISKAUDIOFILE", out.toLocal8Bit());
    fixtures::WavSpec spec;
    spec.seconds = 0.3;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("bell.wav"), spec);
    store(QStringLiteral("Events"), QStringLiteral("txtPlayAtEnd"), wav);
    store(QStringLiteral("Events"), QStringLiteral("chkPlaySound"), QStringLiteral("1"));
    w().Show();
    w().cmdTestSound->click();
    ASSERT_TRUE(w().soundPlayer().waitUntilDone(60000));
    QFile played(out);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    QFile source(wav);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray data = source.readAll();
    // The sample bytes start 8 bytes after the "data" chunk id, past the id and its 4-byte size.
    // If "data" sits at offset 36, the samples begin at 44, and they must appear somewhere in the
    // device file.
    EXPECT_GE(played.readAll().indexOf(data.mid(data.indexOf("data") + 8)), 0);

    // A long sound, still playing when the window is closed: the disk driver
    // pauses 250 ms per buffer of 4096 frames, so it would play for seconds.
    struct SlowDevice {
        // The destructor puts the delay back to 0 when the scope ends, even when an ASSERT returns
        // early.
        SlowDevice() { qputenv("SDL_DISKAUDIODELAY", "250"); }
        ~SlowDevice() { qputenv("SDL_DISKAUDIODELAY", "0"); }
    } slow;
    spec.seconds = 3;
    const QString longWav = fixtures::makeWav(dir, QStringLiteral("long.wav"), spec);
    w().txtPlayAtEnd->setProperty("Tag", longWav);
    QFile::remove(out);
    w().cmdTestSound->click();
    // Part of the sound has reached the device, not all of it.
    const qint64 whole = 44100 * 3 * 4;
    QDeadlineTimer deadline(60000);
    // Waits in 1 ms steps, for up to 60 s, until the first bytes reach the device file.
    while (!deadline.hasExpired() && QFileInfo(out).size() == 0)
        QThread::msleep(1);
    ASSERT_GT(QFileInfo(out).size(), 0);
    ASSERT_LT(QFileInfo(out).size(), whole);
    EXPECT_TRUE(w().soundPlayer().isPlaying());
    // Closing the window stops playback, so the device file stays short of the whole sound.
    w().close();
    EXPECT_FALSE(w().soundPlayer().isPlaying());
    EXPECT_LT(QFileInfo(out).size(), whole);
}

TEST_F(OptionsWindowTest, TheProgramTestRunsTheCommandLineAsTyped)
{
    const QString dir = testenv::freshDir(QStringLiteral("app"));
    w().Load();
    w().chkNoticeApp->click();
    // The Test button passes no placeholder values, so "[PROG_NAME] done" stays literal and the
    // quoted path is one argument.
    w().txtAppNotice->setPlainText(QStringLiteral("touch \"%1/[PROG_NAME] done\" %1/second").arg(dir));
    w().cmdTestApp->click();
    // The file named by the second argument appears last, so the test waits for it. Sorting by
    // name then lists exactly the two files.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(dir + QStringLiteral("/second")); }, 60000));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("[PROG_NAME] done"), QStringLiteral("second")}));
}

TEST_F(OptionsWindowTest, ChoosingAListsFolderPutsItAtTheHeadOfTheHistory)
{
    testenv::ScriptedDialogs dialogs;
    w().Load();
    const QString chosen = testenv::freshDir(QStringLiteral("pick"));
    // The chosen folder comes back with a trailing '/' and goes to the head of the history, ahead
    // of the default folder.
    dialogs.queueFolder(chosen);
    w().cmdSelectPath->click();
    EXPECT_EQ(w().txtToPath->currentText(), chosen + QLatin1Char('/'));
    EXPECT_EQ(history(), (QStringList{chosen + QLatin1Char('/'), DefaultListsFolder()}));
    ASSERT_EQ(dialogs.folderRequests().size(), 1u);
    EXPECT_EQ(dialogs.folderRequests()[0].title, QStringLiteral("Select a new directory"));
    EXPECT_EQ(dialogs.folderRequests()[0].startFolder, DefaultListsFolder());

    // Choosing the same folder again adds no duplicate, neither to the history nor to the box,
    // which keeps 2 entries.
    dialogs.queueFolder(chosen);
    w().cmdSelectPath->click();
    EXPECT_EQ(history(), (QStringList{chosen + QLatin1Char('/'), DefaultListsFolder()}));
    EXPECT_EQ(w().txtToPath->count(), 2);

    // A cancelled folder dialog leaves the text as it was.
    dialogs.queueFolder(std::nullopt);
    w().cmdSelectPath->click();
    EXPECT_EQ(w().txtToPath->currentText(), chosen + QLatin1Char('/'));
}

TEST_F(OptionsWindowTest, OpeningAMissingListsFolderAsksFirst)
{
    testenv::RecordingShell shell;
    testsupport::ScriptedMessages boxes;
    w().Load();
    const QString base = testenv::freshDir(QStringLiteral("open"));
    const QString missing = base + QStringLiteral("/a/b");

    w().txtToPath->setEditText(missing);
    // Answering No neither creates nor opens the folder, but the text still gains its trailing
    // '/'.
    boxes.answer(MsgResult::No);
    w().lblOpenDestinationDestinationFolder_Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The first sentence is padded with 44 blanks before the CR LF pairs.
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("The folder ") + missing + QStringLiteral("/ does not exist.")
                                       + QString(44, QLatin1Char(' '))
                                       + QStringLiteral("\r\n\r\nWould you like to create it?"));
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(shell.opened().empty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(w().txtToPath->currentText(), missing + QLatin1Char('/'));

    // Yes creates both missing levels, opens the folder through the shell with the Options window
    // as owner, and puts it first in the history.
    boxes.answer(MsgResult::Yes);
    w().lblOpenDestinationDestinationFolder_Click();
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_EQ(shell.openedTargets(), QStringList{missing + QLatin1Char('/')});
    ASSERT_EQ(shell.opened().size(), 1u);
    EXPECT_EQ(shell.opened()[0].owner, &w());
    EXPECT_EQ(history().value(0), missing + QLatin1Char('/'));

    // An existing folder opens without a question.
    w().lblOpenDestinationDestinationFolder_Click();
    EXPECT_EQ(shell.openedTargets().value(1), missing + QLatin1Char('/'));
    EXPECT_EQ(boxes.shown().size(), 2u);

    // A folder that cannot be made: told, and still handed to the desktop.
    QFile file(base + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString impossible = base + QStringLiteral("/file/sub/");
    w().txtToPath->setEditText(impossible);
    boxes.answer(MsgResult::Yes);
    boxes.answer(MsgResult::OK);
    w().lblOpenDestinationDestinationFolder_Click();
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.shown()[3].text, QStringLiteral("The path: ") + impossible + QStringLiteral(" cannot be created."));
    EXPECT_EQ(boxes.shown()[3].icon, MsgIcon::None);
    EXPECT_EQ(shell.openedTargets().value(2), impossible);
    EXPECT_EQ(shell.opened().size(), 3u);
}

TEST_F(OptionsWindowTest, TheParametersLinksOpenTheirSections)
{
    w().Load();
    struct Case { LinkLabel* link; int section; };
    // Each Parameters link opens the parameters window modally, owned by the Options window, on
    // section 0, 1 or 2.
    for (const Case& k : {Case{w().lblNoticParameters, 0}, Case{w().lblID3TagParameters, 1}, Case{w().lblParameters, 2}}) {
        int shown = -1;
        Form::queueModalAction([&](Form& f) {
            auto& help = static_cast<g_frmProgParameters&>(f);
            shown = help.cboSections->currentIndex();
            EXPECT_EQ(help.Owner(), &w());
            help.cmdOk->click();
        });
        QTest::mouseClick(k.link, Qt::LeftButton);
        EXPECT_EQ(shown, k.section);
    }
}

TEST_F(OptionsWindowTest, EditOpensTheFormatWindowOnTheDefaultFormat)
{
    startUp();
    g_sTargetFormat = QStringLiteral("before");
    w().cboTargetFormat->setCurrentIndex(2);
    Form::queueModalAction([&](Form& f) {
        auto& formats = g_frmAudioProp();
        EXPECT_EQ(&f, &formats);
        // Combo index 2 opens the format window on the MP3 tab.
        EXPECT_EQ(formats.cTabControl1->TabKey(formats.cTabControl1->SelectedTab()), QStringLiteral("MP3"));
        EXPECT_FALSE(formats.froToMP3->isHidden());
        formats.cTabControl1->SelectTab(QStringLiteral("OGG"));
        formats.cTabControl1_TabClick(0);
        formats.cmdOK->click();
    });
    w().cmdEditTargetFormat->click();
    // Choosing OGG and pressing OK there sets the combo to index 4.
    EXPECT_EQ(w().cboTargetFormat->currentIndex(), 4);
    EXPECT_EQ(g_sTargetFormat, QStringLiteral("before"));  // follows on the next OK of the Options window
}

TEST_F(OptionsWindowTest, SetAsDefaultLinksWriteAllThree)
{
    w().Load();
    // The set-as-default calls write the combo, the global and the store at once, with no OK
    // needed.
    w().SetDefaultTargetFormat(DestinationFormatList()[5]);
    w().SetDefaultFileName(kBuiltInFileNamePatterns[1]);
    EXPECT_EQ(w().cboTargetFormat->currentIndex(), 5);
    EXPECT_EQ(g_sTargetFormat, DestinationFormatList()[5]);
    EXPECT_EQ(stored(QStringLiteral("General"), QStringLiteral("cboTargetFormat")), DestinationFormatList()[5]);
    EXPECT_EQ(w().cboFileName->currentIndex(), 1);
    EXPECT_EQ(g_sFileNameFormat, kBuiltInFileNamePatterns[1]);
    EXPECT_EQ(stored(QStringLiteral("General"), QStringLiteral("cboFileName")), kBuiltInFileNamePatterns[1]);
}

} // namespace

