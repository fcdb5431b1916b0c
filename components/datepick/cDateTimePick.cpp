/*
 * Wraps a QTimeEdit in a margin-free layout and reports its time as a date-time on NoDate(). The
 * editor's timeChanged goes to editorChanged, which passes it on as Change. It stays silent while
 * setValue is writing the time, which it marks with m_setting.
 */
#include "components/datepick/cDateTimePick.h"

#include <QHBoxLayout>
#include <QTimeEdit>

namespace app {

cDateTimePick::cDateTimePick(QWidget* parent) : WinControl(parent)
{
    m_edit = new QTimeEdit(this);
    m_edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_edit->setTimeRange(QTime(0, 0, 0), QTime(23, 59, 59));
    m_edit->setTime(QTime(0, 0, 0));
    // Each completed step or typed digit is a change, as the user sees it.
    m_edit->setKeyboardTracking(true);
    // Without wrapping, stepping up from 23:59:59 stays there instead of turning over to 00:00:00.
    m_edit->setWrapping(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    connect(m_edit, &QTimeEdit::timeChanged, this, &cDateTimePick::editorChanged);
}

QDate cDateTimePick::NoDate() { return QDate(1899, 12, 30); }

QDateTime cDateTimePick::TimeValue(const QTime& time) { return QDateTime(NoDate(), time); }

QDateTime cDateTimePick::Value() const { return TimeValue(m_edit->time()); }

void cDateTimePick::setValue(const QDateTime& value)
{
    const QTime time = value.time();
    if (!value.isValid() || !time.isValid())
        return;
    // m_setting spans the setTime call because the direct timeChanged connection fires inside it,
    // and that change must not reach listeners as a user Change.
    m_setting = true;
    // Whole seconds: the picker shows no fraction.
    m_edit->setTime(QTime(time.hour(), time.minute(), time.second()));
    m_setting = false;
}

void cDateTimePick::editorChanged(const QTime& time)
{
    if (m_setting)
        return;
    emit Change(TimeValue(time), 0);
}

} // namespace app
