// The Audio Converter window with the real converter control: generated
// sources, one of them ranged, converted to MP3, OGG and WAV into a
// sub-folder and read back by ffprobe.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "JobFixture.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

using namespace app;
using namespace jobstest;

namespace {

class ConverterEndToEnd : public JobTest {};

} // namespace

TEST_F(ConverterEndToEnd, ThreeItemsToMp3OggAndWavIntoASubFolder)
{
    const QString src = testenv::freshDir(QStringLiteral("src"));
    const QString dest = testenv::freshDir(QStringLiteral("dest"));
    fixtures::WavSpec three;
    three.seconds = 3;
    fixtures::WavSpec six;
    six.seconds = 6;
    const QString a = fixtures::makeWav(src, "a.wav", three);
    const QString b = fixtures::makeWav(src, "b.wav", six);
    const QString c = fixtures::makeWav(src, "c.wav", three);
    ASSERT_FALSE(a.isEmpty() || b.isEmpty() || c.isEmpty());

    EndRecorder end;
    // Each target pairs a cboTargetFormat index with the extension expected on disk; tags are read
    // back for MP3 and OGG only.
    struct Target {
        int index;
        QString ext;
        bool tags;
    } targets[] = {{2, "mp3", true}, {4, "ogg", true}, {0, "wav", false}};
    for (const Target& t : targets) {
        g_frmConverter w;
        w.Load();
        w.txtToPath->setEditText(dest);           // no trailing "/": joined with one
        w.chkCreateSubFolder->setChecked(true);
        w.txtUndeForlder->setText("Job List");
        w.cboTargetFormat->setCurrentIndex(t.index);
        w.cboFileName->setCurrentIndex(0);        // [file_name].[dest_extension]
        w.chkTurnOffComputer->setChecked(false);
        w.chkOpenDestFolder->setChecked(false);
        w.chkPlaySound->setChecked(false);
        w.chkNoticeApp->setChecked(false);
        w.chkOverWrite->setChecked(true);
        ItemSpec ia;
        ia.name = "a.wav";
        ia.file = a;
        ia.time = "00:00:03";
        // Templates are expanded per row: [TRACK_NUM] becomes 1, 2 and 3 in row order and
        // [ITEM_NAME] becomes the row's name. So c.wav gets the title "Title 3" and the album
        // "c.wav".
        ia.tags = {{"COL_TAG_TITLE", "Title [TRACK_NUM]"}, {"COL_TAG_ARTIST", "The Artist"},
                   {"COL_TAG_ALBUM", "[ITEM_NAME]"}, {"COL_TAG_TRACK", "[TRACK_NUM]"}};
        addItem(*w.cGrid1, ia);
        ItemSpec ib = ia;
        ib.name = "b.wav";
        ib.file = b;
        ib.time = "00:00:06";
        // rangeAll "0" turns the range on: 3 seconds starting at second 2 of the 6-second b.wav.
        // That is why every output lasts 3 seconds, as the duration check expects.
        ib.rangeAll = "0";
        ib.rangeStart = "2";
        ib.rangeLength = "3";
        addItem(*w.cGrid1, ib);
        ItemSpec ic = ia;
        ic.name = "c.wav";
        ic.file = c;
        addItem(*w.cGrid1, ic);

        // The run goes on after the click returns; waitFor polls until the job stops and names the
        // format if it never does.
        w.cmdConvert_Click();
        ASSERT_TRUE(waitFor([&] { return !w.IsJobRunning(); })) << t.ext.toStdString();
        EXPECT_FALSE(w.run().hadErrors()) << w.logText().toStdString();
        EXPECT_EQ(w.Caption(), "Done.");
        int track = 1;
        for (const char* name : {"a", "b", "c"}) {
            const QString out = dest + "/Job List/" + name + "." + t.ext;
            const fixtures::Probe p = fixtures::probe(out);
            ASSERT_TRUE(p.ok) << out.toStdString() << " " << p.error.toStdString();
            EXPECT_NEAR(p.duration, 3.0, 0.1) << out.toStdString();
            if (t.tags) {
                EXPECT_EQ(p.tags.value("title"), QStringLiteral("Title %1").arg(track)) << out.toStdString();
                EXPECT_EQ(p.tags.value("artist"), "The Artist") << out.toStdString();
                EXPECT_EQ(p.tags.value("album"), QString::fromLatin1(name) + ".wav") << out.toStdString();
                // Only the leading number is compared, so any text after it in the track tag does
                // not fail the check.
                EXPECT_TRUE(p.tags.value("track").startsWith(QString::number(track))) << out.toStdString();
            }
            ++track;
        }
        w.Unload();
    }
    // With the sub-folder on, nothing may land directly in dest, hidden files included.
    EXPECT_EQ(QDir(dest).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // 9 is 3 sources times 3 formats, each format with its own extension.
    EXPECT_EQ(QDir(dest + "/Job List").entryList(QDir::Files | QDir::Hidden).size(), 9);
}

TEST_F(ConverterEndToEnd, AnItemNamedWithPathPartsLandsInsideTheDestination)
{
    const QString src = testenv::freshDir(QStringLiteral("src"));
    const QString root = testenv::freshDir(QStringLiteral("root"));
    // dest ends in "/", so the expected file name is appended to it directly.
    const QString dest = root + "/out/";
    fixtures::WavSpec one;
    one.seconds = 1;
    const QString a = fixtures::makeWav(src, "a.wav", one);
    EndRecorder end;
    g_frmConverter w;
    w.Load();
    w.txtToPath->setEditText(dest);
    // Index 0 is WAV, so the output ends in .wav.
    w.cboTargetFormat->setCurrentIndex(0);
    w.cboFileName->setEditable(true);
    w.cboFileName->setEditText("[item_name].[dest_extension]");
    w.chkTurnOffComputer->setChecked(false);
    w.chkOpenDestFolder->setChecked(false);
    w.chkPlaySound->setChecked(false);
    w.chkNoticeApp->setChecked(false);
    ItemSpec s;
    // With the [item_name] pattern the slashes in this name become dashes, giving "..-evil-x.wav"
    // inside dest.
    s.name = "../evil/x";
    s.file = a;
    s.time = "00:00:01";
    addItem(*w.cGrid1, s);
    w.cmdConvert_Click();
    ASSERT_TRUE(waitFor([&] { return !w.IsJobRunning(); }));
    EXPECT_FALSE(w.run().hadErrors()) << w.logText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(dest + "..-evil-x.wav"));
    // root holds only out, so nothing was written to root/evil or anywhere else beside it.
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"out"}));
    w.Unload();
}
