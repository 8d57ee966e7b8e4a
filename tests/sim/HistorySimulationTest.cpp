// Thirty days of the real engine on fake ports, killed and started again along the way, some
// files failing to open and the clock once set back, then its history read back: one line for
// each event and each day, nothing twice, each day's total that of the runs as they opened; and
// the same file read by a spreadsheet's rules and by Python's csv module.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FakeProgram.h"
#include "HistoryFile.h"
#include "PlatformFacts.h"
#include "TemporaryFolder.h"

namespace norvane {
namespace {

using namespace std::chrono_literals;
using testing::At;
using testing::MomentOf;

const DateTimeValue RunAt = At(2027, 1, 4, 6, 10, 0, 250);
constexpr int Days = 30;

std::int64_t Second(DateTimeValue value) {
  return std::chrono::round<std::chrono::seconds>(ToMilliseconds(value)).count();
}

// An event as the test saw the cycle walk it.
struct Walked {
  HistoryOutcome Outcome = HistoryOutcome::Opened;
  DateTimeValue Day = 0;
  std::optional<std::int64_t> OpenedAt{};
};

struct SimulatedHistory {
  std::string Text;
  // By kind and drawn second.
  std::map<std::pair<EventKind, std::int64_t>, Walked> Events;
  // The days walked to their end, each with the total of its runs as they opened, and whether
  // every event of it came at its drawn moment.
  std::map<std::int64_t, std::pair<std::int64_t, bool>> DayTotals;
  int Restarts = 0;
};

class Simulation {
 public:
  Simulation() { Start(RunAt)->cycle.Run(); }

  SimulatedHistory Play() {
    std::mt19937_64 random(20270104);
    for (int event = 1; program_->clock.Now() < RunAt + Days; ++event) {
      const DateTimeValue now = program_->clock.Now();
      const DateTimeValue next = MomentOf(Times(), Times().NextAction);
      if (event % 7 == 0) {
        // Killed, and started again before the next event or hours after it.
        const bool long_ = random() % 2 == 0;
        program_->RunUntil(now + (next - now) / 3);
        Restart(long_ ? next + 0.25 : now + 2 * (next - now) / 3);
      }
      if (event % 11 == 0) program_->opener.failure = "No such file or folder";
      if (event == 40) program_->clock.Set(now - 3.0 / 24);
      const int killedWhileOpening = event == 23 ? 1 : event == 57 ? 2 : 0;
      WalkOne(killedWhileOpening);
      program_->opener.failure.reset();
      if (::testing::Test::HasFatalFailure()) break;
    }
    result_.Text = testing::ReadFile(HistoryPathBeside(planPath_));
    return std::move(result_);
  }

 private:
  testing::FakeProgram* Start(DateTimeValue now) {
    auto draws = program_ ? program_->random.generator : std::mt19937_64(7);
    program_ = std::make_unique<testing::FakeProgram>(now, FullEdition("/usr/bin"), planPath_);
    program_->random.generator = draws;
    return program_.get();
  }

  void Restart(DateTimeValue at) {
    Start(at);
    ++result_.Restarts;
    EXPECT_TRUE(program_->cycle.Resume());
  }

  const EventTimes& Times() const { return program_->engine.Times; }

  // Lets the next event come. Killed while it opens its file, the program leaves the plan that
  // says so, and the history as it was then (1) or with the event's line written after all (2).
  void WalkOne(int killedWhileOpening) {
    const EventTimes before = Times();
    const EventKind kind = before.NextAction.value();
    const DateTimeValue drawn = MomentOf(before, kind);
    std::string planThen;
    std::string historyThen;
    program_->opener.whileOpening = [&] {
      planThen = testing::ReadFile(planPath_);
      historyThen = testing::ReadFile(HistoryPathBeside(planPath_));
    };
    const size_t opened = program_->opener.opened.size();
    const bool failing = program_->opener.failure.has_value();
    while (Times().NextAction == before.NextAction && Times().ScheduleDay == before.ScheduleDay) {
      ASSERT_EQ(program_->events.Step(), &program_->eventTimer) << "the cycle halted";
    }
    const DateTimeValue now = program_->clock.Now();
    Walked& walked = Note(kind, drawn, before.ScheduleDay);
    if (program_->opener.opened.size() == opened) {
      walked.Outcome = HistoryOutcome::Skipped;
      Note(FinishOf(kind), MomentOf(before, FinishOf(kind)), before.ScheduleDay).Outcome =
          HistoryOutcome::Skipped;
    } else if (failing) {
      walked.Outcome = HistoryOutcome::Failed;
    } else {
      walked.Outcome = ToMilliseconds(now) - ToMilliseconds(drawn) > 5s ? HistoryOutcome::CameLate
                                                                        : HistoryOutcome::Opened;
      walked.OpenedAt = Second(now);
    }
    if (killedWhileOpening > 0) {
      const std::string history = testing::ReadFile(HistoryPathBeside(planPath_));
      program_.reset();
      testing::WriteFile(planPath_, planThen);
      if (killedWhileOpening == 1) {
        testing::WriteFile(HistoryPathBeside(planPath_), historyThen);
        walked = {HistoryOutcome::Failed, before.ScheduleDay, {}};
      }
      const DateTimeValue later = now + 1.0 / 24;
      program_ = std::make_unique<testing::FakeProgram>(later, FullEdition("/usr/bin"), planPath_);
      ++result_.Restarts;
      ASSERT_TRUE(program_->cycle.Resume());
      // The event it was opening goes by unopened, and the cycle goes on after it.
      while (Times().NextAction == before.NextAction && Times().ScheduleDay == before.ScheduleDay) {
        ASSERT_EQ(program_->events.Step(), &program_->eventTimer) << "the cycle halted";
      }
      EXPECT_EQ(program_->opener.opened.size(), 0U);
    }
    if (Times().ScheduleDay != before.ScheduleDay) EndDay(before);
  }

  Walked& Note(EventKind kind, DateTimeValue drawn, DateTimeValue day) {
    const auto [at, added] = result_.Events.try_emplace({kind, Second(drawn)});
    EXPECT_TRUE(added) << "the cycle walked an event twice";
    at->second.Day = day;
    return at->second;
  }

  // A run that Run came in the middle of has no start walked.
  void EndDay(const EventTimes& day) {
    std::int64_t total = 0;
    bool onTime = true;
    const auto walked = [&](EventKind kind) {
      const auto found = result_.Events.find({kind, Second(MomentOf(day, kind))});
      return found == result_.Events.end() ? Walked{HistoryOutcome::Skipped} : found->second;
    };
    for (const EventKind start : {EventKind::FirstStart, EventKind::SecondStart}) {
      if (!InCycle(start, day.SecondTime)) continue;
      const Walked opened = walked(start);
      const Walked finished = walked(FinishOf(start));
      onTime = onTime && opened.Outcome == HistoryOutcome::Opened &&
               finished.Outcome == HistoryOutcome::Opened;
      if (opened.OpenedAt && finished.OpenedAt) total += *finished.OpenedAt - *opened.OpenedAt;
    }
    const auto [at, added] =
        result_.DayTotals.try_emplace(static_cast<std::int64_t>(day.ScheduleDay), total, onTime);
    EXPECT_TRUE(added) << "a day ended twice";
  }

  testing::TemporaryFolder folder_;
  std::string planPath_ = folder_.File("norvane.plan");
  std::unique_ptr<testing::FakeProgram> program_;
  SimulatedHistory result_;
};

const SimulatedHistory& Played() {
  static const SimulatedHistory played = Simulation().Play();
  return played;
}

TEST(HistorySimulation, EachEventAndEachDayIsOneLineAndTheTotalsAreTheRunsAsTheyOpened) {
  const SimulatedHistory& played = Played();
  ASSERT_FALSE(::testing::Test::HasFailure());
  // A start after the next day's first moment draws for the day after; no more go so.
  ASSERT_GE(played.DayTotals.size(), static_cast<size_t>(Days - 5));
  ASSERT_GE(played.Restarts, 8);

  std::map<std::pair<EventKind, std::int64_t>, HistoryRecord> events;
  std::map<std::int64_t, HistoryRecord> days;
  int runs = 0;
  int resumes = 0;
  for (const HistoryRecord& record : ParseHistory(played.Text)) {
    switch (record.Entry) {
      case HistoryEntry::Event:
        EXPECT_TRUE(events.try_emplace({record.Kind, Second(record.Drawn->Local)}, record).second)
            << "written twice: " << HistoryLine(record);
        break;
      case HistoryEntry::Day:
        EXPECT_TRUE(days.try_emplace(static_cast<std::int64_t>(record.Day), record).second)
            << "written twice: " << HistoryLine(record);
        break;
      case HistoryEntry::Run:
        ++runs;
        break;
      case HistoryEntry::Resume:
        ++resumes;
        break;
      case HistoryEntry::End:
        ADD_FAILURE() << "no one ended the schedule";
        break;
    }
  }
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(resumes, played.Restarts);

  std::set<HistoryOutcome> outcomes;
  EXPECT_EQ(events.size(), played.Events.size());
  for (const auto& [key, walked] : played.Events) {
    const auto found = events.find(key);
    ASSERT_NE(found, events.end()) << FactsOf(key.first).HistoryName << " left out";
    const HistoryRecord& record = found->second;
    SCOPED_TRACE(HistoryLine(record));
    EXPECT_EQ(record.Outcome, walked.Outcome);
    EXPECT_EQ(record.Day, walked.Day);
    EXPECT_EQ(record.Opened ? std::optional(record.Opened->Instant() + UnixEpochDay * 86400)
                            : std::nullopt,
              walked.OpenedAt);
    EXPECT_EQ(record.File, IsStart(record.Kind) ? "start" : "finish");
    outcomes.insert(record.Outcome);
  }
  EXPECT_EQ(outcomes.size(), 4U) << "opened, came late, skipped and failed all came";

  EXPECT_EQ(days.size(), played.DayTotals.size());
  int onTimeDays = 0;
  for (const auto& [day, expected] : played.DayTotals) {
    const auto found = days.find(day);
    ASSERT_NE(found, days.end()) << "a day's total left out";
    SCOPED_TRACE(HistoryLine(found->second));
    EXPECT_EQ(found->second.TotalSeconds, expected.first);
    if (!expected.second) continue;
    // A day whose events all came at their drawn moments ran exactly as the plan drew it.
    ++onTimeDays;
    std::int64_t drawn = 0;
    for (const auto& [key, record] : events) {
      if (static_cast<std::int64_t>(record.Day) != day) continue;
      drawn += (IsStart(key.first) ? -1 : 1) * key.second;
    }
    EXPECT_EQ(found->second.TotalSeconds, drawn);
  }
  EXPECT_GE(onTimeDays, Days / 3);
}

// A reader as a spreadsheet's: the whole text by RFC 4180's rules, a quoted value running over
// line breaks, records ended by CR LF.
std::vector<std::vector<std::string>> SpreadsheetRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& value = rows.back().back();
    if (quoted) {
      if (c != '"') {
        value += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        value += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      rows.emplace_back(1);
      ++i;
    } else {
      value += c;
    }
  }
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

TEST(HistorySimulation, ASpreadsheetReadsEveryLineAsOneRowOfTheHeadersColumns) {
  const std::string& text = Played().Text;
  // Windows' spreadsheets read UTF-8 only after a byte-order mark.
  EXPECT_EQ(text.starts_with("\xEF\xBB\xBF"), testing::OnWindows);
  const auto rows = SpreadsheetRows(text);
  ASSERT_FALSE(rows.empty());
  const std::vector<std::string> header{"Event", "Day",        "Drawn",     "Opened", "Outcome",
                                        "File",  "Run length", "Day total", "Band"};
  EXPECT_EQ(rows[0], header);
  EXPECT_EQ(rows.size(), ParseHistory(text).size() + 1);
  for (const auto& row : rows) EXPECT_EQ(row.size(), header.size());
}

// Python's csv module, as a script of the user's would read the file: every row with the header's
// columns, as many rows as the history holds records.
TEST(HistorySimulation, PythonsCsvModuleReadsEveryRow) {
  if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "python3 is missing here";
  testing::TemporaryFolder folder;
  const std::string path = folder.File("history.csv");
  testing::WriteFile(path, Played().Text);
  const std::string command = std::string("python3 ") + READ_HISTORY_SCRIPT + " \"" + path + "\"";
  std::FILE* output = popen(command.c_str(), "r");
  ASSERT_NE(output, nullptr);
  char said[256] = {};
  const size_t got = std::fread(said, 1, sizeof said - 1, output);
  EXPECT_EQ(pclose(output), 0) << said;
  EXPECT_EQ(std::string(said, got), std::to_string(ParseHistory(Played().Text).size()) + "\n");
}

}  // namespace
}  // namespace norvane
