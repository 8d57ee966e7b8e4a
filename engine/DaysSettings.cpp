/*
 * Reads and writes the days section of the settings file, and converts between days, weekday sets
 * and their text. Reading splits each value into items, checks every one and throws UserError
 * through Refuse at the first that does not fit, then checks the limits against each other.
 * Writing makes that same order check first, then reads the file back to compare meanings rather
 * than spellings, so keys that already say the same are left alone. Days are whole DateTimeValues
 * throughout, which is what lets them be compared with == and <.
 */
#include "DaysSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "IniFile.h"
#include "UserError.h"

namespace norvane {
namespace {

constexpr std::string_view WeekdaysKey = "Weekdays";
constexpr std::string_view FirstDayKey = "FirstDay";
constexpr std::string_view LastDayKey = "LastDay";
constexpr std::string_view SkipDatesKey = "SkipDates";

// The cast to unsigned char matters: isspace is undefined for a negative char, which a byte above
// 127 can be. The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// The comma-separated items of a value, blanks around each left out; an empty value has none.
std::vector<std::string_view> Items(std::string_view value) {
  std::vector<std::string_view> items;
  value = Trimmed(value);
  while (!value.empty()) {
    const size_t comma = value.find(',');
    items.push_back(Trimmed(value.substr(0, comma)));
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    // A comma at the end leaves nothing for the loop to see, so the empty item after it is added
    // here: "Mon," gives "Mon" and "", and the readers refuse the empty one instead of overlooking
    // it.
    if (comma != std::string_view::npos && Trimmed(value).empty()) items.emplace_back();
  }
  return items;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Being noreturn, it lets ReadLimit end on this call without a return value. The message quotes
// the whole value, while `why` names the item at fault.
[[noreturn]] void Refuse(std::string_view key, std::string_view value, const std::string& why) {
  throw UserError("The value \"" + std::string(value) + "\" of " + std::string(key) + " in [" +
                  std::string(DaysSection) + "] cannot be read: " + why);
}

std::array<bool, 7> ReadWeekdays(std::string_view value) {
  // Starts with no day ticked, unlike the default of DaysSettings: an empty value therefore means
  // no weekday at all. Naming a day twice does no harm, and "mon" matches "Mon".
  std::array<bool, 7> weekdays{};
  for (const std::string_view item : Items(value)) {
    const auto* const found = std::ranges::find_if(
        WeekdayNames, [&](std::string_view name) { return SameLetters(name, item); });
    if (found == WeekdayNames.end()) {
      Refuse(WeekdaysKey, value,
             "\"" + std::string(item) +
                 "\" is no day of the week (Mon, Tue, Wed, Thu, Fri, Sat, "
                 "Sun)");
    }
    weekdays[static_cast<size_t>(found - WeekdayNames.begin())] = true;
  }
  return weekdays;
}

std::string NoDate(std::string_view item) {
  return "\"" + std::string(item) + "\" is no date of the form yyyy-mm-dd";
}

std::optional<DateTimeValue> ReadLimit(std::string_view key, std::string_view value) {
  const std::string_view day = Trimmed(value);
  if (day.empty()) return std::nullopt;
  if (auto read = ParseDay(day)) return read;
  Refuse(key, value, NoDate(day));
}

std::vector<DateTimeValue> ReadSkipDates(std::string_view value) {
  std::vector<DateTimeValue> dates;
  for (const std::string_view item : Items(value)) {
    const std::optional<DateTimeValue> date = ParseDay(item);
    if (!date) Refuse(SkipDatesKey, value, NoDate(item));
    // A repeated date is dropped and the first one keeps its place, so the user's order survives.
    if (std::ranges::find(dates, *date) == dates.end()) dates.push_back(*date);
  }
  return dates;
}

std::string LimitText(const std::optional<DateTimeValue>& day) {
  return day ? DayText(*day) : std::string();
}

}  // namespace

int WeekdayIndex(DateTimeValue day) {
  // 1899-12-30, day 0, was a Saturday.
  const auto number = static_cast<std::int64_t>(DatePart(day));
  // The remainder is negative for days before day 0, so 7 is added before the last modulo; 5 is
  // Saturday's index. Day 0 gives 12 % 7 = 5, and day -1 gives (-1 + 12) % 7 = 4, a Friday.
  return static_cast<int>((number % 7 + 7 + 5) % 7);
}

std::string DayText(DateTimeValue day) {
  const CivilDate date = DecodeDateTime(day).Date;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

std::optional<DateTimeValue> ParseDay(std::string_view text) {
  // The fixed length and dashes make the field positions below certain: "2027-1-4" is refused, as
  // is a date with blanks around it.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int fields[3] = {};
  const size_t starts[3] = {0, 5, 8};
  const size_t lengths[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f) {
    for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
      fields[f] = fields[f] * 10 + (text[i] - '0');
    }
  }
  const CivilDate date{fields[0], fields[1], fields[2]};
  // No upper limit on the day is tested here, as it depends on the month; 2027-02-30 passes this
  // line and fails the comparison after encoding.
  if (date.Year < 1 || date.Month < 1 || date.Month > 12 || date.Day < 1) return std::nullopt;
  const DateTimeValue day = EncodeDate(date);
  // A day the month does not have comes back as another date.
  const CivilDate back = DecodeDateTime(day).Date;
  if (back.Month != date.Month || back.Day != date.Day) return std::nullopt;
  return day;
}

// No day ticked gives an empty text, which ReadWeekdays turns back into no day ticked.
std::string WeekdaysText(const std::array<bool, 7>& weekdays) {
  std::string text;
  for (size_t i = 0; i < weekdays.size(); ++i) {
    if (!weekdays[i]) continue;
    if (!text.empty()) text += ',';
    text += WeekdayNames[i];
  }
  return text;
}

std::string SkipDatesText(const std::vector<DateTimeValue>& dates) {
  std::string text;
  for (const DateTimeValue date : dates) {
    if (!text.empty()) text += ',';
    text += DayText(date);
  }
  return text;
}

DaysSettings ReadDaysSettings(const IniFile& ini) {
  DaysSettings days;
  const auto value = [&](std::string_view key) { return ini.ReadString(DaysSection, key, ""); };
  // Weekdays alone needs the key test, since a missing key means every day but an empty value
  // means none. For the other three, missing and empty both read as no limit or no dates.
  if (ini.HasKey(DaysSection, WeekdaysKey)) days.Weekdays = ReadWeekdays(value(WeekdaysKey));
  days.FirstDay = ReadLimit(FirstDayKey, value(FirstDayKey));
  days.LastDay = ReadLimit(LastDayKey, value(LastDayKey));
  days.SkipDates = ReadSkipDates(value(SkipDatesKey));
  RequireDaysInOrder(days);
  return days;
}

void RequireDaysInOrder(const DaysSettings& days) {
  // Equal limits are allowed and leave a schedule of a single day.
  if (days.FirstDay && days.LastDay && *days.LastDay < *days.FirstDay) {
    throw UserError("The last day " + DayText(*days.LastDay) + " (LastDay in [" +
                    std::string(DaysSection) + "]) is before the first day " +
                    DayText(*days.FirstDay) + " (FirstDay)");
  }
}

void WriteDaysSettings(IniFile& ini, const DaysSettings& days) {
  RequireDaysInOrder(days);
  // What the file holds now, as far as it reads: a key that stands for the same stays as it is.
  std::optional<DaysSettings> onFile;
  // If any value does not read, onFile stays empty and all four keys are written below, which
  // replaces the unreadable one.
  try {
    onFile = ReadDaysSettings(ini);
  } catch (const UserError&) {
  }
  // The section counts as there once it holds any of these four keys, even with an empty value to
  // its name.
  const bool sectionThere =
      ini.HasKey(DaysSection, WeekdaysKey) || ini.HasKey(DaysSection, FirstDayKey) ||
      ini.HasKey(DaysSection, LastDayKey) || ini.HasKey(DaysSection, SkipDatesKey);
  if (!sectionThere && days.EveryDay()) return;
  // The member pointer lets one lambda compare fields of different types. Values are compared as
  // read, so "mon, tue" stays as the user typed it while the same days are ticked; skip dates in
  // another order count as a change.
  const auto write = [&](std::string_view key, auto member, const std::string& text) {
    // In a section of the user's, a key missing stands for its value as much as one written.
    if (sectionThere && onFile && (*onFile).*member == days.*member) return;
    ini.WriteString(DaysSection, key, text);
  };
  write(WeekdaysKey, &DaysSettings::Weekdays, WeekdaysText(days.Weekdays));
  write(FirstDayKey, &DaysSettings::FirstDay, LimitText(days.FirstDay));
  write(LastDayKey, &DaysSettings::LastDay, LimitText(days.LastDay));
  write(SkipDatesKey, &DaysSettings::SkipDates, SkipDatesText(days.SkipDates));
}

}  // namespace norvane
