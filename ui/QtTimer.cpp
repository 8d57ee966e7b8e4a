#include "QtTimer.h"

#include <algorithm>
#include <limits>

namespace norvane {

QtTimer::QtTimer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { OnTimeout(); });
  clock_.start();
}

void QtTimer::Start(std::int64_t milliseconds) {
  due_ = clock_.elapsed() + milliseconds;
  ArmTowardDue();
}

void QtTimer::Stop() { timer_.stop(); }

void QtTimer::ArmTowardDue() {
  const qint64 remaining = std::max<qint64>(0, due_ - clock_.elapsed());
  timer_.start(static_cast<int>(std::min<qint64>(remaining, std::numeric_limits<int>::max())));
}

void QtTimer::OnTimeout() {
  const qint64 now = clock_.elapsed();
  if (now < due_) {
    ArmTowardDue();  // one chunk of a long interval has passed
    return;
  }
  // The next tick keeps the phase; one that comes late does not bunch up those after it.
  due_ += Interval();
  if (due_ < now) due_ = now + Interval();
  ArmTowardDue();
  // Last, because the handler may set a new interval or disable the timer.
  Tick();
}

}  // namespace norvane
