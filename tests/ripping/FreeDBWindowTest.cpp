// The disc lookup window and its launch against a disc-database server on
// 127.0.0.1, on a disc image as the drive.
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include "RipFixture.h"
#include "freedb/FakeCddbServer.h"
#include "base/common/AppIdentity.h"
#include "base/settings/ProgramOptions.h"
#include "gui/ripping/g_frmFreeDB.h"

using namespace app;
using namespace jobstest;
using namespace riptest;

namespace {

// Builds a 210 read reply for a disc with the given number of tracks. Track i is named "Song i+1".
// The third track (index 2) gets a "Guest / " prefix, so record(10) holds "TTITLE2=Guest / Song
// 3". A lone "." ends the entry.
QByteArray record(int tracks, const QByteArray& album = "The Album")
{
    QByteArray r = "210 rock 0a000000 CD database entry follows\r\n# xmcd\r\nDISCID=0a000000\r\n"
                   "DTITLE=The Artist / " + album + "\r\n";
    for (int i = 0; i < tracks; ++i) {
        // The third track has a guest of its own.
        const QByteArray artist = i == 2 ? "Guest / " : "";
        r += "TTITLE" + QByteArray::number(i) + "=" + artist + "Song " + QByteArray::number(i + 1) + "\r\n";
    }
    r += "EXTD=\r\n.\r\n";
    return r;
}

// Greets, then answers the query with the match line (or the given reply)
// and the read with the reply given; an empty reply keeps the server silent.
FakeCddbServer::Script script(QByteArray queryReply, QByteArray readReply, QByteArray helloReply = {})
{
    // The captured replies are copies, so the script stays valid after the caller's values are
    // gone.
    return [=](const QString& line) -> FakeCddbServer::Reply {
        if (line.startsWith(QLatin1String("cddb hello")))
            return {helloReply.isEmpty() ? QByteArray("200 Hello and welcome\r\n") : helloReply};
        if (line.startsWith(QLatin1String("proto")))
            return {"201 OK, CDDB protocol level now: 6\r\n"};
        if (line.startsWith(QLatin1String("cddb query"))) {
            if (!queryReply.isEmpty())
                return {queryReply};
            // In "cddb query <id> ...", word 2 (counting from 0) is the disc ID. It is echoed back
            // as an exact 200 match.
            const QString id = line.section(QLatin1Char(' '), 2, 2);
            return {"200 rock " + id.toLatin1() + " The Artist / The Album\r\n"};
        }
        if (line.startsWith(QLatin1String("cddb read")))
            return {readReply};
        if (line == QLatin1String("quit"))
            return {"230 Goodbye\r\n", true};
        return {"500 Unrecognized command\r\n"};
    };
}

// Each test starts with a ten-track image disc selected and listed. The title column is filled
// with "Title r" so tests can show that a lookup leaves it untouched.
class FreeDBWindowTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        QList<cdimage::Track> tracks;
        for (int t = 1; t <= 10; ++t)
            tracks << cdimage::audio(cdimage::makePcm(2352, quint32(t)));
        disc = drives.add("disc", tracks);
        source.selectDrive(disc);
        source.listTracks(disc, 10, 1, {1, 2});
        for (int r = 1; r <= 10; ++r)
            source.grid.SetCell(r, col("COL_TAG_TITLE"), QStringLiteral("Title %1").arg(r));
    }
    void TearDown() override
    {
        // A lookup that ends hidden leaves its window loaded. It is unloaded here and deferred
        // deletes are flushed, so the next test starts with no window.
        if (g_frmFreeDB* w = g_frmFreeDB::loaded())
            w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        JobTest::TearDown();
    }
    void useServer(quint16 port)
    {
        // Points the lookup at the fake server on this machine through the General settings.
        settingstest::store("General", "FreeDBServerHost", "127.0.0.1");
        settingstest::store("General", "FreeDBServerPort", QString::number(port));
    }
    int col(const char* key) { return source.grid.ColumnIndex(QLatin1String(key)); }
    QString cell(int row, const char* key) { return source.grid.Cell(row, col(key)).Text(); }

    ImageDrives drives;
    CDSource source;
    QString disc;
};

TEST_F(FreeDBWindowTest, AnExactMatchNamesTheRowsAndTheDriveAndCloses)
{
    // The query is answered with the default exact match and the read with a full ten-track
    // record.
    FakeCddbServer server(script({}, record(10)));
    useServer(server.port());
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Shown);
    for (int r = 1; r <= 10; ++r) {
        // Rows take "Song r.cda". Row 3 takes the guest artist from its track title, and every row
        // takes the album from DTITLE.
        EXPECT_EQ(cell(r, "Item Name"), QStringLiteral("Song %1.cda").arg(r));
        EXPECT_EQ(cell(r, "COL_TAG_ARTIST"), r == 3 ? "Guest" : "The Artist");
        EXPECT_EQ(cell(r, "COL_TAG_ALBUM"), "The Album");
        EXPECT_EQ(cell(r, "COL_TAG_TITLE"), QStringLiteral("Title %1").arg(r)); // untouched
    }
    // The source is asked to leave top-most, goes busy and idle, and is then renamed through
    // caption, label edit and list name, before going idle again.
    EXPECT_EQ(source.calls, QStringList({"leaveTopMost", "busy", "idle", "caption The Artist - The Album",
                                         "afterLabelEdit The Artist - The Album",
                                         "listName The Artist - The Album", "idle"}));
    EXPECT_EQ(g_frmFreeDB::loaded(), nullptr);
    ASSERT_FALSE(server.received().isEmpty());
    // The greeting names a user, host, client and version, and is the first line the server sees.
    EXPECT_EQ(server.received().first(), "cddb hello clsCDDB localhost clsCDDB v0.5");
}

TEST_F(FreeDBWindowTest, TrackNumbersPastTheListAreIgnoredAndTheLastRowStillFinishes)
{
    // The list now has 8 rows against 10 database tracks. Tracks 9 and 10 find no row, yet the
    // node is still renamed and the window closes.
    source.listTracks(disc, 8, 1, {1});
    FakeCddbServer server(script({}, record(10)));
    useServer(server.port());
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Shown);
    ASSERT_EQ(source.grid.Rows(), 8);
    EXPECT_EQ(cell(8, "Item Name"), "Song 8.cda");
    EXPECT_EQ(source.nodeText, "The Artist - The Album");
    EXPECT_EQ(g_frmFreeDB::loaded(), nullptr);
}

// The grid still holds the ten rows listed in SetUp, while the database entry names nine tracks.
// Row 9 is named, row 10 keeps "Track10.cda", the node caption stays and the window is hidden
// rather than unloaded.
TEST_F(FreeDBWindowTest, AShortRecordLeavesTheNodeHidesTheWindowAndTheNextLookupStartsClean)
{
    // The database knows the disc with nine tracks; the list has ten rows.
    QList<cdimage::Track> nine;
    for (int t = 1; t <= 9; ++t)
        nine << cdimage::audio(cdimage::makePcm(2352, quint32(t)));
    const QString nineDisc = drives.add("nine", nine);
    source.selectDrive(nineDisc);
    const QString caption = source.nodeText;
    {
        FakeCddbServer server(script({}, record(9, "Old Album")));
        useServer(server.port());
        EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Shown);
        EXPECT_EQ(cell(9, "Item Name"), "Song 9.cda");
        EXPECT_EQ(cell(9, "COL_TAG_ALBUM"), "Old Album");
        EXPECT_EQ(cell(10, "Item Name"), "Track10.cda");
        EXPECT_EQ(source.nodeText, caption);
        EXPECT_FALSE(source.calls.join("|").contains("caption"));
    }
    g_frmFreeDB* hidden = g_frmFreeDB::loaded();
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isHidden());

    // The next lookup reuses the window; its server greets but never answers
    // the query, so only the track event given here names a row.
    FakeCddbServer silent([](const QString& line) -> FakeCddbServer::Reply {
        if (line.startsWith(QLatin1String("cddb hello")))
            return {"200 Hello and welcome\r\n"};
        if (line.startsWith(QLatin1String("proto")))
            return {"201 OK, CDDB protocol level now: 6\r\n"};
        return {};
    });
    useServer(silent.port());
    source.listTracks(disc, 10, 1, {1});
    bool reused = false;
    // The action runs inside the reused window. Both album and artist labels have gone back to
    // "Album Name" before any reply arrives.
    Form::queueModalAction([&](Form& f) {
        reused = &f == hidden;
        auto& w = static_cast<g_frmFreeDB&>(f);
        EXPECT_EQ(w.lblAlbumName->text(), "Album Name");
        EXPECT_EQ(w.lblArtist->text(), "Album Name");
        // Waits up to 60 s for the query. Only then is one track event fed by hand, followed by an
        // abort.
        EXPECT_TRUE(QTest::qWaitFor([&] { return silent.received().filter("cddb query").size() == 1; }, 60000));
        w.cFreeDB1_TrackInfo("Someone", 1, "First");
        w.cmdAbort_Click();
    });
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Shown);
    EXPECT_TRUE(reused);
    EXPECT_EQ(cell(1, "Item Name"), "First.cda");
    // The album cell shows the reset label text rather than "Old Album", so no data from the
    // previous disc carries over.
    EXPECT_EQ(cell(1, "COL_TAG_ALBUM"), "Album Name"); // not the previous disc's
    EXPECT_EQ(g_frmFreeDB::loaded(), nullptr);
}

TEST_F(FreeDBWindowTest, NoMatchShowsTheTextAndCloses)
{
    // A 202 reply shows one exclamation box whose text ends in "(2)". The window unloads and the
    // rows keep their names.
    FakeCddbServer server(script("202 No match for disc ID\r\n", {}));
    useServer(server.port());
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Shown);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.endsWith("(2)")) << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(g_frmFreeDB::loaded(), nullptr);
    EXPECT_EQ(cell(1, "Item Name"), "Track01.cda");
}

TEST_F(FreeDBWindowTest, AServerErrorStaysOpenUntilAbort)
{
    // A 431 greeting puts text ending in "(3)" on the track label. The window stays visible until
    // Abort, and the message box repeats that same label text.
    FakeCddbServer server(script({}, {}, "431 No such user\r\n"));
    useServer(server.port());
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    QString shown;
    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<g_frmFreeDB&>(f);
        ASSERT_TRUE(waitFor([&] { return w.lblCurrentTrack->text().endsWith("(3)"); }));
        shown = w.lblCurrentTrack->text();
        EXPECT_TRUE(w.isVisible());
        w.cmdAbort_Click();
    });
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Shown);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, shown);
    EXPECT_EQ(g_frmFreeDB::loaded(), nullptr);
}

TEST_F(FreeDBWindowTest, ADiscRelistedDuringTheQueryIsLeftAlone)
{
    // The read is answered only after the action bumps the listing counter. The late record is
    // then dropped: no row is renamed and no caption is set, and the window ends hidden.
    FakeCddbServer server(script({}, {})); // the record comes late
    useServer(server.port());
    Form::queueModalAction([&](Form&) {
        ASSERT_TRUE(waitFor([&] { return server.received().filter("cddb read").size() == 1; }));
        source.listing += 1; // the CD poll listed the drive again
        server.sendLate(record(10));
    });
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Shown);
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(cell(r, "Item Name"), QStringLiteral("Track%1.cda").arg(r, 2, 10, QLatin1Char('0')));
    EXPECT_FALSE(source.calls.join("|").contains("caption"));
    // The done event hid the window.
    ASSERT_NE(g_frmFreeDB::loaded(), nullptr);
    EXPECT_TRUE(g_frmFreeDB::loaded()->isHidden());
}

TEST_F(FreeDBWindowTest, NoConnectionTellsTheUserAndShowsNoWindow)
{
    quint16 closed = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closed = probe.serverPort();
    }
    useServer(closed);
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::NotStarted);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "There is no internet connection.\r\n\r\nGetting the information about the Audio CD "
                                 "(using the 'FreeDB') has failed.");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(g_frmFreeDB::loaded(), nullptr);
}

// An empty grid is refused with no box and with only the leave-top-most call. A grid under a list
// node rather than a drive is refused with one information box.
TEST_F(FreeDBWindowTest, TheCommandsChecks)
{
    testsupport::ScriptedMessages boxes;
    source.grid.Clear();
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Refused); // empty grid: nothing at all
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(source.calls, QStringList({"leaveTopMost"}));

    source.listTracks(disc, 2, 1, {});
    source.nodeKey = "/lists/New Items List 1.flst";
    boxes.answer(MsgResult::OK);
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Refused);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Select the CD drive to get the information about." + QString(18, ' '));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(g_frmFreeDB::loaded(), nullptr);
}

TEST_F(FreeDBWindowTest, TheAutomaticLookupAfterAListingFollowsTheOption)
{
    FakeCddbServer server(script({}, record(10)));
    useServer(server.port());
    // The option and the tool flag are saved and restored around the test, since both are globals
    // shared with other tests.
    const bool option = g_bAutoFreeDB;
    const int32_t tools = g_lAppIncCDRipper;
    g_lAppIncCDRipper = 1;
    QStringList run;
    auto dispatcher = [&](const QString& key) {
        run << key;
        if (key == "FreeDB")
            LaunchFreeDB(source);
    };
    g_bAutoFreeDB = false;
    // With the option off, nothing is dispatched and the call returns false. With it on, "FreeDB"
    // is dispatched once and the disc gets named.
    EXPECT_FALSE(AutoDiscLookupAfterListing(dispatcher));
    EXPECT_TRUE(run.isEmpty());
    g_bAutoFreeDB = true;
    EXPECT_TRUE(AutoDiscLookupAfterListing(dispatcher));
    EXPECT_EQ(run, QStringList({"FreeDB"}));
    EXPECT_EQ(cell(10, "Item Name"), "Song 10.cda");
    EXPECT_EQ(source.nodeText, "The Artist - The Album");
    g_bAutoFreeDB = option;
    g_lAppIncCDRipper = tools;
}

} // namespace
