#include "QtClock.h"

#include <QDateTime>
#include <QTimeZone>
#include <chrono>

#include "LocalTime.h"

namespace norvane {
namespace {

std::int64_t OffsetAt(std::int64_t instant) {
  return QDateTime::fromSecsSinceEpoch(instant).offsetFromUtc();
}

}  // namespace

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
  return std::chrono::milliseconds{FirstInstantShowing(moment, OffsetAt) -
                                   QDateTime::currentMSecsSinceEpoch()};
}

std::chrono::seconds QtClock::UtcOffsetAt(DateTimeValue moment) const {
  return std::chrono::seconds{OffsetAt(FirstInstantShowing(moment, OffsetAt) / 1000)};
}

// Qt gives the IANA name on Windows too, mapped from the system's own zone name through CLDR.
std::string QtClock::ZoneName() const { return QTimeZone::systemTimeZoneId().toStdString(); }

// Whole milliseconds, as the timers count, though the steady clock ticks finer.
std::chrono::milliseconds QtClock::Counter() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace norvane
