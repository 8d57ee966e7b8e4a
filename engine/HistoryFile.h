#pragma once
// The history file beside the plan: what the cycle tells its recorder is added to it a line at a
// time, flushed to the disk at once, and each line only once however often the program was killed
// and started again; lines of more than 400 days ago go once a day.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine.h"
#include "History.h"

namespace norvane {

// How many days the history keeps, today's among them.
inline constexpr int HistoryDays = 400;

// The history beside a plan file: "norvane.plan" gives "norvane.history.csv". Empty for no plan.
std::string HistoryPathBeside(const std::string& planPath);

// Every record of the history file at `path`; none where it holds none or is no regular file.
std::vector<HistoryRecord> ReadHistoryFile(const std::string& path);

// Copies the history file to `target`. Throws UserError naming the file that failed.
void SaveHistoryAs(const std::string& path, const std::string& target);

// Writes the history of the engine's schedule to the file beside its plan. A write that fails
// stops nothing: it is said once in the log, until a write works again.
class HistoryRecorder {
 public:
  explicit HistoryRecorder(Engine& engine) : engine_(engine) {}

  // Run drew a new schedule; a resume took one up; the user ended it.
  void Run();
  void Resume();
  void End();
  // What became of the event of `kind` in the schedule being walked; before the cycle moves on
  // past it, while the schedule still holds its moment. An event already written for the same
  // drawn moment, before a restart, is not written again.
  void Event(EventKind kind, HistoryOutcome outcome, std::string_view reason = {});
  // The schedule's last event has passed: its day's total, once, before the next day is drawn.
  void DayEnded();

 private:
  // What this schedule wrote so far, per kind.
  struct Written {
    std::optional<DateTimeValue> Drawn;
    std::optional<ZonedMoment> Opened;
    std::optional<std::int64_t> RunSeconds;
  };

  std::string Path() const { return HistoryPathBeside(engine_.PlanPath); }
  ZonedMoment Zoned(DateTimeValue local) const;
  void Moment(HistoryEntry entry);
  void Append(const HistoryRecord& record);
  // The first bytes to write before a line: the header of a new file, or the line end that a
  // line cut by a crash lacks.
  std::string Lead();
  // What the schedule taken up had written before the restart, from the file's last lines.
  void TakeUpWritten();
  void NewSchedule();
  void TrimOnceADay();

  Engine& engine_;
  std::array<Written, 4> written_{};
  std::optional<DateTimeValue> dayWritten_;
  // After a resume, what was written is read from the file when it is first needed.
  bool writtenKnown_ = true;
  // The end of the file has been looked at since the program started or a write failed.
  bool looked_ = false;
  bool writeFailed_ = false;
  std::optional<DateTimeValue> trimmedOn_;
};

}  // namespace norvane
