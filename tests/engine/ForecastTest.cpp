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
  }
}

// The forecast is the engine's own draws counted: the same seed on the engine gives the same
// days, corrections included.
TEST(ForecastTest, WithBothRangesItCountsTheEnginesOwnDraws) {
  ScheduleSettings settings = DefaultSettings("LogFile.log", "calc");
  settings.NotLess = T(9, 0);
  settings.NotMore = T(10, 0);
  const std::uint64_t seed = 7;
  const Forecast forecast = MakeForecast(settings, seed);

  testing::FakeClock clock;
  StandardRandom random;
  random.Seed(seed);
  Engine engine({clock, random});
  engine.Settings = settings;
  engine.Settings.DebugLevel = 0;
  int below = 0, inside = 0, above = 0, corrected = 0;
  std::map<std::int64_t, int> totals;
  DateTimeValue earliestSecondFinish = 10, latestFirstStart = -10;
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
    corrected += drawnTotal < 540 || drawnTotal > 600;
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

// A correction has nothing to keep a moment inside its window: shortening a long first run that
// the second run cannot absorb pushes its start past the window's upper end.
TEST(ForecastTest, CountsTheCorrectionsThatMoveAMomentOutOfItsWindow) {
  ScheduleSettings settings = DefaultSettings("LogFile.log", "calc");
  settings.NotLess = T(1, 0);
  settings.NotMore = T(2, 0);
  const Forecast tight = MakeForecast(settings, 3);
  EXPECT_EQ(tight.Corrected, ForecastDraws);
  EXPECT_GT(tight.MovedOutside, 0);
  EXPECT_GT(tight.Moments[0].Latest, T(3, 0) + T(0, 0, 59));

  const Forecast defaults = MakeForecast(DefaultSettings("LogFile.log", "calc"), 3);
  EXPECT_LT(defaults.MovedOutside, defaults.Corrected);
}

TEST(ForecastTest, SaysWhatTheSettingsCannotDo) {
  ScheduleSettings off = DefaultSettings("LogFile.log", "calc");
  off.SecondTime = false;
  off.NotLess = T(3, 0);
  off.NotMore = T(8, 0);
  ScheduleSettings crossed = DefaultSettings("LogFile.log", "calc");
  crossed.NotLess = T(12, 0);
  crossed.NotMore = T(10, 0);
  ScheduleSettings tooHigh = FirstRangeOnly(T(1, 0), T(2, 0), T(3, 0), T(4, 0), T(5, 0), T(6, 0));
  const struct {
    const char* name;
    ScheduleSettings settings;
    std::vector<std::string> says;
  } cases[] = {
      {"the defaults", DefaultSettings("LogFile.log", "calc"), {}},
      {"second range off", off, {"The second range is off: no correction is ever made"}},
      {"Not less above Not more", crossed, {"Not less is above Not more"}},
      {"a band above every total",
       tooHigh,
       {"The second range is off",
        "No day of 10000 ended inside the band: every total was below it"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> notes = ForecastNotes(MakeForecast(c.settings, 1));
    ASSERT_EQ(notes.size(), c.says.size());
    for (size_t i = 0; i < notes.size(); ++i) EXPECT_THAT(notes[i], HasSubstr(c.says[i]));
  }
}

}  // namespace
}  // namespace norvane
