/*
 * Reads a zone rule from left to right and works out the offset in force at an instant. The
 * constructor lets a Reader consume the text piece by piece and keeps the offsets and the two
 * yearly changes. OffsetAt then turns both changes into instants of the year in question and
 * checks on which side of them the given instant lies.
 */
#include "ZoneRule.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "DateTime.h"

namespace norvane::testing {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// Holds a view of the text still unread, so the rule's characters must outlive it. What is read is
// cut off the front, and Fail quotes the rest.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return text_.empty(); }
  // Leaves the text alone when the character does not match, so callers can use it to probe for
  // optional parts.
  bool Take(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }
  [[noreturn]] void Fail() const {
    throw std::invalid_argument("unreadable zone rule at \"" + std::string(text_) + "\"");
  }
  // A zone's name: letters, or anything between < and >.
  void SkipName() {
    size_t length = 0;
    if (Take('<')) {
      length = text_.find('>');
      if (length == std::string_view::npos) Fail();
      text_.remove_prefix(length + 1);
      return;
    }
    while (length < text_.size() && std::isalpha(static_cast<unsigned char>(text_[length]))) {
      ++length;
    }
    if (length < 3) Fail();
    text_.remove_prefix(length);
  }
  bool StartsTime() const {
    return !text_.empty() && (std::isdigit(static_cast<unsigned char>(text_.front())) != 0 ||
                              text_.front() == '+' || text_.front() == '-');
  }
  int Number() {
    if (text_.empty() || !std::isdigit(static_cast<unsigned char>(text_.front()))) Fail();
    int value = 0;
    while (!text_.empty() && std::isdigit(static_cast<unsigned char>(text_.front()))) {
      value = value * 10 + (text_.front() - '0');
      text_.remove_prefix(1);
    }
    return value;
  }
  // [+-]hh[:mm[:ss]] in seconds.
  std::int64_t Time() {
    const bool negative = Take('-');
    if (!negative) Take('+');
    std::int64_t seconds = std::int64_t{Number()} * 3600;
    if (Take(':')) seconds += std::int64_t{Number()} * 60;
    if (Take(':')) seconds += Number();
    return negative ? -seconds : seconds;
  }

 private:
  std::string_view text_;
};

// Days since 1970-01-01 of a civil date, and the year of such a day.
std::int64_t DaysFromCivil(int year, int month, int day) {
  return static_cast<std::int64_t>(EncodeDate({year, month, day})) - UnixEpochDay;
}

int YearOf(std::int64_t days) {
  return DecodeDateTime(static_cast<double>(days + UnixEpochDay)).Date.Year;
}

}  // namespace

ZoneRule::ZoneRule(std::string_view rule) {
  Reader reader(rule);
  reader.SkipName();
  // POSIX counts the offset westward; ours is what the clock runs ahead of UTC.
  standard_ = -reader.Time();
  if (reader.AtEnd()) return;
  reader.SkipName();
  hasSummer_ = true;
  // Without an offset of its own, summer is one hour ahead of standard: "CET-1CEST" gives 3600 and
  // 7200.
  summer_ = reader.StartsTime() ? -reader.Time() : standard_ + 3600;
  for (Change* change : {&summerStarts_, &summerEnds_}) {
    if (!reader.Take(',') || !reader.Take('M')) reader.Fail();
    change->month = reader.Number();
    if (!reader.Take('.')) reader.Fail();
    change->week = reader.Number();
    if (!reader.Take('.')) reader.Fail();
    change->weekday = reader.Number();
    // Without a "/time" the change keeps its default of 02:00.
    if (reader.Take('/')) change->secondsIntoDay = reader.Time();
    if (change->month < 1 || change->month > 12 || change->week < 1 || change->week > 5 ||
        change->weekday > 6) {
      reader.Fail();
    }
  }
  if (!reader.AtEnd()) reader.Fail();
}

std::int64_t ZoneRule::InstantOf(const Change& change, int year, std::int64_t offset) {
  const std::int64_t first = DaysFromCivil(year, change.month, 1);
  // 1970-01-01 was a Thursday, weekday 4.
  const std::int64_t firstWeekday = (first % 7 + 7 + 4) % 7;
  // Goes to the month's first such weekday, then on by whole weeks. For M10.5.0 in 2024, October 1
  // is a Tuesday (2), so the first Sunday is 5 days on, October 6; four weeks more give November
  // 3, which the loop below takes back to October 27.
  std::int64_t day =
      first + (change.weekday - firstWeekday + 7) % 7 + std::int64_t{7} * (change.week - 1);
  // December's end is January 1 of the next year.
  const int nextMonth = change.month % 12 + 1;
  const std::int64_t monthEnd = DaysFromCivil(year + (change.month == 12 ? 1 : 0), nextMonth, 1);
  while (day >= monthEnd) day -= 7;
  return day * SecondsPerDay + change.secondsIntoDay - offset;
}

std::int64_t ZoneRule::OffsetAt(std::int64_t instant) const {
  if (!hasSummer_) return standard_;
  // Seconds before 1970 are negative, and plain division would round them toward zero into the
  // wrong day.
  const int year = YearOf(FloorDiv(instant + standard_, SecondsPerDay));
  // Each change is written in the wall time in force before it, so the start is taken with the
  // standard offset and the end with the summer one.
  const std::int64_t starts = InstantOf(summerStarts_, year, standard_);
  const std::int64_t ends = InstantOf(summerEnds_, year, summer_);
  // South of the equator summer spans the turn of the year.
  const bool summer =
      starts < ends ? (instant >= starts && instant < ends) : (instant >= starts || instant < ends);
  return summer ? summer_ : standard_;
}

}  // namespace norvane::testing
