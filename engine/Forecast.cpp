#include "Forecast.h"

#include <algorithm>
#include <cmath>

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

constexpr std::array<DateTimeValue ScheduleSettings::*, 4> WindowStarts{
    &ScheduleSettings::StartFromDwn, &ScheduleSettings::FinishFromDwn,
    &ScheduleSettings::SecondStartFromDwn, &ScheduleSettings::SecondFinishFromDwn};
constexpr std::array<DateTimeValue ScheduleSettings::*, 4> WindowEnds{
    &ScheduleSettings::StartFromUp, &ScheduleSettings::FinishFromUp,
    &ScheduleSettings::SecondStartFromUp, &ScheduleSettings::SecondFinishFromUp};

std::array<DateTimeValue, 4> Moments(const EventTimes& times) {
  return {times.RndGenTimeFStart, times.RndGenTimeFFinish, times.RndGenTimeSStart,
          times.RndGenTimeSFinish};
}

std::int64_t Seconds(DateTimeValue value) { return std::llround(value * SecondsPerDay); }

// Outside the seconds a draw can give in the window (RandomTimeFromRange spreads its moments over
// whole minutes from the lower end, plus up to 59 seconds), or outside the day.
bool OutOfPlace(const ScheduleSettings& settings, size_t kind, DateTimeValue moment) {
  const std::int64_t first = Seconds(settings.*WindowStarts[kind]);
  const std::int64_t last =
      first + WholeMinutesApart(settings.*WindowStarts[kind], settings.*WindowEnds[kind]) * 60 + 59;
  const std::int64_t at = Seconds(moment);
  return at < first || at > last || at < 0 || at >= static_cast<std::int64_t>(SecondsPerDay);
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
  const size_t kinds = settings.SecondTime ? 4 : 2;
  std::vector<std::int64_t> totals;
  totals.reserve(static_cast<size_t>(draws));
  for (int d = 0; d < draws; ++d) {
    GenerateTime(engine);
    const DrawRecord& drawn = engine.Times.Drawn;
    totals.push_back(drawn.TotalMinutes);
    const std::array<DateTimeValue, 4> moments = Moments(engine.Times);
    for (size_t k = 0; k < kinds; ++k) {
      MomentSpread& spread = forecast.Moments[k];
      spread.Earliest = d == 0 ? moments[k] : std::min(spread.Earliest, moments[k]);
      spread.Latest = d == 0 ? moments[k] : std::max(spread.Latest, moments[k]);
    }
    if (drawn.Correction == 0) continue;
    ++forecast.Corrected;
    for (size_t k = 0; k < kinds; ++k) {
      if (OutOfPlace(settings, k, moments[k]) && !OutOfPlace(settings, k, drawn.Uncorrected[k])) {
        ++forecast.MovedOutside;
        break;
      }
    }
  }

  forecast.NotLessMinutes = MinuteOfDay(settings.NotLess);
  forecast.NotMoreMinutes = MinuteOfDay(settings.NotMore);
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
  if (forecast.NotLessMinutes > forecast.NotMoreMinutes) {
    notes.emplace_back("Not less is above Not more: no total can lie inside the band.");
  } else if (forecast.Draws > 0 && forecast.Inside == 0) {
    notes.emplace_back(std::string("No day of ") + std::to_string(forecast.Draws) +
                       " ended inside the band: every total was " +
                       (forecast.Above == 0   ? "below"
                        : forecast.Below == 0 ? "above"
                                              : "outside") +
                       " it. The windows cannot give a total the band allows.");
  }
  return notes;
}

}  // namespace norvane
