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

std::uint64_t QtClock::Counter() const {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace norvane
