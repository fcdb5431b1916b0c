// The disc lookup on the real main window: its drive node, rename handler
// and list-name label, through FrmMainCDSource.
#include <QFile>
#include <QLabel>

#include "RipFixture.h"
#include "freedb/FakeCddbServer.h"
#include "mainwindow/MainWindowFixture.h"
#include "gui/mainwindow/MainWindowCDSource.h"
#include "gui/ripping/g_frmCDRipper.h"
#include "gui/ripping/g_frmFreeDB.h"
#include "components/winctl/XP_ProgressBar.h"
#include "support/ModalDriver.h"
#include <QComboBox>
#include <QPushButton>

using namespace app;

namespace {

// The job-window side of the main window: its items grid.
class MainJobs final : public IJobSource {
public:
    // Adapts the real main window to the job source. The totals are fixed, there is no job host
    // and busy changes are ignored.
    explicit MainJobs(class frmMain& m) : main(m) {}
    class frmMain& main;
    cGrid& itemsGrid() override { return *main.cGrid1; }
    QString GetTotalTime(bool) override { return QStringLiteral("0"); }
    QString GetTotalSize(bool) override { return QStringLiteral("0 bytes"); }
    QString selectedNodeText() override { return main.cTreeView1->SelectedNode().Text(); }
    JobWindowHost jobHost() override { return {}; }
    QWidget* ownerWindow() override { return &main; }
    void setBusy(bool) override {}
};

// A two-track image disc is listed by the fake drive inventory. The database matches any query as
// "A / B" and answers reads with record(), unless holdRecord is set. Any other command gets a 230
// reply with the reply's second field set.
class MainWindowLookupTest : public mainwintest::MainWindowTest {
protected:
    // A two-track disc in an image drive and a disc database that knows it.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QList<cdimage::Track> tracks;
        for (int t = 1; t <= 2; ++t)
            tracks << cdimage::audio(cdimage::makePcm(2352, quint32(t)));
        disc = drives.add("disc", tracks);
        inventory = std::make_unique<mainwintest::FakeDrives>(QStringList{disc});
        g_lAppIncCDRipper = 1;
        server = std::make_unique<FakeCddbServer>([this](const QString& line) -> FakeCddbServer::Reply {
            if (line.startsWith(QLatin1String("cddb hello")))
                return {"200 Hello\r\n"};
            if (line.startsWith(QLatin1String("proto")))
                return {"201 OK, CDDB protocol level now: 6\r\n"};
            if (line.startsWith(QLatin1String("cddb query")))
                return {"200 rock " + line.section(' ', 2, 2).toLatin1() + " A / B\r\n"};
            if (line.startsWith(QLatin1String("cddb read")))
                return {holdRecord ? QByteArray() : record()};
            return {"230 Bye\r\n", true};
        });
        settingstest::store("General", "FreeDBServerHost", "127.0.0.1");
        settingstest::store("General", "FreeDBServerPort", QString::number(server->port()));
    }
    // Deferred deletes are flushed and the lookup option reset before the main window is torn
    // down. The server and the drive inventory are released only after that.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_bAutoFreeDB = false;
        MainWindowTest::TearDown();
        server.reset();
        inventory.reset();
    }
    // Row 2 takes "Two.cda" from TTITLE1. The first drive node (Item is 1-based) and the list-name
    // label both show "The Artist - The Album", taken from DTITLE. The lookup window is gone.
    void expectDiscNamed(class frmMain& main)
    {
        EXPECT_EQ(main.cGrid1->Cell(2, main.cGrid1->ColumnIndex("Item Name")).Text(), "Two.cda");
        EXPECT_EQ(main.cdRoot().Children().Item(1).Text(), "The Artist - The Album");
        EXPECT_EQ(main.lblListName->text(), "The Artist - The Album");
        EXPECT_EQ(g_frmFreeDB::loaded(), nullptr);
    }

    // A minimal read reply with disc ID "0", a title line and two track names, ended by ".".
    static QByteArray record()
    {
        return "210 rock 0 entry follows\r\nDTITLE=The Artist / The Album\r\nTTITLE0=One\r\nTTITLE1=Two\r\n.\r\n";
    }

    // The server keeps the disc's record back until the test sends it.
    bool holdRecord = false;
    riptest::ImageDrives drives;
    QString disc;
    std::unique_ptr<mainwintest::FakeDrives> inventory;
    std::unique_ptr<FakeCddbServer> server;
};

TEST_F(MainWindowLookupTest, TheDriveNodeAndTheLabelTakeTheDiscsName)
{
    class frmMain& main = loadMain();
    MainJobs jobs(main);
    FrmMainCDSource source(main, jobs);
    ASSERT_TRUE(main.cdRoot());
    ASSERT_EQ(main.cdRoot().Children().Count(), 1);
    // Clicking a node must change the listing serial, because a lookup compares that serial to
    // tell whether the drive was listed again.
    const quint64 before = source.listingSerial();
    main.cTreeView1_NodeClick(main.cdRoot().Children().Item(1));
    EXPECT_NE(source.listingSerial(), before); // opening a node is a new listing
    EXPECT_EQ(source.selectedNodeKey(), DriveNodeKey(disc));
    // Opening the drive node lists the disc's two tracks.
    ASSERT_EQ(main.cGrid1->Rows(), 2);
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Shown);
    expectDiscNamed(main);
}

TEST_F(MainWindowLookupTest, TheMenuCommandAndTheAutomaticLookupAfterListing)
{
    class frmMain& main = loadMain();
    main.cTreeView1_NodeClick(main.cdRoot().Children().Item(1));
    ASSERT_EQ(main.cGrid1->Rows(), 2);
    EXPECT_EQ(main.cGrid1->Cell(2, main.cGrid1->ColumnIndex("Item Name")).Text(), "Track02.cda");
    main.m_cMenu_Click("FreeDB");
    expectDiscNamed(main);

    // With the option on, listing the disc again looks it up by itself.
    main.cdRoot().Children().Item(1).setText("Audio CD");
    g_bAutoFreeDB = true;
    main.cTreeView1_NodeClick(main.cdRoot().Children().Item(1));
    expectDiscNamed(main);
}

// The read reply is held back, so the automatic lookup waits inside the listing while the status
// bar is still shown. A poll tick during that wait must neither relist the drive nor change the
// rows.
TEST_F(MainWindowLookupTest, TheAutomaticLookupRunsBeforeTheBarHidesSoThePollCannotRelistTheDrive)
{
    class frmMain& main = loadMain();
    MainJobs jobs(main);
    FrmMainCDSource source(main, jobs);
    g_bAutoFreeDB = true;
    holdRecord = true;
    bool polled = false;
    Form::queueModalAction([&](Form&) {
        ASSERT_TRUE(jobstest::waitFor([&] { return server->received().filter("cddb read").size() == 1; }));
        EXPECT_FALSE(main.prgStatus->isHidden()) << "the listing is still under way";
        // The disc leaves the drive while the lookup waits: the poll's tick
        // would list the empty drive, and is refused.
        ASSERT_TRUE(QFile::rename(disc, disc + ".out"));
        const quint64 serial = source.listingSerial();
        main.tmrCDs_Timer();
        EXPECT_EQ(source.listingSerial(), serial);
        EXPECT_EQ(main.cGrid1->Rows(), 2);
        ASSERT_TRUE(QFile::rename(disc + ".out", disc));
        polled = true;
        server->sendLate(record());
    });
    main.cTreeView1_NodeClick(main.cdRoot().Children().Item(1));
    EXPECT_TRUE(polled);
    expectDiscNamed(main);
    EXPECT_TRUE(main.prgStatus->isHidden());
}

TEST_F(MainWindowLookupTest, TheRipperOpensOnTheSelectedDriveWithEveryTrackAndItsMark)
{
    class frmMain& main = loadMain();
    main.cTreeView1_NodeClick(main.cdRoot().Children().Item(1));
    ASSERT_EQ(main.cGrid1->Rows(), 2);
    const int inc = main.cGrid1->ColumnIndex("Inc");
    // Only the second track marked.
    main.cGrid1->Cell(1, inc).setIconIndex(0);
    main.cGrid1->Cell(2, inc).setIconIndex(1);
    bool seen = false;
    testsupport::ModalDriver modal;
    modal.then([&](Form& f) {
        auto* ripper = qobject_cast<g_frmCDRipper*>(&f);
        ASSERT_NE(ripper, nullptr);
        seen = true;
        EXPECT_EQ(ripper->lblFilesToConvert->text(), "1 items to convert.");
        ASSERT_EQ(ripper->cGrid1->Rows(), 2);
        EXPECT_EQ(ripper->cGrid1->Cell(1, inc).IconIndex(), 0);
        EXPECT_EQ(ripper->cGrid1->Cell(2, inc).IconIndex(), 1);
        EXPECT_EQ(ripper->lblCDStatus->text(), "OK: 2 CDA tracks");
        EXPECT_FALSE(ripper->cboDevices->isEnabled());
        EXPECT_EQ(ripper->host().imgGrid, main.imgGrid) << "the marks show the main window's icons";
        ripper->cmdExit_Click();
    });
    main.m_cMenu_Click("Audio CD Ripper");
    EXPECT_TRUE(seen);
    // No queued modal action is left over, which means the ripper did open and was handled.
    EXPECT_EQ(modal.pending(), 0);
}

} // namespace
