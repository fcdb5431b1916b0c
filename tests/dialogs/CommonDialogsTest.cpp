/*
 * Tests the common dialog wrappers ShowOpen, ShowSave, ShowColor and BrowseForFolder through a
 * scripted dialog service: each test queues answers on the fixture's dialogs member and then
 * inspects the requests it recorded. Each test checks both the request (start folder, title,
 * filters, flags, custom colours) and the result (SelectedFiles, SelectedColor or a folder path),
 * plus the remembered LastPath. SetUp clears the installation state, the global FileDialogRecord
 * and the custom colours, because the wrappers carry folders, flags and colours from one call to
 * the next. One test shows Qt's real folder dialog and drives it from a timer. The last test
 * checks how NUL-separated filter pairs become Qt name filters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include "components/dialogs/CommonDialogs.h"
#include "components/dialogs/LastPath.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

class CommonDialogs : public ::testing::Test {
protected:
    // FileDialogRecord is shared, and ShowOpen and ShowSave overwrite its Flags. Without this
    // reset, one test's title, filter or flags would leak into the next.
    void SetUp() override
    {
        testenv::resetInstallation();
        FileDialogRecord = FileDialogRecordType{};
        ResetCustomColors();
    }
    testenv::ScriptedDialogs dialogs;
};

TEST_F(CommonDialogs, FirstOpenStartsInHomeAndOneFileIsRemembered)
{
    FileDialogRecord.Title = QStringLiteral("Add audio files");
    // The filter is a display name and a pattern, each ended by NUL; only the display name reaches
    // the Qt request.
    FileDialogRecord.Filter = QStringLiteral("MP3 Audio Files (*.mp3)") + QChar(0) + QStringLiteral("*.mp3") + QChar(0);
    FileDialogRecord.Flags = 0x200; // a caller's own bits change nothing
    dialogs.queueFiles(QStringList{QStringLiteral("/music/song.mp3")});

    const SelectedFiles r = ShowOpen(nullptr, true);

    ASSERT_EQ(dialogs.fileRequests().size(), 1u);
    const auto& req = dialogs.fileRequests()[0];
    EXPECT_EQ(req.startFolder, QDir::homePath());
    EXPECT_EQ(req.title, QStringLiteral("Add audio files"));
    EXPECT_EQ(req.nameFilters, QStringList{QStringLiteral("MP3 Audio Files (*.mp3)")});
    EXPECT_TRUE(req.multiSelect);
    EXPECT_EQ(FileDialogRecord.Flags, kOpenDialogFlags);

    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(r.Count, 1);
    // With one file, file(0) is the full path and file(1) the bare name. LastPath remembers the
    // whole file path, not its folder.
    EXPECT_EQ(r.file(0), QStringLiteral("/music/song.mp3"));
    EXPECT_EQ(r.file(1), QStringLiteral("song.mp3"));
    EXPECT_EQ(r.Folder, QStringLiteral("/music"));
    EXPECT_EQ(LastPath(), QStringLiteral("/music/song.mp3"));

    // The next Open dialog starts in the remembered file's folder.
    dialogs.queueFiles(std::nullopt);
    ShowOpen(nullptr, true);
    EXPECT_EQ(dialogs.fileRequests().back().startFolder, QStringLiteral("/music"));
}

TEST_F(CommonDialogs, SeveralFilesKeepTheirOrderAndRememberTheFolder)
{
    dialogs.queueFiles(QStringList{QStringLiteral("/music/b.mp3"), QStringLiteral("/music/a.wav")});
    const SelectedFiles r = ShowOpen(nullptr, true);
    EXPECT_EQ(r.Count, 2);
    // With several files, file(0) is the folder and the names follow in the order chosen. Count
    // (2) does not include the folder entry, and LastPath is the folder.
    EXPECT_EQ(r.file(0), QStringLiteral("/music"));
    EXPECT_EQ(r.file(1), QStringLiteral("b.mp3"));
    EXPECT_EQ(r.file(2), QStringLiteral("a.wav"));
    EXPECT_EQ(r.Folder, QStringLiteral("/music"));
    EXPECT_EQ(LastPath(), QStringLiteral("/music"));
}

TEST_F(CommonDialogs, CancelGivesAnEmptyResult)
{
    dialogs.queueFiles(std::nullopt);
    SelectedFiles open = ShowOpen(nullptr, false);
    EXPECT_TRUE(open.Cancelled);
    EXPECT_EQ(open.Count, 0);
    EXPECT_TRUE(open.Files.empty());
    EXPECT_TRUE(open.Folder.isEmpty());

    QString name;
    dialogs.queueFiles(std::nullopt);
    SelectedFiles save = ShowSave(nullptr, name, true);
    EXPECT_TRUE(save.Cancelled);
    EXPECT_EQ(save.Count, 0);

    dialogs.queueColor(std::nullopt);
    SelectedColor c = ShowColor(nullptr, false);
    EXPECT_TRUE(c.Cancelled);
    // A cancelled colour dialog gives Color -1.
    EXPECT_EQ(c.Color, -1);

    dialogs.queueFolder(std::nullopt);
    EXPECT_TRUE(BrowseForFolder(QStringLiteral("Select a new directory"), QStringLiteral("/music"), nullptr).isEmpty());
}

TEST_F(CommonDialogs, SaveUsesItsOwnOptionsEvenAfterAnOpen)
{
    dialogs.queueFiles(QStringList{QStringLiteral("/music/a.mp3")});
    ShowOpen(nullptr, true);

    FileDialogRecord.Title = QStringLiteral("Save As");
    FileDialogRecord.DefaultExtension = QStringLiteral("wav");
    QString name = QStringLiteral("take");
    dialogs.queueFiles(QStringList{QStringLiteral("/out/take.wav")});
    // The Open before it asked for multi-select and set its own flags. Save must still be
    // single-select with overwrite confirmation and kSaveDialogFlags.
    const SelectedFiles r = ShowSave(nullptr, name, true);

    const auto& req = dialogs.fileRequests().back();
    EXPECT_EQ(req.kind, FileDialogRequest::Save);
    EXPECT_TRUE(req.confirmOverwrite);
    EXPECT_FALSE(req.multiSelect);
    EXPECT_EQ(req.initialName, QStringLiteral("take"));
    EXPECT_EQ(req.defaultSuffix, QStringLiteral("wav"));
    EXPECT_EQ(FileDialogRecord.Flags, kSaveDialogFlags);
    EXPECT_EQ(r.Count, 1);
    EXPECT_EQ(r.file(1), QStringLiteral("/out/take.wav"));
    // Unlike Open's Folder, Save's Folder keeps the trailing separator.
    EXPECT_EQ(r.Folder, QStringLiteral("/out/"));
    EXPECT_FALSE(r.Cancelled);
}

// Trace: the first Open starts at home and picks /music/rock/a.mp3, so the second Open starts at
// /music/rock and picks /music/b.mp3. Save then starts at /music/rock, where the last Open
// started, not at /music, the folder of its pick.
TEST_F(CommonDialogs, SaveStartsWhereTheLastOpenStarted)
{
    QString name;
    dialogs.queueFiles(std::nullopt);
    ShowSave(nullptr, name, true);
    EXPECT_TRUE(dialogs.fileRequests().back().startFolder.isEmpty()) << "no Open dialog yet: the desktop's choice";

    dialogs.queueFiles(QStringList{QStringLiteral("/music/rock/a.mp3")});
    ShowOpen(nullptr, true);
    const QString openStart = dialogs.fileRequests().back().startFolder;
    dialogs.queueFiles(QStringList{QStringLiteral("/music/b.mp3")});
    ShowOpen(nullptr, true);
    EXPECT_EQ(dialogs.fileRequests().back().startFolder, QStringLiteral("/music/rock"));

    dialogs.queueFiles(QStringList{QStringLiteral("/out/take.wav")});
    ShowSave(nullptr, name, true);
    EXPECT_EQ(dialogs.fileRequests().back().startFolder, QStringLiteral("/music/rock"));
    EXPECT_EQ(openStart, QDir::homePath());
}

TEST_F(CommonDialogs, ColourDialogStartsWhiteAndKeepsCustomColoursForTheRun)
{
    // The scripted colour dialog changes custom slot 3 while it is open. The second request shows
    // the change is kept across calls.
    dialogs.setCustomColorEdit(3, QColor(1, 2, 3));
    dialogs.queueColor(QColor(0x12, 0x34, 0x56));
    const SelectedColor c = ShowColor(nullptr, false);
    EXPECT_FALSE(c.Cancelled);
    // RGB 12,34,56 packs as red in the low byte: 0x563412.
    EXPECT_EQ(c.Color, 0x563412); // 0x00BBGGRR

    const auto& first = dialogs.colorRequests()[0];
    EXPECT_EQ(first.initial, QColor(255, 255, 255));
    ASSERT_EQ(first.customColors.size(), 16);
    EXPECT_EQ(first.customColors[0], QColor(139, 155, 184));
    EXPECT_EQ(first.customColors[7], QColor(236, 164, 236));
    EXPECT_EQ(first.customColors[15], QColor(160, 160, 160));

    dialogs.setCustomColorEdit(-1, QColor());
    dialogs.queueColor(std::nullopt);
    ShowColor(nullptr, false);
    EXPECT_EQ(dialogs.colorRequests()[1].customColors[3], QColor(1, 2, 3));
}

TEST_F(CommonDialogs, FolderDialogStartsAtTheGivenFolder)
{
    dialogs.queueFolder(QStringLiteral("/data/out/"));
    const QString f = BrowseForFolder(QStringLiteral("Select a new directory"), QStringLiteral("/music"), nullptr);
    // The trailing separator of the chosen folder is dropped.
    EXPECT_EQ(f, QStringLiteral("/data/out"));
    EXPECT_EQ(dialogs.folderRequests()[0].startFolder, QStringLiteral("/music"));
    EXPECT_EQ(dialogs.folderRequests()[0].title, QStringLiteral("Select a new directory"));
    // The status line is on by default; the second call passes false to turn it off.
    EXPECT_TRUE(dialogs.folderRequests()[0].statusText);

    dialogs.queueFolder(std::nullopt);
    BrowseForFolder(QStringLiteral("Select a new directory"), QStringLiteral("/music"), nullptr, false);
    EXPECT_FALSE(dialogs.folderRequests()[1].statusText);
    // BrowseStatusText puts a fixed label in front of the path; the real-dialog test expects the
    // same label.
    EXPECT_EQ(BrowseStatusText(QStringLiteral("/srv/out")), QStringLiteral("Auswahl: /srv/out"));
}

// Qt's own folder dialog, as the program shows it: its status line names the
// selected folder.
TEST(QtFolderDialog, StatusLineNamesTheSelectedFolder)
{
    // With no dialog service, BrowseForFolder shows Qt's own QFileDialog.
    setDialogService(nullptr);
    const QString start = testenv::freshDir();
    const QString sub = start + QStringLiteral("/two words");
    ASSERT_TRUE(QDir().mkpath(sub));
    QFile file(start + QStringLiteral("/a.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList seen;
    bool found = false;
    QObject context; // drops the check if no dialog ever runs it
    // A zero-delay timer fires only once an event loop runs, which here is the dialog's while
    // BrowseForFolder is blocked showing it.
    QTimer::singleShot(0, &context, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg || !dlg->isVisible())
                continue;
            found = true;
            auto* status = dlg->findChild<QLabel*>(QStringLiteral("browseStatus"));
            if (status) {
                seen << status->text();
                // Emitting currentChanged stands in for the user moving the selection. The label
                // named browseStatus must follow to the subfolder, and must stay put when a file
                // is reported.
                emit dlg->currentChanged(sub);
                seen << status->text();
                emit dlg->currentChanged(start + QStringLiteral("/a.wav")); // not a folder: no change
                seen << status->text();
            }
            // Rejecting cancels, so BrowseForFolder returns an empty path.
            dlg->reject();
        }
        // If no file dialog was found, any modal widget is closed so the test cannot block.
        if (!found && QApplication::activeModalWidget())
            QApplication::activeModalWidget()->close();
    });
    EXPECT_TRUE(BrowseForFolder(QStringLiteral("Select a new directory"), start, nullptr).isEmpty());
    EXPECT_TRUE(found);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Auswahl: ") + start, QStringLiteral("Auswahl: ") + sub,
                                 QStringLiteral("Auswahl: ") + sub}));
}

TEST(QtNameFiltersTest, PairsBecomeQtFilters)
{
    const QString nul(QChar(0));
    // Inside the display names, "; " and ";" separators become single spaces, repeated patterns
    // and empty entries are dropped, and the pattern halves of the pairs vanish. For example, "All
    // (*.acm;*.wav;*.wav;)" becomes "All (*.acm *.wav)".
    const QString filter = QStringLiteral("media files (*.wav; *.mp3)") + nul + QStringLiteral("*.wav; *.mp3") + nul +
                           QStringLiteral("All (*.acm;*.wav;*.wav;)") + nul + QStringLiteral("*.acm;*.wav;*.wav;") + nul;
    EXPECT_EQ(QtNameFilters(filter), (QStringList{QStringLiteral("media files (*.wav *.mp3)"),
                                                  QStringLiteral("All (*.acm *.wav)")}));
}

} // namespace
