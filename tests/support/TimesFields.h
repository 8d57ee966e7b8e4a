/*
 * Flattens a schedule into a sorted map from field name to integer, so that two schedules can be
 * compared entry by entry whatever the types of their fields.
 */
#pragma once
// Every field of a schedule by name, moments to the millisecond a plan keeps: comparing two gives
// the names of the fields that differ.

#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "EventTimes.h"

namespace norvane::testing {

inline std::map<std::string, std::int64_t> FieldsOf(const EventTimes& t) {
  // Moments that come to the same millisecond count as equal, even if their raw values differ
  // slightly.
  const auto ms = [](DateTimeValue value) { return ToMilliseconds(value).count(); };
  const DrawRecord& d = t.Drawn;
  // A field missing from this list is never compared, so a new field of the schedule needs an
  // entry here. An unset OpeningSince becomes the lowest 64-bit value, which keeps it apart from a
  // moment at zero.
  std::map<std::string, std::int64_t> fields{
      {"RndGenTimeFStart", ms(t.RndGenTimeFStart)},
      {"RndGenTimeFFinish", ms(t.RndGenTimeFFinish)},
      {"RndGenTimeSStart", ms(t.RndGenTimeSStart)},
      {"RndGenTimeSFinish", ms(t.RndGenTimeSFinish)},
      {"NextAction", KindNumber(t.NextAction)},
      {"SecondTime", t.SecondTime ? 1 : 0},
      {"ScheduleDay", ms(t.ScheduleDay)},
      {"DrawnAt", ms(t.DrawnAt)},
      {"DrawnFStart", ms(t.DrawnFStart)},
      {"Drawn.TotalMinutes", d.TotalMinutes},
      {"Drawn.Balanced", d.Balanced ? 1 : 0},
      {"Drawn.DrawnTotalMinutes", d.DrawnTotalMinutes},
      {"Drawn.NotLessMinutes", d.NotLessMinutes},
      {"Drawn.NotMoreMinutes", d.NotMoreMinutes},
      {"Drawn.Correction", d.Correction},
      {"OpeningSince",
       t.OpeningSince ? ms(*t.OpeningSince) : std::numeric_limits<std::int64_t>::min()},
  };
  for (size_t i = 0; i < 2; ++i) {
    fields["Drawn.RunMinutes[" + std::to_string(i) + "]"] = d.RunMinutes[i];
  }
  // Three arrays share the index: 2 fills "Drawn.Uncorrected[2]", "Drawn.MovedMinutes[2]" and
  // "Outcomes[2]".
  for (size_t i = 0; i < 4; ++i) {
    const std::string at = "[" + std::to_string(i) + "]";
    fields["Drawn.Uncorrected" + at] = ms(d.Uncorrected[i]);
    fields["Drawn.MovedMinutes" + at] = d.MovedMinutes[i];
    fields["Outcomes" + at] = static_cast<std::int64_t>(t.Outcomes[i]);
  }
  return fields;
}

}  // namespace norvane::testing
