// Disc IDs, query lines and record reading, cross-checked with libcddb.
#include <gtest/gtest.h>

#include <cddb/cddb.h>

#include "base/ripping/CddbDisc.h"
#include "base/ripping/DiscDatabaseSettings.h"
#include "base/settings/StoredValues.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// Builds a libcddb disc from the same table and lets libcddb compute the ID, so the app's
// CddbDiscId has an independent reference to agree with.
uint32_t libcddbId(const CddbToc& toc)
{
    cddb_disc_t* disc = cddb_disc_new();
    for (int32_t offset : toc.trackOffsets) {
        cddb_track_t* t = cddb_track_new();
        cddb_track_set_frame_offset(t, offset);
        cddb_disc_add_track(disc, t);
    }
    // libcddb takes the disc length in whole seconds, and CD time runs at 75 frames a second. The
    // integer division truncates, so a lead-out of 863 frames gives 11 seconds.
    cddb_disc_set_length(disc, toc.leadOut / 75);
    cddb_disc_calc_discid(disc);
    const uint32_t id = cddb_disc_get_discid(disc);
    cddb_disc_destroy(disc);
    return id;
}

} // namespace

TEST(CddbDisc, DiscIdsAgreeWithTheKnownValueAndWithLibcddb)
{
    // The table is three tracks at frames 150, 375 and 675 with a lead-out at 863. The query line
    // lists the track count, each offset and then the lead-out in whole seconds (863 / 75 = 11).
    const CddbToc known{{150, 375, 675}, 863};
    EXPECT_EQ(CddbDiscId(known), 0x10000903u);
    EXPECT_EQ(CddbQueryCommand(known), QStringLiteral("cddb query 10000903 3 150 375 675 11"));

    // The tables cover a single four-second track, five widely spaced tracks, and a first track
    // past 150 with its next two tracks only 75 frames apart.
    const CddbToc tocs[] = {
        {{150}, 150 + 75 * 4},
        {{150, 18000, 40321, 90000, 150000}, 300000},
        {{182, 20000, 20075}, 333000},
    };
    for (const CddbToc& toc : tocs)
        EXPECT_EQ(CddbDiscId(toc), libcddbId(toc));
    // Ninety-nine tracks is the largest table tried here. The same layout with 100 tracks is
    // refused in the next test.
    CddbToc full;
    for (int i = 0; i < 99; ++i)
        full.trackOffsets.append(150 + i * 3000);
    full.leadOut = 150 + 99 * 3000;
    EXPECT_EQ(CddbDiscId(full), libcddbId(full));
    // Even at the largest track count, the ID's text form stays eight characters wide.
    EXPECT_EQ(CddbDiscIdText(CddbDiscId(full)).size(), 8);
}

TEST(CddbDisc, InvalidTablesAreRefused)
{
    // The refused tables are an empty track list, a repeated offset, offsets that go down, a
    // lead-out not past the last track (150 against 150) and a negative offset.
    EXPECT_FALSE(IsValidToc({{}, 1000}));
    EXPECT_FALSE(IsValidToc({{150, 150}, 1000}));
    EXPECT_FALSE(IsValidToc({{150, 100}, 1000}));
    EXPECT_FALSE(IsValidToc({{150}, 150}));
    EXPECT_FALSE(IsValidToc({{-5}, 150}));
    CddbToc tooMany;
    for (int i = 0; i < 100; ++i)
        tooMany.trackOffsets.append(150 + i);
    tooMany.leadOut = 100000;
    EXPECT_FALSE(IsValidToc(tooMany));
    // An invalid table gives an ID of 0 rather than a computed value.
    EXPECT_EQ(CddbDiscId(tooMany), 0u);
}

TEST(CddbDisc, StatusAndMatchLines)
{
    // A status line is a three-digit code, optionally followed by a space and text. The text keeps
    // everything after that space, slashes included.
    EXPECT_EQ(ParseCddbStatus(QStringLiteral("200 rock 1 A / B"))->code, 200);
    EXPECT_EQ(ParseCddbStatus(QStringLiteral("200 rock 1 A / B"))->text, QStringLiteral("rock 1 A / B"));
    EXPECT_EQ(ParseCddbStatus(QStringLiteral("202"))->code, 202);
    // Each of these is refused: an empty line, too few digits, a non-digit inside the code, four
    // digits, and no code at all.
    for (const char* bad : {"", "20", "2x0 no", "2000 no", "hello"})
        EXPECT_FALSE(ParseCddbStatus(QString::fromLatin1(bad)).has_value()) << bad;

    const auto m = ParseCddbMatch(QStringLiteral("rock 7C025A0A The Artist / The Album"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->category, QStringLiteral("rock"));
    // The disc ID comes back lower-cased, whatever case the server sent.
    EXPECT_EQ(m->discId, QStringLiteral("7c025a0a"));
    EXPECT_EQ(m->title, QStringLiteral("The Artist / The Album"));
    // Lines are refused when the ID is missing, when the ID is too short and no title follows, and
    // when the category contains punctuation or looks like a path.
    for (const char* bad : {"rock", "rock 123", "ro;ck 7c025a0a x", "../x 7c025a0a y"})
        EXPECT_FALSE(ParseCddbMatch(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(CddbDisc, RecordsJoinContinuationsSplitNamesAndDecodeEscapes)
{
    // Repeated DTITLE lines are joined in order. "TTITLE02" counts as track 2 and is appended to
    // the earlier TTITLE2 text. TTITLE3 lies past a three-track disc and TTITLEx has no number, so
    // neither shows up. The escape \t decodes to a tab and a doubled backslash to one backslash.
    const QStringList lines{
        QStringLiteral("# xmcd"),
        QStringLiteral("DTITLE=Various / Best of"),
        QStringLiteral("DTITLE= the Year"),
        QStringLiteral("TTITLE0=Singer / Song\\tOne"),
        QStringLiteral("TTITLE1=Plain"),
        QStringLiteral("TTITLE2=Back\\\\slash"),
        QStringLiteral("TTITLE02=two digits"),
        QStringLiteral("TTITLE3=beyond the disc"),
        QStringLiteral("TTITLEx=not a number"),
    };
    // The second argument is the disc's track count, which limits how many tracks come back.
    const CddbRecord r = ParseCddbRecord(lines, 3);
    EXPECT_EQ(r.discArtist, QStringLiteral("Various"));
    EXPECT_EQ(r.discTitle, QStringLiteral("Best of the Year"));
    ASSERT_EQ(r.tracks.size(), 3);
    EXPECT_EQ(r.tracks[0].artist, QStringLiteral("Singer"));
    EXPECT_EQ(r.tracks[0].title, QStringLiteral("Song\tOne"));
    // A track title without " / " takes the disc artist as its artist.
    EXPECT_EQ(r.tracks[1].artist, QStringLiteral("Various"));
    EXPECT_EQ(r.tracks[1].title, QStringLiteral("Plain"));
    EXPECT_EQ(r.tracks[2].title, QStringLiteral("Back\\slashtwo digits"));

    // Without a separator, the whole text serves as both artist and title.
    const CddbNamePair alone = SplitCddbTitle(QStringLiteral("Only One"));
    EXPECT_EQ(alone.artist, QStringLiteral("Only One"));
    EXPECT_EQ(alone.title, QStringLiteral("Only One"));

    // There are 5000 continuation lines of 100 characters each, about half a million characters in
    // all, yet the joined title stops at kCddbMaxTitleChars.
    QStringList endless;
    for (int i = 0; i < 5000; ++i)
        endless << QStringLiteral("DTITLE=") + QString(100, QLatin1Char('y'));
    EXPECT_EQ(ParseCddbRecord(endless, 1).discTitle.size(), kCddbMaxTitleChars);
}

TEST(DiscDatabaseSettings, StoredValuesOrNeutralDefaults)
{
    testenv::resetInstallation();
    RegistryRoutines general = SettingsStore(QStringLiteral("General"));
    ASSERT_EQ(general.CreateKey(), QStringLiteral("0"));
    // The test main points an unstored server at this machine; the shipped
    // default is read with that seam cleared (nothing connects here).
    EXPECT_EQ(ReadDiscDatabaseSettings().serverHost, QStringLiteral("127.0.0.1"));
    // Clearing the override with an empty host and port 0 makes ReadDiscDatabaseSettings fall back
    // to its built-in defaults. The override is put back straight after the read.
    SetUnstoredDiscDatabaseServer(QString(), 0);
    const DiscDatabaseSettings defaults = ReadDiscDatabaseSettings();
    testenv::pointDiscDatabaseAtAClosedPort();
    EXPECT_EQ(defaults.serverHost, QStringLiteral("gnudb.gnudb.org"));
    EXPECT_EQ(defaults.serverPort, 8880);
    EXPECT_EQ(defaults.greetingUser, QStringLiteral("clsCDDB"));
    EXPECT_EQ(defaults.greetingHost, QStringLiteral("localhost"));

    ASSERT_TRUE(WriteStoredText(general, QStringLiteral("FreeDBServerHost"), QStringLiteral("cddb.example.org")));
    ASSERT_TRUE(WriteStoredText(general, QStringLiteral("FreeDBServerPort"), QStringLiteral("18880")));
    ASSERT_TRUE(WriteStoredText(general, QStringLiteral("FreeDBUserName"), QStringLiteral("someone")));
    ASSERT_TRUE(WriteStoredText(general, QStringLiteral("FreeDBUserHost"), QStringLiteral("box.example")));
    const DiscDatabaseSettings stored = ReadDiscDatabaseSettings();
    EXPECT_EQ(stored.serverHost, QStringLiteral("cddb.example.org"));
    EXPECT_EQ(stored.serverPort, 18880);
    EXPECT_EQ(stored.greetingUser, QStringLiteral("someone"));
    EXPECT_EQ(stored.greetingHost, QStringLiteral("box.example"));

    // These stored ports are all refused and fall back to the default 8880: zero, one above the
    // 65535 limit, a negative number and text that is not a number.
    for (const char* bad : {"0", "70000", "-1", "port"}) {
        ASSERT_TRUE(WriteStoredText(general, QStringLiteral("FreeDBServerPort"), QString::fromLatin1(bad)));
        EXPECT_EQ(ReadDiscDatabaseSettings().serverPort, 8880) << bad;
    }
}
