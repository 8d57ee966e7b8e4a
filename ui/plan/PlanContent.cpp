/*
 * Turns the engine's settings and drawn times into the plan that the timeline draws, and puts
 * event kinds, outcomes and durations into words. PlanOf always fills the four clock windows, but
 * adds events, runs and their days only when a next action is set. One index runs through the
 * whole conversion: the same k picks the settings, the moment, the correction and the outcome of
 * an event.
 */
#include "PlanContent.h"

#include <algorithm>
#include <cstdlib>

namespace norvane {
namespace {

// Pointers to members, so that one loop can read the differently named fields of all four kinds.
struct KindFields {
  DateTimeValue ScheduleSettings::*Dwn;
  DateTimeValue ScheduleSettings::*Up;
  DateTimeValue EventTimes::*Moment;
};

// The order is part of the logic: index plus FirstStart gives the kind, starts stand at even
// places with their finishes right after, and the second range begins at index 2.
constexpr std::array<KindFields, 4> Kinds{{
    {&ScheduleSettings::StartFromDwn, &ScheduleSettings::StartFromUp,
     &EventTimes::RndGenTimeFStart},
    {&ScheduleSettings::FinishFromDwn, &ScheduleSettings::FinishFromUp,
     &EventTimes::RndGenTimeFFinish},
    {&ScheduleSettings::SecondStartFromDwn, &ScheduleSettings::SecondStartFromUp,
     &EventTimes::RndGenTimeSStart},
    {&ScheduleSettings::SecondFinishFromDwn, &ScheduleSettings::SecondFinishFromUp,
     &EventTimes::RndGenTimeSFinish},
}};

}  // namespace

PlanContent PlanOf(const Engine& engine, DateTimeValue today) {
  const ScheduleSettings& settings = engine.Settings;
  const EventTimes& times = engine.Times;
  PlanContent plan;
  for (size_t k = 0; k < Kinds.size(); ++k) {
    const DateTimeValue from = settings.*Kinds[k].Dwn;
    const std::int64_t span = WholeMinutesApart(from, settings.*Kinds[k].Up);
    // The window's end is rebuilt as the start plus the whole minutes between the two settings;
    // TypedTo keeps the end as it was set. The windows of the second range are marked off, not
    // left out, when the settings do not use it.
    plan.Windows[k] = {static_cast<int>(k) + FirstStart, from, AddMinutes(from, span),
                       k >= 2 && !settings.SecondTime};
    plan.Windows[k].TypedTo = settings.*Kinds[k].Up;
  }
  plan.Drawn = times.Drawn;
  // With no next action there are no events to place, so today alone is listed and the timeline
  // has one row for the windows.
  if (times.NextAction == 0) {
    plan.Days = {DatePart(today)};
    return plan;
  }
  // Taken from the drawn times, not from the settings used for the windows above.
  const size_t kinds = times.SecondTime ? 4 : 2;
  for (size_t k = 0; k < kinds; ++k) {
    PlannedEvent event;
    event.Kind = static_cast<int>(k) + FirstStart;
    event.Moment = times.*Kinds[k].Moment;
    // Takes the correction back out: a moment of 08:10 that was moved by 10 minutes was drawn at
    // 08:00.
    event.Drawn = AddMinutes(event.Moment, -times.Drawn.MovedMinutes[k]);
    event.Outcome = times.Outcomes[k];
    event.Next = event.Kind == times.NextAction;
    plan.Events.push_back(event);
    plan.Days.push_back(DatePart(event.Moment));
  }
  // Pairs each start with the finish after it: events 0 and 1 make run 0, events 2 and 3 make run
  // 1. There are two or four events here, so the finish is always present.
  for (size_t r = 0; r * 2 < plan.Events.size(); ++r) {
    plan.Runs.push_back(
        {plan.Events[r * 2].Moment, plan.Events[r * 2 + 1].Moment, times.Drawn.RunMinutes[r]});
  }
  // Sorting comes first because unique removes only equal neighbours. The timeline finds an
  // event's row by its day's place in this list.
  std::sort(plan.Days.begin(), plan.Days.end());
  plan.Days.erase(std::unique(plan.Days.begin(), plan.Days.end()), plan.Days.end());
  return plan;
}

QString EventName(int kind) {
  switch (kind) {
    case FirstStart:
      return QStringLiteral("First start");
    case FirstFinish:
      return QStringLiteral("First finish");
    case SecondStart:
      return QStringLiteral("Second start");
    // Second finish, and also any number that is not one of the kinds above.
    default:
      return QStringLiteral("Second finish");
  }
}

// The sign is set aside first, so that division and remainder work on a positive number: -75 gives
// "-1 h 15 min". Below an hour only minutes are written, while 60 gives "1 h 0 min".
QString DurationText(std::int64_t minutes) {
  const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
  const std::int64_t whole = std::llabs(minutes);
  if (whole < 60) return sign + QStringLiteral("%1 min").arg(whole);
  return sign + QStringLiteral("%1 h %2 min").arg(whole / 60).arg(whole % 60);
}

QString OutcomeText(const PlannedEvent& event) {
  switch (event.Outcome) {
    case EventOutcome::Done:
      return QStringLiteral("done");
    case EventOutcome::Late:
      return QStringLiteral("came late");
    case EventOutcome::Skipped:
      return QStringLiteral("skipped");
    // Leaves the switch, since a pending event's words depend on whether it is the next one.
    case EventOutcome::Pending:
      break;
  }
  return event.Next ? QStringLiteral("next") : QStringLiteral("to come");
}

}  // namespace norvane
