// OK on a store that cannot be written: one message with the reason, the
// stored file as it was, the values kept in the window and in memory. And
// the Options window's "Test" buttons on a sound or program that fails.
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "WindowFixture.h"
#include "base/common/AppPaths.h"
#include "base/common/RegistryHive.h"
#include "base/common/RegistryRunKey.h"
#include "base/common/RegistryValue.h"
#include "base/common/RunOnStart.h"
#include "base/common/PathHistory.h"
#include "base/common/TextFiles.h"
#include "support/CappedChild.h"
#include "support/PermissionsBind.h"

#include <cerrno>
#include <cstring>

using namespace app;
using namespace settingstest;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray storeBytes()
{
    QFile f(HiveFilePath(HKEY_LOCAL_MACHINE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The settings folder refuses new files (and so the store's replacement)
// while it lives, for root too.
class ReadOnlyStore {
public:
    ReadOnlyStore()
    {
        EXPECT_TRUE(m_bind.active()) << m_bind.why().toStdString();
        EXPECT_TRUE(QFile::setPermissions(ConfigFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    ~ReadOnlyStore()
    {
        QFile::setPermissions(ConfigFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    testenv::PermissionsBind m_bind;
};

const QString kPermissionDenied = QString::fromLocal8Bit(std::strerror(EACCES));

using SaveFailureTest = WindowTest;

} // namespace

TEST_F(SaveFailureTest, OptionsOkOnAReadOnlyStoreReportsOnceAndKeepsTheValues)
{
    frmOptions().Load();
    store(QStringLiteral("ID3 Tags"), QStringLiteral("txtTagArtist"), QStringLiteral("Stored artist"));
    frmOptions().GetOptions();
    const QByteArray before = storeBytes();
    ASSERT_FALSE(before.isEmpty());

    frmOptions().txtTagArtist->setText(QStringLiteral("Typed artist"));
    frmOptions().chkGoToNextItem->setChecked(true);
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    {
        ReadOnlyStore readOnly;
        frmOptions().cmdOK_Click();
    }
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("The settings could not be saved.")))
        << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains(kPermissionDenied)) << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().buttons, MsgButtons::OK);
    EXPECT_EQ(storeBytes(), before);
    EXPECT_EQ(stored(QStringLiteral("ID3 Tags"), QStringLiteral("txtTagArtist")), QStringLiteral("Stored artist"));
    // Kept in the window and in memory.
    EXPECT_EQ(frmOptions().txtTagArtist->text(), QStringLiteral("Typed artist"));
    EXPECT_TRUE(frmOptions().chkGoToNextItem->isChecked());
    EXPECT_EQ(g_sTagArtist, QStringLiteral("Typed artist"));
    EXPECT_TRUE(g_bGoToNextItem);

    // Once the store can be written again, OK stores them without a message.
    frmOptions().cmdOK_Click();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(stored(QStringLiteral("ID3 Tags"), QStringLiteral("txtTagArtist")), QStringLiteral("Typed artist"));
    EXPECT_EQ(stored(QStringLiteral("General"), QStringLiteral("chkGoToNextItem")), QStringLiteral("1"));
}

// OK with "Run this program when windows is started" ticked while the
// autostart folder is read-only. An entry that already holds this program's
// command is left alone and nothing is said. One that must be written (none
// yet, or one for another place) cannot be: one message says the settings
// were saved and the entry was not, with the entry and the reason; the rest
// is stored and the box keeps the tick for the next OK, which sets the entry
// once the folder is writable.
TEST_F(SaveFailureTest, OptionsOkWhoseStartUpEntryCannotBeWrittenSaysWhy)
{
    struct Case {
        const char* what;
        QString entryBefore; // the command the entry holds; empty: no entry
        bool reported;
    };
    const QList<Case> cases = {
        {"no entry yet", QString(), true},
        {"an entry for another place", runOnStartCommandFor(QStringLiteral("/old/place/trevanto")), true},
        {"the entry already right", RunOnStartCommand(), false},
    };
    frmOptions().Load();
    ASSERT_TRUE(QDir().mkpath(AutostartFolder()));
    const QString entry = RunEntryFilePath(g_sProductName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(entry);
        if (!c.entryBefore.isEmpty()) {
            ASSERT_TRUE(WriteRunEntry(g_sProductName, c.entryBefore));
        }
        const QByteArray entryBytes = readFile(entry);
        store(QStringLiteral("General"), QStringLiteral("chkGoToNextItem"), QStringLiteral("0"));
        frmOptions().GetOptions();
        frmOptions().chkRunWhenWinStarts->setChecked(true);
        frmOptions().chkGoToNextItem->setChecked(true);
        testsupport::ScriptedMessages boxes;
        if (c.reported)
            boxes.answer(MsgResult::OK);
        {
            testenv::PermissionsBind bind;
            ASSERT_TRUE(bind.active()) << bind.why().toStdString();
            ASSERT_TRUE(QFile::setPermissions(AutostartFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            frmOptions().cmdOK_Click();
            QFile::setPermissions(AutostartFolder(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        EXPECT_EQ(stored(QStringLiteral("General"), QStringLiteral("chkGoToNextItem")), QStringLiteral("1"));
        EXPECT_EQ(readFile(entry), entryBytes) << "the entry as it was";
        EXPECT_TRUE(frmOptions().chkRunWhenWinStarts->isChecked());
        if (!c.reported) {
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_TRUE(IsRunOnStart());
            continue;
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("The settings were saved, but not the start-up entry.\n\n"
                                                    "The start-up entry ")
                                         + entry + QStringLiteral(" cannot be written: ") + kPermissionDenied);
        EXPECT_EQ(boxes.last().buttons, MsgButtons::OK);
        EXPECT_FALSE(IsRunOnStart());

        // With the folder writable again, OK sets it without a message.
        frmOptions().cmdOK_Click();
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_TRUE(IsRunOnStart());
    }
}

TEST_F(SaveFailureTest, FormatOkOnADamagedStoreReportsOnceAndLeavesTheFile)
{
    startUp();
    g_frmAudioProp().cboMP3Quality->setCurrentIndex(7);
    // A store file that does not parse is never overwritten.
    QFile file(HiveFilePath(HKEY_LOCAL_MACHINE));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("not a line of the store\r\n");
    file.close();
    const QByteArray before = storeBytes();

    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    g_frmAudioProp().cmdOK_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("The settings could not be saved.\n\n")))
        << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains(HiveFilePath(HKEY_LOCAL_MACHINE)
                                           + QStringLiteral(": line ")))
        << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("a value line must begin with a quoted name or @")))
        << boxes.last().text.toStdString();
    EXPECT_EQ(storeBytes(), before);
    EXPECT_EQ(g_frmAudioProp().cboMP3Quality->currentIndex(), 7);
    EXPECT_EQ(g_lMp3Quality, 7);
}

TEST_F(SaveFailureTest, FormatOkOnAReadOnlyStoreGivesTheSystemsReason)
{
    startUp();
    const QByteArray before = storeBytes();
    g_frmAudioProp().cboSamplesWAV->setCurrentIndex(g_frmAudioProp().cboSamplesWAV->findText(QStringLiteral("8000")));
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    {
        ReadOnlyStore readOnly;
        g_frmAudioProp().cmdOK_Click();
    }
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(kPermissionDenied)) << boxes.last().text.toStdString();
    EXPECT_EQ(storeBytes(), before);
    EXPECT_EQ(g_lWavSamples, 8000);
}

// A lists folder chosen while the disk is full (a file-size cap in a child
// process): the folder history keeps every byte, a message says why it was
// not saved, and the box keeps the chosen folder.
TEST_F(SaveFailureTest, AFolderChosenOnAFullDiskKeepsTheHistoryAndSaysWhy)
{
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    QStringList folders;
    for (int i = 0; i < kPathHistoryMax; ++i)
        folders << QStringLiteral("/music/") + QString(300, QLatin1Char('a' + i)) + QLatin1Char('/');
    ASSERT_TRUE(WriteTextFile(folders.join(QStringLiteral("\r\n")), PathHistoryFile()));
    frmOptions().Load();
    const QString old = ReadTextFile(PathHistoryFile());
    ASSERT_GT(old.size(), 4096);
    const QString chosen = testenv::freshDir(QStringLiteral("chosen"));
    testenv::ScriptedDialogs dialogs;
    dialogs.queueFolder(chosen);
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    {
        testenv::FileSizeCap full(testenv::childFileSizeCap());
        frmOptions().cmdSelectPath_Click();
    }
    EXPECT_EQ(frmOptions().txtToPath->currentText(), chosen + QLatin1Char('/'));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, PathHistorySaveFailedText(QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(ReadTextFile(PathHistoryFile()), old);
}

TEST_F(SaveFailureTest, TheSoundTestReportsASoundThatFailsTheProgramTestNothing)
{
    const QString dir = testenv::freshDir(QStringLiteral("test-buttons"));
    frmOptions().Load();
    frmOptions().chkPlaySound->setChecked(true);
    frmOptions().chkNoticeApp->setChecked(true);
    const QString missing = dir + QStringLiteral("/gone.wav");
    frmOptions().txtPlayAtEnd->setProperty("Tag", missing);
    frmOptions().txtAppNotice->setPlainText(dir + QStringLiteral("/no-such-program --flag"));

    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    frmOptions().cmdTestSound->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("The sound cannot be played: ") + missing);
    EXPECT_FALSE(frmOptions().soundPlayer().isPlaying());

    // A program that does not start is ignored: no message, the window stays as it was.
    frmOptions().cmdTestApp->click();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(frmOptions().cmdTestApp->isEnabled());
    EXPECT_EQ(frmOptions().txtAppNotice->toPlainText(), dir + QStringLiteral("/no-such-program --flag"));
}
