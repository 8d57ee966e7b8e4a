/*
 * Plays a schedule on a fake program in a temporary folder and returns the history it wrote, ready
 * to be put beside another program's plan.
 */
#include "PlayedHistory.h"

#include "FakeProgram.h"
#include "HistoryFile.h"
#include "StartupPlaces.h"
#include "TemporaryFolder.h"

namespace norvane::bench {

std::string PlayedHistory(DateTimeValue until, int days) {
  const testing::TemporaryFolder folder;
  const std::string plan = folder.File("norvane.plan");
  // Starting `days` before `until` makes the played span end at `until`.
  testing::FakeProgram program(until - days, FullEdition("/usr/bin"), plan);
  program.cycle.Run();
  program.RunUntil(until);
  return testing::ReadFile(HistoryPathBeside(plan));
}

void WriteHistoryBeside(const std::filesystem::path& executable, const std::string& history) {
  testing::WriteFile(HistoryPathBeside(PlanPathFor(executable.string(), executable.parent_path())),
                     history);
}

}  // namespace norvane::bench
