// This executable is built against a configuration of its own (see
// tests/CMakeLists.txt): every tool switched on and Text To Speech featured.
// The configured values reach InitAppIdentity, the main window offers all
// twelve tools, and each tool's window opens from its menu item on a list
// with marked items.
#include <QAction>
#include <QApplication>

#include "base/common/AppIdentity.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cToolbar.h"
#include "mainwindow/MainWindowFixture.h"
#include "support/AudioFixtures.h"
#include "support/CdImage.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// The menu keys of the twelve tools in the Tools submenu's order. The `windows` list below is
// indexed in parallel with this one.
const QStringList kTools{"Audio Converter", "ACM Converter", "Audio Joiner",    "Audio Splitter",
                         "Audio Analyser",  "Audio Recorder", "Audio CD Maker", "Audio CD Ripper",
                         "MP3 CD Maker",    "WMA CD Maker",   "MP3 Tags Editor", "Text To Speech"};

// Toolbar buttons are numbered from 1 to ButtonCount(). Buttons with an empty key are left out of
// the result.
QStringList barKeys(const cToolbar* bar)
{
    QStringList out;
    for (int i = 1; i <= bar->ButtonCount(); ++i)
        if (!bar->ButtonKey(i).isEmpty())
            out << bar->ButtonKey(i);
    return out;
}

// The visible items of a submenu, by key.
QStringList submenuKeys(const cMenu& menu, const QString& holder)
{
    QStringList out;
    // Only direct children of the holder item count, matched by comparing each item's parent index
    // with the holder's index.
    const int parent = menu.ItemIndex(holder);
    for (int i = 1; i <= menu.Count(); ++i)
        if (menu.ItemParent(i) == parent && !menu.IsSeparator(i) && menu.Visible(i))
            out << menu.ItemKey(i);
    return out;
}

// Finds a loaded MP3 tags editor among the top-level windows. The test handles that tool this way
// instead of through ModalDriver.
Form* openTagsEditor()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("app::g_frmMP3TagsEditor") && static_cast<Form*>(top)->IsLoaded())
            return static_cast<Form*>(top);
    return nullptr;
}

TEST(AllToolsBuild, InitAppIdentityTakesTheConfiguredValues)
{
    InitAppIdentity();
    // All fourteen switches must come out as 1 in this build's configuration.
    const int32_t switches[] = {g_lAppIncConverter, g_lAppIncJoin,      g_lAppIncSplit,        g_lAppIncMicRec,
                                g_lAppIncEditor,    g_lAppIncAudioBurner, g_lAppIncCDRipper,  g_lAppIncTagsEditor,
                                g_lAppIncMP3Burner, g_lAppIncWMABurner, g_lAppIncACMConverter, g_lAppIncItemsLists,
                                g_lAppIncTree,      g_lAppIncTTS};
    for (int32_t on : switches)
        EXPECT_EQ(on, 1);
    // The featured tool is Text To Speech, which the top toolbar shows in the test of the bars.
    EXPECT_EQ(g_sFeaturedTool, "lAppIncTTS");
    EXPECT_EQ(g_sAppTitle, "Trevanto 1.1") << "the rest of the identity as shipped";
}

class AllToolsWindowTest : public mainwintest::MainWindowTest {
protected:
    // Unloaded forms are deleted before the base teardown runs. The fake drives and the disc image
    // variable are then dropped so later tests do not see the disc.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
        m_drives.reset();
        qunsetenv("TREVANTO_CD_IMAGES");
    }
    // The main window with one drive holding a two-track disc image.
    class frmMain& loadWithDisc()
    {
        // Each track is one sector of PCM. The variable and the fake drive are set up before
        // loadMain() so the window finds the drive as it loads.
        const QString dir = testenv::freshDir(QStringLiteral("alltools-disc"));
        const QString cue = cdimage::writeBinCue(dir, "disc", {cdimage::audio(cdimage::makePcm(2352, 1)),
                                                               cdimage::audio(cdimage::makePcm(2352, 2))});
        qputenv("TREVANTO_CD_IMAGES", cue.toLocal8Bit());
        m_drives = std::make_unique<mainwintest::FakeDrives>(QStringList{cue});
        return loadMain();
    }
    // An ASSERT inside this void helper returns from the helper only; the calling test goes on.
    static void click(class frmMain& w, const QString& key)
    {
        QAction* item = w.m_cMenu->action(w.m_cMenu->ItemIndex(key));
        ASSERT_NE(item, nullptr) << key.toStdString();
        item->trigger();
    }

private:
    std::unique_ptr<mainwintest::FakeDrives> m_drives;
};

TEST_F(AllToolsWindowTest, TheToolsMenuAndTheBarsOfferEveryTool)
{
    class frmMain& w = loadMain();
    // The twelve tools come first in the Tools submenu, followed by Master Volume and Notes.
    EXPECT_EQ(submenuKeys(*w.m_cMenu, "Tools"), kTools + QStringList({"Master Volume", "Notes"}));
    // The tools bar has a button for each tool but the tags editor.
    EXPECT_EQ(barKeys(w.tlbrRecorder),
              (QStringList{"Audio Converter", "ACM Converter", "Audio Joiner", "Audio Splitter", "Audio Analyser",
                           "Audio Recorder", "Audio CD Ripper", "Audio CD Maker", "MP3 CD Maker", "WMA CD Maker",
                           "Text To Speech"}));
    // ButtonIndex is 1-based, so a value above zero means the featured button exists. Its caption
    // is the short form.
    const int featured = w.tlbrTop->ButtonIndex("Text To Speech");
    ASSERT_GT(featured, 0);
    EXPECT_EQ(w.tlbrTop->ButtonCaption(featured), "TTS");
}

TEST_F(AllToolsWindowTest, EveryToolWindowOpensFromItsMenuItem)
{
    class frmMain& w = loadWithDisc();
    const QString dir = testenv::freshDir(QStringLiteral("alltools"));
    QStringList files;
    for (const char* name : {"one.wav", "two.wav", "three.wav"})
        files << fixtures::makeWav(dir, QLatin1String(name));
    w.AddPathsToList(files);
    ASSERT_EQ(w.cGrid1->Rows(), 3);
    const int inc = w.cGrid1->ColumnIndex("Inc");
    w.cGrid1->Cell(2, inc).setIconIndex(0); // rows 1 and 3 marked
    w.cGrid1->setSelectedRow(1);
    // Records each message box and gives it the queued answer. The ripper's prompt is expected to
    // be the only box.
    testsupport::ScriptedMessages boxes;

    // MP3 CD Maker and WMA CD Maker both open the same window class.
    const QStringList windows{"app::g_frmConverter",   "app::g_frmACMConverter", "app::g_frmJoiner",
                              "app::g_frmSplitter",    "app::g_frmAudioEditor",  "app::g_frmMicRecorder",
                              "app::g_frmCDBurner",    "app::g_frmCDRipper",     "app::g_frmDataBurner3",
                              "app::g_frmDataBurner3", "app::g_frmMP3TagsEditor", "app::g_frmWaveTTS"};
    for (int t = 0; t < kTools.size(); ++t) {
        const QString key = kTools[t];
        SCOPED_TRACE(key.toStdString());
        if (key == "Audio CD Ripper") {
            // On a list the ripper points to the drive and opens it; there
            // the disc's tracks are the items.
            boxes.answer(MsgResult::OK);
            click(w, key);
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text.trimmed(), "Select the the Audio CD device to rip from.");
            ASSERT_EQ(w.cGrid1->Rows(), 2) << "the disc's tracks";
        }
        QString shown;
        // For every tool except the tags editor, the modal handler records the class of the form
        // shown and unloads it. pending() being zero proves the handler was used.
        testsupport::ModalDriver modal;
        if (key != "MP3 Tags Editor")
            modal.then([&](Form& f) {
                shown = QString::fromLatin1(f.metaObject()->className());
                f.Unload();
            });
        click(w, key);
        if (Form* editor = openTagsEditor()) {
            shown = QString::fromLatin1(editor->metaObject()->className());
            editor->Unload();
        }
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(shown, windows[t]);
        // Deletes the unloaded form before the next tool opens, so top-level window lookups cannot
        // find it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (key == "Audio CD Ripper") {
            // Back to the list for the remaining tools.
            w.cTreeView1_NodeClick(w.listsRoot().Children().Item(1));
            ASSERT_EQ(w.cGrid1->Rows(), 3);
            w.cGrid1->Cell(2, inc).setIconIndex(0);
            w.cGrid1->setSelectedRow(1);
        }
    }
    EXPECT_EQ(boxes.count(), 1) << "no other message";
}

} // namespace
