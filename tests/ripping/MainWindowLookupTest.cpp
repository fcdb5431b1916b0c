// The disc lookup on the real main window: its drive node, rename handler
// and list-name label, through FrmMainCDSource.
#include <QLabel>

#include "RipFixture.h"
#include "freedb/FakeCddbServer.h"
#include "mainwindow/MainWindowFixture.h"
#include "gui/ripping/MainWindowCDSource.h"
#include "gui/ripping/g_frmFreeDB.h"

using namespace app;

namespace {

// The job-window side of the main window: its items grid.
class MainJobs final : public IJobSource {
public:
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

class MainWindowLookupTest : public mainwintest::MainWindowTest {};

TEST_F(MainWindowLookupTest, TheDriveNodeAndTheLabelTakeTheDiscsName)
{
    riptest::ImageDrives drives;
    QList<cdimage::Track> tracks;
    for (int t = 1; t <= 2; ++t)
        tracks << cdimage::audio(cdimage::makePcm(2352, quint32(t)));
    const QString disc = drives.add("disc", tracks);
    mainwintest::FakeDrives inventory({disc});
    g_lAppIncCDRipper = 1;
    FakeCddbServer server([](const QString& line) -> FakeCddbServer::Reply {
        if (line.startsWith(QLatin1String("cddb hello")))
            return {"200 Hello\r\n"};
        if (line.startsWith(QLatin1String("proto")))
            return {"201 OK, CDDB protocol level now: 6\r\n"};
        if (line.startsWith(QLatin1String("cddb query")))
            return {"200 rock " + line.section(' ', 2, 2).toLatin1() + " A / B\r\n"};
        if (line.startsWith(QLatin1String("cddb read")))
            return {"210 rock 0 entry follows\r\nDTITLE=The Artist / The Album\r\nTTITLE0=One\r\nTTITLE1=Two\r\n.\r\n"};
        return {"230 Bye\r\n", true};
    });
    settingstest::store("General", "FreeDBServerHost", "127.0.0.1");
    settingstest::store("General", "FreeDBServerPort", QString::number(server.port()));

    class frmMain& main = loadMain();
    MainJobs jobs(main);
    FrmMainCDSource source(main, jobs);
    ASSERT_TRUE(main.cdRoot());
    ASSERT_EQ(main.cdRoot().Children().Count(), 1);
    const quint64 before = source.listingSerial();
    main.cTreeView1_NodeClick(main.cdRoot().Children().Item(1));
    EXPECT_NE(source.listingSerial(), before); // opening a node is a new listing
    EXPECT_EQ(source.selectedNodeKey(), DriveNodeKey(disc));
    // Opening the drive node lists the disc's two tracks.
    ASSERT_EQ(main.cGrid1->Rows(), 2);
    EXPECT_TRUE(LaunchFreeDB(source));
    EXPECT_EQ(main.cGrid1->Cell(2, main.cGrid1->ColumnIndex("Item Name")).Text(), "Two.cda");
    EXPECT_EQ(main.cdRoot().Children().Item(1).Text(), "The Artist - The Album");
    EXPECT_EQ(main.lblListName->text(), "The Artist - The Album");
    EXPECT_EQ(g_frmFreeDB::loaded(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
