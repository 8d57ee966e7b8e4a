#include "PlanText.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <span>

#include "ScheduledDays.h"

namespace norvane {

namespace {

using namespace std::chrono_literals;

// Outcomes are written and read by position, so these words must stand in the order of
// EventOutcome's values.
constexpr std::array<std::string_view, 4> OutcomeWords = {"Pending", "Done", "Late", "Skipped"};

// A draw dates the cycle from the second it was made; no cycle reaches further than this.
constexpr std::chrono::milliseconds LatestAfterDraw = 48h;
constexpr std::chrono::milliseconds EarliestBeforeDraw = 1s;
// A clock set back, by hand or by an hour of daylight saving, may leave the draw a little ahead.
constexpr std::chrono::milliseconds DrawAheadOfNow = 2h;
// No Norvane kept a plan before 2026: an earlier draw is a file made by hand or a clock gone
// wrong, and taking it up would open a file decades late.
constexpr CivilDate EarliestDraw{2026, 1, 1};

// The result must fit 63 characters: snprintf returns the length it wanted, and that length is
// copied out of the 64-byte buffer.
std::string Printed(const char* format, auto... values) {
  std::array<char, 64> text{};
  const int length = std::snprintf(text.data(), text.size(), format, values...);
  return std::string(text.data(), static_cast<size_t>(length));
}

std::string DateText(DateTimeValue value) {
  const CivilDate date = DecodeDateTime(value).Date;
  return Printed("%04d-%02d-%02d", date.Year, date.Month, date.Day);
}

std::string MomentText(DateTimeValue value) {
  const ClockTime time = DecodeDateTime(value).Time;
  return DateText(value) +
         Printed(" %02d:%02d:%02d.%03d", time.Hour, time.Minute, time.Second, time.Millisecond);
}

// A time of day that a correction may have carried below midnight or past the next one.
std::string SignedTimeText(DateTimeValue value) {
  // The sign comes off before the division, since the remainders of a negative number would carry
  // it too. For -90500 ms the parts are 0 h, 1 min, 30 s and 500 ms, printed as "-00:01:30.500".
  const long long all = ToMilliseconds(value).count();
  const long long ms = all < 0 ? -all : all;
  return Printed("%s%02lld:%02lld:%02lld.%03lld", all < 0 ? "-" : "", ms / 3'600'000,
                 ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
}

template <class Number, size_t N>
std::string NumbersText(const std::array<Number, N>& numbers, auto text) {
  std::string joined;
  for (const Number& number : numbers) {
    if (!joined.empty()) joined += ' ';
    joined += text(number);
  }
  return joined;
}

std::string Whole(std::int64_t number) { return std::to_string(number); }

std::string OutcomesText(const std::array<EventOutcome, 4>& outcomes) {
  return NumbersText(outcomes, [](EventOutcome outcome) {
    return std::string(OutcomeWords[static_cast<size_t>(outcome)]);
  });
}

// A line the plan cannot do without is missing or does not read: the reason is the whole refusal.
struct Unreadable {
  std::string Reason;
};

// Built by appending: GCC 12 takes "\"" + std::string for an overlapping copy and warns.
std::string InQuotes(std::string_view text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

Unreadable CannotBeRead(std::string_view key, std::string_view value) {
  return {InQuotes(std::string(key) + "=" + std::string(value)) + " cannot be read"};
}

class PlanLines {
 public:
  explicit PlanLines(std::string_view text) {
    while (!text.empty()) {
      const size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // The first line is kept even when empty, so First() is nothing only for an empty text.
      if (!first_) {
        first_ = line;
        continue;
      }
      if (line.empty() || line.front() == ';') continue;
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos) {
        if (!stray_) stray_ = line;
        continue;
      }
      values_.emplace(line.substr(0, equals), line.substr(equals + 1));  // the first of a key wins
    }
  }

  std::optional<std::string_view> First() const { return first_; }
  // The first line that is neither a setting nor a comment.
  std::optional<std::string_view> Stray() const { return stray_; }

  bool Has(std::string_view key) const { return values_.contains(key); }

  // An absent key throws, while a key with nothing after its equals sign gives an empty view and
  // is left to the parser to judge.
  std::string_view Value(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) throw Unreadable{"it has no \"" + std::string(key) + "=\" line"};
    return found->second;
  }

  template <class Parsed>
  Parsed Read(std::string_view key, std::optional<Parsed> (*parse)(std::string_view)) const {
    const std::string_view value = Value(key);
    if (auto parsed = parse(value)) return *parsed;
    throw CannotBeRead(key, value);
  }

  // A line of `N` values apart by single spaces.
  template <class Parsed, size_t N>
  std::array<Parsed, N> ReadAll(std::string_view key,
                                std::optional<Parsed> (*parse)(std::string_view)) const {
    const std::string_view value = Value(key);
    std::array<Parsed, N> all{};
    std::string_view rest = value;
    for (size_t i = 0; i < N; ++i) {
      const size_t space = rest.find(' ');
      const std::optional<Parsed> parsed = parse(rest.substr(0, space));
      const bool last = i + 1 == N;
      // The last value must be the one with no space after it. With N = 2, "600" fails at the
      // first value for want of a space and "600 720 5" at the second for having one. Two spaces
      // in a row leave an empty piece, which the parsers used here refuse.
      if (!parsed || last != (space == std::string_view::npos)) {
        throw CannotBeRead(key, value);
      }
      all[i] = *parsed;
      if (!last) rest.remove_prefix(space + 1);
    }
    return all;
  }

 private:
  std::optional<std::string_view> first_;
  std::optional<std::string_view> stray_;
  std::map<std::string_view, std::string_view, std::less<>> values_;
};

std::optional<std::int64_t> WholeNumber(std::string_view text) {
  std::int64_t number = 0;
  const char* end = text.data() + text.size();
  // std::from_chars reads a minus sign but no plus sign, so a plus is taken off first.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.starts_with('-') && text.size() < 2) return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // Text left over, as in "12x", and a number too large for 64 bits are both refused.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// A number the cycle holds in an int: one past its range does not read as another number.
std::optional<int> SmallNumber(std::string_view text) {
  const std::optional<std::int64_t> number = WholeNumber(text);
  if (!number || *number < std::numeric_limits<int>::min() ||
      *number > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

std::optional<bool> Flag(std::string_view text) {
  if (text == "0" || text == "1") return text == "1";
  return std::nullopt;
}

// Fields of fixed widths apart by the given separators, as the writer puts them.
std::optional<std::array<int, 7>> Fields(std::string_view text, std::string_view shape) {
  if (text.size() != shape.size()) return std::nullopt;
  std::array<int, 7> fields{};
  size_t field = 0;
  for (size_t i = 0; i < shape.size(); ++i) {
    // A 9 in the shape stands for one digit; another character must match exactly and moves on to
    // the next field.
    if (shape[i] != '9') {
      if (text[i] != shape[i]) return std::nullopt;
      if (++field == fields.size()) return std::nullopt;
      continue;
    }
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    fields[field] = fields[field] * 10 + (text[i] - '0');
  }
  return fields;
}

std::optional<DateTimeValue> DateAndTime(const std::array<int, 7>& f) {
  const CivilDate date{f[0], f[1], f[2]};
  const ClockTime time{f[3], f[4], f[5], f[6]};
  // The day has no upper bound here, as that depends on the month; the round trip below settles
  // it. Milliseconds need no check, since three digits cannot pass 999.
  if (date.Month < 1 || date.Month > 12 || date.Day < 1 || time.Hour > 23 || time.Minute > 59 ||
      time.Second > 59) {
    return std::nullopt;
  }
  const DateTimeValue value = EncodeDate(date) + EncodeTime(time);
  // A day the month does not have comes back as another date.
  if (DecodeDateTime(value).Date.Day != date.Day) return std::nullopt;
  return value;
}

std::optional<DateTimeValue> Moment(std::string_view text) {
  const auto fields = Fields(text, "9999-99-99 99:99:99.999");
  return fields ? DateAndTime(*fields) : std::nullopt;
}

// The shape fills three fields and Fields leaves the other four at 0, so the day comes back at
// midnight.
std::optional<DateTimeValue> Date(std::string_view text) {
  const auto fields = Fields(text, "9999-99-99");
  return fields ? DateAndTime(*fields) : std::nullopt;
}

std::optional<DateTimeValue> SignedTime(std::string_view text) {
  // The minus sign is taken off first because it belongs to the whole value: "-00:01:30.500" has 0
  // hours, which could not carry it.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto hours = WholeNumber(text.substr(0, colon));
  const auto rest = Fields(text.substr(colon + 1), "99:99.999");
  if (!hours || *hours < 0 || *hours > 99 || text.front() == '+' || !rest || (*rest)[0] > 59 ||
      (*rest)[1] > 59) {
    return std::nullopt;
  }
  // 1 min 30.500 s give (1 * 60 + 30) * 1000 + 500 = 90500 ms, negated when the minus was there.
  const std::int64_t ms = ((*hours * 60 + (*rest)[0]) * 60 + (*rest)[1]) * 1000 + (*rest)[2];
  return ToDateTimeValue(std::chrono::milliseconds(negative ? -ms : ms));
}

std::optional<EventOutcome> Outcome(std::string_view text) {
  for (size_t i = 0; i < OutcomeWords.size(); ++i) {
    if (text == OutcomeWords[i]) return static_cast<EventOutcome>(i);
  }
  return std::nullopt;
}

// The plan's schedule, and its next event's number as written: a number that is no kind is
// Impossible's to tell once every line has been read.
struct ReadPlan {
  EventTimes Times;
  std::int64_t NextAction = 0;
};

ReadPlan ReadTimes(const PlanLines& lines) {
  ReadPlan read;
  EventTimes& times = read.Times;
  times.DrawnAt = lines.Read("Drawn", &Moment);
  times.ScheduleDay = lines.Read("ScheduleDay", &Date);
  times.SecondTime = lines.Read("SecondTime", &Flag);
  read.NextAction = lines.Read("NextAction", &WholeNumber);
  times.NextAction = KindNumbered(read.NextAction);
  for (const EventKind kind : AllKinds) {
    const EventKindFacts& facts = FactsOf(kind);
    times.*facts.Moment = lines.Read(facts.PlanKey, &Moment);
  }
  times.Outcomes = lines.ReadAll<EventOutcome, 4>("Outcomes", &Outcome);
  times.DrawnFStart = lines.Read("KeptFirstStart", &SignedTime);
  DrawRecord& drawn = times.Drawn;
  drawn.RunMinutes = lines.ReadAll<std::int64_t, 2>("RunMinutes", &WholeNumber);
  drawn.TotalMinutes = lines.Read("TotalMinutes", &WholeNumber);
  drawn.Balanced = lines.Read("Balanced", &Flag);
  const auto band = lines.ReadAll<std::int64_t, 2>("Band", &WholeNumber);
  drawn.NotLessMinutes = band[0];
  drawn.NotMoreMinutes = band[1];
  drawn.Correction = lines.Read("Correction", &SmallNumber);
  drawn.DrawnTotalMinutes = lines.Read("DrawnTotalMinutes", &WholeNumber);
  drawn.Uncorrected = lines.ReadAll<DateTimeValue, 4>("Uncorrected", &SignedTime);
  drawn.MovedMinutes = lines.ReadAll<std::int64_t, 4>("MovedMinutes", &WholeNumber);
  // Written only while a file is being opened, and while the user skips or pauses.
  if (lines.Has("Opening")) times.OpeningSince = lines.Read("Opening", &Moment);
  if (lines.Has("SkipNextRun")) times.SkipNextRun = lines.Read("SkipNextRun", &Flag);
  if (lines.Has("PausedUntil")) times.PausedUntil = lines.Read("PausedUntil", &Moment);
  return read;
}

DateTimeValue MomentOf(const EventTimes& times, EventKind kind) {
  return times.*FactsOf(kind).Moment;
}

std::string KeyOf(EventKind kind) { return std::string(FactsOf(kind).PlanKey); }

// The kind the walk of the schedule began at. Run dates the kinds before its first event after the
// day's last, and they do not come in this schedule; each event from the first to the next one
// has its outcome.
EventKind WalkStart(const EventTimes& times, EventKind next) {
  size_t first = KindIndex(next);
  while (first > 0 && times.Outcomes[first - 1] != EventOutcome::Pending) --first;
  return AllKinds[first];
}

// A draw is made by a clock that shows about now, and not before there was any Norvane.
std::optional<std::string> ImpossibleDraw(const EventTimes& times, DateTimeValue now) {
  const auto drawn = ToMilliseconds(times.DrawnAt);
  if (drawn > ToMilliseconds(now) + DrawAheadOfNow) {
    return "it was drawn at " + MomentText(times.DrawnAt) + ", later than now";
  }
  if (drawn < ToMilliseconds(EncodeDate(EarliestDraw))) {
    return "it was drawn at " + MomentText(times.DrawnAt) + ", before any Norvane";
  }
  return std::nullopt;
}

// The events walked from `first` have their outcomes, and no other event has one but the one being
// opened, which gets it as its opening begins (a skipped one is never opened).
std::optional<std::string> UnfitOutcomes(const EventTimes& times, EventKind next, EventKind first) {
  const bool opening = times.OpeningSince.has_value();
  for (const EventKind kind : AllKinds) {
    const bool opened = opening && kind == next;
    const bool walked =
        (KindIndex(kind) >= KindIndex(first) && KindIndex(kind) < KindIndex(next)) || opened;
    const EventOutcome outcome = times.Outcomes[KindIndex(kind)];
    if ((outcome != EventOutcome::Pending) != walked ||
        (opened && outcome == EventOutcome::Skipped)) {
      return InQuotes("Outcomes=" + OutcomesText(times.Outcomes)) + " does not fit " +
             InQuotes("NextAction=" + std::to_string(KindNumber(next))) +
             (opening ? " being opened" : "");
    }
  }
  return std::nullopt;
}

// A file is opened when the wall clock shows its moment, never before.
std::optional<std::string> ImpossibleOpening(const EventTimes& times, EventKind next,
                                             DateTimeValue now) {
  if (!times.OpeningSince) return std::nullopt;
  const auto since = ToMilliseconds(*times.OpeningSince);
  if (since < ToMilliseconds(MomentOf(times, next))) {
    return KeyOf(next) + " was being opened before its moment";
  }
  if (since > ToMilliseconds(now) + DrawAheadOfNow) {
    return KeyOf(next) + " was being opened later than now";
  }
  return std::nullopt;
}

// A schedule drawn for a day the days leave out goes on to the next day they run on, however far.
std::chrono::milliseconds DaysPassedOver(const EventTimes& times, const DaysSettings& days) {
  const DateTimeValue dayAfter = DatePart(times.DrawnAt) + 1;
  const std::optional<DateTimeValue> next = NextScheduledDay(days, dayAfter);
  if (!next) return {};
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::days(static_cast<int>(*next - dayAfter)));
}

// Round the cycle from where its walk began, each moment lies within the schedule's reach of its
// draw, and at or after the one before.
std::optional<std::string> ImpossibleMoments(const EventTimes& times, EventKind first,
                                             const DaysSettings& days) {
  const auto drawn = ToMilliseconds(times.DrawnAt);
  const std::chrono::milliseconds passedOver = DaysPassedOver(times, days);
  const size_t steps = CycleKinds(times.SecondTime).size();
  std::optional<EventKind> before;
  EventKind kind = first;
  for (size_t step = 0; step < steps; ++step) {
    const auto moment = ToMilliseconds(MomentOf(times, kind));
    if (moment < drawn - EarliestBeforeDraw) {
      return KeyOf(kind) + " is before the schedule was drawn";
    }
    if (moment > drawn + LatestAfterDraw + passedOver) {
      return KeyOf(kind) + (passedOver.count() == 0
                                ? " is more than two days after the schedule was drawn"
                                : " is more than two days after the first day it could run on");
    }
    if (before && moment < ToMilliseconds(MomentOf(times, *before))) {
      return KeyOf(kind) + " is before " + KeyOf(*before);
    }
    before = kind;
    kind = KindAfter(kind, times.SecondTime);
  }
  return std::nullopt;
}

// What no Run could have left, or nothing. Every rule a walked schedule keeps is here, so that a
// rule that changes (how far ahead of its draw a schedule may reach) changes in one place.
std::optional<std::string> Impossible(const ReadPlan& read, DateTimeValue now,
                                      const DaysSettings& days) {
  const EventTimes& times = read.Times;
  if (!times.NextAction || !InCycle(*times.NextAction, times.SecondTime)) {
    return "\"NextAction=" + std::to_string(read.NextAction) + "\" is no event of its cycle";
  }
  const EventKind next = *times.NextAction;
  if (auto impossible = ImpossibleDraw(times, now)) return impossible;
  const EventKind first = WalkStart(times, next);
  if (auto unfit = UnfitOutcomes(times, next, first)) return unfit;
  if (auto impossible = ImpossibleOpening(times, next, now)) return impossible;
  return ImpossibleMoments(times, first, days);
}

}  // namespace

std::string PlanText(const EventTimes& times, std::string_view edition, std::string_view lineEnd) {
  const DrawRecord& drawn = times.Drawn;
  std::string text;
  const auto line = [&](std::string_view content) {
    text += content;
    text += lineEnd;
  };
  const auto setting = [&](std::string_view key, const std::string& value) {
    line(std::string(key) + "=" + value);
  };
  line(PlanVersionLine);
  line("; The schedule Norvane takes up again when it starts after a restart, a sign-out or a");
  line("; crash. Closing Norvane removes it. Times are this computer's local time.");
  setting("Edition", std::string(edition));
  setting("Drawn", MomentText(times.DrawnAt));
  setting("NextAction", Whole(KindNumber(times.NextAction)));
  if (times.OpeningSince) setting("Opening", MomentText(*times.OpeningSince));
  if (times.SkipNextRun) setting("SkipNextRun", "1");
  if (times.PausedUntil) setting("PausedUntil", MomentText(*times.PausedUntil));
  for (const EventKind kind : AllKinds) {
    const EventKindFacts& facts = FactsOf(kind);
    setting(facts.PlanKey, MomentText(times.*facts.Moment));
  }
  setting("SecondTime", times.SecondTime ? "1" : "0");
  setting("ScheduleDay", DateText(times.ScheduleDay));
  setting("Outcomes", OutcomesText(times.Outcomes));
  setting("KeptFirstStart", SignedTimeText(times.DrawnFStart));
  setting("RunMinutes", NumbersText(drawn.RunMinutes, Whole));
  setting("TotalMinutes", Whole(drawn.TotalMinutes));
  setting("Balanced", drawn.Balanced ? "1" : "0");
  setting("Band", Whole(drawn.NotLessMinutes) + " " + Whole(drawn.NotMoreMinutes));
  setting("Correction", Whole(drawn.Correction));
  setting("DrawnTotalMinutes", Whole(drawn.DrawnTotalMinutes));
  setting("Uncorrected", NumbersText(drawn.Uncorrected, SignedTimeText));
  setting("MovedMinutes", NumbersText(drawn.MovedMinutes, Whole));
  return text;
}

std::variant<EventTimes, PlanRefusal> ParsePlan(std::string_view text, std::string_view edition,
                                                DateTimeValue now, const DaysSettings& days) {
  try {
    const PlanLines lines(text);
    if (!lines.First()) return PlanRefusal{"the file is empty"};
    if (*lines.First() != PlanVersionLine) {
      return PlanRefusal{"its first line is not \"" + std::string(PlanVersionLine) + "\""};
    }
    // Every line PlanText writes is ended, the last one too: cut short in its last line, a plan
    // would still read, with the value that line had cut off.
    if (!text.ends_with('\n')) return PlanRefusal{"it ends in the middle of a line"};
    if (const std::string_view written = lines.Value("Edition"); written != edition) {
      return PlanRefusal{"it is the plan of " + std::string(written)};
    }
    if (lines.Stray()) return PlanRefusal{InQuotes(*lines.Stray()) + " is no setting"};
    const ReadPlan read = ReadTimes(lines);
    if (auto impossible = Impossible(read, now, days)) return PlanRefusal{std::move(*impossible)};
    return read.Times;
  } catch (const Unreadable& unreadable) {
    return PlanRefusal{unreadable.Reason};
  }
}

}  // namespace norvane
