#pragma once
// The cycle on the days it runs on: the words for the days it leaves out and for a schedule with
// no day left, moving a drawn cycle on by whole days, and the state of the schedule in words for
// a later copy's status and the Days window.

#include <optional>
#include <string>
#include <vector>

#include "Engine.h"
#include "ScheduledDays.h"

namespace norvane {

// A day as the log writes it: the user's short date.
std::string DayInLog(DateTimeValue day, const FormatSettings& formats);

// "Skipping 9 01 2027: not a scheduled weekday" for each day from `from` up to `to` (not included);
// a stretch of more than two days left out for the same reason is one line, "Skipping 1 03 2027
// to 31 03 2027: before the first day".
std::vector<std::string> SkippingLines(const DaysSettings& days, DateTimeValue from,
                                       DateTimeValue to, const FormatSettings& formats);

// Why no day at or after `day` is left to run on, in words after "Nothing is left to run: ".
std::string NothingLeftWords(const DaysSettings& days, DateTimeValue day,
                             const FormatSettings& formats);

// Moves each moment of the cycle, and the day it was drawn for, on by `days` whole days of the
// wall clock.
void MoveCycleOn(EventTimes& times, int days);

// The walked schedule's next start, if it is drawn yet.
std::optional<EventKind> NextStart(const EventTimes& times);

// The skip and the pause while they hold, one line each ("The next run is skipped", "Paused until
// ..."), for the notification area's tooltip; empty when neither does.
std::string HeldBackText(const Engine& engine, DateTimeValue now);

// What a later copy's --status prints: the next action, the pause and the skip, the next
// scheduled day; lines ended by "\n".
std::string StatusText(const Engine& engine, DateTimeValue now);
// The Days window's line on when the schedule runs next.
std::string NextRunText(const Engine& engine, DateTimeValue now);

}  // namespace norvane
