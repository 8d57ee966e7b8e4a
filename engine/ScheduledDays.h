#pragma once
// Which calendar days the schedule runs on, by the days settings: a day of a ticked weekday,
// inside the first and last day, and no date to skip.

#include <optional>
#include <string>

#include "DaysSettings.h"

namespace norvane {

enum class LeftOut { NotWeekday, DateToSkip, BeforeFirstDay, AfterLastDay };

// Why the schedule does not run on `day`, or nothing when it does.
std::optional<LeftOut> WhyLeftOut(const DaysSettings& days, DateTimeValue day);

// The words the log and the windows give the reason: "not a scheduled weekday", ...
std::string LeftOutWords(LeftOut reason);

// The first day at or after `day` that the schedule runs on, or nothing when there is none left:
// no weekday ticked, the last day passed, every date after that skipped.
std::optional<DateTimeValue> NextScheduledDay(const DaysSettings& days, DateTimeValue day);

}  // namespace norvane
