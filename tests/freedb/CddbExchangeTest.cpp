// The client's side of the conversation without a socket: the same server
// bytes give the same commands and record however they are cut into pieces,
// and nothing is taken after the end.
#include <gtest/gtest.h>

#include "base/ripping/CddbExchange.h"

using app::CddbAction;
using app::CddbExchange;

namespace {

app::CddbToc threeTracks()
{
    app::CddbToc toc;
    toc.trackOffsets = {150, 375, 675};
    toc.leadOut = 825;
    return toc;
}

const QByteArray kServer = "201 server ready\r\n200 Hello and welcome\r\n201 OK, protocol level now: 6\r\n"
                           "211 close matches\r\nnot a match\r\nfolk 10000903 A / B\r\n.\r\n"
                           "210 folk 10000903 entry\r\n# xmcd\r\nDTITLE=Caf\xc3\xa9 / Album\r\n"
                           "TTITLE0=One\r\nTTITLE1=Guest / Two\r\nTTITLE2=Thr\r\nTTITLE2=ee\r\n.\r\n";

// Feeds the bytes in pieces of the given size; the commands sent, then
// "record" or "fail <code>" at the end.
QStringList talk(CddbExchange& x, const QByteArray& bytes, int piece)
{
    QStringList out;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        for (const CddbAction& a : x.feed(bytes.mid(at, piece))) {
            if (a.kind == CddbAction::Kind::Send)
                out << a.text;
            else if (a.kind == CddbAction::Kind::Record)
                out << QStringLiteral("record");
            else if (a.kind == CddbAction::Kind::Fail)
                out << QStringLiteral("fail %1").arg(a.value);
        }
    }
    return out;
}

} // namespace

TEST(CddbExchange, AnyPieceSizesGiveTheSameCommandsAndRecord)
{
    const QStringList expected = {"cddb hello a_user box Trevanto 1.1", "proto 6",
                                  "cddb query 10000903 3 150 375 675 11", "cddb read folk 10000903", "record"};
    for (int piece : {1, 2, 7, 64, int(kServer.size())}) {
        SCOPED_TRACE(piece);
        CddbExchange x(threeTracks(), {QStringLiteral("a user"), QStringLiteral("box"), QStringLiteral("Trevanto"),
                                       QStringLiteral("1.1")});
        EXPECT_EQ(talk(x, kServer, piece), expected);
        ASSERT_TRUE(x.isOver());
        EXPECT_EQ(x.record().discArtist, QStringLiteral("Caf\u00e9"));
        EXPECT_EQ(x.record().discTitle, QStringLiteral("Album"));
        ASSERT_EQ(x.record().tracks.size(), 3);
        EXPECT_EQ(x.record().tracks[1].artist, QStringLiteral("Guest"));
        EXPECT_EQ(x.record().tracks[2].title, QStringLiteral("Three"));
        EXPECT_TRUE(x.feed("200 more\r\n").isEmpty()) << "nothing after the end";
    }
}

TEST(CddbExchange, ALineBrokenAcrossPiecesCountsWholeAndTheReplyCapCountsEveryPiece)
{
    // A line of 4097 bytes fed a byte at a time still breaks the line limit.
    CddbExchange longLine(threeTracks(), {});
    EXPECT_EQ(talk(longLine, "201 " + QByteArray(4093, 'x') + "\r\n", 1), QStringList{"fail 3"});

    // Short lines, each fine, past 512 KiB in one reply.
    QByteArray many = "201 ready\r\n200 hi\r\n201 level 6\r\n200 rock 10000903 A / B\r\n210 rock 10000903 entry\r\n";
    while (many.size() < 600 * 1024)
        many += "EXTD=short\r\n";
    CddbExchange capped(threeTracks(), {});
    const QStringList said = talk(capped, many, 4096);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_EQ(said.last(), "fail 3");
}
