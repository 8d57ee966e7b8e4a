#pragma once
// The schedule being walked as a text a person can read: when each event is due, in the local
// wall-clock time the cycle uses, and what the draw decided. Written after every change so that a
// program that did not end by its user's hand takes it up again at its next start.

#include <string>
#include <string_view>
#include <variant>

#include "DaysSettings.h"
#include "EventTimes.h"

namespace norvane {

inline constexpr std::string_view PlanVersionLine = "Norvane plan 1";

// The plan of `edition`'s cycle, one "Key=value" line after the version line, ending lines with
// `lineEnd`.
std::string PlanText(const EventTimes& times, std::string_view edition, std::string_view lineEnd);

// Why a plan cannot be taken up, in words for the log.
struct PlanRefusal {
  std::string Reason;
};

// The plan `text` holds, or why no Run of `edition` could have left it: not this version, cut
// short, another edition, a line missing or unreadable, a next event outside the cycle, outcomes
// that do not fit the next event, a moment of the cycle before its draw, more than two days after
// the first day after it that `days` runs on or before the one it follows, or a draw later than
// `now` or before there was any Norvane.
std::variant<EventTimes, PlanRefusal> ParsePlan(std::string_view text, std::string_view edition,
                                                DateTimeValue now, const DaysSettings& days = {});

}  // namespace norvane
