#include "QtClock.h"

#include <QDateTime>
#include <chrono>

namespace norvane {

DateTimeValue QtClock::Now() const {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  return EncodeDate({date.year(), date.month(), date.day()}) +
         EncodeTime({time.hour(), time.minute(), time.second(), time.msec()});
}

std::int64_t QtClock::MillisecondsUntil(DateTimeValue moment) const {
  const DecodedDateTime local = DecodeDateTime(moment);
  // Local time with its zone rules: a moment in the hour skipped in spring maps past the gap, one
  // in the repeated autumn hour to one of its two occurrences; the wall-clock check decides.
  const QDateTime at(
      QDate(local.Date.Year, local.Date.Month, local.Date.Day),
      QTime(local.Time.Hour, local.Time.Minute, local.Time.Second, local.Time.Millisecond));
  return at.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
}

std::uint64_t QtClock::Counter() const {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace norvane
