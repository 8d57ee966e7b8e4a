#pragma once
// The date and date-time fields of the Days window, in the locale's forms with whole years and a
// calendar to pick from, and the conversions between Qt's dates and the engine's values.

#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeEdit>

#include "DateTime.h"

namespace norvane {

QDateEdit* NewDateField(const QString& accessibleName, QWidget* parent);
// To the minute: a pause ends at a time of day the user names.
QDateTimeEdit* NewMomentField(const QString& accessibleName, QWidget* parent);

QDate DateOf(DateTimeValue value);
// The date at 00:00.
DateTimeValue DayOf(QDate date);
QDateTime MomentOf(DateTimeValue value);
DateTimeValue ValueOf(const QDateTime& moment);

}  // namespace norvane
