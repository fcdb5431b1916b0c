/*
 * Checks the About window: its texts and title-strip colours after loading, the single tab with
 * its page laid over the tab's client area, links that open through the desktop shell, OK closing
 * the modal window and its centred placement. It also checks how ShellTargetUrl turns text into a
 * URL. The fixture sets the identity and title colours before each test and sets the colours back
 * to 0 afterwards. The RecordingShell member records each open with its URL, owner and working
 * folder, and can be told to refuse.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "components/platform/OleColor.h"
#include "components/platform/Twips.h"
#include "components/winctl/cImageList.h"
#include "components/winctl/cTabControl.h"
#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/settings/TitleColours.h"
#include "gui/common/frmAbout.h"
#include "support/ModalDriver.h"
#include "support/RecordingShell.h"

using namespace app;

namespace {

class About : public ::testing::Test {
protected:
    void SetUp() override
    {
        // InitAppIdentity supplies the name, version and site texts that the first test expects.
        InitAppIdentity();
        setAppTitleColours(0x804000, 0xFFFFFF);
    }
    // Setting the colours back to 0 keeps this fixture's colours out of later tests.
    void TearDown() override { setAppTitleColours(0, 0); }
    testenv::RecordingShell shell;
};

TEST_F(About, ShowsNameVersionsAndDescription)
{
    frmAbout about;
    about.Load();
    EXPECT_EQ(about.Caption(), QStringLiteral("About"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Trevanto 1.1"));
    EXPECT_EQ(about.lblAppName->text(), QStringLiteral("Trevanto 1.1"));
    EXPECT_EQ(about.lblHomePage->text(), QStringLiteral("Trevanto 1.1 - Home Page"));
    EXPECT_EQ(about.lblSite->text(), QStringLiteral("https://trevanto.example.org"));
    EXPECT_EQ(about.lblVersionInside->text(), QStringLiteral("Inside version: 1.1.2"));
    EXPECT_EQ(about.lblDesc->text(), g_sDescription);
    EXPECT_EQ(about.lblSupport->text(), QStringLiteral("Support"));
    EXPECT_EQ(about.lblDeveloper->text(), QStringLiteral("Developer? - Click here for this product ActiveX"));
    EXPECT_EQ(about.lblProducts->text(), QStringLiteral("More Products..."));
    EXPECT_FALSE(about.lblOrlundeAddress->isEnabled());
    EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint) << "no close box: OK closes it";
    // The title strip takes the program's colours.
    EXPECT_EQ(about.picTitle->palette().color(QPalette::Window), OleToColor(0x804000));
    // The second colour given to setAppTitleColours becomes the white text of the title label.
    EXPECT_EQ(about.lblTitle->palette().color(QPalette::WindowText), QColor(Qt::white));
    about.Unload();
}

TEST_F(About, OneAboutTabWithThePageOverItsArea)
{
    cImageList menuImages;
    // The menu image list gets a blank 16×16 icon at slot 18; the tab-icon check depends on the
    // window taking its tab icon from this list.
    menuImages.SetImage(18, QIcon(QPixmap(16, 16)));
    frmAbout about;
    about.imgMenu = &menuImages;
    about.Show();
    ASSERT_EQ(about.cTabControl1->TabCount(), 1);
    // TabCaption and TabKey count tabs from 1, while the Qt tab bar counts from 0; the caption
    // ends in spaces.
    EXPECT_EQ(about.cTabControl1->TabCaption(1), QStringLiteral("About   "));
    EXPECT_EQ(about.cTabControl1->TabKey(1), QStringLiteral("About"));
    EXPECT_FALSE(about.cTabControl1->tabBar()->tabIcon(0).isNull());
    EXPECT_TRUE(about.picAbout->isVisible());
    const QRect page = about.picAbout->geometry();
    // Positions are compared in twips within 15. The page starts 50 twips left of the client area
    // and is 50 twips wider, so its two edges cover the area.
    EXPECT_NEAR(PixelsToTwips(page.left()), about.cTabControl1->ClientLeft() - 50, 15);
    EXPECT_NEAR(PixelsToTwips(page.top()), about.cTabControl1->ClientTop(), 15);
    EXPECT_NEAR(PixelsToTwips(page.width()), about.cTabControl1->ClientWidth() + 50, 15);
    EXPECT_NEAR(PixelsToTwips(page.height()), about.cTabControl1->ClientHeight(), 15);
    // The page's labels stand one below the other, inside the page.
    int lastTop = -1;
    // The labels are listed from top to bottom, so each one must sit lower than the one before.
    for (QLabel* l : {about.lblAppName, about.lblDesc, about.lblSite, about.lblHomePage, about.lblSupport,
                      about.lblDeveloper, about.lblProducts, about.lblVersionInside}) {
        EXPECT_EQ(l->parentWidget(), about.picAbout);
        EXPECT_GT(l->y(), lastTop) << l->objectName().toStdString();
        EXPECT_LE(l->geometry().bottom(), page.height()) << l->objectName().toStdString();
        lastTop = l->y();
    }
    about.picAbout->hide();
    // The page is hidden first, so only the tab-click handler can make it visible again.
    about.cTabControl1_TabClick(1);
    EXPECT_TRUE(about.picAbout->isVisible());
    about.Unload();
}

TEST_F(About, LinksOpenTheirPagesThroughTheDesktop)
{
    frmAbout about;
    about.Show();
    const std::vector<std::pair<QLabel*, QString>> links = {
        {about.lblSite, QStringLiteral("https://trevanto.example.org")},
        {about.lblHomePage, QStringLiteral("https://trevanto.example.org/")},
        {about.lblSupport, QStringLiteral("https://trevanto.example.org/support.html")},
        {about.lblProducts, QStringLiteral("https://trevanto.example.org/products.html")},
        {about.lblDeveloper, QStringLiteral("https://components.orlunde.example.com/")},
    };
    // For each link there is a hand cursor and underlined text, and exactly one open per click,
    // carrying the URL, the window as owner and the program folder as working folder.
    for (const auto& [label, target] : links) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(label->font().underline());
        // The count is taken before the click, so only this click's open is counted.
        const size_t before = shell.opened().size();
        QTest::mouseClick(label, Qt::LeftButton);
        ASSERT_EQ(shell.opened().size(), before + 1);
        EXPECT_EQ(shell.opened().back().url, QUrl(target));
        EXPECT_EQ(shell.opened().back().owner, &about);
        EXPECT_EQ(shell.opened().back().workingFolder, ProgramFolder());
    }
    // A refused open shows nothing; the greyed brand address opens nothing.
    shell.setAnswer(false);
    QTest::mouseClick(about.lblSite, Qt::LeftButton);
    const size_t count = shell.opened().size();
    // The address label is disabled, so clicking it adds no open.
    QTest::mouseClick(about.lblOrlundeAddress, Qt::LeftButton);
    EXPECT_EQ(shell.opened().size(), count);
    about.Unload();
}

TEST_F(About, OkClosesTheModalWindow)
{
    // ModalDriver runs the queued action inside ShowModal's loop; pending() at 0 confirms it ran.
    testsupport::ModalDriver modal;
    frmAbout about;
    modal.then([](Form& f) {
        auto& w = dynamic_cast<frmAbout&>(f);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    });
    about.ShowModal();
    // Clicking OK unloads the window, which ends the modal loop.
    EXPECT_FALSE(about.IsLoaded());
    EXPECT_EQ(modal.pending(), 0);
}

TEST_F(About, OpensModallyInTheCentreOfTheScreenEvenWithAnOwner)
{
    QWidget owner;
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    testsupport::ModalDriver modal;
    frmAbout about(&owner);
    QPoint centre;
    // The centre is taken inside the modal loop, while the window is shown, before it is unloaded.
    modal.then([&](Form& f) {
        centre = f.frameGeometry().center();
        f.Unload();
    });
    about.ShowModal();
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The window centres on the screen's available area, within 6 pixels, even though its owner
    // sits at 10,10.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 6);
}

TEST(ShellTargets, AddressesStayAddressesAndPathsBecomeFiles)
{
    EXPECT_EQ(ShellTargetUrl(QStringLiteral("https://example.org/a b")), QUrl(QStringLiteral("https://example.org/a b")));
    EXPECT_EQ(ShellTargetUrl(QStringLiteral("mailto:help@example.org")).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(ShellTargetUrl(QStringLiteral("/music/My Songs/")), QUrl::fromLocalFile(QStringLiteral("/music/My Songs/")));
    // '#' and '%20' stay part of the file name and are not read as a fragment or an escape.
    EXPECT_EQ(ShellTargetUrl(QStringLiteral("/music/x#1 %20.wav")).toLocalFile(), QStringLiteral("/music/x#1 %20.wav"));
    // A bare name is resolved against the program folder.
    EXPECT_EQ(ShellTargetUrl(QStringLiteral("Help.html")).toLocalFile(), ProgramFolder() + QStringLiteral("/Help.html"));
    // Anything that is not a web, mail or file address is a path, never run.
    EXPECT_TRUE(ShellTargetUrl(QStringLiteral("javascript:alert(1)")).isLocalFile());
    EXPECT_TRUE(ShellTargetUrl(QStringLiteral("sh -c reboot")).isLocalFile());
    // Empty text gives an invalid URL.
    EXPECT_FALSE(ShellTargetUrl(QString()).isValid());
}

} // namespace
