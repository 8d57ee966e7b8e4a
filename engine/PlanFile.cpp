#include "PlanFile.h"

#include <filesystem>
#include <system_error>
#include <variant>

#include "FileAside.h"
#include "Files.h"
#include "PlanText.h"
#include "UserError.h"

namespace norvane {

namespace {

// Every plan PlanText writes is far shorter; a longer file is no plan, and reading it would only
// take time and memory.
constexpr size_t LargestPlan = 4096;

// Why what stands at the plan's path is no plan, in words for the log.
std::string NotAPlan(const SmallFile& file) {
  if (file.Found == FoundFile::TooLarge) {
    return "it is larger than " + std::to_string(LargestPlan) + " bytes, which no plan is";
  }
  return NotAFileOfOurs(file);
}

}  // namespace

void PlanFile::Keep() {
  const std::string& path = engine_.PlanPath;
  if (path.empty() || !engine_.Times.NextAction) return;
  try {
    ReplaceFileAtomically(FilePath(path),
                          PlanText(engine_.Times, engine_.Edition.Name, NativeLineEnd));
    keepFailed_ = false;
  } catch (const std::system_error& error) {
    if (keepFailed_) return;
    keepFailed_ = true;
    engine_.Log.Write(
        1, "The plan could not be saved to \"" + path + "\": " + SystemReason(error.code()));
  }
}

void PlanFile::End() const {
  const std::string& path = engine_.PlanPath;
  if (path.empty()) return;
  std::error_code error;
  // With an error code, remove reports no error for a file that is not there, so ending without a
  // saved plan succeeds.
  std::filesystem::remove(FilePath(path), error);
  if (error) throw UserError("Cannot delete file \"" + path + "\". " + SystemReason(error));
}

std::optional<EventTimes> PlanFile::TakeLeft() {
  const std::string& path = engine_.PlanPath;
  if (path.empty()) return std::nullopt;
  const SmallFile file = ReadSmallFile(FilePath(path), LargestPlan);
  if (file.Found == FoundFile::Missing) return std::nullopt;
  auto read = file.Found == FoundFile::Regular ? ParsePlan(file.Bytes, engine_.Edition.Name,
                                                           engine_.Ports.clock.Now(), engine_.Days)
                                               : PlanRefusal{NotAPlan(file)};
  if (auto* times = std::get_if<EventTimes>(&read)) return *times;

  SetAside(path, "The plan", std::get<PlanRefusal>(read).Reason, engine_.Log);
  return std::nullopt;
}

}  // namespace norvane
