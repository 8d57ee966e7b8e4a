#include "ScheduledDays.h"

#include <algorithm>

namespace norvane {

std::optional<LeftOut> WhyLeftOut(const DaysSettings& days, DateTimeValue day) {
  day = DatePart(day);
  if (days.FirstDay && day < *days.FirstDay) return LeftOut::BeforeFirstDay;
  if (days.LastDay && day > *days.LastDay) return LeftOut::AfterLastDay;
  if (!days.Weekdays[static_cast<size_t>(WeekdayIndex(day))]) return LeftOut::NotWeekday;
  if (std::ranges::find(days.SkipDates, day) != days.SkipDates.end()) return LeftOut::DateToSkip;
  return std::nullopt;
}

std::string LeftOutWords(LeftOut reason) {
  switch (reason) {
    case LeftOut::NotWeekday:
      return "not a scheduled weekday";
    case LeftOut::DateToSkip:
      return "a date to skip";
    case LeftOut::BeforeFirstDay:
      return "before the first day";
    case LeftOut::AfterLastDay:
      return "after the last day";
  }
  return {};
}

// Past the first day, a week of days holds every ticked weekday, and each date to skip can push
// the answer on by at most a week more: beyond that reach no answer is coming.
std::optional<DateTimeValue> NextScheduledDay(const DaysSettings& days, DateTimeValue day) {
  day = DatePart(day);
  if (days.FirstDay) day = std::max(day, *days.FirstDay);
  const auto reach = static_cast<int>(7 * (1 + days.SkipDates.size()));
  for (int step = 0; step <= reach; ++step, day += 1) {
    const std::optional<LeftOut> why = WhyLeftOut(days, day);
    if (!why) return day;
    if (why == LeftOut::AfterLastDay) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace norvane
