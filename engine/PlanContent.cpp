/*
 * Gathers what the engine already holds into one PlanContent. PlanOf fills the coming days, the
 * windows and the draw's record in either case; events and runs follow only once there is a next
 * action. The days come from the events, and the sun's rows from the days, so AddSunDays has to
 * run last.
 */
#include "PlanContent.h"

#include <algorithm>

#include "SunRanges.h"

namespace norvane {

namespace {

void AddComingDays(const Engine& engine, DateTimeValue now, PlanContent& plan) {
  const EventTimes& times = engine.Times;
  for (int ahead = 0; ahead < ComingDaysCounted; ++ahead) {
    const DateTimeValue day = DatePart(now) + ahead;
    ComingDay coming{day, WhyLeftOut(engine.Days, day), std::nullopt};
    // Counted before the cut to the days shown, and without regard to the pause.
    if (!coming.Why) ++plan.ScheduledOfCounted;
    if (ahead >= ComingDaysShown) continue;
    // A day stands for its midnight, so a pause ending at 10:00 marks that day too, while one
    // ending at midnight does not mark the day it ends on.
    if (PausedAt(times, now) && *times.PausedUntil > day) coming.PausedUntil = times.PausedUntil;
    plan.Coming.push_back(coming);
  }
}

std::array<ClockWindow, 4> WindowsOf(const ScheduleSettings& settings) {
  std::array<ClockWindow, 4> windows{};
  for (const EventKind kind : AllKinds) {
    const EventKindFacts& facts = FactsOf(kind);
    const DateTimeValue from = settings.*facts.Dwn;
    // The span has no sign: from 09:00 with an upper end of 08:30 the window runs to 09:30, and
    // TypedTo keeps the 08:30.
    const std::int64_t span = WholeMinutesApart(from, settings.*facts.Up);
    windows[KindIndex(kind)] = {kind, from, AddMinutes(from, span),
                                !InCycle(kind, settings.SecondTime), settings.*facts.Up};
  }
  return windows;
}

void AddSunDays(const Engine& engine, PlanContent& plan) {
  if (!engine.Sun.AnyMoves()) return;
  for (const DateTimeValue day : plan.Days) {
    const SunWindows sun = SunWindowsOn(engine, day);
    plan.Sun.push_back({sun.Sun.Sunrise, sun.Sun.Sunset, WindowsOf(sun.Moved)});
  }
}

}  // namespace

PlanContent PlanOf(const Engine& engine, DateTimeValue today) {
  const ScheduleSettings& settings = engine.Settings;
  const EventTimes& times = engine.Times;
  PlanContent plan;
  AddComingDays(engine, today, plan);
  plan.Windows = WindowsOf(settings);
  plan.Drawn = times.Drawn;
  if (!times.NextAction) {
    plan.Days = {DatePart(today)};
    AddSunDays(engine, plan);
    return plan;
  }
  for (const EventKind kind : CycleKinds(times.SecondTime)) {
    PlannedEvent event;
    event.Kind = kind;
    event.Moment = times.*FactsOf(kind).Moment;
    // Undoes the correction: a moment of 08:45 that was moved by 15 minutes was drawn at 08:30.
    event.Drawn = AddMinutes(event.Moment, -times.Drawn.MovedMinutes[KindIndex(kind)]);
    event.Outcome = times.Outcomes[KindIndex(kind)];
    event.Next = kind == times.NextAction;
    plan.Events.push_back(event);
    plan.Days.push_back(DatePart(event.Moment));
  }
  // Relies on the events standing in pairs, start before finish: run 1 takes events 2 and 3.
  for (size_t r = 0; r * 2 < plan.Events.size(); ++r) {
    plan.Runs.push_back(
        {plan.Events[r * 2].Moment, plan.Events[r * 2 + 1].Moment, times.Drawn.RunMinutes[r], r});
  }
  // Sorted first, since unique drops only neighbouring duplicates.
  std::sort(plan.Days.begin(), plan.Days.end());
  plan.Days.erase(std::unique(plan.Days.begin(), plan.Days.end()), plan.Days.end());
  AddSunDays(engine, plan);
  return plan;
}

}  // namespace norvane
