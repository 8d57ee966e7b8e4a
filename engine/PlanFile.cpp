#include "PlanFile.h"

#include <filesystem>
#include <system_error>
#include <variant>

#include "Files.h"
#include "PlanText.h"
#include "UserError.h"

namespace norvane {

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
  std::filesystem::remove(FilePath(path), error);
  if (error) throw UserError("Cannot delete file \"" + path + "\". " + SystemReason(error));
}

std::optional<EventTimes> PlanFile::TakeLeft() {
  const std::string& path = engine_.PlanPath;
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(FilePath(path), error)) return std::nullopt;
  const std::optional<std::string> text = ReadWholeFile(FilePath(path));
  auto read = text ? ParsePlan(*text, engine_.Edition.Name, engine_.Ports.clock.Now())
                   : PlanRefusal{"it cannot be read"};
  if (auto* times = std::get_if<EventTimes>(&read)) return *times;

  const std::string aside = path + ".bad";
  std::filesystem::remove(FilePath(aside), error);
  std::filesystem::rename(FilePath(path), FilePath(aside), error);
  const std::string& reason = std::get<PlanRefusal>(read).Reason;
  engine_.Log.Write(
      1, error ? "The plan \"" + path + "\" is not taken up (" + reason +
                     ") and could not be set aside: " + SystemReason(error)
               : "The plan \"" + path + "\" was set aside as \"" + aside + "\": " + reason);
  return std::nullopt;
}

}  // namespace norvane
