// The Audio Analyser launched on the real main window's selected row: the
// frames after opening, a dragged selection, Save Selection cutting exactly
// that span, Add Selection adding it to the list, an MP3 item converted
// first, and a conversion that is aborted or fails opening nothing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "gui/common/MainWindowHost.h"
#include "StudioFixture.h"
#include "base/common/AppPaths.h"
#include "components/editor/cAudioEditor.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cToolbar.h"
#include "gui/studio/StudioToolsLaunch.h"
#include "gui/studio/g_frmAudioEditor.h"
#include "jobs/JobFixture.h"
#include "support/AudioFixtures.h"
#include "support/CappedChild.h"
#include "support/ScriptedMessages.h"

#include <cerrno>
#include <cstring>

using namespace app;
using studiotest::waitFor;

namespace {

// Builds a synthetic mouse event at column x, halfway down the widget, and delivers it at once
// with sendEvent, so the widget has handled it by the time this returns. Callers give the button
// that changed and the buttons held after the change, as Qt's press, move and release events
// expect.
void sendMouse(QWidget& w, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local(x, w.height() / 2);
    QMouseEvent e(type, local, w.mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// A press, one move and a release. The move names no changed button but still holds the left one,
// and the release holds none. This is the sequence the editor reads as a drag selection from fromX
// to toX.
void drag(QWidget& w, int fromX, int toX)
{
    sendMouse(w, QEvent::MouseButtonPress, fromX, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, toX, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, toX, Qt::LeftButton, Qt::NoButton);
}

// The pixel column of the editor whose frame lies at that millisecond; -1 when none does.
int columnAtMs(cAudioEditor& editor, int ms)
{
    // Scans every column up to and including width and returns the first whose frame maps exactly
    // to ms. An exact match exists only when a column boundary falls on that millisecond, which is
    // why the tests use toneForEditor.
    for (int x = 0; x <= editor.width(); ++x)
        if (editor.msOfFrame(editor.frameAtX(x)) == ms)
            return x;
    return -1;
}

void clickToolbar(class g_frmAudioEditor& w, const QString& key)
{
    // Looks up the button's index by its key and calls the form's click handler directly, so the
    // button's position in the toolbar does not matter to the test.
    w.tlbrList_ButtonClick(w.tlbrList->ButtonIndex(key));
}

class AnalyserTest : public studiotest::StudioTest {
protected:
    // A tone whose length puts 441 frames (10 ms) under each column of the editor.
    QString toneForEditor()
    {
        // A throwaway editor window, made only to read the editor control's width before the tone
        // is written.
        class g_frmAudioEditor probe;
        fixtures::WavSpec spec;
        // At 44100 frames a second, width/100 seconds gives 441 frames per column. For a width of
        // 400 that is 4 s, or 176400 frames, and column 100 then starts exactly at frame 44100,
        // which is 1000 ms.
        spec.seconds = probe.cAudioEditor1->width() / 100.0;
        spec.frequency = 330;
        return fixtures::makeWav(dir, QStringLiteral("tone.wav"), spec);
    }
    // The analyser's temporary conversion target in the program folder. The tests seed it with a
    // stale file to show it is replaced or removed.
    QString tmpEditor() const { return ProgramFolder() + QStringLiteral("/tmpeditor.wav"); }
};

} // namespace

TEST_F(AnalyserTest, OpensTheSelectedWavSelectsSavesAndAddsTheSelection)
{
    // The tone must be long enough to hold the 3500 ms end of the selection; the frame check below
    // enforces that, since 3.5 s × 44100 = 154350.
    const QString wav = toneForEditor();
    ASSERT_FALSE(wav.isEmpty());
    const QString other = fixtures::makeWav(dir, QStringLiteral("other.wav"));
    class frmMain& main = mainWithFiles({other, wav});
    ASSERT_EQ(main.cGrid1->Rows(), 2);
    // Rows are counted from 1, so this is the second file. The analyser follows the selected row
    // even though no row is marked.
    main.cGrid1->setSelectedRow(2); // the selected row, not marked
    const qint64 frames = fixtures::decodedFrames(wav);
    ASSERT_GT(frames, 154350);
    const QString part = dir + QStringLiteral("/part.wav");
    const QString added = dir + QStringLiteral("/added.wav");

    bool ran = false;
    // The action runs once the analyser is shown modally. It never closes the window itself: the
    // Add Selection click at its end is what ends the modal run, as the checks after
    // LaunchAudioAnalyser rely on.
    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<class g_frmAudioEditor&>(f);
        ran = true;
        EXPECT_EQ(w.objectName(), "g_frmAudioEditor");
        EXPECT_EQ(w.Caption(), cell(main, 2, "Item Name"));
        EXPECT_EQ(w.txtWavFile->text(), wav);
        // The file is read after the window opens, so the labels are checked only once the length
        // label has been filled.
        ASSERT_TRUE(waitFor([&] { return !w.lblLength->text().isEmpty(); }));
        EXPECT_EQ(w.lblInfoSamples->text(), "44100");
        EXPECT_EQ(w.lblInfoBits->text(), "16");
        EXPECT_EQ(w.lblInfoChannels->text(), "2");
        EXPECT_EQ(w.lblNumOfSamples->text(), QString::number(frames));
        EXPECT_EQ(w.lblSamplesStart->text(), "0");
        EXPECT_EQ(w.lblSamplesEnd->text(), QString::number(frames));
        const int seconds = int(frames / 44100);
        // The length label shows whole seconds cut down from the frame count. The expected text
        // puts one digit after "0:00:0", so it holds only for tones shorter than ten seconds.
        EXPECT_EQ(w.lblLength->text(), "0:00:0" + QString::number(seconds));
        EXPECT_EQ(w.lblTimeStart->text(), "0 ms [0:00:00]");
        EXPECT_EQ(w.lblTimeEnd->text(), QString::number(seconds * 1000) + " ms [0:00:0" + QString::number(seconds) + "]");
        EXPECT_EQ(w.lblSelectedTime->text(), w.lblTimeEnd->text());

        // With 441 frames per column, 1000 ms and 3500 ms fall on column boundaries (frames 44100
        // and 154350), so both columns are found.
        const int from = columnAtMs(*w.cAudioEditor1, 1000);
        const int to = columnAtMs(*w.cAudioEditor1, 3500);
        ASSERT_GE(from, 0);
        ASSERT_GE(to, 0);
        drag(*w.cAudioEditor1, from, to);
        // The drag selects frames 44100 to 154350. The times show 3.5 s as 4 and 2.5 s as 2, which
        // is rounding half to even.
        EXPECT_EQ(w.lblSamplesStart->text(), "44100");
        EXPECT_EQ(w.lblSamplesEnd->text(), "154350");
        EXPECT_EQ(w.lblTimeStart->text(), "1000 ms [0:00:01]");
        EXPECT_EQ(w.lblTimeEnd->text(), "3500 ms [0:00:04]");
        EXPECT_EQ(w.lblSelectedTime->text(), "2500 ms [0:00:02]");

        // Save Selection writes exactly the selected frames.
        dialogs.queueFiles(QStringList{part});
        // The file dialog's answer is queued before the click, because the save asks for a path
        // synchronously inside the handler.
        clickToolbar(w, "Save Selection");
        ASSERT_FALSE(dialogs.fileRequests().empty());
        EXPECT_EQ(dialogs.fileRequests().back().title, "Save Selection As");
        // A finished toolbar save leaves the progress bar at 100 and gives back both the button
        // and the toolbar entry.
        EXPECT_EQ(w.prgCurrnet->Value(), 100);
        EXPECT_TRUE(w.cmdAddSelection->isEnabled());
        EXPECT_TRUE(w.tlbrList->ButtonEnabled("Save Selection"));
        EXPECT_TRUE(w.IsLoaded()) << "the toolbar's save keeps the window";

        // Add Selection saves once more and adds that file to the list.
        dialogs.queueFiles(QStringList{added});
        w.cmdAddSelection->click();
    });
    LaunchAudioAnalyser(mainWindowHost());
    ASSERT_TRUE(ran);
    EXPECT_FALSE(AudioEditorExists()) << "a window that was shown is gone after it closed";

    const QByteArray source = fixtures::decodePcm16(wav);
    // Each frame of 16-bit stereo takes 4 bytes. The expected cut therefore starts at byte 44100×4
    // and spans 154350−44100 = 110250 frames.
    const QByteArray expected = source.mid(44100 * 4, 110250 * 4);
    EXPECT_EQ(fixtures::decodedFrames(part), 110250);
    EXPECT_TRUE(fixtures::decodePcm16(part) == expected) << "the span of the source, sample for sample";
    EXPECT_TRUE(fixtures::decodePcm16(added) == expected);

    // The added file becomes a third row and is written to the list file, so it persists beyond
    // the grid.
    ASSERT_EQ(main.cGrid1->Rows(), 3);
    EXPECT_EQ(cell(main, 3, "COL_FILE"), added);
    EXPECT_TRUE(listFileText(main).contains(added)) << "the list file was saved with the new item";
}

TEST_F(AnalyserTest, AnMp3ItemIsConvertedIntoTheTemporaryFileAndOpened)
{
    fixtures::WavSpec spec;
    spec.seconds = 2;
    spec.sampleRate = 44100;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("src.wav"), spec);
    // An MP3 of the two-second tone. ASSERT_FALSE below stops the test when the encoder is not
    // available.
    const QString mp3 = fixtures::encode(wav, dir + QStringLiteral("/song.mp3"), {"-c:a", "libmp3lame", "-b:a", "128k"});
    ASSERT_FALSE(mp3.isEmpty());
    class frmMain& main = mainWithFiles({mp3});
    main.cGrid1->setSelectedRow(1);
    // A temporary file of an earlier item: one second of 8 kHz mono.
    fixtures::WavSpec stale;
    stale.sampleRate = 8000;
    stale.channels = 1;
    // A stale file at the conversion target with a different rate and channel count. A shown rate
    // other than 8000 proves the conversion replaced it.
    ASSERT_TRUE(fixtures::writeWav(tmpEditor(), stale));

    QString shownFile;
    QString samples, length;
    // The actions run in the order the windows open. The conversion window comes first and is left
    // to finish on its own; the second action reads the analyser's labels and exits.
    Form::queueModalAction([&](Form& f) { EXPECT_EQ(f.objectName(), "g_frmAudioEditorProc"); });
    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<class g_frmAudioEditor&>(f);
        ASSERT_TRUE(waitFor([&] { return !w.lblLength->text().isEmpty(); }));
        shownFile = w.txtWavFile->text();
        samples = w.lblInfoSamples->text();
        length = w.lblLength->text();
        w.cmdExit->click();
    });
    // Unlike the other tests this goes through the main menu, whose gate must let the selected row
    // through to the launch.
    main.m_cMenu_Click("Audio Analyser"); // through the menu: the gate passes a marked row
    EXPECT_EQ(shownFile, tmpEditor());
    const fixtures::Probe p = fixtures::probe(tmpEditor());
    EXPECT_EQ(p.formatName, "wav");
    EXPECT_EQ(samples, QString::number(p.sampleRate));
    EXPECT_NE(p.sampleRate, 8000) << "not the stale file";
    // Two seconds of the MP3's sound; the stale file held one second.
    EXPECT_EQ(length, "0:00:02") << "the MP3's sound, not the stale file's";
    EXPECT_NEAR(p.duration, 2.0, 0.1);
}

TEST_F(AnalyserTest, AnAbortedOrFailedConversionOpensNothingAndTheHiddenWindowIsReused)
{
    const QString item = dir + QStringLiteral("/voice.ogg");
    fixtures::encode(fixtures::makeWav(dir, QStringLiteral("v.wav")), item, {"-c:a", "libvorbis"});
    const QString wav = fixtures::makeWav(dir, QStringLiteral("plain.WAV"));
    class frmMain& main = mainWithFiles({item, wav});
    ASSERT_EQ(main.cGrid1->Rows(), 2);

    jobstest::ScriptedConverter* conv = nullptr;
    std::deque<jobstest::Outcome> script;
    // Each conversion window gets a new scripted converter. The lambda copies script when the
    // converter is made, so changing script before a launch scripts that launch. conv points at
    // the latest converter.
    g_frmAudioEditorProc::setConverterFactory([&] {
        auto c = std::make_unique<jobstest::ScriptedConverter>();
        c->script = script;
        conv = c.get();
        return std::unique_ptr<IAudioConverter>(std::move(c));
    });

    // Aborted: the stale temporary file is gone and the analyser stays hidden.
    ASSERT_TRUE(fixtures::writeWav(tmpEditor(), fixtures::WavSpec{}));
    main.cGrid1->setSelectedRow(1);
    // Hold keeps the conversion running until the test acts, so the abort lands mid-conversion.
    script = {jobstest::Outcome{jobstest::Outcome::Hold}};
    Form::queueModalAction([&](Form& f) {
        auto& proc = static_cast<class g_frmAudioEditorProc&>(f);
        // Waits until the converter is actually holding; clicking Abort earlier could race the
        // start of the conversion.
        ASSERT_TRUE(waitFor([&] { return conv && conv->holding; }));
        proc.cmdAbort->click();
    });
    LaunchAudioAnalyser(mainWindowHost());
    EXPECT_FALSE(QFile::exists(tmpEditor())) << "deleted before the conversion";
    ASSERT_TRUE(AudioEditorExists());
    // The analyser form stays loaded but hidden after the abort. Its address is kept to show that
    // the next launches reuse the same object.
    class g_frmAudioEditor* hidden = &g_frmAudioEditor();
    EXPECT_TRUE(hidden->IsLoaded());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(hidden->txtWavFile->text().isEmpty()) << "nothing was opened";
    EXPECT_TRUE(main.g_bAbortedAudioEditor);
    // The toolbar's button count is recorded here and compared on the last launch, where the
    // existing comment says the load did not run again.
    const int buttons = hidden->tlbrList->ButtonCount();
    EXPECT_EQ(buttons, 10);

    // Failed: the conversion window shows the error until closed; the user is told why.
    script = {jobstest::Outcome{jobstest::Outcome::Error, 7, "Cannot decode"}};
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    Form::queueModalAction([&](Form& f) {
        auto& proc = static_cast<class g_frmAudioEditorProc&>(f);
        // The conversion window stays open after the error, so the action waits for the conversion
        // to end and then closes it by hand.
        ASSERT_TRUE(waitFor([&] { return !proc.IsConverting(); }));
        proc.close();
    });
    LaunchAudioAnalyser(mainWindowHost());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The item \"" + cell(main, 1, "Item Name")
                                     + "\" could not be prepared for the Audio Analyser: Cannot decode(7)");
    EXPECT_EQ(&g_frmAudioEditor(), hidden) << "the hidden window is reused";
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(hidden->txtWavFile->text().isEmpty());

    // A WAV item (any case of the extension) opens in the reused window, whose load did not run again.
    main.cGrid1->setSelectedRow(2);
    bool shown = false;
    Form::queueModalAction([&](Form& f) {
        // Records whether the shown form is the reused hidden one, instead of asserting inside the
        // action.
        shown = &f == hidden;
        EXPECT_EQ(static_cast<class g_frmAudioEditor&>(f).txtWavFile->text(), wav);
        EXPECT_EQ(static_cast<class g_frmAudioEditor&>(f).tlbrList->ButtonCount(), buttons);
        f.close();
    });
    LaunchAudioAnalyser(mainWindowHost());
    EXPECT_TRUE(shown);
    // After this launch the window was shown and closed, and unlike the hidden one it is gone.
    EXPECT_FALSE(AudioEditorExists());
}

TEST_F(AnalyserTest, AddSelectionAddsOnlyAFinishedSaveToAList)
{
    const QString wav = fixtures::makeWav(dir, QStringLiteral("tone.wav"));
    class frmMain& main = mainWithFiles({wav});
    main.cGrid1->setSelectedRow(1);
    testsupport::ScriptedMessages boxes;

    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<class g_frmAudioEditor&>(f);
        ASSERT_TRUE(waitFor([&] { return !w.lblLength->text().isEmpty(); }));

        // Cancelled save: nothing added, the window stays.
        dialogs.queueFiles(std::nullopt);
        w.cmdAddSelection->click();
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(main.cGrid1->Rows(), 1);

        // A save that fails: told why, nothing added, the window stays.
        boxes.answer(MsgResult::OK);
        // A path in a folder that does not exist, so the save fails after the dialog.
        dialogs.queueFiles(QStringList{dir + QStringLiteral("/no/such/folder/x.wav")});
        w.cmdAddSelection->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith("The selection was not saved, so it was not added to the list: "))
            << boxes.last().text.toStdString();
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(main.cGrid1->Rows(), 1);
        EXPECT_TRUE(w.cmdAddSelection->isEnabled());
        EXPECT_TRUE(w.tlbrList->ButtonEnabled("Save Selection")) << "an error gives back both ways to save";

        // With the lists root selected: which list to select.
        main.listsRoot().setSelected(true);
        boxes.answer(MsgResult::OK);
        w.cmdAddSelection->click();
        EXPECT_EQ(boxes.last().text,
                  "Select the items list to add the selection to: one of the lists under \"Items Lists\".");
        main.listsRoot().Children().Item(1).setSelected(true);

        // The analysed file gone: not found, no dialog.
        const QString kept = w.txtWavFile->text();
        // The checked path is the text box, so pointing it at a missing file tests the existence
        // check without touching the real file. The original text is put back afterwards.
        w.txtWavFile->setText(dir + QStringLiteral("/gone.wav"));
        boxes.answer(MsgResult::OK);
        w.cmdAddSelection->click();
        EXPECT_EQ(boxes.last().text, "The file:" + dir + "/gone.wav was not found.");
        EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
        w.txtWavFile->setText(kept);
        // Three boxes: the failed save, the root, and the missing file. The cancelled save showed
        // none.
        EXPECT_EQ(boxes.count(), 3);
        EXPECT_TRUE(w.IsLoaded());
        w.cmdExit->click();
    });
    LaunchAudioAnalyser(mainWindowHost());
    EXPECT_EQ(main.cGrid1->Rows(), 1);
    EXPECT_FALSE(listFileText(main).contains("x.wav"));
}

// The toolbar's "Save As" while the disk is full (a file-size cap in a child
// process): the user is told why, no file is left, and both ways to save come
// back, so the same click saves once there is room.
TEST_F(AnalyserTest, AToolbarSaveOnAFullDiskSaysWhyAndComesBack)
{
    // The test is run once for each listed cap. A true result ends this run; the body runs only
    // where the call returns false.
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("tone.wav"));
    class frmMain& main = mainWithFiles({wav});
    main.cGrid1->setSelectedRow(1);
    const QString part = dir + QStringLiteral("/part.wav");
    testsupport::ScriptedMessages boxes;
    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<class g_frmAudioEditor&>(f);
        ASSERT_TRUE(waitFor([&] { return !w.lblLength->text().isEmpty(); }));
        boxes.answer(MsgResult::OK);
        dialogs.queueFiles(QStringList{part});
        {
            // The cap is scoped to the first click alone. When the block ends it is lifted, so the
            // second save below runs without it.
            testenv::FileSizeCap full(testenv::childFileSizeCap());
            clickToolbar(w, "Save Selection");
        }
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith("The selection was not saved: ")) << boxes.last().text.toStdString();
        // A write past the file-size limit fails with EFBIG, and the box carries the system's text
        // for that error.
        EXPECT_TRUE(boxes.last().text.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"tone.wav"}) << "no file is left";
        EXPECT_TRUE(w.tlbrList->ButtonEnabled("Save Selection"));
        EXPECT_TRUE(w.cmdAddSelection->isEnabled());

        dialogs.queueFiles(QStringList{part});
        clickToolbar(w, "Save Selection");
        // Still one box: the second save succeeds, and the output holds all the frames because no
        // selection was dragged.
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(fixtures::decodedFrames(part), fixtures::decodedFrames(wav));
        w.cmdExit->click();
    });
    LaunchAudioAnalyser(mainWindowHost());
}

TEST_F(AnalyserTest, ClosingTheWindowDuringAddSelectionsSaveAddsNothing)
{
    fixtures::WavSpec spec;
    spec.seconds = 120;
    // Two minutes of sound, so the save is long enough to report progress below 100 before it
    // ends.
    const QString wav = fixtures::makeWav(dir, QStringLiteral("long.wav"), spec);
    class frmMain& main = mainWithFiles({wav});
    main.cGrid1->setSelectedRow(1);
    const QString out = dir + QStringLiteral("/cut.wav");
    bool closedMidSave = false;
    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<class g_frmAudioEditor&>(f);
        ASSERT_TRUE(waitFor([&] { return !w.lblLength->text().isEmpty(); }));
        // The connection is tied to ctx, so it is dropped when ctx goes out of scope at the end of
        // the action.
        QObject ctx;
        QObject::connect(w.cAudioEditor1, &cAudioEditor::Progress, &ctx, [&](int percent) {
            // Closes only on the first partial report, so the save is still under way when the
            // window goes.
            if (percent < 100 && !closedMidSave) {
                closedMidSave = true;
                w.close();
            }
        });
        dialogs.queueFiles(QStringList{out});
        w.cmdAddSelection->click();
    });
    LaunchAudioAnalyser(mainWindowHost());
    EXPECT_TRUE(closedMidSave);
    EXPECT_FALSE(AudioEditorExists());
    // The interrupted save leaves no output file and no new row.
    EXPECT_EQ(main.cGrid1->Rows(), 1) << "an unfinished save is not added";
    EXPECT_FALSE(QFile::exists(out));
}
