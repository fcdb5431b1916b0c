// Text To Speech with the real speech control (espeak-ng; the spoken sound
// goes to SDL's disk device), the real one-file conversion and the real main
// window: the lists and the stored format and voice, Clear Text, the word
// highlight, Save As to WAV and MP3, and Add to Items List.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <cstdlib>

#include "gui/common/MainWindowHost.h"
#include "StudioFixture.h"
#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/PathHelpers.h"
#include "base/common/UserSettings.h"
#include "base/jobs/JobRules.h"
#include "components/tts/cWaveTTS.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cTabControl.h"
#include "components/winctl/cTreeView.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/g_frmAudioProp.h"
#include "gui/studio/StudioToolsLaunch.h"
#include "gui/studio/g_frmWaveTTS.h"
#include "support/AudioFixtures.h"
#include "support/ScriptedMessages.h"

using namespace app;
using studiotest::waitFor;

namespace {

// The loudest sample of a file's first stream, decoded by ffmpeg.
int peakOf(const QString& path)
{
    const QByteArray pcm = fixtures::decodePcm16(path);
    int peak = 0;
    // The PCM is read as pairs of bytes, low byte first, each pair made into a signed 16-bit
    // sample; a trailing odd byte is skipped by the i + 1 bound. For example, the bytes 0x00, 0x80
    // give -32768, so the peak becomes 32768, which an int holds.
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
        peak = std::max(peak, std::abs(int(qint16(quint16(uint8_t(pcm[i])) | quint16(uint8_t(pcm[i + 1])) << 8))));
    return peak;
}

// Each test gets its own file for SDL's disk audio device, inside the fixture's dir; TearDown puts
// back the value the test main set.
class SpeechWindowTest : public studiotest::StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        // Kept so TearDown can restore the environment for the tests that run after this one.
        m_diskAudioFile = qgetenv("SDL_DISKAUDIOFILE");
        // The speech control's spoken sound is written here rather than to a real device.
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir + QStringLiteral("/spoken.raw")));
    }
    void TearDown() override
    {
        // Drops the fixed clock that a test may have set, so later tests get the real time again.
        setJobClock({});
        // The test main's file for every other test.
        qputenv("SDL_DISKAUDIOFILE", m_diskAudioFile);
        StudioTest::TearDown();
    }
    QByteArray m_diskAudioFile;
    // Reads a key of the TTS section from the user settings stored under the product name; the
    // Load and Unload checks compare against it.
    static QString stored(const char* key) { return UserSettings::get(g_sProductName, "TTS", key); }
    // The temporary speech file in the program folder; tests check that it does not exist to show
    // that nothing was spoken into a file.
    static QString tmpTts() { return ProgramFolder() + QStringLiteral("/tmptts.wav"); }
    // Matches on the first three letters of the target list's text. The loop does not stop at a
    // match, so if several items match, the last one stays selected.
    static void pickTarget(g_frmWaveTTS& w, const char* first3)
    {
        for (int i = 0; i < w.cboTargetFormat->count(); ++i)
            if (w.cboTargetFormat->itemText(i).startsWith(QLatin1String(first3)))
                w.cboTargetFormat->setCurrentIndex(i);
    }
};

} // namespace

TEST_F(SpeechWindowTest, LoadFillsTheListsAndKeepsOnlyAFormatTheControlStillOffers)
{
    loadMain();
    // A format the speech control does not offer, to see how Load treats an unknown stored value.
    ASSERT_TRUE(UserSettings::save(g_sProductName, "TTS", "Format", "SAFT99kHz16BitMono"));
    {
        g_frmWaveTTS w(&frmMain());
        w.Load();
        EXPECT_EQ(w.cboVoices->count(), w.cWaveTTS1->GetVoiceCount());
        // At least three voices are needed, because voice index 2 is chosen below and must be
        // found again on reload.
        ASSERT_GT(w.cboVoices->count(), 2);
        EXPECT_EQ(w.cboVoices->currentIndex(), 0) << "no stored voice: the first";
        EXPECT_EQ(w.cboAudioOutputs->count(), w.cWaveTTS1->GetOutputCount());
        EXPECT_GT(w.cboFormats->count(), 10);
        // With no match, the list is left with nothing selected instead of falling back to an
        // item.
        EXPECT_EQ(w.cboFormats->currentIndex(), -1) << "the stored format is not offered";
        // Each format item carries its rate in kHz as data, here 22 for the 22 kHz format.
        EXPECT_EQ(w.cboFormats->itemData(w.cboFormats->findText("SAFT22kHz16BitMono")).toInt(), 22);
        EXPECT_EQ(w.sldVolume->Value(), 50);
        EXPECT_EQ(w.sldVolume->Max(), 100);
        EXPECT_EQ(w.sldRate->Value(), 0);
        EXPECT_EQ(w.sldRate->Min(), -10);
        EXPECT_EQ(w.lblValumeVal->text(), "50");
        EXPECT_EQ(w.lblRateVal->text(), "0");
        // The value label follows the slider as it moves.
        w.sldRate->setValue(-4);
        EXPECT_EQ(w.lblRateVal->text(), "-4");
        EXPECT_EQ(w.txtSpeak->toPlainText(), "This sample shows you how to use the 'Text To Speech'.");
        EXPECT_TRUE(w.lblClearText->isEnabled());
        EXPECT_EQ(w.cboTargetFormat->count(), 6);
        EXPECT_EQ(frmOptions().cboTargetFormat->currentIndex(), -1) << "a fresh installation";
        EXPECT_EQ(w.cboTargetFormat->currentIndex(), 0) << "no default target: the first, WAV";
        // A non-first voice, so the reload below can prove that Unload stored it.
        w.cboVoices->setCurrentIndex(2);
        // Unload runs inside the scope so the settings are written before they are read below.
        EXPECT_TRUE(w.Unload());
    }
    // The unselected format is saved as an empty string, not as the unknown one.
    EXPECT_EQ(stored("Format"), "") << "the missing format is stored as none";
    const QString voice = stored("Voice");
    EXPECT_FALSE(voice.isEmpty());

    // This time the stored format is offered, so it must be selected on Load.
    ASSERT_TRUE(UserSettings::save(g_sProductName, "TTS", "Format", "SAFT16kHz8BitStereo"));
    // A default target set in Options overrides the first-item fallback seen above.
    frmOptions().cboTargetFormat->setCurrentIndex(2);
    g_frmWaveTTS w(&frmMain());
    w.Load();
    EXPECT_EQ(w.cboTargetFormat->currentIndex(), 2) << "the Options window's default target";
    EXPECT_EQ(w.cboFormats->currentText(), "SAFT16kHz8BitStereo");
    EXPECT_EQ(w.cboVoices->currentIndex(), 2);
    EXPECT_EQ(w.cboVoices->currentText(), voice);
    w.Unload();
}

TEST_F(SpeechWindowTest, ClearTextAsksFirstAndTheLinkFollowsTheText)
{
    loadMain();
    g_frmWaveTTS w(&frmMain());
    w.Load();
    testsupport::ScriptedMessages boxes;
    // No keeps the text; the next click answers Yes and the box is emptied.
    boxes.answer(MsgResult::No);
    w.lblClearText_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "This action will clear the Text-Box, continue?");
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_FALSE(w.txtSpeak->toPlainText().isEmpty());

    boxes.answer(MsgResult::Yes);
    w.lblClearText_Click();
    EXPECT_TRUE(w.txtSpeak->toPlainText().isEmpty());
    // The Clear Text link is disabled while the box is empty and enabled again as soon as text is
    // typed.
    EXPECT_FALSE(w.lblClearText->isEnabled());
    w.txtSpeak->insertPlainText("x");
    EXPECT_TRUE(w.lblClearText->isEnabled());
    w.Unload();
}

TEST_F(SpeechWindowTest, TheSpokenWordIsHighlightedAlsoInTextBeyondAscii)
{
    loadMain();
    g_frmWaveTTS w(&frmMain());
    w.Load();
    // Mixes non-ASCII letters and a character outside the Basic Multilingual Plane, which takes
    // two UTF-16 code units, so word positions after it must not be shifted by one.
    const QString text = QStringLiteral("Grüße aus Köln \U0001D11E schön");
    w.txtSpeak->setPlainText(text);
    QStringList selected;
    bool done = false;
    // The connections are tied to ctx, so they end when ctx leaves scope, before the window is
    // unloaded.
    QObject ctx;
    // After the window's own handler: what the text box shows selected.
    QObject::connect(w.cWaveTTS1, &cWaveTTS::WordPosition, &ctx,
                     [&](qint32, qint32) { selected << w.txtSpeak->textCursor().selectedText(); });
    QObject::connect(w.cWaveTTS1, &cWaveTTS::SpeakDone, &ctx, [&] { done = true; });
    w.cmdSay->click();
    // waitFor polls until SpeakDone has fired or it gives up.
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_GE(selected.size(), 4);
    EXPECT_EQ(selected.first(), "Grüße");
    EXPECT_TRUE(selected.contains("Köln"));
    EXPECT_EQ(selected.last(), "schön");
    // When speaking ends, the whole text is selected rather than the last word.
    EXPECT_EQ(w.txtSpeak->textCursor().selectedText(), text) << "the whole text at the end";
    w.Unload();
}

TEST_F(SpeechWindowTest, SaveAsWritesSpeechInTheTargetFormatAndCancelSpeaksNothing)
{
    loadMain();
    g_frmWaveTTS w(&frmMain());
    w.Load();
    w.txtSpeak->setPlainText("Testing one two three, the speech goes into a file.");

    // Cancelled: nothing is spoken or converted.
    QFile::remove(tmpTts());
    pickTarget(w, "WMA");
    // No file is given, which cancels the Save As dialog.
    dialogs.queueFiles(std::nullopt);
    w.cmdSaveAs->click();
    ASSERT_EQ(dialogs.fileRequests().size(), 1u);
    const FileDialogRequest& asked = dialogs.fileRequests().back();
    EXPECT_EQ(asked.title, "Save As");
    // The dialog's suffix and filter follow the chosen target, WMA here.
    EXPECT_EQ(asked.defaultSuffix, "wma");
    EXPECT_EQ(asked.nameFilters, QStringList{"Audio Files (*.wma)"});
    EXPECT_FALSE(QFile::exists(tmpTts()));
    // Cancelling must not open the audio editor or leave a temporary speech file.
    EXPECT_FALSE(g_frmAudioEditorProc().IsLoaded());

    struct Case {
        const char* target;
        const char* file;
        const char* format;
    } cases[] = {{"WAV", "speech.wav", "wav"}, {"MP3", "speech.mp3", "mp3"}};
    for (const Case& c : cases) {
        pickTarget(w, c.target);
        const QString out = dir + "/" + c.file;
        dialogs.queueFiles(QStringList{out});
        w.cmdSaveAs->click();
        // Each saved file is probed with ffmpeg, which checks its container name and duration.
        const fixtures::Probe p = fixtures::probe(out);
        EXPECT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(p.formatName, c.format);
        EXPECT_GT(p.duration, 1.5) << c.file;
        // A peak above 3000 rules out a file that has the right length but only silence.
        EXPECT_GT(peakOf(out), 3000) << c.file << " is not silent";
        EXPECT_TRUE(w.IsLoaded()) << "the window stays open";
    }
    w.Unload();
}

TEST_F(SpeechWindowTest, AddCreatesTheNamedFileAndItsRowThenCloses)
{
    class frmMain& main = loadMain();
    // A fixed clock makes the generated file names predictable: time first, then date.
    const QDateTime at(QDate(2026, 12, 13), QTime(14, 5, 9));
    setJobClock([at] { return at; });
    // The short date of the C locale (the test main pins it), made a file name.
    const QString date = QStringLiteral("13-Dec-2026");

    // On the lists root: which list to select; nothing is spoken or made.
    main.listsRoot().setSelected(true);
    testsupport::ScriptedMessages boxes;
    // Answers the message shown when the lists root, not a list, is selected.
    boxes.answer(MsgResult::OK);
    // Runs once the menu opens the speech window modally: Add is clicked with the root still
    // selected, and the window is closed.
    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<g_frmWaveTTS&>(f);
        QFile::remove(tmpTts());
        w.cmdAdd->click();
        EXPECT_FALSE(QFile::exists(tmpTts()));
        f.close();
    });
    main.m_cMenu_Click("Text To Speech");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              "Select the items list to add the speech to: one of the lists under \"Items Lists\".");
    // Selects a list node, so Add has a list to put the speech into.
    main.cTreeView1_NodeClick(main.listsRoot().Children().Item(1));

    // MP3, then ACM (a WAV file, named so), then MP3 again in the same second.
    const QString first = ProgramFolder() + "/TTS_14-05-09_" + date + ".mp3";
    const QString acm = ProgramFolder() + "/TTS_14-05-09_" + date + ".wav";
    const QString again = ProgramFolder() + "/TTS_14-05-09_" + date + "_2.mp3";
    // Each launch opens the window modally, and its queued action picks the target, sets the text
    // and clicks Add, which also closes it.
    for (const char* target : {"MP3", "ACM", "MP3"}) {
        Form::queueModalAction([&, target](Form& f) {
            auto& w = static_cast<g_frmWaveTTS&>(f);
            pickTarget(w, target);
            w.txtSpeak->setPlainText("An item spoken into the list.");
            w.cmdAdd->click();
        });
        LaunchTextToSpeech(mainWindowHost());
    }
    // One row per Add, in order.
    ASSERT_EQ(main.cGrid1->Rows(), 3);
    EXPECT_EQ(cell(main, 1, "COL_FILE"), first);
    EXPECT_EQ(cell(main, 2, "COL_FILE"), acm);
    // The third Add happens in the same second as the first, so "_2" is appended instead of
    // overwriting the existing MP3.
    EXPECT_EQ(cell(main, 3, "COL_FILE"), again) << "a file of the list is never replaced";
    EXPECT_EQ(fixtures::probe(first).formatName, "mp3");
    EXPECT_EQ(fixtures::probe(acm).formatName, "wav");
    EXPECT_GT(peakOf(again), 3000);
    // The list's file on disk must hold all three paths, not just the grid.
    const QString listText = listFileText(main);
    EXPECT_TRUE(listText.contains(first) && listText.contains(acm) && listText.contains(again));
}

TEST_F(SpeechWindowTest, EditOpensTheTargetsTabAndTakesTheChosenFormatAndID3TagsOpensItsPage)
{
    loadMain();
    g_frmWaveTTS w(&frmMain());
    w.Load();
    // OGG is chosen so the properties window must open on its OGG tab.
    pickTarget(w, "OGG");
    QString tabShown;
    Form::queueModalAction([&](Form& f) {
        auto& prop = static_cast<class g_frmAudioProp&>(f);
        tabShown = prop.cTabControl1->TabKey(prop.cTabControl1->SelectedTab());
        // Selecting the tab and calling its click handler, then OK, makes MP3 the chosen format
        // that the speech window takes over.
        prop.cTabControl1->SelectTab("MP3");
        prop.cTabControl1_TabClick(prop.cTabControl1->TabIndex("MP3"));
        prop.cmdOK->click();
    });
    w.cmdEditTargetFormat->click();
    EXPECT_EQ(tabShown, "OGG");
    EXPECT_TRUE(w.cboTargetFormat->currentText().startsWith("MP3"));

    QString page;
    Form::queueModalAction([&](Form& f) {
        auto& options = static_cast<class frmOptions&>(f);
        page = options.cTreeView1->SelectedNode().Key();
        options.cmdCancel->click();
    });
    // The ID3 Tags link opens Options on the matching page; Cancel leaves the settings unchanged.
    w.lblID3Tags_Click();
    EXPECT_EQ(page, "ID3 Tags");
    w.Unload();
}

TEST_F(SpeechWindowTest, SayItWhileSpeakingKeepsTheSettingsOfTheRunningSpeech)
{
    loadMain();
    // Slows the disk device so the sentence is still being spoken when Say is pressed a second
    // time.
    qputenv("SDL_DISKAUDIODELAY", "40"); // about real time
    g_frmWaveTTS w(&frmMain());
    w.Load();
    w.cboVoices->setCurrentIndex(1);
    w.sldRate->setValue(3);
    w.txtSpeak->setPlainText("A sentence long enough to be still speaking when the button is pressed again.");
    w.cmdSay->click();
    EXPECT_TRUE(w.cWaveTTS1->IsSpeaking());
    EXPECT_EQ(w.cWaveTTS1->VoiceIndex(), 1);
    EXPECT_EQ(w.cWaveTTS1->Rate(), 3);
    EXPECT_EQ(w.cWaveTTS1->Volume(), 50);
    EXPECT_EQ(w.cWaveTTS1->SpeakFlags(), 11);
    // New voice and rate chosen mid-speech; the second Say must not apply them to the running
    // speech.
    w.cboVoices->setCurrentIndex(2);
    w.sldRate->setValue(-5);
    w.cmdSay->click();
    EXPECT_EQ(w.cWaveTTS1->VoiceIndex(), 1);
    EXPECT_EQ(w.cWaveTTS1->Rate(), 3);
    // Stop ends the speech at once.
    w.cmdStop->click();
    EXPECT_FALSE(w.cWaveTTS1->IsSpeaking());
    // Back to no delay so the tests that follow run at full speed.
    qputenv("SDL_DISKAUDIODELAY", "0");
    w.Unload();
}
