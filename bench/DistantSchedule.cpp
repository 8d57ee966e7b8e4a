#include "DistantSchedule.h"

#include <QLocale>
#include <filesystem>
#include <utility>

#include "Edition.h"
#include "EventCycle.h"
#include "Generator.h"
#include "LocaleFormats.h"
#include "PlanFile.h"
#include "QtClock.h"
#include "StandardRandom.h"
#include "Startup.h"

namespace norvane::bench {
namespace {

constexpr int MinutesPerDay = 24 * 60;
constexpr int Lead = 3 * 60;
// From the first start window's opening to the second finish window's closing.
constexpr int Span = 3 * 60 + 10;

DateTimeValue AtMinute(int minute) { return EncodeTime({minute / 60, minute % 60, 0, 0}); }

}  // namespace

ScheduleSettings DistantSchedule(QTime now, const std::string& logFile,
                                 const std::string& scheduledFile) {
  int start = (now.hour() * 60 + now.minute() + Lead) % MinutesPerDay;
  // Neither window may run past midnight: late in the evening the day's events move to the small
  // hours, which are then more than three hours away.
  if (start + Span >= MinutesPerDay) start = 30;
  ScheduleSettings settings = DefaultSettings(logFile, scheduledFile);
  // Four windows of ten minutes an hour apart; each run lasts about an hour.
  const std::pair<DateTimeValue*, DateTimeValue*> windows[] = {
      {&settings.StartFromDwn, &settings.StartFromUp},
      {&settings.FinishFromDwn, &settings.FinishFromUp},
      {&settings.SecondStartFromDwn, &settings.SecondStartFromUp},
      {&settings.SecondFinishFromDwn, &settings.SecondFinishFromUp}};
  int windowStart = start;
  for (const auto& [from, to] : windows) {
    *from = AtMinute(windowStart);
    *to = AtMinute(windowStart + 10);
    windowStart += 60;
  }
  settings.NotLess = AtMinute(60);
  settings.NotMore = AtMinute(3 * 60);
  return settings;
}

namespace {

ScheduleSettings DistantScheduleOf(const std::filesystem::path& program,
                                   const std::string& scheduledFile) {
  return DistantSchedule(QTime::currentTime(), (program.parent_path() / "LogFile.log").string(),
                         scheduledFile);
}

void WriteSchedule(const std::filesystem::path& program, const ScheduleSettings& settings) {
  SaveSettings(std::filesystem::path(program).replace_extension(".ini").string(), settings,
               FormatsFromLocale(QLocale::system()));
}

// Drawn and dated as Run draws and dates them; the rest of Run (the timers, the window) is the
// cycle's and not what the next start reads.
void WritePlan(const std::string& executable, const std::string& scheduledFile) {
  const std::filesystem::path program(executable);
  QtClock clock;
  StandardRandom random;
  Engine engine({clock, random});
  engine.Edition = FullEdition("/usr/bin");
  engine.Settings = DistantScheduleOf(program, scheduledFile);
  WriteSchedule(program, engine.Settings);
  engine.PlanPath = PlanPathFor(executable, program.parent_path());
  EventTimes& times = engine.Times;
  times.DrawnAt = clock.Now();
  GenerateTime(engine);
  times.DrawnFStart = times.RndGenTimeFStart;
  times.NextAction = GetNextAction(engine);
  PlanFile(engine).Keep();
}

}  // namespace

void WriteDistantSchedule(const std::string& executable) {
  const std::filesystem::path program(executable);
  WriteSchedule(program, DistantScheduleOf(program, "/bin/true"));
}

void WriteDistantPlan(const std::string& executable) { WritePlan(executable, "/bin/true"); }

void WriteDistantPlanOfMissingFiles(const std::string& executable) {
  WritePlan(executable, (std::filesystem::path(executable).parent_path() / "missing").string());
}

}  // namespace norvane::bench
