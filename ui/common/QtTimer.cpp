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

void QtTimer::Start(std::chrono::milliseconds interval) {
  due_ = Elapsed() + interval;
  ArmTowardDue();
}

void QtTimer::Stop() { timer_.stop(); }

std::chrono::milliseconds QtTimer::Elapsed() const {
  return std::chrono::milliseconds{clock_.elapsed()};
}

void QtTimer::ArmTowardDue() {
  // The most a QTimer holds, its interval being an int.
  constexpr std::chrono::milliseconds LongestChunk{std::numeric_limits<int>::max()};
  const std::chrono::milliseconds remaining =
      std::clamp(due_ - Elapsed(), std::chrono::milliseconds::zero(), LongestChunk);
  timer_.start(static_cast<int>(remaining.count()));
}

void QtTimer::OnTimeout() {
  const std::chrono::milliseconds now = Elapsed();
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
