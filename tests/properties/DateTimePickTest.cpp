// The time picker control: its value, and Change raised for the user's
// changes only.
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include "components/datepick/cDateTimePick.h"

using namespace app;

TEST(cDateTimePick, ValueIsATimeOfDayAndOnlyTheUserRaisesChange)
{
    cDateTimePick pick;
    QSignalSpy change(&pick, &cDateTimePick::Change);
    EXPECT_EQ(pick.Value(), QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)));

    // Code sets only the time of day (whole seconds), and raises nothing.
    pick.setValue(QDateTime(QDate(2024, 5, 1), QTime(1, 2, 3, 700)));
    EXPECT_EQ(pick.Value(), cDateTimePick::TimeValue(QTime(1, 2, 3)));
    EXPECT_EQ(pick.editor()->text(), "01:02:03");
    pick.setValue(QDateTime());
    EXPECT_EQ(pick.Value().time(), QTime(1, 2, 3)) << "an invalid value is refused";
    EXPECT_EQ(change.count(), 0);

    // A step of the user's: the hours go up by one.
    pick.show();
    pick.editor()->setFocus();
    pick.editor()->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(pick.editor(), Qt::Key_Up);
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toDateTime(), cDateTimePick::TimeValue(QTime(2, 2, 3)));
    EXPECT_EQ(change.at(0).at(1).toInt(), 0);

    // Typed seconds.
    pick.editor()->setSelectedSection(QDateTimeEdit::SecondSection);
    QTest::keyClicks(pick.editor(), "45");
    EXPECT_EQ(pick.Value().time(), QTime(2, 2, 45));
    EXPECT_EQ(change.last().at(0).toDateTime().time(), QTime(2, 2, 45));

    // Disabled, it takes no key.
    pick.setEnabled(false);
    EXPECT_FALSE(pick.Enabled());
    const int before = change.count();
    QTest::keyClick(pick.editor(), Qt::Key_Up);
    EXPECT_EQ(change.count(), before);
}
