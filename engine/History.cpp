#include "History.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "CsvText.h"

namespace norvane {
namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view Mark = "\xEF\xBB\xBF";
constexpr size_t Columns = 9;

// In the order of the enums.
constexpr std::array<std::string_view, 5> EntryNames{"", "Day", "Run", "Resume", "End"};
constexpr std::array<std::string_view, 7> OutcomeNames{
    "opened", "came late", "skipped", "failed", "left out", "paused", "skipped by hand"};
constexpr std::array<std::string_view, 3> BandNames{"below", "inside", "above"};

template <class Enum, size_t N>
std::optional<Enum> Named(const std::array<std::string_view, N>& names, std::string_view word) {
  for (size_t i = 0; i < N; ++i) {
    if (!names[i].empty() && names[i] == word) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

template <class Enum, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, Enum value) {
  return names.at(static_cast<size_t>(value));
}

DateTimeValue ToTheSecond(DateTimeValue value) {
  return ToDateTimeValue(std::chrono::round<std::chrono::seconds>(ToMilliseconds(value)));
}

std::string DayText(DateTimeValue day) {
  const CivilDate date = DecodeDateTime(day).Date;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

std::string MomentText(const ZonedMoment& moment) {
  const DecodedDateTime at = DecodeDateTime(ToTheSecond(moment.Local));
  const std::int64_t offset = std::abs(moment.OffsetSeconds) / 60;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", at.Date.Year,
                at.Date.Month, at.Date.Day, at.Time.Hour, at.Time.Minute, at.Time.Second,
                moment.OffsetSeconds < 0 ? '-' : '+', static_cast<int>(offset / 60),
                static_cast<int>(offset % 60));
  return text;
}

// Reads the fixed fields of a text one after another: digits of a given count and the single
// characters between them.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}
  std::optional<int> Digits(size_t count) {
    if (text_.size() < count) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + count, value);
    if (error != std::errc() || end != text_.data() + count) return std::nullopt;
    text_.remove_prefix(count);
    return value;
  }
  bool Char(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }
  std::optional<char> OneOf(std::string_view chars) {
    if (text_.empty() || chars.find(text_.front()) == std::string_view::npos) return std::nullopt;
    const char c = text_.front();
    text_.remove_prefix(1);
    return c;
  }
  bool Done() const { return text_.empty(); }
  size_t Left() const { return text_.size(); }

 private:
  std::string_view text_;
};

std::optional<DateTimeValue> ReadDate(FieldReader& in) {
  const auto year = in.Digits(4);
  if (!year || !in.Char('-')) return std::nullopt;
  const auto month = in.Digits(2);
  if (!month || !in.Char('-')) return std::nullopt;
  const auto day = in.Digits(2);
  if (!day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  const DateTimeValue value = EncodeDate({*year, *month, *day});
  // No 31 April: the date must come back as written.
  const CivilDate back = DecodeDateTime(value).Date;
  if (back.Month != *month || back.Day != *day) return std::nullopt;
  return value;
}

std::optional<DateTimeValue> ParseDay(std::string_view text) {
  FieldReader in(text);
  const auto day = ReadDate(in);
  if (!day || !in.Done()) return std::nullopt;
  return day;
}

std::optional<ZonedMoment> ParseMoment(std::string_view text) {
  FieldReader in(text);
  const auto day = ReadDate(in);
  if (!day || !in.Char('T')) return std::nullopt;
  const auto hour = in.Digits(2);
  if (!hour || !in.Char(':')) return std::nullopt;
  const auto minute = in.Digits(2);
  if (!minute || !in.Char(':')) return std::nullopt;
  const auto second = in.Digits(2);
  const auto sign = in.OneOf("+-");
  if (!second || !sign) return std::nullopt;
  const auto offsetHours = in.Digits(2);
  if (!offsetHours || !in.Char(':')) return std::nullopt;
  const auto offsetMinutes = in.Digits(2);
  if (!offsetMinutes || !in.Done() || *hour > 23 || *minute > 59 || *second > 59 ||
      *offsetMinutes > 59) {
    return std::nullopt;
  }
  const std::int64_t offset = (std::int64_t{*offsetHours} * 60 + *offsetMinutes) * 60;
  return ZonedMoment{*day + EncodeTime({*hour, *minute, *second}), *sign == '-' ? -offset : offset};
}

std::optional<std::int64_t> ParseDuration(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon < 2 || colon == std::string_view::npos) return std::nullopt;
  std::int64_t hours = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + colon, hours);
  if (error != std::errc() || end != text.data() + colon) return std::nullopt;
  FieldReader in(text.substr(colon + 1));
  const auto minutes = in.Digits(2);
  if (!minutes || !in.Char(':')) return std::nullopt;
  const auto seconds = in.Digits(2);
  if (!seconds || !in.Done() || *minutes > 59 || *seconds > 59) return std::nullopt;
  return hours * 3600 + std::int64_t{*minutes} * 60 + *seconds;
}

std::optional<EventKind> KindNamed(std::string_view name) {
  for (const EventKind kind : AllKinds) {
    if (FactsOf(kind).HistoryName == name) return kind;
  }
  return std::nullopt;
}

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

// The fields of an event line and of a day's line that only the other has must be empty.
bool EmptyFrom(const std::vector<std::string>& values, std::initializer_list<size_t> columns) {
  return std::ranges::all_of(columns, [&](size_t column) { return values[column].empty(); });
}

std::optional<HistoryRecord> ParseEvent(const std::vector<std::string>& v, EventKind kind,
                                        DateTimeValue day) {
  HistoryRecord record{.Entry = HistoryEntry::Event, .Kind = kind, .Day = day};
  record.Drawn = ParseMoment(v[2]);
  if (!record.Drawn || !EmptyFrom(v, {7, 8})) return std::nullopt;
  if (!v[3].empty() && !(record.Opened = ParseMoment(v[3]))) return std::nullopt;
  const size_t colon = v[4].find(": ");
  const auto outcome = Named<HistoryOutcome>(OutcomeNames, std::string_view(v[4]).substr(0, colon));
  if (!outcome) return std::nullopt;
  record.Outcome = *outcome;
  if (colon != std::string::npos) record.Reason = v[4].substr(colon + 2);
  record.File = v[5];
  if (!v[6].empty() && !(record.RunSeconds = ParseDuration(v[6]))) return std::nullopt;
  return record;
}

}  // namespace

std::int64_t ZonedMoment::Instant() const {
  const std::int64_t local =
      std::chrono::round<std::chrono::seconds>(ToMilliseconds(Local)).count();
  return local - UnixEpochDay * 86400 - OffsetSeconds;
}

const std::string_view HistoryHeader =
    "Event,Day,Drawn,Opened,Outcome,File,Run length,Day total,Band\r\n";

std::string OutcomeWords(HistoryOutcome outcome, std::string_view reason) {
  std::string words(NameOf(OutcomeNames, outcome));
  if (!reason.empty()) words += ": " + OneLine(reason);
  return words;
}

std::string HistoryDuration(std::int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

std::string HistoryLine(const HistoryRecord& record) {
  const auto moment = [](const std::optional<ZonedMoment>& m) {
    return m ? MomentText(*m) : std::string();
  };
  std::array<std::string, Columns> values;
  values[1] = DayText(record.Day);
  values[3] = moment(record.Opened);
  switch (record.Entry) {
    case HistoryEntry::Event:
      values[0] = FactsOf(record.Kind).HistoryName;
      values[2] = moment(record.Drawn);
      values[4] = OutcomeWords(record.Outcome, record.Reason);
      values[5] = record.File;
      if (record.RunSeconds) values[6] = HistoryDuration(*record.RunSeconds);
      break;
    case HistoryEntry::Day:
      values[0] = NameOf(EntryNames, record.Entry);
      values[7] = HistoryDuration(record.TotalSeconds);
      values[8] = NameOf(BandNames, record.Band);
      break;
    case HistoryEntry::Run:
    case HistoryEntry::Resume:
    case HistoryEntry::End:
      values[0] = NameOf(EntryNames, record.Entry);
      break;
  }
  std::string line;
  for (size_t column = 0; column < Columns; ++column) {
    if (column > 0) line += ',';
    line += CsvValue(values[column]);
  }
  return line += LineEnd;
}

std::optional<HistoryRecord> ParseHistoryLine(std::string_view line) {
  const std::optional<std::vector<std::string>> values = CsvValues(line);
  if (!values || values->size() != Columns) return std::nullopt;
  const std::vector<std::string>& v = *values;
  const std::optional<DateTimeValue> day = ParseDay(v[1]);
  if (!day) return std::nullopt;
  if (const auto kind = KindNamed(v[0])) return ParseEvent(v, *kind, *day);
  const auto entry = Named<HistoryEntry>(EntryNames, v[0]);
  if (!entry || !EmptyFrom(v, {2, 4, 5, 6})) return std::nullopt;
  HistoryRecord record{.Entry = *entry, .Day = *day};
  if (*entry == HistoryEntry::Day) {
    const auto total = ParseDuration(v[7]);
    const auto band = Named<BandPlace>(BandNames, v[8]);
    if (!v[3].empty() || !total || !band) return std::nullopt;
    record.TotalSeconds = *total;
    record.Band = *band;
    return record;
  }
  record.Opened = ParseMoment(v[3]);
  if (!record.Opened || !EmptyFrom(v, {7, 8})) return std::nullopt;
  return record;
}

std::vector<std::string_view> HistoryTextLines(std::string_view text) {
  if (text.starts_with(Mark)) text.remove_prefix(Mark.size());
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<HistoryRecord> ParseHistory(std::string_view text) {
  std::vector<HistoryRecord> records;
  for (const std::string_view line : HistoryTextLines(text)) {
    if (auto record = ParseHistoryLine(line)) records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace norvane
