#pragma once
// EventTimes, the schedule being walked: the four drawn moments and the kind of the next event.

#include "DateTime.h"

namespace norvane {

// The event kinds in cycle order; NextAction is 0 until the first Run.
inline constexpr int FirstStart = 1;
inline constexpr int FirstFinish = 2;
inline constexpr int SecondStart = 3;
inline constexpr int SecondFinish = 4;

// Freshly drawn moments are times of day (a correction may carry one below 0 or past 1); dating
// gives them their day. All zero until the first draw.
struct EventTimes {
  DateTimeValue RndGenTimeFStart = 0;
  DateTimeValue RndGenTimeFFinish = 0;
  DateTimeValue RndGenTimeSStart = 0;
  DateTimeValue RndGenTimeSFinish = 0;
  int NextAction = 0;
  // Fixed when a schedule is drawn, so a Save in between takes effect from the next draw: whether
  // the second run (kinds 3 and 4) is in the cycle, and the day the schedule was drawn for.
  bool SecondTime = false;
  DateTimeValue ScheduleDay = 0;
  // The first start as Run drew it, before it was dated: an edition that keeps the moments of Run
  // dates this again for each day.
  DateTimeValue DrawnFStart = 0;
};

}  // namespace norvane
