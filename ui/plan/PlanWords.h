#pragma once
// The Plan window's words for the schedule's content: the events' names, durations and what became
// of each event.

#include <QString>
#include <cstdint>

#include "PlanContent.h"

namespace norvane {

// "First start", "First finish", ..., as the Plan window names each kind.
QString EventName(EventKind kind);
// Whole minutes as hours and minutes: "5 h 30 min", "45 min".
QString DurationText(std::int64_t minutes);
// What became of an event, in words.
QString OutcomeText(const PlannedEvent& event);
// `days` of `of` as a percentage.
QString Share(int days, int of);

}  // namespace norvane
