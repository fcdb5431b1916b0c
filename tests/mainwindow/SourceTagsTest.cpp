// The tag texts of a source file, taken when it is added to a list with
// "Copy the ID3 tags from source file" on and carried into the converted
// output: a comment frame is the comment, whatever user-defined "comment"
// text frame or player data stands beside it. Tags typed on an item outlive
// a restart and reach the output.
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "base/settings/ProgramOptions.h"
#include "components/winctl/cGrid.h"
#include "base/lists/ItemsListFile.h"
#include "gui/jobs/g_frmConverter.h"
#include "gui/lists/g_frmItem.h"
#include "support/AudioFixtures.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// Writes the tags of one case into a copy of an untagged source with mutagen.
const char* const kTagger = R"PY(
import shutil, struct, sys
from mutagen.id3 import ID3, COMM, TXXX, TIT2, TPE1, TPE2, TALB, TDRC, TCON, TRCK
from mutagen.oggvorbis import OggVorbis
src, out, case = sys.argv[1:4]
shutil.copyfile(src, out)
if case == 'ogg':
    f = OggVorbis(out)
    f['COMMENT'] = 'ogg comment'
    f['TITLE'] = 'ogg title'
    f.save()
    sys.exit(0)
if case == 'v1only':
    field = lambda s, n: s.encode('latin-1').ljust(n, b'\0')
    with open(out, 'ab') as f:
        f.write(b'TAG' + field('v1 title', 30) + field('v1 artist', 30) + field('v1 album', 30)
                + b'1999' + field('v1 comment', 28) + b'\0' + bytes([7, 17]))
    sys.exit(0)
# mutagen writes the smaller of two frames first; the texts below are chosen
# for the order each case needs: the TXXX "comment" frame before the COMM
# frame, the player's COMM before the plain one, German before English.
t = ID3()
if case == 'comm+txxx':
    t.add(COMM(encoding=0, lang='eng', desc='', text='real comment'))
    t.add(TXXX(encoding=0, desc='comment', text='keep me'))
elif case == 'txxx':
    t.add(TXXX(encoding=0, desc='comment', text='keep me'))
    t.add(TPE2(encoding=0, text='The Band'))
elif case == 'itunnorm':
    t.add(COMM(encoding=0, lang='eng', desc='iTunNORM', text=' 00000A1B'))
    t.add(COMM(encoding=0, lang='eng', desc='', text='the real plain comment'))
elif case == 'languages':
    t.add(COMM(encoding=0, lang='deu', desc='', text='zuerst'))
    t.add(COMM(encoding=0, lang='eng', desc='', text='then in english'))
elif case == 'v24':
    t.add(COMM(encoding=3, lang='eng', desc='', text='v2.4 comment \u00fc'))
    t.add(TXXX(encoding=3, desc='comment', text='keep me'))
    t.add(TIT2(encoding=3, text='Titel \u00fc'))
    t.add(TPE1(encoding=3, text='The Artist'))
    t.add(TALB(encoding=3, text='The Album'))
    t.add(TDRC(encoding=3, text='2010-05-01'))
    t.add(TCON(encoding=3, text='Rock'))
    t.add(TRCK(encoding=3, text='3/12'))
t.save(out, v2_version=4 if case == 'v24' else 3)
)PY";

struct Case {
    const char* name;
    const char* ext;
    const char* comment;
};

const Case kCases[] = {
    {"comm+txxx", "mp3", "real comment"},
    {"txxx", "mp3", "keep me"},
    {"itunnorm", "mp3", "the real plain comment"},
    {"languages", "mp3", "zuerst"},
    {"v24", "mp3", "v2.4 comment \u00fc"},
    {"v1only", "mp3", "v1 comment"},
    {"ogg", "ogg", "ogg comment"},
};

// The text of the output's only comment frame with an empty description.
QString outputComment(const QString& path)
{
    const fixtures::MutagenTags m = fixtures::mutagenTags(path);
    EXPECT_TRUE(m.ok) << m.error.toStdString();
    QStringList texts;
    for (auto it = m.tags.begin(); it != m.tags.end(); ++it)
        if (it.key().startsWith(QLatin1String("COMM::")))
            texts << it.value();
    EXPECT_EQ(texts.size(), 1) << path.toStdString();
    return texts.value(0);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString findFile(const QString& dir, const QString& name)
{
    QDirIterator it(dir, {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// Converts the marked items of w's list to MP3 files named after them in out
// with the Audio Converter; true when the run ended.
bool convertMarkedToMp3(class frmMain& w, const QString& out)
{
    testsupport::ModalDriver modal;
    bool converted = false;
    modal.then([&](Form& f) {
        auto& conv = static_cast<g_frmConverter&>(f);
        conv.txtToPath->setEditText(out + "/");
        conv.cboTargetFormat->setCurrentIndex(conv.cboTargetFormat->findText("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
        conv.cboFileName->setCurrentIndex(0); // [file_name].[dest_extension]
        for (QCheckBox* b : {conv.chkPlaySound, conv.chkOpenDestFolder, conv.chkTurnOffComputer, conv.chkNoticeApp})
            b->setChecked(false);
        conv.cmdConvert_Click();
        QDeadlineTimer deadline(120000);
        while (conv.IsJobRunning() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        converted = !conv.IsJobRunning();
        f.Unload();
    });
    w.m_cMenu_Click("Audio Converter");
    return converted;
}

class SourceTagsTest : public mainwintest::MainWindowTest {};

TEST_F(SourceTagsTest, TheCommentOfEachSourceReachesTheItemAndTheConvertedMp3)
{
    const QString dir = testenv::freshDir(QStringLiteral("sourcetags"));
    const QString wav = fixtures::makeWav(dir, QStringLiteral("plain.wav"));
    // Untagged sources: no ID3v2 tag, no Xing frame.
    const QString mp3 = fixtures::encode(wav, dir + "/plain.mp3",
                                         {"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "0", "-write_xing", "0"});
    const QString ogg = fixtures::encode(wav, dir + "/plain.ogg", {"-c:a", "libvorbis"});
    ASSERT_FALSE(mp3.isEmpty());
    ASSERT_FALSE(ogg.isEmpty());
    QStringList files;
    for (const Case& c : kCases) {
        const QString file = dir + "/" + c.name + "." + c.ext;
        const fixtures::ToolResult r = fixtures::run(
            "/usr/bin/python3", {"-c", kTagger, QLatin1String(c.ext) == "ogg" ? ogg : mp3, file, c.name});
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.err.toStdString();
        files << file;
    }

    g_bCopyID3FromSource = true;
    class frmMain& w = loadMain();
    w.AddPathsToList(files);
    ASSERT_EQ(w.cGrid1->Rows(), int(std::size(kCases)));
    auto cell = [&](int row, const char* key) { return w.cGrid1->Cell(row, w.cGrid1->ColumnIndex(key)).Text(); };
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_EQ(cell(i + 1, "COL_TAG_COMMENT").toStdString(), kCases[i].comment);
    }
    // The other texts of an ID3v2.4 tag, and of an ID3v1 tag read by FFmpeg.
    EXPECT_EQ((QStringList{cell(5, "COL_TAG_TITLE"), cell(5, "COL_TAG_ARTIST"), cell(5, "COL_TAG_ALBUM"),
                           cell(5, "COL_TAG_YEAR"), cell(5, "COL_TAG_GEN"), cell(5, "COL_TAG_TRACK")}),
              (QStringList{"Titel \u00fc", "The Artist", "The Album", "2010", "Rock", "3/12"}));
    EXPECT_EQ((QStringList{cell(6, "COL_TAG_TITLE"), cell(6, "COL_TAG_YEAR"), cell(6, "COL_TAG_GEN")}),
              (QStringList{"v1 title", "1999", "Rock"}));
    // A text the ID3v2 tag lacks stays as FFmpeg reads it: the album artist stands in for the artist.
    EXPECT_EQ(cell(2, "COL_TAG_ARTIST"), "The Band");

    // Every item converted to MP3 with the Audio Converter.
    const QString out = testenv::freshDir(QStringLiteral("sourcetags-out"));
    ASSERT_TRUE(convertMarkedToMp3(w, out));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString made = findFile(out, QString::fromLatin1(c.name) + ".mp3");
        ASSERT_FALSE(made.isEmpty());
        EXPECT_EQ(outputComment(made).toStdString(), c.comment);
    }
}

// With the shipped options ("Copy the ID3 tags from source file" on), what
// the user typed on an item outlives a restart: the list keeps its record's
// tag fields, and a converted output carries them.
TEST_F(SourceTagsTest, TagsTypedOnAnItemSurviveARestartAndReachTheOutput)
{
    const QString dir = testenv::freshDir(QStringLiteral("typedtags"));
    const QString wav = fixtures::makeWav(dir, QStringLiteral("plain.wav"));
    const QString mp3 = fixtures::encode(wav, dir + "/plain.mp3",
                                         {"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "0", "-write_xing", "0"});
    ASSERT_FALSE(mp3.isEmpty());
    const QString source = dir + "/tagged.mp3";
    const fixtures::ToolResult tagged = fixtures::run("/usr/bin/python3", {"-c", kTagger, mp3, source, "v24"});
    ASSERT_TRUE(tagged.ok()) << tagged.err.toStdString();

    class frmMain& w = loadMain();
    ASSERT_TRUE(g_bCopyID3FromSource) << "the shipped option";
    const QString listPath = w.cTreeView1->SelectedNode().Key();
    w.AddPathsToList({source});
    ASSERT_EQ(w.cGrid1->Rows(), 1);
    auto cell = [](class frmMain& m, int row, const char* key) {
        return m.cGrid1->Cell(row, m.cGrid1->ColumnIndex(key)).Text();
    };
    EXPECT_EQ(cell(w, 1, "COL_TAG_TITLE"), "Titel \u00fc") << "an added file takes its own tags";

    // Song typed in the item window, OK.
    w.cGrid1->setSelectedRow(1);
    {
        g_frmItem item(&w);
        item.Load();
        item.txtTagSong->setText("Keep Me");
        item.cmdOK->click();
        EXPECT_FALSE(item.IsLoaded());
    }
    EXPECT_TRUE(QString::fromUtf8(readFile(listPath)).contains("<COL_TAG_TITLE>Keep Me</COL_TAG_TITLE>"));
    // A record of the same source that holds no tag field at all.
    const QByteArray bare = "<ITEM><Inc>0</Inc><Type>Audio</Type><Item Name>bare</Item Name><COL_FILE>"
        + source.toUtf8() + "</COL_FILE><COL_RANGE_ALL>1</COL_RANGE_ALL></ITEM>";
    QByteArray file = readFile(listPath);
    ASSERT_TRUE(file.endsWith("\r\n"));
    file.insert(file.size() - 2, bare);
    writeFile(listPath, file);

    // Exit, start again: the typed tag is there; the bare record takes the source's.
    mainwintest::discardWindows();
    class frmMain& again = loadMain();
    ASSERT_TRUE(g_bCopyID3FromSource);
    ASSERT_EQ(again.cTreeView1->SelectedNode().Key(), listPath);
    ASSERT_EQ(again.cGrid1->Rows(), 2);
    EXPECT_EQ(cell(again, 1, "COL_TAG_TITLE"), "Keep Me");
    EXPECT_EQ(cell(again, 1, "COL_TAG_ARTIST"), "The Artist");
    EXPECT_EQ(cell(again, 2, "COL_TAG_TITLE"), "Titel \u00fc");
    EXPECT_EQ(cell(again, 2, "COL_TAG_ARTIST"), "The Artist");

    // The typed item's mark toggled twice: its record keeps its bytes.
    const QByteArray record = ParseListBytes(readFile(listPath)).records.value(0).bytes;
    again.cGrid1->setSelectedRow(1);
    again.cGrid1->setSelectedCol(1);
    again.cGrid1_MouseUp(1, 0, 100, 10);
    again.cGrid1_MouseUp(1, 0, 100, 10);
    const ParsedListFile saved = ParseListBytes(readFile(listPath));
    ASSERT_EQ(saved.records.size(), 2);
    EXPECT_EQ(saved.records[0].bytes, record);
    EXPECT_TRUE(QString::fromUtf8(saved.records[1].bytes).contains("<COL_TAG_TITLE>Titel \u00fc</COL_TAG_TITLE>"))
        << "the bare record is written with the tags it showed";

    // Converted to MP3 (the first row is the one marked): the typed title.
    const QString out = testenv::freshDir(QStringLiteral("typedtags-out"));
    ASSERT_TRUE(convertMarkedToMp3(again, out));
    const QString made = findFile(out, "tagged.mp3");
    ASSERT_FALSE(made.isEmpty());
    const fixtures::MutagenTags m = fixtures::mutagenTags(made);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.tags.value("TIT2"), "Keep Me");
    EXPECT_EQ(m.tags.value("TPE1"), "The Artist");
}

} // namespace
