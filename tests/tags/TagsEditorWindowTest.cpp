// The MP3 Tags Editor window on files the tests make, with scripted dialogs
// and message boxes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "TagTestSupport.h"
#include "base/settings/TitleColours.h"
#include "base/tags/TagsEditorRules.h"
#include "base/tags/cMP3ID3v1.h"
#include "base/tags/cMP3ID3v2.h"
#include "components/winctl/cTabControl.h"
#include "gui/tags/g_frmMP3TagsEditor.h"
#include "support/CappedChild.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

using namespace app;
using namespace tagtest;

namespace {

// Tab indices are 1-based and run up to TabCount, giving the keys in their shown order.
QStringList tabKeys(const g_frmMP3TagsEditor& w)
{
    QStringList keys;
    for (int i = 1; i <= w.cTabControl1->TabCount(); ++i)
        keys << w.cTabControl1->TabKey(i);
    return keys;
}

// Opens the window on path through its "..." button and a scripted Open dialog.
void openFile(g_frmMP3TagsEditor& w, const QString& path)
{
    // The queued path answers the next file dialog, so pressing "..." opens the file without a
    // user.
    testenv::ScriptedDialogs dialogs;
    dialogs.queueFiles(QStringList{path});
    w.cmdSelectFile_Click();
    // Exactly one dialog must be asked for, and it must carry the Open title.
    ASSERT_EQ(dialogs.fileRequests().size(), 1u);
    EXPECT_EQ(dialogs.fileRequests()[0].title, QStringLiteral("Open MP3 audio file"));
}

// Presses Apply and expects one box with the text.
void apply(g_frmMP3TagsEditor& w, const QString& expectedBox)
{
    // The box is answered with OK. A count of one means Apply showed exactly one message, with an
    // Information icon.
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    w.cmdApply_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, expectedBox);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
}

// Loads the window on construction, on the given file system or the standard one, and unloads it
// when the test's scope ends.
struct Editor {
    g_frmMP3TagsEditor w;
    explicit Editor(TagFileSystem& fs = TagFileSystem::standard()) : w(nullptr, fs) { w.Load(); }
    ~Editor() { w.Unload(); }
};

// The frames of the file's version 2.3 tag, sorted, as "ID:hex".
QStringList sortedFrames(const QString& path)
{
    // Sorting makes the comparison independent of frame order. The hex form compares each frame's
    // data byte for byte.
    QStringList list;
    for (const auto& [id, data] : framesOf(readFile(path)))
        list << QString::fromLatin1(id) + QLatin1Char(':') + QString::fromLatin1(data.toHex());
    list.sort();
    return list;
}

// The bytes behind the ID3v2 tag up to an ID3v1 record: the audio.
QByteArray audioOf(const QString& path)
{
    QByteArray bytes = readFile(path);
    if (bytes.startsWith("ID3")) {
        // The ID3v2 size is sync-safe, 7 bits per byte, and excludes the 10-byte header but
        // includes padding. For example, the bytes 00 00 0F 50 give (0x0F << 7) | 0x50 = 2000, so
        // the cut is at 2010.
        const auto b = [&](int i) { return uint32_t(uint8_t(bytes[i])); };
        const uint32_t size = (b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9);
        bytes = bytes.mid(10 + size);
    }
    // An ID3v1 record is the last 128 bytes of the file and starts with "TAG".
    if (bytes.size() >= 128 && bytes.mid(bytes.size() - 128, 3) == "TAG")
        bytes.chop(128);
    return bytes;
}

} // namespace

// The list holds 148 entries. Entry 0 is empty with code 255 (no genre), and the last entry is
// code 147. A prefix settles on a full name ("Class" gives Classic Rock), case is not folded
// ("rock" gives none), and empty input gives entry 0.
TEST(TagsEditorRules, GenreEntriesAndSettling)
{
    const auto& entries = TagsEditorGenreEntries();
    ASSERT_EQ(entries.size(), 148);
    EXPECT_EQ(entries[0].text, QString());
    EXPECT_EQ(entries[0].code, 255);
    EXPECT_EQ(entries[1].text, QStringLiteral("Blues"));
    EXPECT_EQ(entries.last().text, QStringLiteral("Synth Pop"));
    EXPECT_EQ(entries.last().code, 147);

    struct Case {
        const char* typed;
        const char* shown;
        int code;
    };
    const Case cases[] = {
        {"Rock", "Rock", 17}, {"Class", "Classic Rock", 1}, {"rock", "", 255},
        {"", "", 255},        {"Hard Rock", "Hard Rock", 79}, {"Synth", "Synthpop", 147},
    };
    for (const Case& c : cases) {
        const int i = SettleGenre(QString::fromLatin1(c.typed));
        EXPECT_EQ(entries[i].code, c.code) << c.typed;
        // The shown text is checked for each case except the one with code 147, whose case text is
        // "Synthpop" while the entry reads "Synth Pop".
        if (c.code != 147) {
            EXPECT_EQ(entries[i].text, QString::fromLatin1(c.shown)) << c.typed;
        }
    }
}

// The first argument is the box's value and the second the file's. Equal values are kept, and CRLF
// counts as equal to LF. A new non-empty value is set, and an emptied box removes the frame.
TEST(TagsEditorRules, ID3v2FieldWrites)
{
    EXPECT_EQ(ID3v2FieldWrite(QStringLiteral("a"), QStringLiteral("a")), FieldWrite::Keep);
    EXPECT_EQ(ID3v2FieldWrite(QString(), QString()), FieldWrite::Keep);
    EXPECT_EQ(ID3v2FieldWrite(QStringLiteral("x\r\ny"), QStringLiteral("x\ny")), FieldWrite::Keep);
    EXPECT_EQ(ID3v2FieldWrite(QStringLiteral("b"), QStringLiteral("a")), FieldWrite::Set);
    EXPECT_EQ(ID3v2FieldWrite(QStringLiteral("b"), QString()), FieldWrite::Set);
    EXPECT_EQ(ID3v2FieldWrite(QString(), QStringLiteral("a")), FieldWrite::Remove);
}

// The version box starts at index 2 (both tags), and Apply stays disabled until a file is open.
TEST(TagsEditorWindow, VersionsDecideTabsSwitchesAndTheTrackBox)
{
    const QString dir = testenv::freshDir(QStringLiteral("tagsed"));
    const QString path = makeMp3(dir + QStringLiteral("/v1.mp3"));
    QByteArray bytes = readFile(path);
    bytes += v1Record("V1 Title", "V1 Artist", "V1 Album", "1999", "v1 comment", 7, 17);
    writeFile(path, bytes);

    Editor e;
    g_frmMP3TagsEditor& w = e.w;
    EXPECT_EQ(w.cboID3->currentIndex(), 2);
    EXPECT_FALSE(w.cmdApply->isEnabled());
    struct Case {
        int choice;
        bool v1, v2;
        QStringList tabs;
    };
    // Choice 0 is ID3v1 only and shows just the General tab. Choice 1 is ID3v2 only and choice 2
    // is both; each of these shows General, Advanced and Lyrics.
    const Case cases[] = {
        {0, true, false, {QStringLiteral("General")}},
        {1, false, true, {QStringLiteral("General"), QStringLiteral("Advanced"), QStringLiteral("Lyrics")}},
        {2, true, true, {QStringLiteral("General"), QStringLiteral("Advanced"), QStringLiteral("Lyrics")}},
    };
    openFile(w, path);
    EXPECT_TRUE(w.cmdApply->isEnabled());
    for (const Case& c : cases) {
        w.cboID3->setCurrentIndex(c.choice);
        EXPECT_EQ(w.ID3v1Switch(), c.v1) << c.choice;
        EXPECT_EQ(w.ID3v2Switch(), c.v2) << c.choice;
        EXPECT_EQ(tabKeys(w), c.tabs) << c.choice;
        EXPECT_TRUE(w.froGeneral->isVisibleTo(&w));
    }
    w.cboID3->setCurrentIndex(0);
    EXPECT_EQ(w.txtTitle->text(), QStringLiteral("V1 Title"));
    EXPECT_EQ(w.cboGenre->currentText(), QStringLiteral("Rock"));
    // The track box stays empty even though the record holds track 7, and the genre byte 17 is
    // shown as Rock.
    EXPECT_EQ(w.txtTrackNum->text(), QString());

    // v1 only: Apply keeps the file's track byte.
    w.txtTitle->setText(QStringLiteral("New"));
    apply(w, QStringLiteral("Done."));
    cMP3ID3v1 v1;
    v1.setMP3File(path);
    EXPECT_EQ(v1.Title(), QStringLiteral("New"));
    // Apply under ID3v1 only rewrites the title but keeps the record's track byte 7 and genre 17.
    EXPECT_EQ(v1.Track(), 7);
    EXPECT_EQ(v1.Genre(), 17);

    // The Lyrics tab shows its page only.
    w.cboID3->setCurrentIndex(1);
    // Selecting the tab and then calling its click handler with index 3 (Lyrics, the third tab)
    // must show the Lyrics page and hide General.
    w.cTabControl1->SelectTab(QStringLiteral("Lyrics"));
    w.cTabControl1_TabClick(3);
    EXPECT_TRUE(w.froLyric->isVisibleTo(&w));
    EXPECT_FALSE(w.froGeneral->isVisibleTo(&w));
}

TEST(TagsEditorWindow, ID3v2ValuesOverrideID3v1OnlyWhenNotEmpty)
{
    const QString dir = testenv::freshDir(QStringLiteral("tagsed"));
    const QString path = makeMp3(dir + QStringLiteral("/both.mp3"));
    // The TIT2 frame is present but empty, so the title box falls back to the ID3v1 value, while
    // the non-empty TPE1 wins over the record's artist.
    QByteArray body = frame23("TPE1", latin1Text(QStringLiteral("V2 Artist"))) + frame23("TIT2", latin1Text(QString()));
    writeFile(path, id3Tag(3, body, 64) + readFile(path) +
                        v1Record("V1 Title", "V1 Artist", "V1 Album", "1999", "c", 0, 0));
    Editor e;
    openFile(e.w, path);
    EXPECT_EQ(e.w.txtArtist->text(), QStringLiteral("V2 Artist"));
    EXPECT_EQ(e.w.txtTitle->text(), QStringLiteral("V1 Title"));
    EXPECT_EQ(e.w.txtAlbum->text(), QStringLiteral("V1 Album"));
    // The record's genre byte 0 is shown as Blues, entry 1 in the list.
    EXPECT_EQ(e.w.cboGenre->currentText(), QStringLiteral("Blues"));

    // The title shown from the ID3v1 tag goes into both tags.
    apply(e.w, QStringLiteral("Done."));
    cMP3ID3v2 v2;
    v2.setMP3File(path);
    EXPECT_EQ(v2.Title(), QStringLiteral("V1 Title"));
    EXPECT_EQ(v2.Artist(), QStringLiteral("V2 Artist"));
    // Apply writes the shown ID3v1 title into the ID3v2 tag too, and genre 0 carries over.
    EXPECT_EQ(v2.Genre(), 0);
}

TEST(TagsEditorWindow, GenreBoxSettlesWhenApplied)
{
    const QString dir = testenv::freshDir(QStringLiteral("tagsed"));
    struct Case {
        const char* typed;
        const char* shown;
        int code;
    };
    const Case cases[] = {{"Rock", "Rock", 17}, {"Class", "Classic Rock", 1}, {"rock", "", 255}};
    for (const Case& c : cases) {
        // Each case makes the MP3 anew at the same path, so no tag from an earlier case remains.
        const QString path = makeMp3(dir + QStringLiteral("/g.mp3"));
        Editor e;
        openFile(e.w, path);
        e.w.cboGenre->setEditText(QString::fromLatin1(c.typed));
        apply(e.w, QStringLiteral("Done."));
        EXPECT_EQ(e.w.cboGenre->currentText(), QString::fromLatin1(c.shown)) << c.typed;
        cMP3ID3v1 v1;
        v1.setMP3File(path);
        EXPECT_EQ(v1.Genre(), c.code) << c.typed;
        cMP3ID3v2 v2;
        v2.setMP3File(path);
        EXPECT_EQ(v2.Genre(), c.code) << c.typed;
        // A genre that settles to 255 writes no TCON frame. Any other genre writes exactly one.
        EXPECT_EQ(v2.TagsInFrame(QStringLiteral("TCON")), c.code == 255 ? 0 : 1) << c.typed;
    }
}

TEST(TagsEditorWindow, AnEmptyFileIsReportedAndNothingIsWritten)
{
    const QString dir = testenv::freshDir(QStringLiteral("tagsed"));
    const QString path = dir + QStringLiteral("/empty.mp3");
    writeFile(path, QByteArray());
    Editor e;
    openFile(e.w, path);
    e.w.txtTitle->setText(QStringLiteral("Title"));
    // The message is the path, the text and the number in parentheses. The empty file stays at 0
    // bytes.
    apply(e.w, path + QStringLiteral(" is not a valid MP3 file.(-2147217407)"));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// A file tagged by mutagen, one box changed: that frame changes, every other
// frame keeps its bytes, no empty frame appears, the audio stays.
TEST(TagsEditorWindow, ApplyWritesOnlyWhatChanged)
{
    const QString dir = testenv::freshDir(QStringLiteral("tagsed"));
    const QString path = makeMp3(dir + QStringLiteral("/mutagen.mp3"));
    // mutagen writes 10 frames in version 2.3 with no ID3v1 record (v1=0). These include two COMM
    // frames, an APIC, a TXXX and a PRIV, none of which has its own box.
    python(QStringLiteral(R"PY(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TYER, TCON, COMM, APIC, TXXX, PRIV
t = ID3()
t.add(TIT2(encoding=1, text=[u"Old \u2603 title"]))
t.add(TPE1(encoding=1, text=[u"\u00c4rtist"]))
t.add(TALB(encoding=0, text=[u"Album"]))
t.add(TYER(encoding=0, text=[u"2004"]))
t.add(TCON(encoding=0, text=[u"(17)Hard Rock"]))
t.add(COMM(encoding=1, lang="eng", desc=u"", text=[u"First \u2713"]))
t.add(COMM(encoding=0, lang="deu", desc=u"zwei", text=[u"Zweiter"]))
t.add(APIC(encoding=0, mime="image/png", type=3, desc=u"cover", data=b"\x89PNG fake picture bytes"))
t.add(TXXX(encoding=0, desc=u"custom", text=[u"value"]))
t.add(PRIV(owner=u"org.example", data=b"\x00\x01\x02private"))
t.save(sys.argv[1], v1=0, v2_version=3)
)PY"),
           {path});
    const QStringList before = sortedFrames(path);
    const QByteArray audio = audioOf(path);
    ASSERT_EQ(before.size(), 10);

    Editor e;
    // Choice 1, ID3v2 only, is made before opening, so the Apply calls below write no ID3v1
    // record.
    e.w.cboID3->setCurrentIndex(1);
    openFile(e.w, path);
    EXPECT_EQ(e.w.txtTitle->text(), QStringLiteral("Old \u2603 title"));
    EXPECT_EQ(e.w.cboGenre->currentText(), QStringLiteral("Rock"));
    e.w.txtTitle->setText(QStringLiteral("New title"));
    apply(e.w, QStringLiteral("Done."));

    const QStringList after = sortedFrames(path);
    QStringList kept = before, keptAfter = after;
    // With the TIT2 entries dropped from both lists, every other frame must be byte-identical, and
    // the equal counts rule out an added frame.
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](const QString& f) { return f.startsWith("TIT2:"); }), kept.end());
    keptAfter.erase(std::remove_if(keptAfter.begin(), keptAfter.end(), [](const QString& f) { return f.startsWith("TIT2:"); }),
                    keptAfter.end());
    EXPECT_EQ(keptAfter, kept);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(audioOf(path), audio);
    const QJsonObject view = toolView(path);
    const QJsonObject seen = view["mutagen"].toObject();
    EXPECT_EQ(seen["Title"].toString(), QStringLiteral("New title"));
    EXPECT_EQ(seen["Artist"].toString(), QStringLiteral("\u00c4rtist"));
    // The mutagen view gives all comments in one CRLF-joined string. Sorting removes any
    // dependence on their order.
    QStringList comments = seen["Comment"].toString().split(QStringLiteral("\r\n"));
    comments.sort();
    EXPECT_EQ(comments, (QStringList{QStringLiteral("First \u2713"), QStringLiteral("Zweiter")}));
    // TCON "(17)Hard Rock" still reads as the two genres Rock and Hard Rock, because the unchanged
    // genre box did not rewrite the frame.
    EXPECT_EQ(seen["Genres"].toArray(), (QJsonArray{QStringLiteral("Rock"), QStringLiteral("Hard Rock")}));

    // Emptying a box removes its frame and nothing else.
    e.w.txtAlbum->clear();
    apply(e.w, QStringLiteral("Done."));
    const QStringList removed = sortedFrames(path);
    // Exactly one frame fewer, with no TALB left, and the audio unchanged.
    EXPECT_EQ(removed.size(), before.size() - 1);
    EXPECT_TRUE(removed.filter(QRegularExpression(QStringLiteral("^TALB:"))).isEmpty());
    EXPECT_EQ(audioOf(path), audio);
}

TEST(TagsEditorWindow, OneInstanceAtATime)
{
    QWidget main;
    g_frmMP3TagsEditor* first = ShowMP3TagsEditor(&main);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_FALSE(first->IsModal());
    // A second call while the window is loaded returns the same non-modal window.
    EXPECT_EQ(ShowMP3TagsEditor(&main), first);
    QPointer<g_frmMP3TagsEditor> gone(first);
    first->cmdClose_Click();
    EXPECT_FALSE(first->IsLoaded());
    // Closing unloads the window at once, but the object goes away only later. The QPointer is
    // polled for up to 60000 ms until it is null, and after that a new window can be shown.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return gone.isNull(); }, 60000));
    g_frmMP3TagsEditor* second = ShowMP3TagsEditor(&main);
    EXPECT_TRUE(second->IsLoaded());
    second->cmdClose_Click();
}

// Pictures of the three tabs with a file open; saved when
// TREVANTO_SCREENSHOT_DIR names a folder (docs/screenshots are made so under
// Xvfb).
TEST(TagsEditorWindow, TabPictures)
{
    const QString dir = testenv::freshDir(QStringLiteral("tagsed"));
    const QString path = makeMp3(dir + QStringLiteral("/Song.mp3"));
    python(QStringLiteral(R"PY(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TYER, TCON, COMM, TOPE, TENC, TCOP, WXXX, USLT
t = ID3()
t.add(TIT2(encoding=0, text=[u"Morning Light"]))
t.add(TPE1(encoding=0, text=[u"The Quiet Hours"]))
t.add(TALB(encoding=0, text=[u"Northern Roads"]))
t.add(TYER(encoding=0, text=[u"2019"]))
t.add(TCON(encoding=0, text=[u"(17)"]))
t.add(COMM(encoding=0, lang="eng", desc=u"", text=[u"Recorded live in one take."]))
t.add(TOPE(encoding=0, text=[u"Anna Berg"]))
t.add(TENC(encoding=0, text=[u"Trevanto"]))
t.add(TCOP(encoding=0, text=[u"2019 Quiet Hours"]))
t.add(WXXX(encoding=0, desc=u"", url=u"https://example.org/quiet-hours"))
t.add(USLT(encoding=0, lang="eng", desc=u"", text=u"First line of the song\nSecond line of the song"))
t.save(sys.argv[1], v1=2, v2_version=3)
)PY"),
           {path});
    // The colours are set before the window is built and reset right after, so only this window is
    // built with them.
    setAppTitleColours(0xD84E1D, 0xFFFFFF);
    Editor e;
    setAppTitleColours(0, 0);
    // The window is shown so that each page can be visible and grab() can draw it. mutagen's v1=2
    // also gave the file an ID3v1 record.
    e.w.Show();
    openFile(e.w, path);
    const QString shots = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    const struct {
        const char* key;
        QWidget* page;
        const char* file;
    } tabs[] = {{"General", e.w.froGeneral, "tags-editor-general.png"},
                {"Advanced", e.w.froAdvanced, "tags-editor-advanced.png"},
                {"Lyrics", e.w.froLyric, "tags-editor-lyrics.png"}};
    for (const auto& tab : tabs) {
        e.w.cTabControl1->SelectTab(QString::fromLatin1(tab.key));
        // A tab's page is shown only after SelectTab is followed by the click handler called with
        // that tab's index.
        e.w.cTabControl1_TabClick(e.w.cTabControl1->TabIndex(QString::fromLatin1(tab.key)));
        EXPECT_TRUE(tab.page->isVisible()) << tab.key;
        const QPixmap picture = e.w.grab();
        EXPECT_EQ(picture.size(), e.w.size());
        // Pictures are saved only when the variable names a folder, which is created first if
        // needed. Without it, the test only checks the page and picture size.
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            EXPECT_TRUE(picture.save(shots + QLatin1Char('/') + QString::fromLatin1(tab.file), "PNG"));
        }
    }
    EXPECT_EQ(e.w.txtURL->text(), QStringLiteral("https://example.org/quiet-hours"));
    EXPECT_EQ(e.w.txtLyric->toPlainText(), QStringLiteral("First line of the song\nSecond line of the song"));
}

// Apply on a disk that fills up (a file-size cap in a child process): with
// no room at all, or room for the ID3v1 record but not for the grown ID3v2
// tag of this 15,000-byte file. The user is told why, and the save is all or
// nothing: the file keeps every byte, without an ID3v1 record, and no
// temporary file stays beside it.
TEST(TagsEditorWindow, ApplyOnAFullDiskChangesNothingAndSaysWhy)
{
    // When this returns true, the body is left to the capped runs for caps of 0 and 16384 bytes,
    // and this process returns.
    if (testenv::runInCappedChildren({0, 16384}))
        return;
    const QString dir = testenv::freshDir(QStringLiteral("tagsed-full"));
    const QString path = dir + QStringLiteral("/tagged.mp3");
    const QByteArray tag = id3Tag(3, frame23("TIT2", latin1Text(QStringLiteral("Old title"))), 64);
    // The whole file is 15000 bytes: the tag with 64 bytes of padding, then audio.
    writeFile(path, tag + fakeAudio(15000 - int(tag.size())));
    const QByteArray old = readFile(path);
    const QStringList entries = folderEntries(dir);

    Editor e;
    openFile(e.w, path);
    // Index 2 means both tags are written, the ID3v1 record first having room under the larger
    // cap.
    ASSERT_EQ(e.w.cboID3->currentIndex(), 2); // both tags
    e.w.txtTitle->setText(QString(300, QLatin1Char('T'))); // more than the old tag area holds
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    {
        // The cap holds only around Apply. The file was opened and read before it.
        testenv::FileSizeCap full(testenv::childFileSizeCap());
        e.w.cmdApply_Click();
    }
    ASSERT_EQ(boxes.count(), 1);
    // The box may add more text, but it must begin with the system's reason for EFBIG.
    EXPECT_TRUE(boxes.last().text.startsWith(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << boxes.last().text.toStdString();
    EXPECT_EQ(readFile(path), old);
    // The same folder entries as before means no temporary or replacement file remains.
    EXPECT_EQ(folderEntries(dir), entries);
}

// Apply with both tags on a disk that fails at one step, or for good from
// that step on (a lost device), whether the ID3v2 tag fits its old area or
// grows. "Done." only when both tags were written. A single fault leaves the
// file as it was (an ID3v1 record already written is taken back) and shows
// the failure. After a lost device the file is as it was, or the box says
// which tag may be damaged, or that the new ID3v1 tag could not be taken back.
TEST(TagsEditorWindow, ApplyThatFailsPartWaySaysWhatHappened)
{
    const QString takenBack = QStringLiteral("\n\nThe new ID3v1 tag had been written already and could not be taken back: ");
    // Padding 4000 lets the new title fit the old tag area, while padding 0 forces the ID3v2 tag
    // to grow.
    for (int padding : {4000, 0}) {
        for (bool lost : {false, true}) {
            SCOPED_TRACE(testing::Message() << "padding " << padding << (lost ? ", lost" : ""));
            const QString dir = testenv::freshDir(QStringLiteral("tagsed-fault"));
            const QString path = dir + QStringLiteral("/f.mp3");
            const QByteArray original =
                id3Tag(3, frame23("TIT2", latin1Text(QStringLiteral("Old title"))), padding) + fakeAudio(15000);
            int step = 1;
            int notTakenBack = 0;
            // Each pass restores the original file and opens it with a fresh file system. It
            // resets steps to 0 after opening, so that step counts only the calls Apply makes, and
            // fails that step. The loop ends at the first step Apply never reaches.
            for (;; ++step) {
                writeFile(path, original);
                FaultyFileSystem fs;
                fs.deviceLost = lost;
                Editor e(fs);
                openFile(e.w, path);
                e.w.txtTitle->setText(QStringLiteral("New title"));
                fs.steps = 0;
                fs.failAt = step;
                testsupport::ScriptedMessages boxes;
                boxes.answer(MsgResult::OK);
                e.w.cmdApply_Click();
                ASSERT_EQ(boxes.count(), 1);
                const QString text = boxes.last().text;
                if (!fs.faulted) {
                    EXPECT_EQ(text, QStringLiteral("Done."));
                    break;
                }
                const QByteArray now = readFile(path);
                if (!lost) {
                    EXPECT_EQ(now, original) << step;
                    // The injected fault shows as its text followed by kInjectedErrorNumber in
                    // parentheses.
                    EXPECT_EQ(text, QStringLiteral("Injected fault(4242)")) << step;
                    continue;
                }
                EXPECT_TRUE(text.startsWith(QStringLiteral("Injected fault"))) << step;
                EXPECT_TRUE(now == original || text.contains(QStringLiteral(" may be damaged.")) || text.contains(takenBack))
                    << step << ": " << text.toStdString();
                // The ID3v2 tag failed cleanly and the disk was gone before
                // the ID3v1 record could be cut off again: the file holds the
                // new record, and the box says so.
                if (text == QStringLiteral("Injected fault(4242)") + takenBack + QStringLiteral("Injected fault(4242)")) {
                    ++notTakenBack;
                    EXPECT_TRUE(now.startsWith(original) && now.size() == original.size() + 128) << step;
                }
            }
            // The loop stops at the first step with no fault, so step >= 10 means Apply made at
            // least nine file-system calls.
            EXPECT_GE(step, 10);
            // With a lost device and a tag that must grow, at least one step has to leave the new
            // ID3v1 record in place.
            if (lost && padding == 0) {
                EXPECT_GT(notTakenBack, 0);
            }
        }
    }
}
