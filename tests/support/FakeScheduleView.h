/*
 * Each Show call overwrites one public field, so a test reads the latest state directly but cannot
 * see how many calls led to it.
 */
#pragma once
// A view that keeps the texts the cycle last showed, starting from the window's own.

#include <optional>
#include <string>

#include "Ports.h"

namespace norvane::testing {

class FakeScheduleView final : public ScheduleView {
 public:
  void ShowNextAction(const std::string& text) override { nextAction = text; }
  void ShowCountdown(const std::string& text) override { countdown = text; }
  void ShowLogSaveFailure(const std::optional<std::string>& failure) override {
    logSaveFailure = failure;
  }

  // The conditional picks the field to assign: Start goes to startMissing, another value to
  // finishMissing. An empty reason clears an earlier one.
  void ShowScheduledFileMissing(ScheduledFile file,
                                const std::optional<std::string>& reason) override {
    (file == ScheduledFile::Start ? startMissing : finishMissing) = reason;
  }

  std::string nextAction = "Nothing";
  std::string countdown = "0";
  std::optional<std::string> logSaveFailure;
  std::optional<std::string> startMissing;
  std::optional<std::string> finishMissing;
};

}  // namespace norvane::testing
