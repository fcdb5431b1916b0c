#pragma once
// A time picker: hours, minutes and seconds of a time of day, typed or
// stepped with the arrow keys and the spin buttons.
//
//   dtUntil->setValue(TimeValue(QTime(0, 3, 0)));
//   connect(dtUntil, &cDateTimePick::Change, this, &g_frmItem::dtUntil_Change);
//   const int seconds = dtUntil->Value().time().msecsSinceStartOfDay() / 1000;
//
// Value is a date-time; the picker shows and edits only its time of day and
// keeps the date part at NoDate() (the day a time without a date stands for).
// Change is raised when the user changes the time, with the new value first;
// the second argument is always 0. Setting Value from code raises nothing.
#include <QDateTime>

#include "components/winctl/WinControl.h"

class QTimeEdit;

namespace app {

class cDateTimePick : public WinControl {
    Q_OBJECT
public:
    explicit cDateTimePick(QWidget* parent = nullptr);

    // The day a time of day stands on when it has no date: 1899-12-30.
    static QDate NoDate();
    // A time of day as a value of the picker.
    static QDateTime TimeValue(const QTime& time);

    QDateTime Value() const;
    // Only the time of day counts; an invalid time is refused (the picker
    // keeps its time).
    void setValue(const QDateTime& value);

    bool Enabled() const { return isEnabled(); }
    // QWidget::setEnabled serves as the setter.

    // The editor inside (tests type into it).
    QTimeEdit* editor() const { return m_edit; }

signals:
    void Change(const QDateTime& value, int unused);

private:
    void editorChanged(const QTime& time);

    QTimeEdit* m_edit;
    bool m_setting = false;
};

} // namespace app
