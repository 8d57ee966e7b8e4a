#include "Generator.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "TimeText.h"

namespace norvane {
namespace {

std::string Number(std::int64_t value) { return std::to_string(value); }

// The two roundings and the words that tell a lengthening split from a shortening one.
struct SplitForm {
  std::string_view Minutes;
  std::string_view ToBound;
  std::int64_t (*Rounding)(double);
};

constexpr SplitForm IncreaseForm{"Add more minutes=", "Add to", Round};
constexpr SplitForm DecreaseForm{"Subtract minutes=", "Subtract to", Trunc};

// Each side is rounded on its own, so the parts need not add up to the total. With values 480 and
// 200, bounds 540 and 220, and 29 minutes without addRandom, the total is 30 and the rooms are 60
// and 20, which gives 22.5 and 7.5. Lengthening rounds these to 22 and 8, shortening cuts them to
// 22 and 7, which still covers the 29 asked for.
Split SmartSplit(Engine& engine, const SplitForm& form, std::int64_t firstValue,
                 std::int64_t firstBound, std::int64_t secondValue, std::int64_t secondBound,
                 std::int64_t minutes, bool addRandom) {
  // At least one extra minute, so that the total does not sit on the edge of the band.
  const std::int64_t extra = addRandom ? engine.Ports.random.RandomBelow(10) + 1 : 1;
  engine.Log.WriteBuilt(2, [&] {
    return "Was:\r\nFirst bound=" + Number(firstBound) + "\r\nSecond bound=" + Number(secondBound) +
           "\r\nFirst value=" + Number(firstValue) + "\r\nSecond value=" + Number(secondValue) +
           "\r\n" + std::string(form.Minutes) + Number(minutes) + "+random(" + Number(extra) + ")";
  });

  const auto total = static_cast<double>(minutes + extra);
  // Room is a distance without sign, so the same formula serves bounds above the value and bounds
  // below it.
  const double room1 = std::fabs(static_cast<double>(firstBound - firstValue));
  const double room2 = std::fabs(static_cast<double>(secondBound - secondValue));
  const double rooms = room1 + room2;
  // Without room on either side there is no ratio to go by: both sides take half.
  const double ratio1 = rooms > 0 ? room1 / rooms : 0.5;
  const double ratio2 = rooms > 0 ? room2 / rooms : 0.5;
  const Split split{form.Rounding(total * ratio1), form.Rounding(total * ratio2)};

  const std::string toBound(form.ToBound);
  engine.Log.WriteBuilt(2, [&] {
    return "Need do it:\r\n" + toBound + " First bound=" + Number(split.ToFirst) + "\r\n" +
           toBound + " Second bound=" + Number(split.ToSecond);
  });
  return split;
}

// The moment of `kind` drawn inside its window of the clock.
void DrawInWindow(Engine& engine, EventKind kind) {
  const EventKindFacts& window = FactsOf(kind);
  const ScheduleSettings& settings = engine.Settings;
  DateTimeValue& moment = engine.Times.*window.Moment;
  moment = RandomTimeFromRange(engine, settings.*window.Dwn, settings.*window.Up);
  const FormatSettings& formats = engine.Formats;
  engine.Log.WriteBuilt(3, [&] {
    return std::string(window.DwnName) + TimeToText(settings.*window.Dwn, formats) + "\r\n" +
           std::string(window.UpName) + TimeToText(settings.*window.Up, formats) +
           "\r\nGenerate Time " + TimeToText(moment, formats) + "\r\n" + std::string(18, '=');
  });
}

// A run's two moments and the window ends a correction moves them toward.
struct RunEnds {
  DateTimeValue EventTimes::*Start;
  DateTimeValue EventTimes::*Finish;
  DateTimeValue ScheduleSettings::*StartEnd;
  DateTimeValue ScheduleSettings::*FinishEnd;
};

// Lengthening moves starts earlier and finishes later, toward the outer window ends; shortening
// moves them the other way, toward the inner ends.
struct Correction {
  std::array<RunEnds, 2> Runs;
  // Multiplies the finish's move, and negated the start's: with +1 the start goes back and the
  // finish forward, with -1 the reverse.
  int Direction;
  const SplitForm& Form;
};

const Correction Lengthen{
    {{{&EventTimes::RndGenTimeFStart, &EventTimes::RndGenTimeFFinish,
       &ScheduleSettings::StartFromDwn, &ScheduleSettings::FinishFromUp},
      {&EventTimes::RndGenTimeSStart, &EventTimes::RndGenTimeSFinish,
       &ScheduleSettings::SecondStartFromDwn, &ScheduleSettings::SecondFinishFromUp}}},
    +1,
    IncreaseForm};
const Correction Shorten{
    {{{&EventTimes::RndGenTimeFStart, &EventTimes::RndGenTimeFFinish,
       &ScheduleSettings::StartFromUp, &ScheduleSettings::FinishFromDwn},
      {&EventTimes::RndGenTimeSStart, &EventTimes::RndGenTimeSFinish,
       &ScheduleSettings::SecondStartFromUp, &ScheduleSettings::SecondFinishFromDwn}}},
    -1,
    DecreaseForm};

// Each run's length, and the length it would have with both moments at the ends moved toward.
struct RunLengths {
  std::array<std::int64_t, 2> Length;
  std::array<std::int64_t, 2> Limit;
};

// For a start window of 08:00 to 09:00 and a finish window of 17:00 to 18:00, Lengthen gives a
// limit of 600 minutes (08:00 to 18:00) and Shorten one of 480 (09:00 to 17:00). The difference
// between length and limit is the room by which Spread shares the minutes.
RunLengths LengthsFor(const Engine& engine, const Correction& correction) {
  RunLengths lengths{};
  for (size_t r = 0; r < correction.Runs.size(); ++r) {
    const RunEnds& run = correction.Runs[r];
    lengths.Length[r] = WholeMinutesApart(engine.Times.*run.Finish, engine.Times.*run.Start);
    lengths.Limit[r] =
        WholeMinutesApart(engine.Settings.*run.FinishEnd, engine.Settings.*run.StartEnd);
  }
  return lengths;
}

// Shares the minutes between the runs by their room, then each run's share between its start
// and its finish by theirs.
void Spread(Engine& engine, const Correction& correction, const RunLengths& lengths,
            std::int64_t minutes) {
  // Works on run lengths, in minutes of duration; the split inside the loop works on minutes of
  // the day. Only this first split follows AddRandom.
  const Split shares =
      SmartSplit(engine, correction.Form, lengths.Length[0], lengths.Limit[0], lengths.Length[1],
                 lengths.Limit[1], minutes, engine.Settings.AddRandom);
  const std::array<std::int64_t, 2> share{shares.ToFirst, shares.ToSecond};
  for (size_t r = 0; r < correction.Runs.size(); ++r) {
    const RunEnds& run = correction.Runs[r];
    DateTimeValue& start = engine.Times.*run.Start;
    DateTimeValue& finish = engine.Times.*run.Finish;
    // Both moves are worked out before either moment changes. Passing false still adds one minute
    // to the run's share: when shortening, a share of 22 with equal rooms becomes 23, is halved to
    // 11.5 and cut to 11 on each side, so the run loses the full 22.
    const Split moves = SmartSplit(engine, correction.Form, MinuteOfDay(start),
                                   MinuteOfDay(engine.Settings.*run.StartEnd), MinuteOfDay(finish),
                                   MinuteOfDay(engine.Settings.*run.FinishEnd), share[r], false);
    start = AddMinutes(start, -correction.Direction * moves.ToFirst);
    finish = AddMinutes(finish, correction.Direction * moves.ToSecond);
  }
}

std::array<std::int64_t, 2> RunMinutes(const EventTimes& times) {
  return {WholeMinutesApart(times.RndGenTimeFFinish, times.RndGenTimeFStart),
          WholeMinutesApart(times.RndGenTimeSFinish, times.RndGenTimeSStart)};
}

void Balance(Engine& engine) {
  const std::array<std::int64_t, 2> runs = RunMinutes(engine.Times);
  const std::int64_t dwnMin = MinuteOfDay(engine.Settings.NotLess);
  const std::int64_t upMin = MinuteOfDay(engine.Settings.NotMore);
  const std::int64_t totalMin = runs[0] + runs[1];
  engine.Log.WriteBuilt(3, [&] {
    return "UpMin=" + Number(upMin) + "\r\nDwnMin=" + Number(dwnMin) +
           "\r\nTotalMin=" + Number(totalMin) + "\r\n" + std::string(24, '-');
  });
  DrawRecord& drawn = engine.Times.Drawn;
  drawn.Balanced = true;
  for (const EventKind kind : AllKinds) {
    drawn.Uncorrected[KindIndex(kind)] = engine.Times.*FactsOf(kind).Moment;
  }
  drawn.DrawnTotalMinutes = totalMin;
  drawn.NotLessMinutes = dwnMin;
  drawn.NotMoreMinutes = upMin;
  if (totalMin < dwnMin) {
    drawn.Correction = +1;
    IncreaseTime(engine, dwnMin - totalMin);
  } else if (totalMin > upMin) {
    drawn.Correction = -1;
    DecreaseTime(engine, totalMin - upMin);
  }
  for (const EventKind kind : AllKinds) {
    const size_t k = KindIndex(kind);
    drawn.MovedMinutes[k] =
        std::llround((engine.Times.*FactsOf(kind).Moment - drawn.Uncorrected[k]) * MinutesPerDay);
  }
}

}  // namespace

// The random minutes are counted forward from dwn, then the seconds are added. For 08:00 to 08:30
// the minutes run from 0 to 29, so the latest result is 08:29:59. The minute is drawn before the
// second.
DateTimeValue RandomTimeFromRange(Engine& engine, DateTimeValue dwn, DateTimeValue up) {
  const std::int64_t totalMin = WholeMinutesApart(dwn, up);
  const std::int64_t rndMin = engine.Ports.random.RandomBelow(totalMin);
  const std::int64_t rndSec = engine.Ports.random.RandomBelow(60);
  engine.Log.WriteBuilt(3, [&] {
    return "TotalMin=" + Number(totalMin) + "\r\nRndMin=" + Number(rndMin) +
           "\r\nRndSec=" + Number(rndSec);
  });
  return AddSeconds(AddMinutes(dwn, rndMin), rndSec);
}

void GenerateTime(Engine& engine) {
  const bool secondTime = engine.Settings.SecondTime;
  engine.Times.SecondTime = secondTime;
  engine.Times.Drawn = DrawRecord{};
  for (const EventKind kind : CycleKinds(secondTime)) DrawInWindow(engine, kind);
  if (secondTime) Balance(engine);

  EventTimes& times = engine.Times;
  times.Drawn.RunMinutes = RunMinutes(times);
  if (!secondTime) times.Drawn.RunMinutes[1] = 0;
  times.Drawn.TotalMinutes = times.Drawn.RunMinutes[0] + times.Drawn.RunMinutes[1];
  const FormatSettings& formats = engine.Formats;
  engine.Log.WriteBuilt(1, [&] {
    return "Result Time " + TimeToText(times.RndGenTimeFStart, formats) + "\r\nResult Time " +
           TimeToText(times.RndGenTimeFFinish, formats);
  });
  if (secondTime) {
    engine.Log.WriteBuilt(1, [&] {
      return "Result Time " + TimeToText(times.RndGenTimeSStart, formats) + "\r\nResult Time " +
             TimeToText(times.RndGenTimeSFinish, formats) + "\r\n";
    });
  }
}

// The lengths are taken before Spread moves anything, so the log and the split work from the same
// figures.
void IncreaseTime(Engine& engine, std::int64_t need) {
  const RunLengths lengths = LengthsFor(engine, Lengthen);
  engine.Log.Write(2, "Need increase total time...");
  engine.Log.WriteBuilt(2, [&] {
    return "Total time of First run=" + Number(lengths.Length[0]) +
           "\r\nMaximum duration of First run=" + Number(lengths.Limit[0]) +
           "\r\nTotal time of Second run=" + Number(lengths.Length[1]) +
           "\r\nMaximum duration of Second run=" + Number(lengths.Limit[1]) + "\r\n";
  });
  Spread(engine, Lengthen, lengths, need);
}

// The 0 to 9 minutes drawn here come on top of the extra that SmartSplit adds. An excess of 20
// therefore becomes a total of 21 to 30 minutes to share, or up to 39 with AddRandom.
void DecreaseTime(Engine& engine, std::int64_t excess) {
  engine.Log.Write(2, "Need decrease total time (minutes)...");
  // These few random minutes are drawn whatever AddRandom says.
  Spread(engine, Shorten, LengthsFor(engine, Shorten),
         excess + engine.Ports.random.RandomBelow(10));
}

// Gives the lengthening split for plain numbers and touches no moment. With no room on either side
// and 2 minutes without addRandom, the total of 3 halves to 1.5, and each side gets 2.
Split SmartIncrase(Engine& engine, std::int64_t firstValue, std::int64_t firstBound,
                   std::int64_t secondValue, std::int64_t secondBound, std::int64_t minutes,
                   bool addRandom) {
  return SmartSplit(engine, IncreaseForm, firstValue, firstBound, secondValue, secondBound, minutes,
                    addRandom);
}

// The same figures as in the lengthening case, 1.5 for each side, are cut to 1 and 1 here.
Split SmartDecrase(Engine& engine, std::int64_t firstValue, std::int64_t firstBound,
                   std::int64_t secondValue, std::int64_t secondBound, std::int64_t minutes,
                   bool addRandom) {
  return SmartSplit(engine, DecreaseForm, firstValue, firstBound, secondValue, secondBound, minutes,
                    addRandom);
}

}  // namespace norvane
