#pragma once
// The activity log: the program's levelled text lines, shown in the window and saved as a whole.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

class ActivityLog {
 public:
  // Told of every line appended, so the window can show it.
  using AppendObserver = std::function<void(std::span<const std::string> appended)>;

  // `debugLevel` is read at every levelled write, so a new level applies from the next line on.
  explicit ActivityLog(const int& debugLevel);

  // Appends the text, split into lines at each CR LF pair.
  void AddLine(std::string_view text);
  // Appends the text only when DebugLevel is at least `minLevel`.
  void Write(int minLevel, std::string_view text);
  // As Write, with the text built only when it is kept: the forecast's thousands of draws log
  // nothing, and building their texts was most of their time.
  template <class BuildText>
  void WriteBuilt(int minLevel, BuildText&& buildText) {
    if (debugLevel_ >= minLevel) AddLine(buildText());
  }

  // Writes every line ended by CR LF to `path`, replacing the file. Throws UserError naming the
  // path and the system's reason; the lines in memory stay as they are.
  void SaveLog(const std::string& path) const;

  // The user edited the log box: its text becomes the log.
  void ReplaceLines(std::vector<std::string> lines);

  const std::vector<std::string>& Lines() const { return lines_; }
  void SetAppendObserver(AppendObserver observer) { observer_ = std::move(observer); }

  // Saving on close is allowed only once the start-up sequence has finished.
  bool SavePermitted() const { return savePermitted_; }
  void SetSavePermitted(bool permitted) { savePermitted_ = permitted; }

 private:
  const int& debugLevel_;
  std::vector<std::string> lines_;
  AppendObserver observer_;
  bool savePermitted_ = false;
};

}  // namespace norvane
