// The widget-free rules of the job windows: output names and paths, tag
// templates, the texts of a run and the end-of-job steps.
#include <QDir>
#include <gtest/gtest.h>

#include "base/common/AppIdentity.h"
#include "base/jobs/EndEvents.h"
#include "base/jobs/JobRules.h"

using namespace app;

namespace {

// Target format texts as the name rules take them; the cases below show kMp3 giving the extension
// mp3 and kAcm giving wav.
const QString kMp3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
const QString kOgg = QStringLiteral("OGG - Ogg Media Format (*.ogg)");
const QString kAcm = QStringLiteral("ACM - Waveform ACM Codecs (*.wav)");

// A fixed moment, so [time] and [date] have stable expected texts: 09:05:03 gives "09-05-03" for
// [time].
QDateTime fixedNow()
{
    return QDateTime(QDate(2010, 3, 8), QTime(9, 5, 3));
}

struct NameCase {
    const char* pattern;
    int row;
    const char* file;
    const char* item;
    QString format;
    const char* locale;
    const char* expected;
};

} // namespace

TEST(CreateDestFileName, FillsEveryPlaceholderInOrderWithCleanedValues)
{
    // What the cases show: [file_name] drops only the last extension ("live.set.mp3" gives
    // "live.set"), [source_extension] is lowercased, placeholders are case-sensitive so
    // [FILE_NAME] stays, and every [123] becomes the row. The en_US date 3/8/10 comes out as
    // "3-8-10". In the last case [file_name] comes from the source path, while [source_extension]
    // comes from the item name, lowercased, with its tab turned into a dash.
    const NameCase cases[] = {
        {"[file_name]_[123].[dest_extension]", 3, "/m/live.set.mp3", "live.set.mp3", kMp3, "C", "live.set_3.mp3"},
        {"[file_name].[source_extension].[dest_extension]", 1, "/m/Song.WAV", "Song.WAV", kOgg, "C", "Song.wav.ogg"},
        {"[file_name].[dest_extension]", 1, "/m/noext", "noext", kMp3, "C", "noext.mp3"},
        {"[file_name].[dest_extension]", 1, "/m/a.wav", "a.wav", kAcm, "C", "a.wav"},
        {"[file_name].[convert_extension]", 1, "/m/a.wav", "a.wav", QString(), "C", "a.wav"},
        {"[time]", 1, "/m/a.wav", "a", kMp3, "C", "09-05-03"},
        {"[date]", 1, "/m/a.wav", "a", kMp3, "en_US", "3-8-10"},
        {"[date]", 1, "/m/a.wav", "a", kMp3, "de_DE", "08.03.10"},
        {"[123]-[123]", 7, "/m/a.wav", "a", kMp3, "C", "7-7"},
        {"[FILE_NAME].mp3", 1, "/m/a.wav", "a", kMp3, "C", "[FILE_NAME].mp3"},
        // Inserted values never name another folder.
        {"[item_name].[dest_extension]", 1, "/m/a.wav", "../../etc/passwd", kMp3, "C", "..-..-etc-passwd.mp3"},
        {"[item_name]", 1, "/m/a.wav", "a/b\nc", kMp3, "C", "a-b-c"},
        {"[file_name].[source_extension].mp3", 1, "/m/x.wav", "y.A\tB", kMp3, "C", "x.a-b.mp3"},
    };
    // Each case builds a fresh input; on a failure the pattern and item name are printed.
    for (const NameCase& c : cases) {
        DestNameInput in;
        in.pattern = QLatin1String(c.pattern);
        in.row = c.row;
        in.sourceFile = QString::fromUtf8(c.file);
        in.itemName = QString::fromUtf8(c.item);
        in.targetFormat = c.format;
        in.now = fixedNow();
        in.locale = QLocale(QLatin1String(c.locale));
        EXPECT_EQ(CreateDestFileName(in), QLatin1String(c.expected)) << c.pattern << " / " << c.item;
    }
}

// JoinOutputPath reduces any run of trailing slashes to one. CheckOutputPath returns an empty text
// when it accepts a path and a non-empty text when it refuses one.
TEST(OutputPath, JoinsWithOneSlashAndRefusesNamesOutsideTheDestination)
{
    EXPECT_EQ(JoinOutputPath("/music", "", "song.mp3"), "/music/song.mp3");
    EXPECT_EQ(JoinOutputPath("/music/", "", "song.mp3"), "/music/song.mp3");
    EXPECT_EQ(JoinOutputPath("/music//", "List/", "song.mp3"), "/music/List/song.mp3");
    EXPECT_EQ(JoinOutputPath("/", "List/", "a.mp3"), "/List/a.mp3");
    EXPECT_EQ(OutputFolder("/music/", "List/"), "/music/List");
    EXPECT_EQ(OutputFolder("/music/", ""), "/music");
    EXPECT_EQ(GetSubFolder(true, "List"), "List/");
    EXPECT_EQ(GetSubFolder(true, ""), "");
    EXPECT_EQ(GetSubFolder(false, "List"), "");

    // A path inside a sub-folder of the destination is accepted, whether or not the destination
    // ends in a slash.
    EXPECT_EQ(CheckOutputPath("/music/", "a.mp3", "/music/List/a.mp3"), "");
    EXPECT_EQ(CheckOutputPath("/music", "a.mp3", "/music/a.mp3"), "");

    struct Refused {
        const char* destination;
        const char* name;
        QString path;
    };
    // Refusals: an empty name, "." and "..", sub-folders or names that climb out with "../", a
    // sibling folder whose name begins with the destination's name, and a relative destination.
    const Refused refused[] = {
        {"/music/", "", JoinOutputPath("/music/", "", "")},
        {"/music/", ".", JoinOutputPath("/music/", "", ".")},
        {"/music/", "..", JoinOutputPath("/music/", "", "..")},
        // A sub-folder typed as "../x" or a pattern line with "../" leaves the folder.
        {"/music/", "a.mp3", JoinOutputPath("/music/", "../x/", "a.mp3")},
        {"/music", "../a.mp3", JoinOutputPath("/music", "", "../a.mp3")},
        // A sibling whose name begins with the destination's name is outside it.
        {"/music", "a", "/music2/a"},
        {"/music/", "a", "/music2/a"},
        {"/music2", "a", "/music/a"},
        {"relative/dir", "a.mp3", "relative/dir/a.mp3"},
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(CheckOutputPath(r.destination, r.name, r.path).isEmpty())
            << r.destination << " " << r.name << " " << r.path.toStdString();
}

// [ITEM_NAME] is filled in before [YEAR], so "Intro [YEAR].mp3" becomes "Intro 2010.mp3". The
// short form (full false) leaves [SOURCE_NAME], [ITEM_NAME] and [RANGE] as they are but still
// replaces [YEAR]. Lower-case [year] is never replaced. [DATE] and [TIME] use en_US short formats.
TEST(CreateID3TagsString, FullAndShortForms)
{
    TagTemplateInput in;
    in.trackNumber = 1;
    in.sourceName = QStringLiteral("a.b.mp3");
    in.itemName = QStringLiteral("Intro [YEAR].mp3");
    in.range = QStringLiteral("All");
    in.now = fixedNow();
    in.locale = QLocale(QStringLiteral("en_US"));
    in.productName = QStringLiteral("Trevanto");
    in.version = QStringLiteral("1.1");
    struct Case {
        const char* tmpl;
        bool full;
        const char* expected;
    } cases[] = {
        {"plain text", true, "plain text"},
        {"", true, ""},
        {"[TRACK_NUM]", true, "1"},
        {"[TRACK_NUM]/[TRACK_NUM]", true, "1/1"},
        {"[PROG_NAME] [PROG_VERSION]", true, "Trevanto 1.1"},
        {"[SOURCE_NAME]|[ITEM_NAME]|[RANGE]", true, "a.b.mp3|Intro 2010.mp3|All"},
        {"[SOURCE_NAME]|[ITEM_NAME]|[RANGE]", false, "[SOURCE_NAME]|[ITEM_NAME]|[RANGE]"},
        {"[DATE]", true, "3/8/10"},
        {"[TIME]", true, "9:05:03 AM"},
        {"[YEAR] [year]", false, "2010 [year]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateID3TagsString(QLatin1String(c.tmpl), in, c.full), QLatin1String(c.expected)) << c.tmpl;
    // The track number is read on each call, so changing it changes the next result.
    in.trackNumber = 5;
    EXPECT_EQ(CreateID3TagsString("[TRACK_NUM]", in, true), "5");
}

TEST(RunTexts, TimeLeftPercentAndRowLength)
{
    // Fifth tick: 6 seconds elapsed, 30 of 300 seconds done.
    EXPECT_EQ(TimeLeftSeconds(6, 30, 0, 300), 54);
    // 54 is the 270 seconds still to do at the observed rate of 6 s for every 30 s done.
    EXPECT_EQ(TimeLeftText(54), "Time Left: 00:00:54");
    // Hours are not wrapped at 24: 90061 seconds is 25 h 1 min 1 s.
    EXPECT_EQ(TimeLeftText(90061), "Time Left: 25:01:01");
    EXPECT_EQ(TimeLeftSeconds(6, 0, 100, 300), 0);   // nothing of the row in work done yet
    EXPECT_EQ(TimeLeftSeconds(60, 10, 300, 300), 0); // negative becomes 0
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    // 50 % of 5 seconds is 2.5, and the expected 2 matches the half-even rounding above.
    EXPECT_EQ(ItemSecondsDone(50, 5), 2);

    // 50 of 300 is printed with 15 significant digits and the locale's decimal separator; a whole
    // 100 has no decimals.
    EXPECT_EQ(OverallPercentText(50, 300, QLocale::c()), "16.6666666666667");
    EXPECT_EQ(OverallPercentText(50, 300, QLocale(QStringLiteral("de_DE"))), "16,6666666666667");
    EXPECT_EQ(OverallPercentText(300, 300, QLocale::c()), "100");
    // The caption shows the item's percent first and then the overall percent.
    EXPECT_EQ(ProgressCaption(50, 50, 300, QLocale::c()), "Converting... [ 50% / 16.6666666666667% ]");

    JobRowCells whole;
    whole.rangeAll = "1";
    whole.time = "01:02:03";
    whole.rangeLength = "60";
    // With rangeAll "1" the row lasts its whole Time of 1 h 2 min 3 s, which is 3723 s, and
    // rangeLength is ignored. With "0" it lasts rangeLength seconds. A text that cannot be parsed
    // gives 0.
    EXPECT_EQ(JobRowSeconds(whole), 3723);
    JobRowCells ranged = whole;
    ranged.rangeAll = "0";
    EXPECT_EQ(JobRowSeconds(ranged), 60);
    ranged.rangeLength = "x";
    EXPECT_EQ(JobRowSeconds(ranged), 0);
    whole.time = "bad";
    EXPECT_EQ(JobRowSeconds(whole), 0);
}

TEST(JobGrid, NineteenColumnsInTheItemsGridOrder)
{
    const auto& cols = JobGridColumns();
    ASSERT_EQ(cols.size(), 19);
    EXPECT_EQ(cols[0].key, "Inc");
    EXPECT_EQ(cols[4].header, "Time-Length");
    EXPECT_EQ(cols[6].key, "Range");
    EXPECT_EQ(cols[7].key, "COL_FILE");
    EXPECT_EQ(cols[7].width, -1);
    EXPECT_EQ(cols[18].key, "COL_TAG_TRACK");
}

namespace {

// Like the fixture's EndRecorder, but it never registers with JobWindow; it is passed straight to
// DoEndEvents.
class Recorder final : public JobEndActions {
public:
    QStringList steps;
    CommandLine command;
    void playSound(const QString& f) override { steps << "sound " + f; }
    void openFolder(const QString& f) override { steps << "folder " + f; }
    void startProgram(const CommandLine& c) override
    {
        command = c;
        steps << "program " + c.program;
    }
    void showCountdown(int32_t s) override { steps << QStringLiteral("countdown %1").arg(s); }
};

} // namespace

// The steps run in this order: sound, folder, program, countdown. A run error drops only the
// countdown, and default choices do nothing.
TEST(DoEndEvents, OrderConditionsAndArguments)
{
    // Sets up g_sProductName, which the [PROG_NAME] argument is checked against below.
    InitAppIdentity();
    EndEventChoices c;
    c.playSound = c.openFolder = c.noticeApp = c.turnOff = true;
    c.soundFile = "/snd/notify.wav";
    c.folder = "/music/List";
    // The recorded-file value is inserted as one argument, spaces and semicolon included, and
    // [PROG_NAME] becomes its own argument.
    c.command = PrepareCommandLine("/bin/echo \"[FILE_RECORDED]\" [PROG_NAME]",
                                   NoticeAppPlaceholders("a b; rm -rf x", "1 MB", "00:01:00", "today"));
    Recorder all;
    DoEndEvents(c, all);
    EXPECT_EQ(all.steps, QStringList({"sound /snd/notify.wav", "folder /music/List", "program /bin/echo",
                                      "countdown 30"}));
    // A value never adds arguments.
    EXPECT_EQ(all.command.arguments, QStringList({"a b; rm -rf x", g_sProductName}));

    c.runError = true;
    Recorder withError;
    DoEndEvents(c, withError);
    EXPECT_EQ(withError.steps.size(), 3);
    EXPECT_FALSE(withError.steps.join(' ').contains("countdown"));

    Recorder none;
    DoEndEvents(EndEventChoices{}, none);
    EXPECT_TRUE(none.steps.isEmpty());
}
