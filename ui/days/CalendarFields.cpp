/*
 * Builds date editors from the locale's short forms and converts between Qt's dates and day-number
 * values. A value's whole part is the day and its fraction the time, so the moment conversions go
 * through the date ones and add the clock time.
 */
#include "CalendarFields.h"

#include <QLocale>

namespace norvane {
namespace {

// Some locales write two digits of the year, which a field would read into another century.
QString DateForm() {
  QString form = QLocale().dateFormat(QLocale::ShortFormat);
  // Asked first, since replacing "yy" inside "yyyy" would double the year to eight letters;
  // "dd.MM.yy" becomes "dd.MM.yyyy".
  if (!form.contains(QStringLiteral("yyyy")))
    form.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return form;
}

void MakeCalendarField(QDateTimeEdit* field, const QString& form, const QString& accessibleName) {
  field->setDisplayFormat(form);
  field->setCalendarPopup(true);
  field->setAccessibleName(accessibleName);
}

}  // namespace

QDateEdit* NewDateField(const QString& accessibleName, QWidget* parent) {
  auto* field = new QDateEdit(parent);
  MakeCalendarField(field, DateForm(), accessibleName);
  return field;
}

QDateTimeEdit* NewMomentField(const QString& accessibleName, QWidget* parent) {
  auto* field = new QDateTimeEdit(parent);
  QString time = QLocale().timeFormat(QLocale::ShortFormat);
  // Seconds go only where the form writes them after a colon.
  time.remove(QStringLiteral(":ss"));
  MakeCalendarField(field, DateForm() + u' ' + time, accessibleName);
  return field;
}

QDate DateOf(DateTimeValue value) {
  const CivilDate date = DecodeDateTime(value).Date;
  return {date.Year, date.Month, date.Day};
}

DateTimeValue DayOf(QDate date) { return EncodeDate({date.year(), date.month(), date.day()}); }

QDateTime MomentOf(DateTimeValue value) {
  const ClockTime time = DecodeDateTime(value).Time;
  return {DateOf(value), QTime(time.Hour, time.Minute, time.Second, time.Millisecond)};
}

DateTimeValue ValueOf(const QDateTime& moment) {
  const QTime time = moment.time();
  // The whole day and the fraction add up: noon adds 0.5.
  return DayOf(moment.date()) +
         EncodeTime({time.hour(), time.minute(), time.second(), time.msec()});
}

}  // namespace norvane
