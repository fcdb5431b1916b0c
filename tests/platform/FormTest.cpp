// The window base: load once, modal and modeless showing, refusable close,
// twips placement, skin; and a modal window that asks a question.
#include "components/platform/Form.h"
#include "components/platform/Messages.h"
#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"
#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace app;
using testsupport::ModalDriver;
using testsupport::ScriptedMessages;

// Runs at static initialisation, before any test starts, so every test in this binary runs under a
// message service that fails on any box the test did not script; the bool only exists to force the
// call.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

// A window that counts its loads and can refuse to close, like a job window.
class frmJob : public Form {
public:
    // Counts Form_Load calls, which shows whether a Load or Show actually reloaded the window.
    int loads = 0;
    int unloads = 0;
    // While true, every unload request is vetoed in Form_QueryUnload, whether it comes from the
    // close box or from code.
    bool jobRunning = false;
    // Stays -1 until the first Form_QueryUnload, so a test can tell whether the query ran at all.
    int lastUnloadMode = -1;

protected:
    void Form_Load() override { ++loads; }
    void Form_QueryUnload(int& cancel, int unloadMode) override
    {
        lastUnloadMode = unloadMode;
        // A nonzero cancel stops the unload before Form_Unload runs, so unloads does not grow for
        // a refused close.
        if (jobRunning)
            cancel = 1;
    }
    void Form_Unload(int&) override { ++unloads; }
};

// A settings window: closing only hides it unless the program exits.
class frmSettings : public Form {
public:
    bool exiting = false;

protected:
    void Form_Unload(int& cancel) override
    {
        // Cancelling and hiding keeps the window loaded but invisible, and that is enough to end
        // ShowModal.
        if (!exiting) {
            cancel = 1;
            Hide();
        }
    }
};

TEST(FormTest, LoadRunsOncePerLoadAndShowingLoadsFirst)
{
    frmJob f;
    QSignalSpy loaded(&f, &Form::Loaded);
    EXPECT_FALSE(f.IsLoaded());
    // The second Load and the Show on an already loaded window must not call Form_Load again, so
    // loads stays 1.
    f.Load();
    f.Load();
    f.Show();
    EXPECT_EQ(f.loads, 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Unload());
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.isVisible());
    // Showing an unloaded window loads it first, which is why Loaded has fired twice by the end.
    f.Show(); // a new load
    EXPECT_EQ(f.loads, 2);
    EXPECT_EQ(loaded.count(), 2);
    f.Unload();
}

TEST(FormTest, ShowModalBlocksUntilTheWindowUnloads)
{
    // Each then() callback runs once a modal window is shown, in the order the callbacks were
    // queued; ShowModal blocks until the window unloads, so the callback must unload or close it.
    ModalDriver modal;
    frmJob f;
    bool wasModal = false;
    modal.then([&](Form& shown) {
        EXPECT_EQ(&shown, &f);
        wasModal = shown.IsModal() && shown.isVisible()
                   && shown.windowModality() == Qt::ApplicationModal;
        EXPECT_TRUE(shown.Unload());
    });
    f.ShowModal();
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(f.unloads, 1);
    EXPECT_FALSE(f.IsModal());
    EXPECT_FALSE(f.isVisible());
    // Zero pending shows the queued callback was consumed by this one modal show.
    EXPECT_EQ(modal.pending(), 0);
}

TEST(FormTest, AJobWindowRefusesToCloseWhileItsJobRuns)
{
    ModalDriver modal;
    frmJob f;
    int refusedModes = 0;
    modal.then([&](Form&) {
        f.jobRunning = true;
        // close() goes through Form_QueryUnload with the control-menu mode and returns false when
        // cancelled.
        EXPECT_FALSE(f.close());                     // the close box
        EXPECT_EQ(f.lastUnloadMode, Form::FromControlMenu);
        // Each refusal must leave the window loaded, visible and modal; two refusals give the
        // expected count of 2.
        refusedModes += f.isVisible() && f.IsLoaded() && f.IsModal();
        EXPECT_FALSE(f.Unload());                    // code
        refusedModes += f.isVisible() && f.IsModal();
        f.jobRunning = false;
        // With the job over, the close is allowed, ShowModal returns, and Form_Unload has run
        // exactly once.
        f.close();                                   // now it goes
    });
    f.ShowModal();
    EXPECT_EQ(refusedModes, 2);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(f.unloads, 1);
}

TEST(FormTest, ASettingsWindowHidesOnCloseAndUnloadsWhenTheProgramExits)
{
    ModalDriver modal;
    frmSettings f;
    modal.then([](Form& shown) { shown.close(); });
    f.ShowModal(); // returns: the window hid itself
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.isVisible());
    f.exiting = true;
    EXPECT_TRUE(f.Unload());
    EXPECT_FALSE(f.IsLoaded());
}

TEST(FormTest, NestedModalWindowsReturnInOrder)
{
    ModalDriver modal;
    frmJob outer, inner;
    std::vector<std::string> order;
    // The first callback belongs to the outer window; the inner ShowModal inside it consumes the
    // second callback and only returns once the inner window unloads.
    modal.then([&](Form&) {
        order.push_back("outer shown");
        inner.ShowModal();
        order.push_back("inner returned");
        outer.Unload();
    });
    modal.then([&](Form& shown) {
        EXPECT_EQ(&shown, &inner);
        order.push_back("inner shown");
        shown.Unload();
    });
    outer.ShowModal();
    EXPECT_EQ(order, (std::vector<std::string>{"outer shown", "inner shown", "inner returned"}));
}

// Lets the statement inside the failure check reach the local window; reset to null afterwards so
// no later test sees a dangling pointer.
static frmJob* g_forgotten = nullptr;

TEST(FormTest, TheWatchdogClosesAForgottenModalWindowAndFailsTheTest)
{
    frmJob f;
    g_forgotten = &f;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDriver modal(50);
            g_forgotten->setWindowTitle(QStringLiteral("Forgotten"));
            g_forgotten->ShowModal();
        },
        "\"Forgotten\" was still open");
    EXPECT_FALSE(f.isVisible());
    g_forgotten = nullptr;
}

TEST(FormTest, PlacementIsInTwips)
{
    Form f;
    // At 15 twips per pixel, 1500, 3000 and 4500 twips become 100, 200 and 300 pixels.
    f.Move(1500, 3000, 4500, 3000);
    EXPECT_EQ(f.geometry(), QRect(100, 200, 300, 200));
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Top(), 3000);
    EXPECT_EQ(f.Width(), 4500);
    EXPECT_EQ(f.ScaleHeight(), 3000);
    // 1507 / 15 = 100.47 rounds down to 100; 1508 / 15 = 100.53 rounds up to 101.
    f.setWidth(1507); // 100.47 px
    EXPECT_EQ(f.width(), 100);
    f.setHeight(1508); // 100.53 px
    EXPECT_EQ(f.height(), 101);
}

TEST(FormTest, DrawnWindowsLeaveNoPixmapsInTheCache)
{
    // Each window's controls have palettes of their own, so what the style
    // would cache for one window is never found again once it is closed.
    for (int i = 0; i < 2; ++i) {
        frmJob w;
        auto* layout = new QVBoxLayout(&w);
        auto* combo = new QComboBox;
        combo->addItem(QStringLiteral("WAV"));
        auto* bar = new QProgressBar;
        bar->setValue(40);
        layout->addWidget(new QPushButton(QStringLiteral("Convert")));
        layout->addWidget(combo);
        layout->addWidget(bar);
        w.ApplySkin();
        w.Show();
        EXPECT_FALSE(w.grab().isNull());
        w.Unload();
    }
    QPixmap probe(16, 16);
    probe.fill(Qt::red);
    // A 16x16 probe cannot even be inserted, so the cache accepts nothing, and the windows drawn
    // above cannot have left entries in it.
    EXPECT_FALSE(QPixmapCache::insert(QStringLiteral("probe"), probe));
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("probe"), &probe));
}

TEST(FormTest, TheSkinGivesBackColourAndPicturesAndTheTitleStripItsColours)
{
    // Starts from a fresh installation; the two skin globals are saved here and restored at the
    // end so later tests see their old values.
    testenv::resetInstallation();
    const QString saved = g_sAppBackColor;
    const QString savedPicture = g_sSkinBackPicture;
    QDir().mkpath(ProgramFolder() + QStringLiteral("/View"));
    QPixmap tile(8, 8);
    tile.fill(Qt::green);
    // The picture is looked up by name in the program folder's View subfolder, which is why the
    // file is written there.
    ASSERT_TRUE(tile.save(ProgramFolder() + QStringLiteral("/View/back.png")));

    struct Case { const char* text; QColor expected; };
    const QColor design = Form().palette().color(QPalette::Window);
    // Colour text is a decimal OLE number with red in the low byte: 255 is red, 16711680
    // (0xFF0000) is blue; empty or non-numeric text keeps the palette colour of a plain Form.
    for (const Case& c : {Case{"255", QColor(255, 0, 0)}, Case{"16711680", QColor(0, 0, 255)},
                          Case{"16777215", QColor(255, 255, 255)}, Case{"", design},
                          Case{"blue", design}}) {
        g_sAppBackColor = QString::fromLatin1(c.text);
        g_sSkinBackPicture.clear();
        Form f;
        QWidget panel(&f);
        // Widgets passed in the list get the same window colour as the form itself.
        f.ApplySkin({&panel});
        EXPECT_EQ(f.palette().color(QPalette::Window), c.expected) << c.text;
        EXPECT_EQ(panel.palette().color(QPalette::Window), c.expected) << c.text;
    }

    g_sAppBackColor = QStringLiteral("255");
    g_sSkinBackPicture = QStringLiteral("back.png");
    Form pictured;
    pictured.ApplySkin();
    // With a picture name set, the window brush becomes a textured brush even though a colour is
    // also set.
    EXPECT_FALSE(pictured.palette().brush(QPalette::Window).texture().isNull());

    QWidget strip;
    QLabel title(QStringLiteral("File Copy"), &strip);
    // The strip colours are OLE numbers as well: 0x00FF00 is green either way round, and 0xFFFFFF
    // is white.
    ApplyTitleStrip(&strip, &title, 0x00FF00u, 0xFFFFFFu);
    EXPECT_EQ(strip.palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(title.palette().color(QPalette::WindowText), QColor(255, 255, 255));

    g_sAppBackColor = saved;
    g_sSkinBackPicture = savedPicture;
}

// A small window that asks before it deletes, as the list windows do.
class frmAsk : public Form {
public:
    frmAsk()
    {
        auto* layout = new QVBoxLayout(this);
        cmdDelete = new QPushButton(QStringLiteral("Delete"), this);
        lblState = new QLabel(QStringLiteral("3 items"), this);
        layout->addWidget(lblState);
        layout->addWidget(cmdDelete);
        QObject::connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    }
    void cmdDelete_Click()
    {
        const QString text = QStringLiteral("This operation will erase all the items under the 'Mix' list.")
                             + QStringLiteral("\r\n\r\nAre you sure?");
        // The empty title is left for the service to fill in; any answer but Yes returns before
        // the label changes.
        if (MsgBox(text, MsgButtons::YesNo, MsgIcon::Exclamation, QString(), this) != MsgResult::Yes)
            return;
        lblState->setText(QStringLiteral("0 items"));
    }
    QPushButton* cmdDelete;
    QLabel* lblState;
};

TEST(FormTest, AModalWindowAsksYesNoAndActsOnlyOnYes)
{
    InitAppIdentity();
    // No runs first, then Yes; each round gets a fresh scripted service and modal driver so no
    // answer or callback leaks into the other round.
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        ScriptedMessages boxes;
        ModalDriver modal;
        boxes.answer(answer);
        frmAsk f;
        QString stateWhileOpen;
        modal.then([&](Form& shown) {
            static_cast<frmAsk&>(shown).cmdDelete->click();
            // The label is read while the window is still open, after the click's message box has
            // been answered.
            stateWhileOpen = static_cast<frmAsk&>(shown).lblState->text();
            shown.Unload();
        });
        f.ShowModal();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("This operation will erase all the items under the 'Mix' "
                                                    "list.\r\n\r\nAre you sure?"));
        EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
        EXPECT_EQ(boxes.last().icon, MsgIcon::Exclamation);
        // The empty title was replaced by the application title that InitAppIdentity sets.
        EXPECT_EQ(boxes.last().title, QStringLiteral("Trevanto 1.1"));
        EXPECT_EQ(stateWhileOpen, answer == MsgResult::Yes ? QStringLiteral("0 items") : QStringLiteral("3 items"));
    }
}

} // namespace
