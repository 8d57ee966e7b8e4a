/*
 * Puts a program on the fake engine with the given edition and plan file, then plays it forward in
 * wall-clock time, one event-timer tick after another.
 */
#include "FakeProgram.h"

#include <array>

namespace norvane::testing {

FakeProgram::FakeProgram(DateTimeValue now, const Edition& edition, const std::string& planPath)
    : FakeEngine(now) {
  engine.Edition = edition;
  engine.PlanPath = planPath;
  engine.Settings.PathStartFile = "start";
  engine.Settings.PathFinishFile = "finish";
}

void FakeProgram::RunUntil(DateTimeValue moment) {
  const auto until = ToMilliseconds(moment);
  while (eventTimer.Enabled() && ToMilliseconds(eventTimer.Deadline()) <= until) events.Step();
  // The last tick can leave the clock short of the moment; a clock already past it stays put.
  const auto left = until - ToMilliseconds(clock.Now());
  if (left.count() > 0) clock.Advance(left);
}

// The array must keep the order of KindIndex; an empty kind throws std::bad_optional_access.
DateTimeValue MomentOf(const EventTimes& times, std::optional<EventKind> kind) {
  const std::array moments{times.RndGenTimeFStart, times.RndGenTimeFFinish, times.RndGenTimeSStart,
                           times.RndGenTimeSFinish};
  return moments.at(KindIndex(kind.value()));
}

}  // namespace norvane::testing
