#pragma once
// The four events of a day's schedule in cycle order, and the one table of what each of them is:
// where its moment and its window of the clock are kept, which file it opens, and its words.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "DateTime.h"

namespace norvane {

struct EventTimes;
struct ScheduleSettings;

// Numbered as the log and the plan file show them.
enum class EventKind { FirstStart = 1, FirstFinish, SecondStart, SecondFinish };

inline constexpr std::array<EventKind, 4> AllKinds{EventKind::FirstStart, EventKind::FirstFinish,
                                                   EventKind::SecondStart, EventKind::SecondFinish};

// Where a kind stands in AllKinds, and so in every array that holds one entry per kind.
constexpr size_t KindIndex(EventKind kind) { return static_cast<size_t>(kind) - 1; }

// The number the log and the plan file show: 1 to 4, and 0 for none before the first Run.
constexpr int KindNumber(std::optional<EventKind> kind) {
  return kind ? static_cast<int>(*kind) : 0;
}

// The kind a plan file's number stands for, if any.
constexpr std::optional<EventKind> KindNumbered(std::int64_t number) {
  for (const EventKind kind : AllKinds) {
    if (KindNumber(kind) == number) return kind;
  }
  return std::nullopt;
}

// The kinds a schedule walks: the first run's start and finish, then the second run's when it is
// on.
constexpr std::span<const EventKind> CycleKinds(bool secondTime) {
  return std::span(AllKinds).first(secondTime ? 4 : 2);
}

constexpr bool InCycle(EventKind kind, bool secondTime) {
  return KindIndex(kind) < CycleKinds(secondTime).size();
}

// The kind after `kind` in its cycle; after the cycle's last, the first start of the next day.
constexpr EventKind KindAfter(EventKind kind, bool secondTime) {
  const std::span<const EventKind> cycle = CycleKinds(secondTime);
  const size_t next = KindIndex(kind) + 1;
  return next < cycle.size() ? cycle[next] : cycle.front();
}

// Run 0 is the first start and finish, run 1 the second's.
constexpr size_t RunOf(EventKind kind) { return KindIndex(kind) / 2; }

constexpr bool IsStart(EventKind kind) { return KindIndex(kind) % 2 == 0; }

// The finish of the run `start` begins.
constexpr EventKind FinishOf(EventKind start) { return AllKinds.at(RunOf(start) * 2 + 1); }

struct EventKindFacts {
  DateTimeValue EventTimes::*Moment;
  // Its window of the clock, from Dwn over the whole minutes to Up, and the file it opens.
  DateTimeValue ScheduleSettings::*Dwn;
  DateTimeValue ScheduleSettings::*Up;
  std::string ScheduleSettings::*File;
  // The log's words: "First Start at " before its moment, "RndGenTimeFStart= " before its dated
  // moment, "Executing Start File" when its file is opened, and its window's ends in a draw's
  // lines, "StartFromDwn=" and "StartFromUp=".
  std::string_view Announcement;
  std::string_view MomentName;
  std::string_view Execution;
  std::string_view DwnName;
  std::string_view UpName;
  // The key of its moment in the plan file, and its name in the history file.
  std::string_view PlanKey;
  std::string_view HistoryName;
  // The windows' words: the Plan window's name of it, and what a screen reader says for its
  // window's fields before "from" or "to".
  std::string_view Name;
  std::string_view WindowName;
};

const EventKindFacts& FactsOf(EventKind kind);

}  // namespace norvane
