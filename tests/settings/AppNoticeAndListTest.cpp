// The external-program command line and the list model the settings use.
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include "base/settings/AppNotice.h"
#include "base/settings/ListState.h"
#include "base/settings/StoredValues.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// PrepareCommandLine splits the template on blanks outside double quotes and on the CR LF before
// it fills any placeholder. So "[PROG_NAME] finished" loses its quotes and becomes the one
// argument "Trevanto finished". A filled-in value is not scanned again: [FILE_SIZE] becomes the
// text "[PROG_NAME]" and stays that way.
TEST(AppNoticeTest, TheTemplateIsSplitBeforePlaceholdersAreFilled)
{
    const Placeholders values = {
        {QStringLiteral("[PROG_NAME]"), QStringLiteral("Trevanto")},
        {QStringLiteral("[FILE_RECORDED]"), QStringLiteral("/music/a b; rm -rf ~.mp3")},
        {QStringLiteral("[FILE_SIZE]"), QStringLiteral("[PROG_NAME]")},
    };
    const CommandLine cmd = PrepareCommandLine(
        QStringLiteral("notify-send \"[PROG_NAME] finished\" [FILE_RECORDED]\r\n--size=[FILE_SIZE]"), values);
    EXPECT_EQ(cmd.program, QStringLiteral("notify-send"));
    // A value with blanks or shell characters stays one argument; a value that
    // looks like a placeholder is not expanded again.
    EXPECT_EQ(cmd.arguments, (QStringList{QStringLiteral("Trevanto finished"), QStringLiteral("/music/a b; rm -rf ~.mp3"),
                                          QStringLiteral("--size=[PROG_NAME]")}));
}

TEST(AppNoticeTest, WithoutValuesThePlaceholdersStayLiteral)
{
    // With no placeholder map nothing is substituted. Leading, trailing and repeated blanks are
    // dropped. Single quotes are ordinary characters, so "'[PROG_NAME]'" is one argument with its
    // quotes kept.
    const CommandLine cmd = PrepareCommandLine(QStringLiteral("  touch  '[PROG_NAME]' "));
    EXPECT_EQ(cmd.program, QStringLiteral("touch"));
    EXPECT_EQ(cmd.arguments, QStringList{QStringLiteral("'[PROG_NAME]'")});
    // A template of only blanks and a line break gives an empty program. StartCommandLine returns
    // false for an empty CommandLine instead of starting anything.
    EXPECT_TRUE(PrepareCommandLine(QStringLiteral("   \r\n")).program.isEmpty());
    EXPECT_FALSE(StartCommandLine(CommandLine{}));
}

TEST(AppNoticeTest, TheProgramRunsWithoutAShell)
{
    const QString dir = testenv::freshDir(QStringLiteral("run"));
    // The file name holds "$(x)" and "&", which a shell would expand or treat as a separator. The
    // test passes only if touch gets the quoted path as one literal argument.
    const QString target = dir + QStringLiteral("/[PROG_NAME] $(x) & y");
    ASSERT_TRUE(StartCommandLine(PrepareCommandLine(QStringLiteral("touch \"%1\"").arg(target))));
    // The test polls for up to 60000 ms instead of assuming touch has finished when
    // StartCommandLine returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(target); }, 60000));
    // The directory holds exactly one file, under the literal name, so no other file was created
    // from a split or expanded name.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("[PROG_NAME] $(x) & y")});
}

TEST(ListStateTest, SelectionRules)
{
    // Entries keep the given order because the list is not sorted by default. The text "a " with
    // its trailing blank is a distinct entry.
    ListState list({QStringLiteral("b"), QStringLiteral("a ")});
    EXPECT_TRUE(list.selectText(QStringLiteral("a ")));
    EXPECT_FALSE(list.selectText(QStringLiteral("a")));  // exact text only
    EXPECT_EQ(list.index(), 1);
    // Index 2 is past the end of a two-entry list, so it is refused and the earlier selection ("a
    // ", index 1) stays.
    EXPECT_FALSE(list.selectIndex(2));
    EXPECT_EQ(list.text(), QStringLiteral("a "));
    // Index -1 is accepted and clears the selection, after which text() is a null QString.
    EXPECT_TRUE(list.selectIndex(-1));
    EXPECT_EQ(list.text(), QString());

    // The third constructor argument makes addItem insert in case-insensitive order, so "a-law"
    // lands before "GSM 6.10" even though 'a' sorts after 'G' by code point.
    ListState sorted({}, false, true);
    for (const char* t : {"PCM", "GSM 6.10", "a-law", "IMA ADPCM"})
        sorted.addItem(QLatin1String(t));
    EXPECT_EQ(sorted.entries(), (QStringList{QStringLiteral("a-law"), QStringLiteral("GSM 6.10"),
                                             QStringLiteral("IMA ADPCM"), QStringLiteral("PCM")}));

    // The second argument makes the list editable. setText then accepts text that matches no
    // entry, leaving index -1, and it selects the entry whose text matches exactly.
    ListState editable({QStringLiteral("/x/")}, true);
    EXPECT_TRUE(editable.setText(QStringLiteral("/typed")));
    EXPECT_EQ(editable.index(), -1);
    EXPECT_TRUE(editable.setText(QStringLiteral("/x/")));
    EXPECT_EQ(editable.index(), 0);
}

TEST(StoredValuesTest, ReadingRulesOfEachKind)
{
    // ApplyStoredBox reads empty text as 0 and accepts it. It rejects "3" and trims the blanks
    // around " 1 ".
    int16_t box = 1;
    EXPECT_TRUE(ApplyStoredBox(QString(), box));
    EXPECT_EQ(box, 0);
    EXPECT_FALSE(ApplyStoredBox(QStringLiteral("3"), box));
    EXPECT_TRUE(ApplyStoredBox(QStringLiteral(" 1 "), box));
    EXPECT_EQ(box, 1);

    bool on = false;
    EXPECT_TRUE(ApplyStoredOption(QStringLiteral("true"), on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(ApplyStoredOption(QStringLiteral("0"), on));
    EXPECT_FALSE(on);
    on = true;
    // Text that is neither a true nor a false form is rejected, and the flag keeps its earlier
    // value.
    EXPECT_FALSE(ApplyStoredOption(QStringLiteral("maybe"), on));
    EXPECT_TRUE(on);

    int32_t color = 5;
    // The colour is a signed 32-bit value: -2147483633 fits, while 4294967295 is above INT32_MAX
    // and is refused.
    EXPECT_TRUE(ApplyStoredColor(QStringLiteral("-2147483633"), color));
    EXPECT_EQ(color, -2147483633);
    EXPECT_FALSE(ApplyStoredColor(QStringLiteral("4294967295"), color));

    ListState list({QStringLiteral("x"), QStringLiteral("y")});
    // Empty text selects index 0, "2" is past the end of the two entries and is refused, and "-1"
    // clears the selection.
    EXPECT_TRUE(ApplyStoredPosition(QString(), list));
    EXPECT_EQ(list.index(), 0);
    EXPECT_FALSE(ApplyStoredPosition(QStringLiteral("2"), list));
    EXPECT_TRUE(ApplyStoredPosition(QStringLiteral("-1"), list));
    EXPECT_EQ(list.index(), -1);

    // LeadingNumber skips leading blanks, reads digits up to the first non-digit, and gives 0 when
    // there are no digits, including for empty text.
    EXPECT_EQ(LeadingNumber(QStringLiteral("8 ")), 8);
    EXPECT_EQ(LeadingNumber(QStringLiteral("  44100")), 44100);
    EXPECT_EQ(LeadingNumber(QStringLiteral("STEREO")), 0);
    EXPECT_EQ(LeadingNumber(QString()), 0);
}

} // namespace
