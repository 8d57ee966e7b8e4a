#include "Forecast.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "FakeClock.h"
#include "Generator.h"
#include "StandardRandom.h"

namespace norvane {
namespace {

using ::testing::HasSubstr;
using testing::T;

// The share of days whose first run lasts between `low` and `high` whole minutes, from the exact
// distribution of the two draws: each is a uniform whole minute of its window plus a uniform
// second, so the run's length in seconds is a sum of two triangular distributions.
double ExactShare(const ScheduleSettings& s, std::int64_t low, std::int64_t high) {
  const std::int64_t startMinutes =
      std::max<std::int64_t>(WholeMinutesApart(s.StartFromDwn, s.StartFromUp), 1);
  const std::int64_t finishMinutes =
      std::max<std::int64_t>(WholeMinutesApart(s.FinishFromDwn, s.FinishFromUp), 1);
  const std::int64_t offset = std::llround((s.FinishFromDwn - s.StartFromDwn) * SecondsPerDay);
  std::map<std::int64_t, double> minuteSteps;  // b - a
  for (std::int64_t a = 0; a < startMinutes; ++a) {
    for (std::int64_t b = 0; b < finishMinutes; ++b) minuteSteps[b - a] += 1.0;
  }
  double inside = 0;
  for (const auto& [steps, ways] : minuteSteps) {
    for (std::int64_t secondSteps = -59; secondSteps <= 59; ++secondSteps) {
      const double p = ways * static_cast<double>(60 - std::abs(secondSteps)) /
                       (3600.0 * static_cast<double>(startMinutes * finishMinutes));
      const std::int64_t minutes = std::abs(offset + 60 * steps + secondSteps) / 60;
      if (minutes >= low && minutes <= high) inside += p;
    }
  }
  return inside;
}

ScheduleSettings FirstRangeOnly(DateTimeValue startDwn, DateTimeValue startUp,
                                DateTimeValue finishDwn, DateTimeValue finishUp,
                                DateTimeValue notLess, DateTimeValue notMore) {
  ScheduleSettings s = DefaultSettings("LogFile.log", "calc");
  s.SecondTime = false;
  s.AddRandom = false;
  s.StartFromDwn = startDwn;
  s.StartFromUp = startUp;
  s.FinishFromDwn = finishDwn;
  s.FinishFromUp = finishUp;
  s.NotLess = notLess;
  s.NotMore = notMore;
  return s;
}

// The engine drawing as the forecast's own does, from the same seed, to count its draws by hand.
struct SeededEngine {
  SeededEngine(const ScheduleSettings& settings, std::uint64_t seed) {
    random.Seed(seed);
    engine.Settings = settings;
    engine.Settings.DebugLevel = 0;
  }
  testing::FakeClock clock;
  StandardRandom random;
  Engine engine{{clock, random}};
};

// The default windows, both ranges on, against a band of the test's.
ScheduleSettings DefaultsWithBand(DateTimeValue notLess, DateTimeValue notMore) {
  ScheduleSettings s = DefaultSettings("LogFile.log", "calc");
  s.NotLess = notLess;
  s.NotMore = notMore;
  return s;
}

TEST(ForecastTest, OneRunMeetsTheBandAsOftenAsTheExactDistributionSays) {
  const struct {
    const char* name;
    ScheduleSettings settings;
  } cases[] = {
      {"overlapping hour-long windows",
       FirstRangeOnly(T(1, 0), T(2, 0), T(1, 30), T(2, 30), T(0, 20), T(0, 40))},
      {"the defaults' first range",
       FirstRangeOnly(T(0, 30), T(3, 0), T(6, 0), T(7, 30), T(4, 0), T(5, 0))},
      {"a narrow band", FirstRangeOnly(T(8, 0), T(8, 10), T(9, 0), T(9, 20), T(0, 55), T(0, 56))},
      {"one window a single minute",
       FirstRangeOnly(T(8, 0), T(8, 0), T(9, 0), T(9, 45), T(1, 0), T(1, 20))},
      {"a band no run can meet",
       FirstRangeOnly(T(1, 0), T(2, 0), T(3, 0), T(4, 0), T(5, 0), T(6, 0))},
      {"a band only the farthest moments meet",
       FirstRangeOnly(T(0, 0), T(3, 0), T(3, 0), T(6, 0), T(5, 58), T(6, 0))},
      {"a band only the closest moments meet",
       FirstRangeOnly(T(1, 0), T(2, 0), T(2, 0), T(3, 0), T(0, 0), T(0, 0))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Forecast forecast = MakeForecast(c.settings, 20261226);
    ASSERT_EQ(forecast.Draws, ForecastDraws);
    EXPECT_EQ(forecast.Below + forecast.Inside + forecast.Above, ForecastDraws);
    EXPECT_EQ(forecast.Corrected, 0) << "the second range is off";
    const double exact =
        ExactShare(c.settings, MinuteOfDay(c.settings.NotLess), MinuteOfDay(c.settings.NotMore));
    const double share = forecast.Inside / static_cast<double>(ForecastDraws);
    // Four standard errors of 10,000 draws, and a little for the moments the engine's floating
    // point puts a whole minute's boundary on the other side.
    const double tolerance = 4 * std::sqrt(exact * (1 - exact) / ForecastDraws) + 0.003;
    EXPECT_NEAR(share, exact, tolerance);
    if (exact == 0) {
      EXPECT_EQ(forecast.Inside, 0);
    }
    EXPECT_EQ(forecast.BandOutOfReach, exact == 0);
  }
}

// The forecast is the engine's own draws counted: the same seed on the engine gives the same
// days, corrections included.
TEST(ForecastTest, WithBothRangesItCountsTheEnginesOwnDraws) {
  const ScheduleSettings settings = DefaultsWithBand(T(9, 0), T(10, 0));
  const std::uint64_t seed = 7;
  const Forecast forecast = MakeForecast(settings, seed);

  SeededEngine seeded(settings, seed);
  Engine& engine = seeded.engine;
  int below = 0;
  int inside = 0;
  int above = 0;
  int corrected = 0;
  std::map<std::int64_t, int> totals;
  DateTimeValue earliestSecondFinish = 10;
  DateTimeValue latestFirstStart = -10;
  for (int d = 0; d < ForecastDraws; ++d) {
    GenerateTime(engine);
    const EventTimes& t = engine.Times;
    const std::int64_t total = WholeMinutesApart(t.RndGenTimeFFinish, t.RndGenTimeFStart) +
                               WholeMinutesApart(t.RndGenTimeSFinish, t.RndGenTimeSStart);
    ++totals[total];
    (total < 540 ? below : total > 600 ? above : inside) += 1;
    const std::int64_t drawnTotal =
        WholeMinutesApart(t.Drawn.Uncorrected[1], t.Drawn.Uncorrected[0]) +
        WholeMinutesApart(t.Drawn.Uncorrected[3], t.Drawn.Uncorrected[2]);
    if (drawnTotal < 540 || drawnTotal > 600) ++corrected;
    earliestSecondFinish = std::min(earliestSecondFinish, t.RndGenTimeSFinish);
    latestFirstStart = std::max(latestFirstStart, t.RndGenTimeFStart);
  }
  EXPECT_EQ(forecast.Below, below);
  EXPECT_EQ(forecast.Inside, inside);
  EXPECT_EQ(forecast.Above, above);
  EXPECT_EQ(forecast.Corrected, corrected);
  EXPECT_GT(forecast.Corrected, 0);
  EXPECT_EQ(forecast.Moments[3].Earliest, earliestSecondFinish);
  EXPECT_EQ(forecast.Moments[0].Latest, latestFirstStart);
  ASSERT_EQ(forecast.LeastTotal, totals.begin()->first);
  for (const auto& [total, days] : totals) {
    EXPECT_EQ(forecast.TotalCounts[static_cast<size_t>(total - forecast.LeastTotal)], days)
        << total;
  }
}

// The days whose correction carried a moment from where a draw can land in its window (its whole
// minutes from the lower end, one at least) to anywhere else, the day's ends included.
int MovedOutsideByHand(const ScheduleSettings& settings, std::uint64_t seed) {
  SeededEngine seeded(settings, seed);
  Engine& engine = seeded.engine;
  const DateTimeValue ScheduleSettings::*lower[] = {
      &ScheduleSettings::StartFromDwn, &ScheduleSettings::FinishFromDwn,
      &ScheduleSettings::SecondStartFromDwn, &ScheduleSettings::SecondFinishFromDwn};
  const DateTimeValue ScheduleSettings::*upper[] = {
      &ScheduleSettings::StartFromUp, &ScheduleSettings::FinishFromUp,
      &ScheduleSettings::SecondStartFromUp, &ScheduleSettings::SecondFinishFromUp};
  const double halfSecond = 0.5 / SecondsPerDay;
  const auto inside = [&](size_t k, DateTimeValue moment) {
    const DateTimeValue from = settings.*lower[k];
    const auto minutes =
        static_cast<double>(std::max<std::int64_t>(WholeMinutesApart(from, settings.*upper[k]), 1));
    return moment > from - halfSecond && moment < from + minutes / MinutesPerDay - halfSecond &&
           moment > -halfSecond && moment < 1 - halfSecond;
  };
  int moved = 0;
  for (int d = 0; d < ForecastDraws; ++d) {
    GenerateTime(engine);
    const EventTimes& t = engine.Times;
    const DateTimeValue now[] = {t.RndGenTimeFStart, t.RndGenTimeFFinish, t.RndGenTimeSStart,
                                 t.RndGenTimeSFinish};
    for (size_t k = 0; k < 4; ++k) {
      if (inside(k, t.Drawn.Uncorrected[k]) && !inside(k, now[k])) {
        ++moved;
        break;
      }
    }
  }
  return moved;
}

// A correction has nothing to keep a moment inside its window: shortening a long first run that
// the second run cannot absorb pushes its start past the window's upper end.
TEST(ForecastTest, CountsTheCorrectionsThatMoveAMomentOutOfItsWindow) {
  const ScheduleSettings tight = DefaultsWithBand(T(1, 0), T(2, 0));
  const struct {
    const char* name;
    ScheduleSettings settings;
  } cases[] = {
      {"a band far below the windows", tight},
      {"a band a little below them", DefaultsWithBand(T(3, 0), T(5, 0))},
      {"the defaults", DefaultSettings("LogFile.log", "calc")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Forecast forecast = MakeForecast(c.settings, 3);
    EXPECT_EQ(forecast.MovedOutside, MovedOutsideByHand(c.settings, 3));
  }
  const Forecast forecast = MakeForecast(tight, 3);
  EXPECT_EQ(forecast.Corrected, ForecastDraws);
  EXPECT_GT(forecast.MovedOutside, 0);
  EXPECT_GT(forecast.Moments[0].Latest, T(3, 0) + T(0, 0, 59));
  const Forecast defaults = MakeForecast(DefaultSettings("LogFile.log", "calc"), 3);
  EXPECT_GT(defaults.MovedOutside, 0);
  EXPECT_LT(defaults.MovedOutside, defaults.Corrected);
}

TEST(ForecastTest, SaysWhatTheSettingsCannotDo) {
  using Says = std::vector<::testing::Matcher<std::string>>;
  ScheduleSettings off = DefaultsWithBand(T(3, 0), T(8, 0));
  off.SecondTime = false;
  const struct {
    const char* name;
    ScheduleSettings settings;
    Says says;
  } cases[] = {
      {"the defaults", DefaultSettings("LogFile.log", "calc"), {}},
      {"second range off", off, {HasSubstr("The second range is off: no correction is ever made")}},
      {"Not less above Not more",
       DefaultsWithBand(T(12, 0), T(10, 0)),
       {HasSubstr("Not less is above Not more")}},
      {"a band above every total",
       FirstRangeOnly(T(1, 0), T(2, 0), T(3, 0), T(4, 0), T(5, 0), T(6, 0)),
       {HasSubstr("The second range is off"),
        ::testing::Eq("The windows cannot give a total the band allows.")}},
      {"a band below every total",
       FirstRangeOnly(T(1, 0), T(2, 0), T(4, 0), T(5, 0), T(0, 30), T(1, 0)),
       {HasSubstr("The second range is off"),
        ::testing::Eq("The windows cannot give a total the band allows.")}},
      // The windows allow a run of 719 minutes, but one so long is too rare for the draws to see.
      {"a band the windows allow but no draw met",
       FirstRangeOnly(T(0, 0), T(6, 0), T(6, 0), T(12, 0), T(11, 59), T(12, 0)),
       {HasSubstr("The second range is off"),
        ::testing::Eq("No day of 10000 ended inside the band: every total was below it.")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(ForecastNotes(MakeForecast(c.settings, 1)), ::testing::ElementsAreArray(c.says));
  }
}

}  // namespace
}  // namespace norvane
