#include "QtClock.h"

#include <QDateTime>
#include <chrono>

#include "LocalTime.h"

namespace norvane {

DateTimeValue QtClock::Now() const {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  return EncodeDate({date.year(), date.month(), date.day()}) +
         EncodeTime({time.hour(), time.minute(), time.second(), time.msec()});
}

// The time until the event comes, which is when the wall clock first shows the moment: QDateTime
// would take a moment in the hour skipped in spring an hour later, and one in the repeated autumn
// hour at either of its two showings.
std::chrono::milliseconds QtClock::MillisecondsUntil(DateTimeValue moment) const {
  const auto offsetAt = [](std::int64_t instant) {
    return std::int64_t{QDateTime::fromSecsSinceEpoch(instant).offsetFromUtc()};
  };
  return std::chrono::milliseconds{FirstInstantShowing(moment, offsetAt) -
                                   QDateTime::currentMSecsSinceEpoch()};
}

// Whole milliseconds, as the timers count, though the steady clock ticks finer.
std::chrono::milliseconds QtClock::Counter() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace norvane
