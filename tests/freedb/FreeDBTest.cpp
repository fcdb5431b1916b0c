// The disc-database client against a scripted server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include "FakeCddbServer.h"
#include "support/CdImage.h"
#include "support/TestEnv.h"
#include "components/freedb/cFreeDB.h"

using app::cFreeDB;
using app::CddbToc;

namespace {

// Ten tracks of one minute each after the usual two-second lead-in.
CddbToc tenTrackToc()
{
    // Offsets step by 60 seconds × 75 frames = 4500 frames, giving 150, 4650 … 40650. The lead-out
    // lands at 45150 frames, or 602 whole seconds, which is the last field of the expected query
    // line.
    CddbToc toc;
    for (int i = 0; i < 10; ++i)
        toc.trackOffsets.append(150 + i * 60 * 75);
    toc.leadOut = 150 + 10 * 60 * 75;
    return toc;
}

QByteArray tenTrackRecord()
{
    // The reply is a 210 status followed by comment lines, DISCID, a DTITLE of "artist / title"
    // and DYEAR. Ten TTITLE lines (0–9) are titled "Song 1" to "Song 10", and a line holding only
    // "." ends the reply.
    QByteArray r = "210 rock 7c025a0a CD database entry follows\r\n"
                   "# xmcd\r\n# Disc length: 602 seconds\r\n# Revision: 1\r\n"
                   "DISCID=7c025a0a\r\nDTITLE=The Artist / The Album\r\nDYEAR=1999\r\n";
    for (int i = 0; i < 10; ++i)
        r += "TTITLE" + QByteArray::number(i) + "=Song " + QByteArray::number(i + 1) + "\r\n";
    r += "EXTD=\r\n.\r\n";
    return r;
}

// Answers the greeting and protocol level, then the query and the read with
// the given bytes.
FakeCddbServer::Script script(QByteArray queryReply, QByteArray readReply)
{
    // The lambda captures both replies by value, so the script stays valid after the caller's
    // temporaries are gone. Commands are matched by prefix. Only "quit" closes the connection, and
    // anything unrecognised gets a 500.
    return [queryReply, readReply](const QString& line) -> FakeCddbServer::Reply {
        if (line.startsWith(QLatin1String("cddb hello")))
            return {"200 Hello and welcome\r\n"};
        if (line.startsWith(QLatin1String("proto")))
            return {"201 OK, CDDB protocol level now: 6\r\n"};
        if (line.startsWith(QLatin1String("cddb query")))
            return {queryReply};
        if (line.startsWith(QLatin1String("cddb read")))
            return {readReply};
        if (line == QLatin1String("quit"))
            return {"230 Goodbye\r\n", true};
        return {"500 Unrecognized command\r\n"};
    };
}

// Every event of a control, as text, in the order raised.
struct Events {
    QStringList all;
    // Set by either QueryDone or Error, so waiting on it ends on success and on failure alike.
    bool finished = false;

    explicit Events(cFreeDB& c)
    {
        QObject::connect(&c, &cFreeDB::Status, [this](const QString& t) { all << QStringLiteral("Status:") + t; });
        QObject::connect(&c, &cFreeDB::DiscArtist, [this](const QString& t) { all << QStringLiteral("Artist:") + t; });
        QObject::connect(&c, &cFreeDB::DiscTitle, [this](const QString& t) { all << QStringLiteral("Title:") + t; });
        QObject::connect(&c, &cFreeDB::TrackInfo, [this](const QString& a, int16_t n, const QString& t) {
            all << QStringLiteral("Track:%1:%2:%3").arg(n).arg(a, t);
        });
        QObject::connect(&c, &cFreeDB::QueryDone, [this]() { all << QStringLiteral("Done"); finished = true; });
        QObject::connect(&c, &cFreeDB::Error, [this](int32_t code, const QString& t) {
            all << QStringLiteral("Error:%1:%2").arg(code).arg(t);
            finished = true;
        });
    }
    // Returns every event except those starting with the prefix. Tests use it to leave out Status
    // lines, whose wording they mostly do not pin down.
    QStringList without(const QString& prefix) const
    {
        QStringList out;
        for (const QString& e : all)
            if (!e.startsWith(prefix))
                out << e;
        return out;
    }
    QStringList tracks() const { return all.filter(QRegularExpression(QStringLiteral("^Track:"))); }
    // Returns the last Error event, or an empty string when there was none.
    QString error() const
    {
        const QStringList e = all.filter(QRegularExpression(QStringLiteral("^Error:")));
        return e.isEmpty() ? QString() : e.last();
    }
};

// The time-out is in seconds, judging by the error texts later on. The names set here appear in
// the greeting as "cddb hello clsCDDB localhost clsCDDB v0.5".
void configure(cFreeDB& c, quint16 port, int timeOut = 20)
{
    c.setTimeOut(timeOut);
    c.setServerHost(QStringLiteral("127.0.0.1"));
    c.setServerPort(port);
    c.setUserName(QStringLiteral("clsCDDB"));
    c.setUserHost(QStringLiteral("localhost"));
    c.setClientName(QStringLiteral("clsCDDB"));
    c.setClientVersion(QStringLiteral("v0.5"));
}

bool waitFinished(Events& e)
{
    // Runs the event loop until an event ends the lookup. It gives up after 60 seconds and returns
    // false, so a hung lookup fails the assertion instead of stalling the run.
    return QTest::qWaitFor([&]() { return e.finished; }, 60000);
}

} // namespace

TEST(FreeDB, ExactMatchGivesArtistTitleAndTracksInOrderAfterQueryReturns)
{
    FakeCddbServer server(script("200 rock 7c025a0a The Artist / The Album\r\n", tenTrackRecord()));
    cFreeDB c;
    Events e(c);
    configure(c, server.port());
    c.setDiscToc(tenTrackToc());
    c.Query();
    // The event list is still empty right after Query returns, because every event is delivered
    // later through the event loop.
    EXPECT_TRUE(e.all.isEmpty()) << "nothing is raised before Query returns";
    ASSERT_TRUE(waitFinished(e));

    // Tracks are numbered from 1 although TTITLE lines count from 0. No track names its own
    // artist, so each one carries the disc artist.
    QStringList expected{QStringLiteral("Artist:The Artist"), QStringLiteral("Title:The Album")};
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("Track:%1:The Artist:Song %1").arg(i);
    expected << QStringLiteral("Done");
    EXPECT_EQ(e.without(QStringLiteral("Status:")), expected);
    EXPECT_EQ(e.all.first(), QStringLiteral("Status:Connecting to 127.0.0.1..."));

    // The commands arrive in a fixed order: greeting, protocol level 6, query, then a read that
    // uses the category and ID from the 200 match line.
    ASSERT_GE(server.received().size(), 4);
    EXPECT_EQ(server.received().at(0), QStringLiteral("cddb hello clsCDDB localhost clsCDDB v0.5"));
    EXPECT_EQ(server.received().at(1), QStringLiteral("proto 6"));
    EXPECT_EQ(server.received().at(2),
              QStringLiteral("cddb query 5302580a 10 150 4650 9150 13650 18150 22650 27150 31650 36150 40650 602"));
    EXPECT_EQ(server.received().at(3), QStringLiteral("cddb read rock 7c025a0a"));
}

TEST(FreeDB, InexactListTakesTheFirstMatch)
{
    const QByteArray list = "211 Found inexact matches, list follows (until terminating `.')\r\n"
                            "jazz 7c025a0a First / Choice\r\nrock 7c025a0b Second / Choice\r\n.\r\n";
    FakeCddbServer server(script(list, tenTrackRecord()));
    cFreeDB c;
    Events e(c);
    configure(c, server.port());
    c.setDiscToc(tenTrackToc());
    c.Query();
    ASSERT_TRUE(waitFinished(e));
    // With an inexact list, the first listed entry (jazz) is the one read, not the later rock
    // entry.
    EXPECT_TRUE(server.received().contains(QStringLiteral("cddb read jazz 7c025a0a")));
    EXPECT_EQ(e.tracks().size(), 10);
    EXPECT_EQ(e.all.last(), QStringLiteral("Done"));
}

// Replies that must end the lookup with an error and nothing else.
TEST(FreeDB, BrokenRepliesEndInTheRightError)
{
    // A single DTITLE line of 1 MiB overruns the per-line limit long before the closing ".".
    const QByteArray longLine = "210 rock 7c025a0a entry\r\nDTITLE=" + QByteArray(1024 * 1024, 'x') + "\r\n.\r\n";
    // Every line short and valid, 600 KiB in all: only the whole-reply cap can stop it.
    QByteArray manyLines = "210 rock 7c025a0a entry\r\n";
    while (manyLines.size() < 600 * 1024)
        manyLines += "EXTD=a short and valid line of the record\r\n";
    manyLines += ".\r\n";
    struct Case {
        const char* name;
        QByteArray query;
        QByteArray read;
        bool closeOnRead;
        int code;
    };
    // Code 2 is expected where the server answers properly but has nothing to give: no match, an
    // empty list, a 401, or a close in the middle of the record. Code 3 is expected for a status
    // that cannot be parsed, an oversized line, an oversized reply and a refused query.
    const Case cases[] = {
        {"no match", "202 No match for disc ID 7c025a0a.\r\n", {}, false, 2},
        {"empty inexact list", "211 inexact\r\n.\r\n", {}, false, 2},
        {"entry gone", "200 rock 7c025a0a A / B\r\n", "401 rock 7c025a0a No such CD entry in database.\r\n", false, 2},
        {"closes mid-reply", "200 rock 7c025a0a A / B\r\n", "210 rock 7c025a0a entry\r\nDTITLE=A / B\r\nTTI", true, 2},
        {"garbage status", "hello there\r\n", {}, false, 3},
        {"1 MB line", "200 rock 7c025a0a A / B\r\n", longLine, false, 3},
        {"600 KiB of short lines", "200 rock 7c025a0a A / B\r\n", manyLines, false, 3},
        {"refused query", "409 No handshake\r\n", {}, false, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto base = script(k.query, k.read);
        const bool closeOnRead = k.closeOnRead;
        // Wraps the shared script so that, in the early-close case, the server hangs up right
        // after sending the read reply. That leaves the last line "TTI" unfinished and the record
        // without its ".".
        FakeCddbServer server([base, closeOnRead](const QString& line) {
            FakeCddbServer::Reply r = base(line);
            if (closeOnRead && line.startsWith(QLatin1String("cddb read")))
                r.close = true;
            return r;
        });
        cFreeDB c;
        Events e(c);
        configure(c, server.port());
        c.setDiscToc(tenTrackToc());
        c.Query();
        ASSERT_TRUE(waitFinished(e));
        EXPECT_TRUE(e.error().startsWith(QStringLiteral("Error:%1:").arg(k.code))) << e.error().left(200).toStdString();
        // Only this case pins the exact text: 524288 bytes is the 512 KiB limit on a whole reply.
        if (k.read == manyLines) {
            EXPECT_EQ(e.error(), QStringLiteral("Error:3:The server's reply is larger than 524288 bytes."));
        }
        // Each failure ends the lookup with the error alone: no track events before it and no Done
        // after it.
        EXPECT_TRUE(e.tracks().isEmpty());
        EXPECT_FALSE(e.all.contains(QStringLiteral("Done")));
    }
}

TEST(FreeDB, ASilentServerTimesOutAndAClosedPortFails)
{
    // This server sends no banner and answers nothing. With a one-second time-out, the wait for
    // the banner is what fails.
    FakeCddbServer silent([](const QString&) { return FakeCddbServer::Reply{}; }, QByteArray());
    cFreeDB c;
    Events e(c);
    configure(c, silent.port(), 1);
    c.setDiscToc(tenTrackToc());
    c.Query();
    ASSERT_TRUE(waitFinished(e));
    EXPECT_EQ(e.error(), QStringLiteral("Error:2:The server did not answer within 1 seconds."));

    quint16 closedPort = 0;
    {
        // The probe takes a free port and gives it up when the block ends, so nothing should be
        // listening there afterwards.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    cFreeDB d;
    Events f(d);
    configure(d, closedPort);
    // CheckConnection reports the closed port on its own, before any query is made.
    EXPECT_FALSE(d.CheckConnection());
    d.setDiscToc(tenTrackToc());
    d.Query();
    ASSERT_TRUE(waitFinished(f));
    EXPECT_TRUE(f.error().startsWith(QStringLiteral("Error:2:The server 127.0.0.1 cannot be reached"))) << f.error().toStdString();

    // This server answers no command, but it does send the default banner. CheckConnection still
    // succeeds, so only the connection itself is tested.
    FakeCddbServer up(script({}, {}));
    cFreeDB g;
    configure(g, up.port());
    EXPECT_TRUE(g.CheckConnection());
}

// A server that sends the record one byte at a time, each well inside the
// time-out, never finishes it: the lookup still ends at its deadline, three
// time-outs after it started.
TEST(FreeDB, ATricklingServerEndsAtTheLookupDeadline)
{
    // The read reply is just the 210 header, with no lines after it and no ".". A two-second
    // time-out gives a six-second lookup deadline, three times the time-out.
    FakeCddbServer server(script("200 rock 7c025a0a A / B\r\n", "210 rock 7c025a0a entry\r\n"));
    cFreeDB c;
    Events e(c);
    configure(c, server.port(), 2);
    EXPECT_EQ(c.LookupDeadlineSeconds(), 6);
    c.setDiscToc(tenTrackToc());
    QElapsedTimer clock;
    clock.start();
    c.Query();
    // Four lines received means hello, proto, query and read have all arrived. The trickle starts
    // only then, sending one byte every 100 ms and cycling through "TTITLE0=Song\r\n".
    ASSERT_TRUE(QTest::qWaitFor([&]() { return server.received().size() >= 4; }, 60000));
    server.trickle("TTITLE0=Song\r\n", 100);
    // Without the deadline the lookup would run for ever; 30 s is far past it.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return e.finished; }, 30000));
    EXPECT_EQ(e.error(), QStringLiteral("Error:2:The lookup did not end within 6 seconds."));
    // At least five seconds elapse, and more than ten bytes are trickled. This shows each read
    // stayed inside the two-second time-out and that the six-second deadline is what ended the
    // lookup.
    EXPECT_GE(clock.elapsed(), 5000) << "the trickle kept each read alive past the time-out";
    EXPECT_GT(server.trickled(), 10);
    EXPECT_TRUE(e.tracks().isEmpty());
    EXPECT_FALSE(e.all.contains(QStringLiteral("Done")));
    // After the deadline the client drops the connection, and the server sees exactly one
    // disconnect.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return server.disconnects() == 1; }, 60000));
}

// Track numbers outside the disc, thousands of tracks, bytes that are not
// UTF-8 and titles that look like paths: only the disc's own tracks are
// reported, texts pass through as display text.
TEST(FreeDB, HostileRecordsGiveOnlyTheDiscsTracks)
{
    // The record holds invalid UTF-8 bytes, a path-like disc title and track numbers outside 0–9
    // (-1, 99, 5000 and the loop's 10–4999). It also has TTITLE1 sent twice, to be joined into
    // "Second". Tracks 2 to 9 have no line at all.
    QByteArray record = "210 rock 7c025a0a entry\r\n# Revision: 1\r\nDTITLE=Art\xff\xfeist / ../../x\r\n"
                        "TTITLE0=Guest / First\r\nTTITLE-1=minus\r\nTTITLE99=ninety-nine\r\nTTITLE5000=five thousand\r\n"
                        "TTITLE1=Sec\r\nTTITLE1=ond\r\n";
    for (int i = 10; i < 5000; ++i)
        record += "TTITLE" + QByteArray::number(i) + "=x\r\n";
    record += ".\r\n";
    FakeCddbServer server(script("200 rock 7c025a0a A / B\r\n", record));
    cFreeDB c;
    Events e(c);
    configure(c, server.port());
    c.setDiscToc(tenTrackToc());
    c.Query();
    ASSERT_TRUE(waitFinished(e));
    const QStringList tracks = e.tracks();
    ASSERT_EQ(tracks.size(), 10);
    // Each of the two invalid bytes becomes its own replacement character, U+FFFD.
    const QString artist = QStringLiteral("Art\uFFFD\uFFFDist");
    EXPECT_TRUE(e.all.contains(QStringLiteral("Artist:") + artist));
    EXPECT_TRUE(e.all.contains(QStringLiteral("Title:../../x")));
    EXPECT_EQ(tracks.at(0), QStringLiteral("Track:1:Guest:First"));
    EXPECT_EQ(tracks.at(1), QStringLiteral("Track:2:%1:Second").arg(artist));
    // Track 10 (TTITLE9) never appears, so it is reported with an empty title and the disc artist.
    EXPECT_EQ(tracks.at(9), QStringLiteral("Track:10:%1:").arg(artist));
}

TEST(FreeDB, AbortDuringASlowReplyStopsEverything)
{
    // The empty read reply leaves the server silent once the read command arrives, which holds the
    // lookup mid-reply until Abort.
    FakeCddbServer server(script("200 rock 7c025a0a A / B\r\n", QByteArray()));
    cFreeDB c;
    Events e(c);
    configure(c, server.port());
    c.setDiscToc(tenTrackToc());
    c.Query();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return server.received().size() >= 4; }, 60000));
    c.Abort();
    c.Abort();  // twice is harmless
    // Everything raised up to the aborts is counted here. Nothing may be added after this point,
    // and Abort itself raises neither Done nor Error, so finished stays false.
    const int raised = e.all.size();
    server.sendLate(tenTrackRecord());
    // The connection is gone, so the late record cannot reach the control.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return server.disconnects() == 1; }, 60000));
    // Pumps any events still queued, so a late delivery would be caught by the count below.
    QCoreApplication::processEvents();
    EXPECT_EQ(e.all.size(), raised);
    EXPECT_FALSE(e.finished);
}

TEST(FreeDB, ReleaseAndDeleteFromInsideATrackEventIsSafe)
{
    FakeCddbServer server(script("200 rock 7c025a0a The Artist / The Album\r\n", tenTrackRecord()));
    // The control is allocated on the heap because the handler deletes it from inside its own
    // TrackInfo signal, after calling Release twice.
    auto* c = new cFreeDB;
    int tracks = 0;
    bool gone = false;
    QObject::connect(c, &QObject::destroyed, [&]() { gone = true; });
    QObject::connect(c, &cFreeDB::TrackInfo, [&](const QString&, int16_t track, const QString&) {
        ++tracks;
        if (track == 3) {
            c->Release();
            c->Release();
            delete c;
        }
    });
    configure(*c, server.port());
    c->setDiscToc(tenTrackToc());
    c->Query();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return gone; }, 60000));
    QCoreApplication::processEvents();
    // Exactly three tracks arrive: once the control is deleted during track 3, no further
    // TrackInfo is raised.
    EXPECT_EQ(tracks, 3);
}

// The drive's table comes from the disc itself: an image with three tracks.
TEST(FreeDB, TheSelectedImageDrivesTheQuery)
{
    const QString dir = testenv::freshDir(QStringLiteral("freedb"));
    QFile bin(dir + QStringLiteral("/disc.bin"));
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
    // The raw image is 713 sectors of 2352 bytes each.
    ASSERT_TRUE(bin.resize(qint64(713) * 2352));
    bin.close();
    QFile cue(dir + QStringLiteral("/disc.cue"));
    ASSERT_TRUE(cue.open(QIODevice::WriteOnly));
    // Index times are minutes:seconds:frames. Track 2's 00:03:00 is 3 × 75 = 225 frames, plus 150
    // = 375. Track 3's 00:07:00 becomes 525 + 150 = 675. The lead-out is 713 + 150 = 863, the same
    // table as the known value in the disc-ID tests.
    cue.write("FILE \"disc.bin\" BINARY\r\n"
              "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
              "  TRACK 02 AUDIO\r\n    INDEX 01 00:03:00\r\n"
              "  TRACK 03 AUDIO\r\n    INDEX 01 00:07:00\r\n");
    cue.close();

    FakeCddbServer server(script("202 No match\r\n", {}));
    cFreeDB c;
    Events e(c);
    configure(c, server.port());
    c.SelectDrive(cue.fileName());
    c.Query();
    ASSERT_TRUE(waitFinished(e));
    EXPECT_TRUE(server.received().contains(QStringLiteral("cddb query 10000903 3 150 375 675 11")))
        << server.received().join(QLatin1Char('|')).toStdString();

    cFreeDB none;
    Events f(none);
    // Selecting a cue file that does not exist ends the lookup with error code 1.
    none.SelectDrive(dir + QStringLiteral("/missing.cue"));
    none.Query();
    ASSERT_TRUE(waitFinished(f));
    EXPECT_TRUE(f.error().startsWith(QStringLiteral("Error:1:"))) << f.error().toStdString();
}

// An enhanced disc's data track counts in its ID, and its length runs to the
// lead-out after that track. Once the image file is gone the drive is empty.
TEST(FreeDB, EveryTrackUpToTheLeadOutNamesAnEnhancedDisc)
{
    // 4 × 44100 samples is four seconds, or 300 frames. The audio tracks therefore start at 150
    // and 450, and the data track at 750. The lead-out at 1050 lies 300 frames past the data
    // track's start.
    const QByteArray fourSeconds = cdimage::makePcm(4 * 44100, 7);
    const QString image = cdimage::writeBinCue(testenv::freshDir(QStringLiteral("freedb")), QStringLiteral("extra"),
                                               {cdimage::audio(fourSeconds), cdimage::audio(fourSeconds), cdimage::data(300)});
    CddbToc expected;
    expected.trackOffsets = {150, 450, 750};
    expected.leadOut = 1050;

    FakeCddbServer server(script("202 No match\r\n", {}));
    cFreeDB c;
    Events e(c);
    configure(c, server.port());
    c.SelectDrive(image);
    c.Query();
    ASSERT_TRUE(waitFinished(e));
    // The expected line comes from CddbQueryCommand instead of a literal, so it follows whatever
    // the app computes for that table.
    EXPECT_TRUE(server.received().contains(app::CddbQueryCommand(expected)))
        << server.received().join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(QFile::remove(image));
    // Clears the flag so the second wait sees only the new lookup's outcome. With the image file
    // deleted, the selected drive counts as empty.
    e.finished = false;
    c.Query();
    ASSERT_TRUE(waitFinished(e));
    EXPECT_EQ(e.error(), QStringLiteral("Error:1:There is no CD in the drive."));
}
