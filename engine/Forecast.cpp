#include "Forecast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "Engine.h"
#include "Generator.h"
#include "StandardRandom.h"

namespace norvane {
namespace {

// GenerateTime reads no clock; the engine needs one all the same.
class NoClock final : public Clock {
 public:
  DateTimeValue Now() const override { return 0; }
  std::chrono::milliseconds Counter() const override { return {}; }
};

// Rounded, not cut: a time of day is a binary fraction of a day, and 08:00 could otherwise come
// out as 28799 instead of 28800.
std::int64_t Seconds(DateTimeValue value) { return std::llround(value * SecondsPerDay); }

// The seconds a draw can give in a window: RandomTimeFromRange spreads its moments over the
// window's whole minutes from the lower end (one minute when it has none), plus up to 59 seconds.
struct SecondsRange {
  std::int64_t First = 0;
  std::int64_t Last = 0;
};

SecondsRange DrawnSeconds(const ScheduleSettings& settings, EventKind kind) {
  const EventKindFacts& facts = FactsOf(kind);
  const DateTimeValue lower = settings.*facts.Dwn;
  const std::int64_t minutes =
      std::max<std::int64_t>(WholeMinutesApart(lower, settings.*facts.Up), 1);
  const std::int64_t first = Seconds(lower);
  return {first, first + minutes * 60 - 1};
}

// Outside the seconds a draw can give in the window, or outside the day.
bool OutOfPlace(const ScheduleSettings& settings, EventKind kind, DateTimeValue moment) {
  const SecondsRange window = DrawnSeconds(settings, kind);
  const std::int64_t at = Seconds(moment);
  return at < window.First || at > window.Last || at < 0 ||
         at >= static_cast<std::int64_t>(SecondsPerDay);
}

// With no correction the total is the first run alone: its shortest and longest whole minutes
// follow from the closest and farthest seconds the two windows can give.
bool FirstRunMissesTheBand(const ScheduleSettings& settings) {
  const SecondsRange start = DrawnSeconds(settings, EventKind::FirstStart);
  const SecondsRange finish = DrawnSeconds(settings, EventKind::FirstFinish);
  const std::int64_t lowest = finish.First - start.Last;
  const std::int64_t highest = finish.Last - start.First;
  const std::int64_t closest =
      lowest <= 0 && highest >= 0 ? 0 : std::min(std::abs(lowest), std::abs(highest));
  const std::int64_t farthest = std::max(std::abs(lowest), std::abs(highest));
  return farthest / 60 < MinuteOfDay(settings.NotLess) ||
         closest / 60 > MinuteOfDay(settings.NotMore);
}

}  // namespace

Forecast MakeForecast(const ScheduleSettings& settings, std::uint64_t seed, int draws) {
  NoClock clock;
  StandardRandom random;
  random.Seed(seed);
  Engine engine({clock, random});
  engine.Settings = settings;
  // Nothing the draws say is kept.
  engine.Settings.DebugLevel = -1;

  Forecast forecast;
  forecast.Draws = draws;
  forecast.SecondTime = settings.SecondTime;
  const std::span<const EventKind> kinds = CycleKinds(settings.SecondTime);
  std::vector<std::int64_t> totals;
  totals.reserve(static_cast<size_t>(draws));
  for (int d = 0; d < draws; ++d) {
    GenerateTime(engine);
    const DrawRecord& drawn = engine.Times.Drawn;
    totals.push_back(drawn.TotalMinutes);
    for (const EventKind kind : kinds) {
      const DateTimeValue moment = engine.Times.*FactsOf(kind).Moment;
      MomentSpread& spread = forecast.Moments[KindIndex(kind)];
      spread.Earliest = d == 0 ? moment : std::min(spread.Earliest, moment);
      spread.Latest = d == 0 ? moment : std::max(spread.Latest, moment);
    }
    if (drawn.Correction == 0) continue;
    ++forecast.Corrected;
    for (const EventKind kind : kinds) {
      if (OutOfPlace(settings, kind, engine.Times.*FactsOf(kind).Moment) &&
          !OutOfPlace(settings, kind, drawn.Uncorrected[KindIndex(kind)])) {
        ++forecast.MovedOutside;
        break;
      }
    }
  }

  forecast.NotLessMinutes = MinuteOfDay(settings.NotLess);
  forecast.NotMoreMinutes = MinuteOfDay(settings.NotMore);
  forecast.BandOutOfReach = !settings.SecondTime && FirstRunMissesTheBand(settings);
  if (totals.empty()) return forecast;
  const auto [least, most] = std::minmax_element(totals.begin(), totals.end());
  forecast.LeastTotal = *least;
  forecast.TotalCounts.assign(static_cast<size_t>(*most - *least + 1), 0);
  for (const std::int64_t total : totals) {
    ++forecast.TotalCounts[static_cast<size_t>(total - *least)];
    if (total < forecast.NotLessMinutes) {
      ++forecast.Below;
    } else if (total > forecast.NotMoreMinutes) {
      ++forecast.Above;
    } else {
      ++forecast.Inside;
    }
  }
  return forecast;
}

std::vector<std::string> ForecastNotes(const Forecast& forecast) {
  std::vector<std::string> notes;
  if (!forecast.SecondTime) {
    notes.emplace_back(
        "The second range is off: no correction is ever made, and the total is the first run "
        "alone.");
  }
  // At most one of these three is given, the most basic cause first, since an inverted or
  // unreachable band already explains why no draw ended inside.
  if (forecast.NotLessMinutes > forecast.NotMoreMinutes) {
    notes.emplace_back("Not less is above Not more: no total can lie inside the band.");
  } else if (forecast.BandOutOfReach) {
    notes.emplace_back("The windows cannot give a total the band allows.");
  } else if (forecast.Draws > 0 && forecast.Inside == 0) {
    notes.emplace_back(std::string("No day of ") + std::to_string(forecast.Draws) +
                       " ended inside the band: every total was " +
                       (forecast.Above == 0   ? "below"
                        : forecast.Below == 0 ? "above"
                                              : "outside") +
                       " it.");
  }
  return notes;
}

}  // namespace norvane
