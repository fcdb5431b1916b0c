// The Settings and Events pages of the converter window: the "Set as
// default" links, "Edit", the folder button and "Events Options...".
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cerrno>
#include <cstring>

#include "JobFixture.h"
#include "base/common/PathHistory.h"
#include "base/common/RegistryHive.h"
#include "base/settings/StoredValues.h"
#include "base/common/SupportedFormats.h"
#include "base/common/TextFiles.h"
#include "components/winctl/cTabControl.h"
#include "components/winctl/cTreeView.h"
#include "gui/settings/frmSettingsControls.h"
#include "support/CappedChild.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

using namespace app;
using namespace jobstest;

namespace {

// Builds a loaded converter window on a ScriptedConverter, so no real conversion runs; the control
// must be set before Load.
class ConverterSettings : public JobTest {
protected:
    std::unique_ptr<g_frmConverter> open()
    {
        auto w = std::make_unique<g_frmConverter>();
        w->setConverter(std::make_unique<ScriptedConverter>());
        w->Load();
        return w;
    }
};

} // namespace

TEST_F(ConverterSettings, FormatAndPatternLinksStoreTheDefaults)
{
    // Index 0 is the WAV entry and index 4 the OGG entry of the destination list.
    const QString wav = DestinationFormatList()[0];
    const QString ogg = DestinationFormatList()[4];
    // Stored before the window opens, so the window loads WAV and its format link starts disabled.
    frmOptions().SetDefaultTargetFormat(wav);
    auto w = open();
    EXPECT_EQ(w->cboTargetFormat->currentText(), wav);
    EXPECT_FALSE(w->lblSetAsDefaultFormat->isEnabled());
    EXPECT_TRUE(w->lblSetAsDefaultFileName->isEnabled()); // no stored pattern: the shown one differs

    w->cboTargetFormat->setCurrentIndex(4);
    // The handler is called by hand after setting the index; it enables the link once the shown
    // format differs from the stored default.
    w->cboTargetFormat_Click();
    EXPECT_TRUE(w->lblSetAsDefaultFormat->isEnabled());
    w->lblSetAsDefaultFormat_Click();
    // One click updates three places: the global, the General store and the Options window.
    EXPECT_EQ(g_sTargetFormat, ogg);
    EXPECT_EQ(settingstest::stored("General", "cboTargetFormat"), ogg);
    EXPECT_EQ(frmOptions().cboTargetFormat->currentText(), ogg);
    EXPECT_FALSE(w->lblSetAsDefaultFormat->isEnabled());

    // Pattern 4 is "[123].[dest_extension]"; its link stores it even though cboFileName_Click was
    // not called first.
    w->cboFileName->setCurrentIndex(4);
    w->lblSetAsDefaultFileName_Click();
    EXPECT_EQ(g_sFileNameFormat, "[123].[dest_extension]");
    EXPECT_EQ(settingstest::stored("General", "cboFileName"), "[123].[dest_extension]");
    EXPECT_FALSE(w->lblSetAsDefaultFileName->isEnabled());

    // A later window opens on the stored defaults.
    auto next = open();
    EXPECT_EQ(next->cboTargetFormat->currentText(), ogg);
    EXPECT_EQ(next->cboFileName->currentText(), "[123].[dest_extension]");
}

TEST_F(ConverterSettings, DestinationHistoryFolderButtonAndLink)
{
    const QString a = testenv::freshDir("a") + "/";
    const QString b = testenv::freshDir("b") + "/";
    // Two history lines joined by CRLF; the first one is what a new window shows.
    ASSERT_TRUE(WriteTextFile(a + "\r\n" + b, PathHistoryFile()));
    auto w = open();
    EXPECT_EQ(w->txtToPath->currentText(), a);
    EXPECT_FALSE(w->lblSetAsDefaultDestination->isEnabled());
    w->txtToPath->setCurrentIndex(1);
    w->txtToPath_Click();
    EXPECT_TRUE(w->lblSetAsDefaultDestination->isEnabled());
    // The link moves the chosen folder to the front of the history file and disables itself.
    w->lblSetAsDefaultDestination_Click();
    EXPECT_EQ(ReadTextFile(PathHistoryFile()).split("\r\n").first(), b);
    EXPECT_FALSE(w->lblSetAsDefaultDestination->isEnabled());

    testenv::ScriptedDialogs dialogs;
    const QString c = testenv::freshDir("c");
    // nullopt stands for a cancelled folder dialog.
    dialogs.queueFolder(std::nullopt);
    w->cmdSelectPath_Click();
    EXPECT_EQ(w->txtToPath->currentText(), b); // cancelled: unchanged
    dialogs.queueFolder(c);
    w->cmdSelectPath_Click();
    ASSERT_EQ(dialogs.folderRequests().size(), 2u);
    EXPECT_EQ(dialogs.folderRequests().back().title, "Select a new directory");
    // The chosen folder gains a trailing "/" and goes first in the history file.
    EXPECT_EQ(w->txtToPath->currentText(), c + "/");
    EXPECT_EQ(ReadTextFile(PathHistoryFile()).split("\r\n").first(), c + "/");
}

// A folder chosen while the disk is full (a file-size cap in a child
// process): the folder history keeps every byte, the log says why it was
// not saved, and the box keeps the chosen folder.
TEST_F(ConverterSettings, AFullDiskKeepsTheFolderHistoryAndTheLogSaysSo)
{
    // A true result ends this process's part of the test here. The body below runs only when the
    // call returns false, and the cap it uses comes from childFileSizeCap().
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    QStringList folders;
    // kPathHistoryMax long folder names, each over 300 characters.
    for (int i = 0; i < kPathHistoryMax; ++i)
        folders << "/music/" + QString(300, QLatin1Char('a' + i)) + "/";
    ASSERT_TRUE(WriteTextFile(folders.join("\r\n"), PathHistoryFile()));
    const QString old = ReadTextFile(PathHistoryFile());
    auto w = open();
    const QString chosen = testenv::freshDir("chosen");
    testenv::ScriptedDialogs dialogs;
    dialogs.queueFolder(chosen);
    {
        // The cap holds only inside this block, so the reads afterwards see the whole file.
        testenv::FileSizeCap full(testenv::childFileSizeCap());
        w->cmdSelectPath_Click();
    }
    EXPECT_EQ(w->txtToPath->currentText(), chosen + "/");
    // EFBIG is the errno a write past the file-size limit reports, and the log must carry its
    // text.
    EXPECT_TRUE(w->txtLog->toPlainText().contains(
        PathHistorySaveFailedText(QString::fromLocal8Bit(std::strerror(EFBIG)))))
        << w->txtLog->toPlainText().toStdString();
    // Byte for byte the history written before the window opened.
    EXPECT_EQ(ReadTextFile(PathHistoryFile()), old);
}

// The three "Set as default" links clicked while the disk is full (a
// file-size cap in a child process): each says why, stays enabled and leaves
// the default where it was, in the store, the Options window and memory.
// With room again the same links store.
TEST_F(ConverterSettings, SetAsDefaultOnAFullDiskSaysWhyAndKeepsTheDefaults)
{
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    const QString wav = DestinationFormatList()[0];
    const QString ogg = DestinationFormatList()[4];
    // Both defaults are stored while there is still room, so any later change could only come from
    // the clicks.
    ASSERT_TRUE(frmOptions().SetDefaultTargetFormat(wav));
    ASSERT_TRUE(frmOptions().SetDefaultFileName(kBuiltInFileNamePatterns[0]));
    // A history and a store too large for the cap.
    QStringList folders;
    for (int i = 0; i < kPathHistoryMax; ++i)
        folders << "/music/" + QString(300, QLatin1Char('a' + i)) + "/";
    ASSERT_TRUE(WriteTextFile(folders.join("\r\n"), PathHistoryFile()));
    // A 5000-character value pushes the store file past 4096 bytes, which is checked below.
    settingstest::store("General", "txtAppNotice", QString(5000, QLatin1Char('x')));
    const QString history = ReadTextFile(PathHistoryFile());
    const QString storeFile = HiveFilePath(HKEY_LOCAL_MACHINE);
    const QString storeBefore = ReadTextFile(storeFile);
    ASSERT_GT(storeBefore.size(), 4096);

    auto w = open();
    // Each box gets a value that differs from its default, and each click handler is called so its
    // link becomes enabled.
    w->cboTargetFormat->setCurrentIndex(4);
    w->cboTargetFormat_Click();
    w->cboFileName->setCurrentIndex(4);
    w->cboFileName_Click();
    w->txtToPath->setCurrentIndex(1);
    w->txtToPath_Click();
    const QString second = w->txtToPath->currentText();
    testsupport::ScriptedMessages boxes;
    // One OK for each of the three failure boxes.
    for (int i = 0; i < 3; ++i)
        boxes.answer(MsgResult::OK);
    {
        testenv::FileSizeCap full(testenv::childFileSizeCap());
        // Real mouse clicks on the labels, all inside the cap: the two settings links first, then
        // the destination link.
        QTest::mouseClick(w->lblSetAsDefaultFormat, Qt::LeftButton);
        QTest::mouseClick(w->lblSetAsDefaultFileName, Qt::LeftButton);
        QTest::mouseClick(w->lblSetAsDefaultDestination, Qt::LeftButton);
    }
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    ASSERT_EQ(boxes.count(), 3);
    for (int i = 0; i < 2; ++i) {
        // SettingsSaveFailedText with an empty reason yields the fixed prefix; the reason itself
        // is checked at the end of the text.
        EXPECT_TRUE(boxes.shown()[i].text.startsWith(SettingsSaveFailedText(QString())))
            << boxes.shown()[i].text.toStdString();
        EXPECT_TRUE(boxes.shown()[i].text.endsWith(tooLarge)) << boxes.shown()[i].text.toStdString();
        EXPECT_EQ(boxes.shown()[i].icon, MsgIcon::Critical);
    }
    // The third box reports the history failure, with the same reason.
    EXPECT_EQ(boxes.last().text, PathHistorySaveFailedText(tooLarge));
    EXPECT_TRUE(w->lblSetAsDefaultFormat->isEnabled());
    EXPECT_TRUE(w->lblSetAsDefaultFileName->isEnabled());
    EXPECT_TRUE(w->lblSetAsDefaultDestination->isEnabled());
    EXPECT_EQ(ReadTextFile(storeFile), storeBefore);
    EXPECT_EQ(ReadTextFile(PathHistoryFile()), history);
    EXPECT_EQ(g_sTargetFormat, wav);
    EXPECT_EQ(frmOptions().cboTargetFormat->currentText(), wav);
    EXPECT_EQ(g_sFileNameFormat, kBuiltInFileNamePatterns[0]);
    EXPECT_EQ(frmOptions().cboFileName->currentText(), kBuiltInFileNamePatterns[0]);
    // The window keeps its own choices even though nothing was stored.
    EXPECT_EQ(w->cboTargetFormat->currentText(), ogg);
    EXPECT_EQ(w->txtToPath->currentText(), second);

    // With room again the same clicks store, and the links go grey.
    QTest::mouseClick(w->lblSetAsDefaultFormat, Qt::LeftButton);
    QTest::mouseClick(w->lblSetAsDefaultFileName, Qt::LeftButton);
    QTest::mouseClick(w->lblSetAsDefaultDestination, Qt::LeftButton);
    // No new boxes appear: all three saves succeed once the cap is gone.
    EXPECT_EQ(boxes.count(), 3);
    EXPECT_EQ(settingstest::stored("General", "cboTargetFormat"), ogg);
    // The file-name default is now built-in pattern 4, the one chosen above.
    EXPECT_EQ(g_sFileNameFormat, kBuiltInFileNamePatterns[4]);
    EXPECT_EQ(ReadTextFile(PathHistoryFile()).split("\r\n").first(), second);
    EXPECT_FALSE(w->lblSetAsDefaultFormat->isEnabled());
    EXPECT_FALSE(w->lblSetAsDefaultFileName->isEnabled());
    EXPECT_FALSE(w->lblSetAsDefaultDestination->isEnabled());
}

TEST_F(ConverterSettings, EditReturnsToTheOptionsFormatAndStoresIt)
{
    const QString mp3 = DestinationFormatList()[2];
    frmOptions().SetDefaultTargetFormat(mp3);
    auto w = open();
    w->cboTargetFormat->setCurrentIndex(4); // OGG chosen here only
    testsupport::ModalDriver modal;
    QString shownTab;
    // Runs when g_frmAudioProp comes up modally: it notes the key of the selected tab and leaves
    // with Exit rather than OK.
    modal.then([&](Form& f) {
        auto& prop = static_cast<class app::g_frmAudioProp&>(f);
        shownTab = prop.cTabControl1->TabKey(prop.cTabControl1->SelectedTab());
        prop.cmdExit_Click(); // closed without OK
    });
    w->cmdEditTargetFormat_Click();
    // The properties window opened on the converter's own choice, OGG.
    EXPECT_EQ(shownTab, "OGG");
    // Afterwards the window falls back to the stored MP3 and the store is untouched, so the link
    // stays disabled.
    EXPECT_EQ(w->cboTargetFormat->currentText(), mp3);
    EXPECT_EQ(settingstest::stored("General", "cboTargetFormat"), mp3);
    EXPECT_FALSE(w->lblSetAsDefaultFormat->isEnabled());
}

TEST_F(ConverterSettings, EventsOptionsResetsTheBoxesFromTheSettings)
{
    settingstest::store("Events", "chkPlaySound", "1");
    settingstest::store("Events", "chkTurnOffComputer", "0");
    // Loads the stored events into the Options window before the converter opens on them.
    frmOptions().GetOptions();
    auto w = open();
    EXPECT_TRUE(w->chkPlaySound->isChecked());
    w->chkPlaySound->setChecked(false);
    w->chkTurnOffComputer->setChecked(true);
    testsupport::ModalDriver modal;
    QString page;
    // Notes which tree node Options opened on, then cancels.
    modal.then([&](Form& f) {
        auto& options = static_cast<class app::frmOptions&>(f);
        page = options.cTreeView1->SelectedNode().Key();
        options.cmdCancel_Click();
    });
    w->lblEventsSettings_Click();
    EXPECT_EQ(page, "Events");
    // Even after Cancel the boxes are read again from the settings, which undoes both changes made
    // above.
    EXPECT_TRUE(w->chkPlaySound->isChecked());
    EXPECT_FALSE(w->chkTurnOffComputer->isChecked());
}
