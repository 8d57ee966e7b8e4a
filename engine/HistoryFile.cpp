#include "HistoryFile.h"

#include <system_error>

#include "AppendedFile.h"
#include "FileAside.h"
#include "Files.h"
#include "UserError.h"

namespace norvane {
namespace {

// More than the lines of a month's days: enough for the schedule taken up after a restart.
constexpr size_t TailBytes = size_t{64} * 1024;
// Far more than 400 days of lines; a larger file is none of ours.
constexpr size_t LargestHistory = size_t{64} * 1024 * 1024;

bool SameSecond(DateTimeValue a, DateTimeValue b) {
  return std::chrono::round<std::chrono::seconds>(ToMilliseconds(a)) ==
         std::chrono::round<std::chrono::seconds>(ToMilliseconds(b));
}

DateTimeValue& MomentOf(EventTimes& times, EventKind kind) { return times.*FactsOf(kind).Moment; }

BandPlace PlaceInBand(std::int64_t minutes, const ScheduleSettings& settings) {
  if (minutes < MinuteOfDay(settings.NotLess)) return BandPlace::Below;
  if (minutes > MinuteOfDay(settings.NotMore)) return BandPlace::Above;
  return BandPlace::Inside;
}

}  // namespace

std::string HistoryPathBeside(const std::string& planPath) {
  if (planPath.empty()) return {};
  return PathText(FilePath(planPath).replace_extension(".history.csv"));
}

std::vector<HistoryRecord> ReadHistoryFile(const std::string& path) {
  const SmallFile file = ReadSmallFile(FilePath(path), LargestHistory);
  if (file.Found != FoundFile::Regular) return {};
  return ParseHistory(file.Bytes);
}

void SaveHistoryAs(const std::string& path, const std::string& target) {
  const SmallFile file = ReadSmallFile(FilePath(path), LargestHistory);
  if (file.Found != FoundFile::Regular) {
    throw UserError(
        "Cannot read file \"" + path + "\"." +
        (file.Found == FoundFile::Missing ? " The history is empty" : " " + NotAFileOfOurs(file)));
  }
  try {
    ReplaceFileAtomically(FilePath(target), file.Bytes);
  } catch (const std::system_error& error) {
    throw UserError("Cannot create file \"" + target + "\". " + SystemReason(error.code()));
  }
}

ZonedMoment HistoryRecorder::Zoned(DateTimeValue local) const {
  return {local, engine_.Ports.clock.UtcOffsetAt(local).count()};
}

void HistoryRecorder::Run() {
  NewSchedule();
  Moment(HistoryEntry::Run);
}

void HistoryRecorder::Resume() {
  NewSchedule();
  writtenKnown_ = false;
  Moment(HistoryEntry::Resume);
}

void HistoryRecorder::End() {
  if (engine_.Times.NextAction) Moment(HistoryEntry::End);
}

void HistoryRecorder::Moment(HistoryEntry entry) {
  const DateTimeValue now = engine_.Ports.clock.Now();
  Append({.Entry = entry, .Day = DatePart(now), .Opened = Zoned(now)});
}

void HistoryRecorder::NewSchedule() {
  written_ = {};
  dayWritten_.reset();
  writtenKnown_ = true;
}

void HistoryRecorder::Event(EventKind kind, HistoryOutcome outcome, std::string_view reason) {
  TakeUpWritten();
  EventTimes& times = engine_.Times;
  const DateTimeValue drawn = MomentOf(times, kind);
  Written& written = written_[KindIndex(kind)];
  if (written.Drawn && SameSecond(*written.Drawn, drawn)) return;

  HistoryRecord record{.Entry = HistoryEntry::Event,
                       .Kind = kind,
                       .Day = times.ScheduleDay,
                       .Drawn = Zoned(drawn),
                       .Outcome = outcome,
                       .Reason = std::string(reason),
                       .File = engine_.Settings.*FactsOf(kind).File};
  if (outcome == HistoryOutcome::Opened || outcome == HistoryOutcome::CameLate) {
    record.Opened = Zoned(engine_.Ports.clock.Now());
  }
  const Written& start = written_[KindIndex(kind) - KindIndex(kind) % 2];
  if (!IsStart(kind) && record.Opened && start.Opened) {
    record.RunSeconds = record.Opened->Instant() - start.Opened->Instant();
  }
  Append(record);
  written = {drawn, record.Opened, record.RunSeconds};
}

void HistoryRecorder::DayEnded() {
  TakeUpWritten();
  const EventTimes& times = engine_.Times;
  if (dayWritten_ && SameSecond(*dayWritten_, times.ScheduleDay)) return;
  std::int64_t seconds = 0;
  std::int64_t minutes = 0;
  for (const Written& written : written_) {
    if (!written.RunSeconds) continue;
    seconds += *written.RunSeconds;
    // As the draw counts a run: in whole minutes.
    minutes += *written.RunSeconds / 60;
  }
  Append({.Entry = HistoryEntry::Day,
          .Day = times.ScheduleDay,
          .TotalSeconds = seconds,
          .Band = PlaceInBand(minutes, engine_.Settings)});
  NewSchedule();
  dayWritten_ = times.ScheduleDay;
  TrimOnceADay();
}

void HistoryRecorder::TakeUpWritten() {
  if (writtenKnown_) return;
  writtenKnown_ = true;
  const SmallFile tail = ReadFileTail(FilePath(Path()), TailBytes);
  if (tail.Found != FoundFile::Regular) return;
  std::string_view text = tail.Bytes;
  // The first line of a tail that does not reach the file's start may be a part of one.
  if (text.size() == TailBytes) text.remove_prefix(std::min(text.size(), text.find('\n') + 1));
  EventTimes& times = engine_.Times;
  for (const HistoryRecord& record : ParseHistory(text)) {
    if (record.Entry == HistoryEntry::Day && SameSecond(record.Day, times.ScheduleDay)) {
      dayWritten_ = record.Day;
    } else if (record.Entry == HistoryEntry::Event && InCycle(record.Kind, times.SecondTime) &&
               SameSecond(record.Drawn->Local, MomentOf(times, record.Kind))) {
      written_[KindIndex(record.Kind)] = {record.Drawn->Local, record.Opened, record.RunSeconds};
    }
  }
}

std::string HistoryRecorder::Lead() {
  if (looked_) return {};
  const std::string path = Path();
  SmallFile tail = ReadFileTail(FilePath(path), 1);
  if (tail.Found != FoundFile::Regular && tail.Found != FoundFile::Missing) {
    SetAside(path, "The history", NotAFileOfOurs(tail), engine_.Log);
    tail = {};
  }
  if (tail.Bytes.empty()) return std::string(NativeTextMark) + std::string(HistoryHeader);
  return tail.Bytes.back() == '\n' ? std::string() : std::string("\r\n");
}

void HistoryRecorder::Append(const HistoryRecord& record) {
  const std::string path = Path();
  if (path.empty()) return;
  try {
    const std::string lead = Lead();
    looked_ = true;
    AppendToFile(FilePath(path), lead + HistoryLine(record));
    writeFailed_ = false;
  } catch (const std::system_error& error) {
    // A part of the line may have reached the file.
    looked_ = false;
    if (writeFailed_) return;
    writeFailed_ = true;
    engine_.Log.Write(
        1, "The history could not be written to \"" + path + "\": " + SystemReason(error.code()));
  }
}

// Old lines go in one replacement of the file, which a reader sees whole or not at all; lines that
// hold no record go with them.
void HistoryRecorder::TrimOnceADay() {
  const DateTimeValue today = DatePart(engine_.Ports.clock.Now());
  if (trimmedOn_ && SameSecond(*trimmedOn_, today)) return;
  trimmedOn_ = today;
  const std::string path = Path();
  const SmallFile file = ReadSmallFile(FilePath(path), LargestHistory);
  if (file.Found != FoundFile::Regular) return;
  std::string kept = std::string(NativeTextMark) + std::string(HistoryHeader);
  bool old = false;
  for (const std::string_view line : HistoryTextLines(file.Bytes)) {
    const std::optional<HistoryRecord> record = ParseHistoryLine(line);
    if (!record) continue;
    if (record->Day <= today - HistoryDays) {
      old = true;
      continue;
    }
    kept.append(line).append("\r\n");
  }
  if (!old) return;
  try {
    ReplaceFileAtomically(FilePath(path), kept);
  } catch (const std::system_error& error) {
    engine_.Log.Write(1, "The history's lines of more than " + std::to_string(HistoryDays) +
                             " days ago could not be removed from \"" + path +
                             "\": " + SystemReason(error.code()));
  }
}

}  // namespace norvane
