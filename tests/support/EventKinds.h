#pragma once
// Event kinds for the tests: GoogleTest names a kind in its messages by its plan-file key, and the
// cycle's order is written out here apart from the engine's, for the tests to check the engine by.

#include <ostream>

#include "EventKind.h"

namespace norvane {

inline void PrintTo(EventKind kind, std::ostream* out) { *out << FactsOf(kind).PlanKey; }

namespace testing {

// The kind of the event after one of `kind` in a cycle with the second run on or off.
inline EventKind ExpectedAfter(EventKind kind, bool secondTime) {
  switch (kind) {
    case EventKind::FirstStart:
      return EventKind::FirstFinish;
    case EventKind::FirstFinish:
      return secondTime ? EventKind::SecondStart : EventKind::FirstStart;
    case EventKind::SecondStart:
      return EventKind::SecondFinish;
    case EventKind::SecondFinish:
      break;
  }
  return EventKind::FirstStart;
}

}  // namespace testing
}  // namespace norvane
