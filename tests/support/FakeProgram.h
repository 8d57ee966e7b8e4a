#pragma once
// One start of a program on fake ports that keeps its plan in a file. Dropping it is a kill, as
// a crash or a power cut ends the program; the next start is another one on the same plan file at
// a later moment of the wall clock.

#include <optional>
#include <string>

#include "FakeEngine.h"

namespace norvane::testing {

struct FakeProgram : FakeEngine {
  // Opens "start" at a start and "finish" at a finish.
  FakeProgram(DateTimeValue now, const Edition& edition, const std::string& planPath);

  // Lets the event timer fire for as long as it runs out at or before `moment` on the wall clock,
  // then lets time pass up to it.
  void RunUntil(DateTimeValue moment);
};

// The moment of the event of `kind`, which a schedule's NextAction gives once it is drawn.
DateTimeValue MomentOf(const EventTimes& times, std::optional<EventKind> kind);

}  // namespace norvane::testing
