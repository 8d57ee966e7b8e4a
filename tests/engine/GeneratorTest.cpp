#include "Generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "FakeRandom.h"
#include "TimeText.h"

namespace norvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using testing::T;

// googletest builds a new fixture for each test, so every test starts with its own log, times and
// default settings. Within one test nothing is reset unless the test does it.
class GeneratorTest : public ::testing::Test {
 protected:
  GeneratorTest() { engine.Settings = DefaultSettings("LogFile.log", "calc"); }

  std::string Text(DateTimeValue value) const { return TimeToText(value, engine.Formats); }
  const std::vector<std::string>& Lines() const { return engine.Log.Lines(); }
  // Matches whole lines only, so a text that the log follows with a number has to be looked up in
  // another way.
  size_t Count(const std::string& line) const {
    return static_cast<size_t>(std::count(Lines().begin(), Lines().end(), line));
  }
  // The whole minutes of both runs as they stand.
  std::int64_t Total() const {
    // Worked out from the times and not read from the draw record, so that it can be used to check
    // that record. Each run is taken in whole minutes before the sum, so spare seconds of the two
    // runs never join into a further minute.
    const EventTimes& t = engine.Times;
    return WholeMinutesApart(t.RndGenTimeFFinish, t.RndGenTimeFStart) +
           WholeMinutesApart(t.RndGenTimeSFinish, t.RndGenTimeSStart);
  }

  // Clock and random source stand before the engine because its initializer uses them, and members
  // are built in the order they are declared.
  testing::FakeClock clock;
  testing::FakeRandom random;
  Engine engine{{clock, random}};
};

TEST_F(GeneratorTest, SplitsFollowTheRoomOfEachSideWithTheirOwnRounding) {
  // The room of a side is the distance from its value to its bound, and each side gets its share
  // of the total by room. The expected pairs differ by rounding: an increase rounds to nearest
  // with halves to even, a decrease cuts the fraction off. Rooms 10 and 30 with a total of 21 give
  // 5.25 and 15.75, so {5, 16} against {5, 15}. In the ratio row, 15/22 is rounded as a double
  // first, so times 22 it stays just under 15 and the decrease yields 14.
  const struct {
    const char* name;
    std::int64_t firstValue, firstBound, secondValue, secondBound, minutes;
    Split increase, decrease;
  } cases[] = {
      // Without AddRandom one extra minute is added: `minutes` 10 splits a total of 11.
      {"11 over rooms 30 and 0", 0, 30, 5, 5, 10, {11, 0}, {11, 0}},
      {"11 over rooms 1 and 1 is 5.5 each", 0, 1, 0, 1, 10, {6, 6}, {5, 5}},
      {"2.5 each rounds to the even 2", 0, 1, 0, 1, 4, {2, 2}, {2, 2}},
      {"rooms 1 and 3", 0, 1, 0, 3, 1, {0, 2}, {0, 1}},
      {"room counts either way from the bound", 50, 40, 0, 30, 20, {5, 16}, {5, 15}},
      {"ratio taken before multiplying", 0, 15, 0, 7, 21, {15, 7}, {14, 7}},
      {"no room on either side splits evenly", 7, 7, 9, 9, 10, {6, 6}, {5, 5}},
      {"no room, even total", 7, 7, 9, 9, 9, {5, 5}, {5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SmartIncrase(engine, c.firstValue, c.firstBound, c.secondValue, c.secondBound,
                           c.minutes, false),
              c.increase);
    EXPECT_EQ(SmartDecrase(engine, c.firstValue, c.firstBound, c.secondValue, c.secondBound,
                           c.minutes, false),
              c.decrease);
  }
  EXPECT_TRUE(random.requests.empty()) << "without AddRandom the extra minute is not drawn";
}

TEST_F(GeneratorTest, SplitsLogWhatTheyWereGivenAndWhatTheyDecided) {
  random.script = {6, 2};
  EXPECT_EQ(SmartIncrase(engine, 10, 40, 25, 5, 30, true), (Split{22, 15}));
  EXPECT_EQ(SmartDecrase(engine, 10, 40, 25, 5, 30, true), (Split{19, 13}));
  EXPECT_THAT(random.requests, ElementsAre(10, 10));
  EXPECT_THAT(
      Lines(),
      ElementsAre("Was:", "First bound=40", "Second bound=5", "First value=10", "Second value=25",
                  "Add more minutes=30+random(7)", "Need do it:", "Add to First bound=22",
                  "Add to Second bound=15",  //
                  "Was:", "First bound=40", "Second bound=5", "First value=10", "Second value=25",
                  "Subtract minutes=30+random(3)", "Need do it:", "Subtract to First bound=19",
                  "Subtract to Second bound=13"));

  engine.Settings.DebugLevel = 1;
  SmartIncrase(engine, 10, 40, 25, 5, 30, false);
  EXPECT_EQ(Lines().size(), 18U) << "split lines are level 2";
}

TEST_F(GeneratorTest, RandomTimeFromRangeDrawsMinutesThenSecondsAfterTheLowerEnd) {
  // totalMin is the distance between the ends whichever comes first, and it is the limit asked of
  // the random source for the minutes. For 23:30 and 00:30 it is 1380, not 60, so a draw of 1000
  // lands at 16:10 on the next day. With equal ends the limit is 0 and the script's only number,
  // 59, goes to the seconds.
  const struct {
    const char* name;
    DateTimeValue dwn, up;
    std::deque<std::int64_t> script;
    std::int64_t totalMin;
    DateTimeValue expected;
  } cases[] = {
      {"inside the window", T(0, 30), T(3, 0), {37, 12}, 150, T(1, 7, 12)},
      {"equal ends give the lower end and seconds", T(6, 0), T(6, 0), {59}, 0, T(6, 0, 59)},
      {"an upper end before the lower one spreads after the lower",
       T(23, 30),
       T(0, 30),
       {1000, 0},
       1380,
       T(23, 30) + 1000.0 / MinutesPerDay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Requests pile up across calls, so without this the exact match at the end of the loop would
    // fail from the second case on.
    random.requests.clear();
    random.script = c.script;
    const DateTimeValue drawn = RandomTimeFromRange(engine, c.dwn, c.up);
    // The time of day must match to the second, while the day part is compared as a double with a
    // small tolerance.
    EXPECT_EQ(ClockNumber(drawn), ClockNumber(c.expected));
    EXPECT_NEAR(drawn, c.expected, 1e-9) << "the day carries past midnight";
    EXPECT_THAT(random.requests, ElementsAre(c.totalMin, 60));
  }
  // The log still holds the lines of all cases, so the first three belong to the first one.
  EXPECT_THAT(std::vector<std::string>(Lines().begin(), Lines().begin() + 3),
              ElementsAre("TotalMin=150", "RndMin=37", "RndSec=12"));

  // With no script the fake draws numbers of its own. Equal ends leave only the seconds free, so
  // the clock number, written as hhmmss, stays from 60000 to 60059.
  random.script.clear();
  for (int i = 0; i < 200; ++i) {
    const DateTimeValue drawn = RandomTimeFromRange(engine, T(6, 0), T(6, 0));
    ASSERT_GE(ClockNumber(drawn), 60000);
    ASSERT_LE(ClockNumber(drawn), 60059);
  }
}

TEST_F(GeneratorTest, GenerateTimeLogsEachDrawAndTheBalanceThenTheResults) {
  // 01:00, 06:30, 15:30 and 20:45: 645 minutes, inside the band of 600 to 720.
  random.script = {30, 0, 30, 0, 30, 0, 15, 0};
  // Each window takes two draws, minutes and then seconds. The runs last 330 and 315 minutes, so
  // no correction starts and the results equal the draws.
  GenerateTime(engine);
  EXPECT_THAT(Lines(), ElementsAreArray<std::string>({
                           "TotalMin=150",
                           "RndMin=30",
                           "RndSec=0",
                           "StartFromDwn=00:30:00",
                           "StartFromUp=03:00:00",
                           "Generate Time 01:00:00",
                           "==================",  //
                           "TotalMin=90",
                           "RndMin=30",
                           "RndSec=0",
                           "FinishFromDwn=06:00:00",
                           "FinishFromUp=07:30:00",
                           "Generate Time 06:30:00",
                           "==================",  //
                           "TotalMin=90",
                           "RndMin=30",
                           "RndSec=0",
                           "SecondStartFromDwn=15:00:00",
                           "SecondStartFromUp=16:30:00",
                           "Generate Time 15:30:00",
                           "==================",  //
                           "TotalMin=30",
                           "RndMin=15",
                           "RndSec=0",
                           "SecondFinishFromDwn=20:30:00",
                           "SecondFinishFromUp=21:00:00",
                           "Generate Time 20:45:00",
                           "==================",  //
                           "UpMin=720",
                           "DwnMin=600",
                           "TotalMin=645",
                           "------------------------",  //
                           "Result Time 01:00:00",
                           "Result Time 06:30:00",
                           "Result Time 15:30:00",
                           "Result Time 20:45:00",
                           "",
                       }));
  EXPECT_TRUE(engine.Times.SecondTime);
}

// The spans below come out of the double arithmetic without tolerance: 16:29 to 20:30 is 240
// whole minutes, 16:30 to 20:30 is 239.
TEST_F(GeneratorTest, IncreaseStartsEarlierAndFinishesLaterTowardTheOuterEnds) {
  // 02:59 to 06:00 and 16:29 to 20:30: 421 minutes, 179 short of 600; the first split draws 4.
  random.script = {149, 0, 0, 0, 89, 0, 0, 0, 4};
  // Level 2 leaves out the lines of the single draws and of the band, so the expected log starts
  // at the correction.
  engine.Settings.DebugLevel = 2;
  GenerateTime(engine);

  // The first split shares 179+5=184 minutes between the runs by how far each can still grow:
  // 420-181=239 and 360-240=120, giving 122 and 62. Each run then splits its share, plus one
  // minute, between its start and its finish. The first run has rooms of 149 and 90, so 123
  // becomes 77 and 46: the start moves from 02:59 to 01:42 and the finish from 06:00 to 06:46.
  const EventTimes& t = engine.Times;
  EXPECT_EQ(Text(t.RndGenTimeFStart), "01:42:00");
  EXPECT_EQ(Text(t.RndGenTimeFFinish), "06:46:00");
  EXPECT_EQ(Text(t.RndGenTimeSStart), "15:42:00");
  EXPECT_EQ(Text(t.RndGenTimeSFinish), "20:46:00");
  // The first block compares durations, the other two compare minutes since midnight: 179 is 02:59
  // and its bound 30 is 00:30, the earliest start.
  EXPECT_THAT(Lines(), ElementsAreArray<std::string>({
                           "Need increase total time...",
                           "Total time of First run=181",
                           "Maximum duration of First run=420",
                           "Total time of Second run=240",
                           "Maximum duration of Second run=360",
                           "",  //
                           "Was:",
                           "First bound=420",
                           "Second bound=360",
                           "First value=181",
                           "Second value=240",
                           "Add more minutes=179+random(5)",
                           "Need do it:",
                           "Add to First bound=122",
                           "Add to Second bound=62",  //
                           "Was:",
                           "First bound=30",
                           "Second bound=450",
                           "First value=179",
                           "Second value=360",
                           "Add more minutes=122+random(1)",
                           "Need do it:",
                           "Add to First bound=77",
                           "Add to Second bound=46",  //
                           "Was:",
                           "First bound=900",
                           "Second bound=1260",
                           "First value=989",
                           "Second value=1230",
                           "Add more minutes=62+random(1)",
                           "Need do it:",
                           "Add to First bound=47",
                           "Add to Second bound=16",  //
                           "Result Time 01:42:00",
                           "Result Time 06:46:00",
                           "Result Time 15:42:00",
                           "Result Time 20:46:00",
                           "",
                       }));
}

TEST_F(GeneratorTest, DecreaseStartsLaterAndFinishesEarlierAndDrawsItsMinutesAnyway) {
  // 00:30 to 07:29 and 15:00 to 20:59: 778 minutes, 58 over 720; DecreaseTime draws 3 more.
  random.script = {0, 0, 89, 0, 0, 0, 29, 0, 3};
  // Turns off the draw inside the splits, but not the one DecreaseTime makes before them. That
  // gives 58+3=61, and the split adds its fixed minute to make 62.
  engine.Settings.AddRandom = false;
  GenerateTime(engine);

  // The runs can shrink by 419-180=239 and 359-239=120 minutes, so 62 is cut to 41 and 20. The
  // first run splits 41+1 over rooms of 150 and 89 into 26 and 15, which moves 00:30 to 00:56 and
  // 07:29 to 07:14.
  const EventTimes& t = engine.Times;
  EXPECT_EQ(Text(t.RndGenTimeFStart), "00:56:00");
  EXPECT_EQ(Text(t.RndGenTimeFFinish), "07:14:00");
  EXPECT_EQ(Text(t.RndGenTimeSStart), "15:15:00");
  EXPECT_EQ(Text(t.RndGenTimeSFinish), "20:54:00");
  // Four pairs of minutes and seconds come first. The single 10 at the end is DecreaseTime's own
  // draw, and none of the three splits adds a request.
  EXPECT_THAT(random.requests, ElementsAre(150, 60, 90, 60, 90, 60, 30, 60, 10));
  const auto decided = std::find(Lines().begin(), Lines().end(), "------------------------");
  // Has to stop the test here, since the next check steps forward from this iterator.
  ASSERT_NE(decided, Lines().end());
  EXPECT_THAT(std::vector<std::string>(decided + 1, decided + 11),
              ElementsAre("Need decrease total time (minutes)...", "Was:", "First bound=180",
                          "Second bound=239", "First value=419", "Second value=359",
                          "Subtract minutes=61+random(1)", "Need do it:",
                          "Subtract to First bound=41", "Subtract to Second bound=20"));
}

TEST_F(GeneratorTest, DefaultsSeeBothCorrectionsAndEachLandsNearTheBand) {
  engine.Settings.DebugLevel = 3;
  size_t increases = 0;
  size_t decreases = 0;
  for (int draw = 0; draw < 300; ++draw) {
    SCOPED_TRACE(draw);
    engine.Log.ReplaceLines({});
    GenerateTime(engine);
    const auto dwnLine = std::find(Lines().begin(), Lines().end(), "DwnMin=600");
    ASSERT_NE(dwnLine, Lines().end());
    const std::int64_t drawn = std::stoll((dwnLine + 1)->substr(std::string("TotalMin=").size()));
    const size_t up = Count("Need increase total time...");
    const size_t down = Count("Need decrease total time (minutes)...");
    // The record of the draw says what the log says.
    const DrawRecord& record = engine.Times.Drawn;
    EXPECT_TRUE(record.Balanced);
    EXPECT_EQ(record.DrawnTotalMinutes, drawn);
    EXPECT_EQ(record.Correction, up > 0 ? +1 : down > 0 ? -1 : 0);
    EXPECT_EQ(record.TotalMinutes, Total());
    EXPECT_EQ(record.RunMinutes[0] + record.RunMinutes[1], Total());
    EXPECT_EQ(record.NotLessMinutes, 600);
    EXPECT_EQ(record.NotMoreMinutes, 720);
    const std::string firstDrawn =
        *(std::find(Lines().begin(), Lines().end(), "StartFromUp=03:00:00") + 1);
    EXPECT_EQ("Generate Time " + Text(record.Uncorrected[0]), firstDrawn);
    EXPECT_EQ(Text(AddMinutes(record.Uncorrected[0], record.MovedMinutes[0])),
              Text(engine.Times.RndGenTimeFStart));
    // Lengthening moves starts earlier and finishes later; shortening the other way.
    for (size_t k = 0; k < 4; ++k) {
      const std::int64_t outward = record.MovedMinutes[k] * (k % 2 == 0 ? -1 : +1);
      EXPECT_GE(outward * record.Correction, 0) << k;
      if (record.Correction == 0) {
        EXPECT_EQ(record.MovedMinutes[k], 0) << k;
      }
    }
    // The extra minutes of the splits carry the total a little past the bound it crossed, give
    // or take the rounding of the three splits.
    if (drawn < 600) {
      EXPECT_EQ(up, 1U);
      EXPECT_EQ(down, 0U);
      EXPECT_GE(Total(), 600 - 5);
      EXPECT_LE(Total(), 600 + 20);
    } else if (drawn > 720) {
      EXPECT_EQ(up, 0U);
      EXPECT_EQ(down, 1U);
      EXPECT_GE(Total(), 720 - 30);
      EXPECT_LE(Total(), 720 + 5);
    } else {
      EXPECT_EQ(up + down, 0U);
      EXPECT_EQ(Total(), drawn);
    }
    increases += up;
    decreases += down;
  }
  EXPECT_GT(increases, 0U);
  EXPECT_GT(decreases, 0U);
}

TEST_F(GeneratorTest, NotLessAboveNotMoreCorrectsEveryTotalOnce) {
  engine.Settings.NotLess = T(12, 0);
  engine.Settings.NotMore = T(10, 0);
  for (int draw = 0; draw < 200; ++draw) {
    SCOPED_TRACE(draw);
    engine.Log.ReplaceLines({});
    GenerateTime(engine);
    const auto dwnLine = std::find(Lines().begin(), Lines().end(), "DwnMin=720");
    ASSERT_NE(dwnLine, Lines().end());
    const std::int64_t drawn = std::stoll((dwnLine + 1)->substr(std::string("TotalMin=").size()));
    EXPECT_EQ(Count("Need increase total time..."), drawn < 720 ? 1U : 0U);
    EXPECT_EQ(Count("Need decrease total time (minutes)..."), drawn < 720 ? 0U : 1U);
  }
}

TEST_F(GeneratorTest, WithoutTheSecondRangeOnlyTheFirstRunIsDrawnAndNothingIsBalanced) {
  engine.Settings.SecondTime = false;
  engine.Times.SecondTime = true;
  engine.Times.RndGenTimeSStart = 45000.25;
  engine.Times.RndGenTimeSFinish = 45000.75;
  random.script = {0, 0, 0, 0};  // 00:30 to 06:00: far below the band
  GenerateTime(engine);

  EXPECT_THAT(random.requests, ElementsAre(150, 60, 90, 60));
  EXPECT_EQ(engine.Times.RndGenTimeSStart, 45000.25);
  EXPECT_EQ(engine.Times.RndGenTimeSFinish, 45000.75);
  EXPECT_FALSE(engine.Times.SecondTime) << "the cycle leaves kinds 3 and 4 out";
  EXPECT_FALSE(engine.Times.Drawn.Balanced);
  EXPECT_EQ(engine.Times.Drawn.Correction, 0);
  EXPECT_EQ(engine.Times.Drawn.RunMinutes, (std::array<std::int64_t, 2>{330, 0}));
  EXPECT_EQ(engine.Times.Drawn.TotalMinutes, 330);
  EXPECT_EQ(Lines().size(), 2U * 7 + 2);
  EXPECT_THAT(std::vector<std::string>(Lines().end() - 2, Lines().end()),
              ElementsAre("Result Time 00:30:00", "Result Time 06:00:00"));
}

}  // namespace
}  // namespace norvane
