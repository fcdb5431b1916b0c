// The program options: defaults, reading rules, the OK writer and its effects.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "SettingsFixture.h"
#include "base/common/PathHistory.h"
#include "base/common/RunOnStart.h"
#include "base/common/SupportedFormats.h"
#include "base/common/TextFiles.h"
#include "base/settings/ProgramOptions.h"

using namespace app;
using namespace settingstest;

namespace {

// Each test starts from the SettingsTest fixture's store; loaded() follows the window's order of
// steps, preparing the controls and then reading the settings into them.
class ProgramOptionsTest : public SettingsTest {
protected:
    // The window's load: prepare the controls, then read the settings.
    static ProgramOptionsControls loaded()
    {
        ProgramOptionsControls c;
        PrepareProgramOptionsControls(c);
        GetProgramOptions(c);
        return c;
    }

    static QStringList historyLines()
    {
        // A missing history file becomes the single line "<missing>", so it can never compare
        // equal to the empty history that a test expects.
        return readTextLines(PathHistoryFile()).value_or(QStringList{QStringLiteral("<missing>")});
    }
};

TEST_F(ProgramOptionsTest, AnEmptyStoreGivesTheDefaults)
{
    // Both globals are set to stale values first, to show which ones the read resets: the play
    // device goes back to -1, while the target format is left unchanged.
    g_lPlayDevice = 7;
    g_sTargetFormat = QStringLiteral("stale");
    const ProgramOptionsControls c = loaded();

    // With nothing stored, every box reads 0 (cleared) except chkCopyID3FromSource, which defaults
    // to 1.
    for (int16_t box : {c.chkSelectTheLastItem, c.chkAutoFreeDB, c.chkSaveLogWhenExit, c.chkDisplayMSGWhenExit,
                        c.chkDisplayMSGWhenErase, c.chkGoToNextItem, c.chkDisplayPlayer, c.chkClearOnExit,
                        c.chkDisplayAudioGraph, c.chkMenuXPStyle, c.chkDisplayGridHotTrack, c.chkDisplayTitle,
                        c.chkDisplayGridLine, c.chkDisplayLiveUpdateWindow, c.chkAutoUpdate, c.chkRunWhenWinStarts,
                        c.chkOpenDestFolder, c.chkTurnOffComputer, c.chkPlaySound, c.chkNoticeApp})
        EXPECT_EQ(box, 0);
    for (bool var : {g_bSelectTheLastItem, g_bAutoFreeDB, g_bDisplayMSGWhenExit, g_bDisplayMSGWhenErase,
                     g_bGoToNextItem, g_bDisplayPlayer, g_bClearOnExit, g_bDisplayAudioGraph, g_bMenuXPStyle,
                     g_bDisplayGridHotTrack, g_bDisplayTitle, g_bDisplayGridLine, g_bOpenDestFolder,
                     g_bTurnOffComputer, g_bPlaySound, g_bNoticeApp})
        EXPECT_FALSE(var);
    EXPECT_EQ(c.chkCopyID3FromSource, 1);
    EXPECT_TRUE(g_bCopyID3FromSource);

    EXPECT_EQ(c.picColor, 0);
    EXPECT_EQ(c.picTextColor, 0);
    EXPECT_EQ(g_lAppColor, 0);
    EXPECT_EQ(g_lAppTextColor, 0);
    EXPECT_EQ(g_lPlayDevice, -1);

    // An empty stored format leaves the list and the variable as they were.
    EXPECT_EQ(c.cboTargetFormat.index(), -1);
    // The lists are filled by the preparation step even when the read selects nothing in them.
    EXPECT_EQ(c.cboTargetFormat.entries(), DestinationFormatList());
    EXPECT_EQ(g_sTargetFormat, QStringLiteral("stale"));
    EXPECT_EQ(c.cboFileName.index(), -1);
    EXPECT_EQ(c.cboFileName.entries(), kBuiltInFileNamePatterns);
    EXPECT_EQ(g_sFileNameFormat, QString());

    // The lists folder: created and at the head of the folder history.
    const QString main = ProgramFolder() + QStringLiteral("/Main/");
    EXPECT_EQ(c.txtToPath.text(), main);
    EXPECT_EQ(g_sMainDir, main);
    EXPECT_TRUE(QFileInfo(main).isDir());
    EXPECT_EQ(historyLines(), QStringList{main});
    EXPECT_EQ(c.txtToPath.index(), 0);

    // The default sound keeps its full path in the tag and tooltip but shows only the file name as
    // its text.
    const QString sound = ProgramFolder() + QStringLiteral("/sound/notify.wav");
    EXPECT_EQ(c.txtPlayAtEndTag, sound);
    EXPECT_EQ(c.txtPlayAtEndToolTip, sound);
    EXPECT_EQ(c.txtPlayAtEndText, QStringLiteral("notify.wav"));
    EXPECT_EQ(g_sPlayAtEnd, sound);

    // Pointers are used because the list mixes control fields and globals, which cannot share one
    // initializer list by value.
    for (const QString* text : std::initializer_list<const QString*>{&c.txtAppNotice, &c.txtTagArtist, &c.txtTagSong, &c.txtTagAlbum, &c.txtTagTrack,
                                &c.txtTagGenre, &c.txtTagYear, &c.txtTagComment, &g_sAppNotice, &g_sTagArtist,
                                &g_sTagSong, &g_sTagAlbum, &g_sTagTrack, &g_sTagGenre, &g_sTagYear, &g_sTagComment})
        EXPECT_TRUE(text->isEmpty());
}

// Every control set away from its default, for the round trip.
ProgramOptionsControls edited(const QString& folder)
{
    // Starts from a normal load, so the lists are filled before items are selected by index.
    ProgramOptionsControls c;
    PrepareProgramOptionsControls(c);
    GetProgramOptions(c);
    c.cboTargetFormat.selectIndex(4);
    c.txtToPath.setText(folder);
    c.cboFileName.selectIndex(3);
    // chkRunWhenWinStarts and chkCopyID3FromSource are left out of this loop and set on their own
    // below, since their defaults and their handling differ from the rest.
    int16_t n = 0;
    for (int16_t* box : {&c.chkSelectTheLastItem, &c.chkAutoFreeDB, &c.chkSaveLogWhenExit, &c.chkDisplayMSGWhenExit,
                         &c.chkDisplayMSGWhenErase, &c.chkGoToNextItem, &c.chkDisplayPlayer, &c.chkClearOnExit,
                         &c.chkDisplayAudioGraph, &c.chkMenuXPStyle, &c.chkDisplayGridHotTrack, &c.chkDisplayTitle,
                         &c.chkDisplayGridLine, &c.chkDisplayLiveUpdateWindow, &c.chkAutoUpdate,
                         &c.chkOpenDestFolder, &c.chkTurnOffComputer, &c.chkPlaySound, &c.chkNoticeApp})
        *box = int16_t(++n % 3);  // checked, greyed and cleared in turn: 1, 2, 0, 1, 2, 0, ...
    c.chkCopyID3FromSource = 0;
    c.chkRunWhenWinStarts = 1;
    c.picColor = 0x00336699;
    c.picTextColor = -2147483633;  // a system colour number
    // The sound path holds a space and an ampersand, and it is stored as raw text.
    SetPlayAtEnd(c, QStringLiteral("/srv/sounds/bell & whistle.mp3"));
    // Quotes and a CRLF line break test that multi-line text survives the round trip unchanged.
    c.txtAppNotice = QStringLiteral("notify-send \"[PROG_NAME] done\"\r\n[FILE_SIZE]");
    c.txtTagArtist = QStringLiteral("Artist [PROG_NAME]");
    c.txtTagSong = QStringLiteral("Song");
    c.txtTagAlbum = QStringLiteral("Album ümlaut");
    c.txtTagTrack = QStringLiteral("[TRACK_NUM]");
    // The trailing space must be kept, not trimmed.
    c.txtTagGenre = QStringLiteral("Genre ");
    c.txtTagYear = QStringLiteral("2024");
    c.txtTagComment = QStringLiteral("line one\r\nline two");
    return c;
}

TEST_F(ProgramOptionsTest, EverySettingWrittenByOkReadsBackAfterARestart)
{
    // The folder is passed with its trailing "/", which is the form a read gives back.
    const QString folder = testenv::freshDir(QStringLiteral("lists")) + QLatin1Char('/');
    // One load runs before editing, as the window would, so the default folder and history already
    // exist when OK stores.
    loaded();
    ProgramOptionsControls c = edited(folder);
    // A copy is taken before the store, because StoreProgramOptions re-reads the settings into c,
    // and the two must match afterwards.
    const ProgramOptionsControls before = c;
    StoreProgramOptions(c);

    // What the store holds, value by value.
    struct Row { const char* subkey; const char* name; QString text; };
    // Every value is stored as text: the checkbox pattern from edited() gives 1, 2, 0 in list
    // order, picColor 0x00336699 is written as decimal 3368601 (0x33*65536 + 0x66*256 + 0x99), and
    // cboDevices comes from g_lPlayDevice's -1; chkRunWhenWinStarts does not appear in these rows.
    const Row rows[] = {
        {"General", "chkClearOnExit", QStringLiteral("2")},
        {"General", "chkDisplayAudioGraph", QStringLiteral("0")},
        {"General", "chkMenuXPStyle", QStringLiteral("1")},
        {"General", "chkSelectTheLastItem", QStringLiteral("1")},
        {"General", "chkAutoFreeDB", QStringLiteral("2")},
        {"General", "chkDisplayPlayer", QStringLiteral("1")},
        {"General", "chkDisplayGridHotTrack", QStringLiteral("2")},
        {"General", "chkDisplayTitle", QStringLiteral("0")},
        {"General", "chkDisplayGridLine", QStringLiteral("1")},
        {"General", "picColor", QStringLiteral("3368601")},
        {"General", "picTextColor", QStringLiteral("-2147483633")},
        {"General", "cboDevices", QStringLiteral("-1")},
        {"General", "cboTargetFormat", DestinationFormatList()[4]},
        {"General", "txtToPath", folder},
        {"General", "cboFileName", kBuiltInFileNamePatterns[3]},
        {"General", "chkSaveLogWhenExit", QStringLiteral("0")},
        {"General", "chkDisplayMSGWhenExit", QStringLiteral("1")},
        {"General", "chkDisplayMSGWhenErase", QStringLiteral("2")},
        {"General", "chkGoToNextItem", QStringLiteral("0")},
        {"General", "chkDisplayLiveUpdateWindow", QStringLiteral("2")},
        {"General", "chkAutoUpdate", QStringLiteral("0")},
        {"Events", "chkOpenDestFolder", QStringLiteral("1")},
        {"Events", "chkTurnOffComputer", QStringLiteral("2")},
        {"Events", "chkPlaySound", QStringLiteral("0")},
        {"Events", "txtPlayAtEnd", QStringLiteral("/srv/sounds/bell & whistle.mp3")},
        {"Events", "chkNoticeApp", QStringLiteral("1")},
        {"Events", "txtAppNotice", before.txtAppNotice},
        {"ID3 Tags", "chkCopyID3FromSource", QStringLiteral("0")},
        {"ID3 Tags", "txtTagArtist", before.txtTagArtist},
        {"ID3 Tags", "txtTagSong", before.txtTagSong},
        {"ID3 Tags", "txtTagAlbum", before.txtTagAlbum},
        {"ID3 Tags", "txtTagTrack", before.txtTagTrack},
        {"ID3 Tags", "txtTagGenre", before.txtTagGenre},
        {"ID3 Tags", "txtTagYear", before.txtTagYear},
        {"ID3 Tags", "txtTagComment", before.txtTagComment},
    };
    for (const Row& r : rows)
        EXPECT_EQ(stored(QLatin1String(r.subkey), QLatin1String(r.name)), r.text) << r.subkey << "\\" << r.name;
    // Every stored value is one of the rows: nothing else was written.
    for (const QString& sub : {QStringLiteral("General"), QStringLiteral("Events"), QStringLiteral("ID3 Tags")}) {
        int expected = 0;
        for (const Row& r : rows)
            expected += sub == QLatin1String(r.subkey);
        EXPECT_EQ(RegistryRoutines::EnumRegistryValues(HKEY_LOCAL_MACHINE, SettingsKeyRoot() + "\\" + sub).size(),
                  expected)
            << sub.toStdString();
    }
    // The start-at-login box is not written as a value; it becomes the autostart entry instead.
    EXPECT_TRUE(IsRunOnStart());

    // OK re-read everything: the controls are what the user left.
    EXPECT_EQ(c, before);

    // A restart: new controls, read from the store.
    const ProgramOptionsControls again = loaded();
    EXPECT_EQ(again, before);
    EXPECT_EQ(g_sTargetFormat, DestinationFormatList()[4]);
    EXPECT_EQ(g_sMainDir, folder);
    EXPECT_EQ(g_sFileNameFormat, kBuiltInFileNamePatterns[3]);
    EXPECT_EQ(g_lAppColor, 0x00336699);
    EXPECT_EQ(g_sPlayAtEnd, QStringLiteral("/srv/sounds/bell & whistle.mp3"));
    EXPECT_FALSE(g_bCopyID3FromSource);
    EXPECT_EQ(g_sTagComment, before.txtTagComment);
    // A greyed box (2) reads back as 2 and turns its global on, so any nonzero state counts as
    // set, while 0 leaves it off.
    EXPECT_EQ(again.chkClearOnExit, 2);   // greyed stays greyed
    EXPECT_TRUE(g_bClearOnExit);
    EXPECT_TRUE(g_bNoticeApp);
    EXPECT_FALSE(g_bDisplayTitle);
}

TEST_F(ProgramOptionsTest, BadStoredValuesLeaveTheControlsAsTheyWere)
{
    // The controls are given non-default values before the read, so the test can see that each bad
    // value leaves its control unchanged.
    ProgramOptionsControls c;
    PrepareProgramOptionsControls(c);
    c.cboTargetFormat.selectIndex(2);
    c.cboFileName.selectIndex(1);
    c.chkDisplayTitle = 1;
    c.picColor = 255;
    c.chkCopyID3FromSource = 1;
    // The five bad values cover an unknown format, an unknown name pattern, non-numbers for a
    // checkbox and a colour, and a checkbox number outside 0 to 2.
    store(QStringLiteral("General"), QStringLiteral("cboTargetFormat"), QStringLiteral("FLAC - not offered"));
    store(QStringLiteral("General"), QStringLiteral("cboFileName"), QStringLiteral("[nothing]"));
    store(QStringLiteral("General"), QStringLiteral("chkDisplayTitle"), QStringLiteral("yes"));
    store(QStringLiteral("General"), QStringLiteral("picColor"), QStringLiteral("red"));
    store(QStringLiteral("ID3 Tags"), QStringLiteral("chkCopyID3FromSource"), QStringLiteral("7"));
    GetProgramOptions(c);

    EXPECT_EQ(c.cboTargetFormat.index(), 2);
    // Even with the stored format rejected, the global is set from the list's current selection.
    EXPECT_EQ(g_sTargetFormat, DestinationFormatList()[2]);  // the variable follows the list
    EXPECT_EQ(c.cboFileName.index(), 1);
    EXPECT_EQ(g_sFileNameFormat, kBuiltInFileNamePatterns[1]);
    EXPECT_EQ(c.chkDisplayTitle, 1);
    EXPECT_TRUE(g_bDisplayTitle);
    EXPECT_EQ(c.picColor, 255);
    EXPECT_EQ(g_lAppColor, 255);
    EXPECT_EQ(c.chkCopyID3FromSource, 1);
}

TEST_F(ProgramOptionsTest, TheListsFolderEndsWithExactlyOneSlash)
{
    struct Case { QString storedText; QString shown; };
    const QString base = testenv::freshDir(QStringLiteral("lists"));
    // No trailing slash gets one added, two are cut down to one, one is kept, and the root "/"
    // stays a single "/".
    const Case cases[] = {
        {base, base + QLatin1Char('/')},
        {base + QStringLiteral("//"), base + QLatin1Char('/')},
        {base + QLatin1Char('/'), base + QLatin1Char('/')},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const Case& k : cases) {
        store(QStringLiteral("General"), QStringLiteral("txtToPath"), k.storedText);
        const ProgramOptionsControls c = loaded();
        EXPECT_EQ(c.txtToPath.text(), k.shown) << k.storedText.toStdString();
        EXPECT_EQ(g_sMainDir, k.shown);
    }
}

TEST_F(ProgramOptionsTest, AStoredListsFolderIsTakenAsItIsWithoutCreatingIt)
{
    // The stored folder is used as it stands: neither it nor the default Main folder is created,
    // and the history is left empty.
    const QString missing = testenv::freshDir(QStringLiteral("x")) + QStringLiteral("/not/there/");
    store(QStringLiteral("General"), QStringLiteral("txtToPath"), missing);
    const ProgramOptionsControls c = loaded();
    EXPECT_EQ(g_sMainDir, missing);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("/Main")));
    EXPECT_EQ(historyLines(), QStringList());  // the history was not touched (created empty by its loader)
}

TEST_F(ProgramOptionsTest, ASoundPathWithoutAFileNameGivesTheDefaultSound)
{
    // A stored path ending in "/" has no file name, so the read falls back to the default notify
    // sound.
    store(QStringLiteral("Events"), QStringLiteral("txtPlayAtEnd"), QStringLiteral("/srv/sounds/"));
    ProgramOptionsControls c = loaded();
    EXPECT_EQ(g_sPlayAtEnd, DefaultNotifySound());
    EXPECT_EQ(c.txtPlayAtEndText, QStringLiteral("notify.wav"));
}

TEST_F(ProgramOptionsTest, OkRebuildsTheTreeAndOpensTheFirstListOnlyForANewFolder)
{
    // The recorder logs each call that OK makes on the main window, in order.
    MainWindowRecorder main;
    const QString base = testenv::freshDir(QStringLiteral("lists"));
    const QString a = base + QStringLiteral("/Songs/");
    store(QStringLiteral("General"), QStringLiteral("txtToPath"), a);
    ProgramOptionsControls c = loaded();

    // With the folder unchanged, OK only resizes the form and passes on the grid view flags, with
    // no tree rebuild.
    StoreProgramOptions(c);  // unchanged
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("Form_Resize"), QStringLiteral("setItemsGridView 0 0")}));

    // Only letter case differs: still a new folder.
    main.calls.clear();
    // The folders are compared case-sensitively, so "/songs/" counts as a change from "/Songs/".
    const QString otherCase = base + QStringLiteral("/songs/");
    c.txtToPath.setText(otherCase);
    StoreProgramOptions(c);
    EXPECT_EQ(main.calls.mid(0, 2), (QStringList{QStringLiteral("setTree"), QStringLiteral("openFirstList")}));
    EXPECT_EQ(g_sMainDir, otherCase);

    // A folder typed without its "/" is taken with it, so it is no change.
    main.calls.clear();
    // The slash is appended before the comparison, so the same folder typed without it is no
    // change, and both the store and the box get the slashed form.
    c.txtToPath.setText(otherCase.chopped(1));
    StoreProgramOptions(c);
    EXPECT_FALSE(main.calls.contains(QStringLiteral("setTree")));
    EXPECT_EQ(stored(QStringLiteral("General"), QStringLiteral("txtToPath")), otherCase);
    EXPECT_EQ(c.txtToPath.text(), otherCase);
}

TEST_F(ProgramOptionsTest, AnEmptiedListsFolderFallsBackToTheDefaultFolder)
{
    MainWindowRecorder main;
    const QString a = testenv::freshDir(QStringLiteral("A")) + QLatin1Char('/');
    store(QStringLiteral("General"), QStringLiteral("txtToPath"), a);
    ProgramOptionsControls c = loaded();
    // An emptied box falls back to DefaultListsFolder(), which is created, stored, placed at the
    // head of the history and treated as a new folder.
    c.txtToPath.setText(QString());
    StoreProgramOptions(c);

    EXPECT_EQ(g_sMainDir, DefaultListsFolder());
    EXPECT_EQ(stored(QStringLiteral("General"), QStringLiteral("txtToPath")), DefaultListsFolder());
    EXPECT_TRUE(QFileInfo(DefaultListsFolder()).isDir());
    EXPECT_EQ(historyLines().value(0), DefaultListsFolder());
    EXPECT_EQ(main.calls.mid(0, 2), (QStringList{QStringLiteral("setTree"), QStringLiteral("openFirstList")}));
}

TEST_F(ProgramOptionsTest, OkHandsTheViewOptionsToTheMainWindowAfterReReading)
{
    MainWindowRecorder main;
    ProgramOptionsControls c = loaded();
    c.chkDisplayGridHotTrack = 1;
    c.chkDisplayGridLine = 0;
    StoreProgramOptions(c);
    // The two flags are passed as "hot track, then grid line", so hot track on and grid lines off
    // give "1 0".
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("Form_Resize"), QStringLiteral("setItemsGridView 1 0")}));
    EXPECT_TRUE(g_bDisplayGridHotTrack);
}

TEST_F(ProgramOptionsTest, WritesIntoAMissingSubkeyAreLost)
{
    // Only the program folder and the Events key are set up by hand here, and the results below
    // show that Events no longer exists after the store.
    testenv::resetInstallation();
    QDir().mkpath(ProgramFolder());
    installKeys({QStringLiteral("Events")});
    ProgramOptionsControls c = loaded();
    c.chkPlaySound = 1;
    c.txtAppNotice = QStringLiteral("app");
    c.chkGoToNextItem = 1;
    StoreProgramOptions(c);
    // The reload gives the missing-value results for Events, the rest is kept.
    EXPECT_EQ(c.chkPlaySound, 0);
    EXPECT_EQ(c.txtAppNotice, QString());
    EXPECT_EQ(c.chkGoToNextItem, 1);
    EXPECT_FALSE(SettingsStore(QStringLiteral("Events")).KeyExists());
}

TEST_F(ProgramOptionsTest, ColourPickersWriteTheDisplayKeyOnly)
{
    // Each colour picker writes straight to the Display subkey and reports success, and nothing is
    // written under General.
    ASSERT_TRUE(StoreDisplayColor(QStringLiteral("picColor"), 12345));
    ASSERT_TRUE(StoreDisplayColor(QStringLiteral("picTextColor"), 678));
    EXPECT_EQ(stored(QStringLiteral("Display"), QStringLiteral("picColor")), QStringLiteral("12345"));
    EXPECT_EQ(stored(QStringLiteral("Display"), QStringLiteral("picTextColor")), QStringLiteral("678"));
    EXPECT_FALSE(isStored(QStringLiteral("General"), QStringLiteral("picColor")));
}

TEST_F(ProgramOptionsTest, TheStartAtLogInBoxMirrorsTheAutostartEntry)
{
    ProgramOptionsControls c = loaded();
    EXPECT_EQ(c.chkRunWhenWinStarts, 0);
    c.chkRunWhenWinStarts = 1;
    StoreProgramOptions(c);
    EXPECT_TRUE(IsRunOnStart());
    // The box is mirrored only by the autostart entry, never by a General value; clearing it
    // removes the entry, and the re-read shows 0.
    EXPECT_FALSE(isStored(QStringLiteral("General"), QStringLiteral("chkRunWhenWinStarts")));
    c.chkRunWhenWinStarts = 0;
    StoreProgramOptions(c);
    EXPECT_FALSE(IsRunOnStart());
    EXPECT_EQ(c.chkRunWhenWinStarts, 0);
}

} // namespace
