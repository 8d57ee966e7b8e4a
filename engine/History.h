#pragma once
// The history of what ran: one record for each event's outcome, each day's total, and each Run,
// resume and end of the schedule, and their lines in the history file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DateTime.h"
#include "EventKind.h"

namespace norvane {

enum class HistoryEntry { Event, Day, Run, Resume, End };

// What became of an event. A failed one has its reason; any may have one.
enum class HistoryOutcome { Opened, CameLate, Skipped, Failed, LeftOut, Paused, SkippedByHand };

// Where a day's total ran beside the band NotLess to NotMore.
enum class BandPlace { Below, Inside, Above };

// A moment of the local wall clock, to the second, with how far the clock then ran ahead of UTC.
struct ZonedMoment {
  DateTimeValue Local = 0;
  std::int64_t OffsetSeconds = 0;

  // Seconds since 1970 UTC.
  std::int64_t Instant() const;
  bool operator==(const ZonedMoment&) const = default;
};

struct HistoryRecord {
  HistoryEntry Entry = HistoryEntry::Event;
  // An event's kind.
  EventKind Kind = EventKind::FirstStart;
  // The date the schedule was drawn for, of an event and of a day's total; the date of a Run, a
  // resume or an end.
  DateTimeValue Day = 0;
  // An event's moment as drawn.
  std::optional<ZonedMoment> Drawn{};
  // When an event's file was opened; when a Run, a resume or an end happened.
  std::optional<ZonedMoment> Opened{};
  HistoryOutcome Outcome = HistoryOutcome::Opened;
  std::string Reason{};
  // An event's file, as the settings name it.
  std::string File{};
  // A finish's run, from its start's opening to its own, when both were opened.
  std::optional<std::int64_t> RunSeconds{};
  // A day's total running time and where it ran beside the band.
  std::int64_t TotalSeconds = 0;
  BandPlace Band = BandPlace::Inside;
};

// The first line of the file, with its line end.
extern const std::string_view HistoryHeader;

// The record's line, with its line end. A line break in a reason is written as a space, so that
// every record keeps to one line.
std::string HistoryLine(const HistoryRecord& record);

// The record a line holds (without its line end), or nothing for the header, a line cut short
// and any line of another kind.
std::optional<HistoryRecord> ParseHistoryLine(std::string_view line);

// Every record of a history file's text, in file order; a byte-order mark, the header and lines
// that hold no record are left out.
std::vector<HistoryRecord> ParseHistory(std::string_view text);

// Each line of the text, without its line end, a byte-order mark left off the first.
std::vector<std::string_view> HistoryTextLines(std::string_view text);

// The outcome as the file writes it: "opened", "failed: <reason>".
std::string OutcomeWords(HistoryOutcome outcome, std::string_view reason = {});

// "hh:mm:ss", the hours as many as there are.
std::string HistoryDuration(std::int64_t seconds);

}  // namespace norvane
