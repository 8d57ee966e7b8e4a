/*
 * Stores what each ScheduleView call passes in public fields that a test reads afterwards.
 * Settings and open failures pile up in call order, while every other call overwrites the value
 * before it.
 */
#pragma once
// A view that keeps the settings the start-up showed, and the texts the cycle last showed,
// starting from the window's own.

#include <optional>
#include <string>
#include <vector>

#include "Ports.h"
#include "Settings.h"

namespace norvane::testing {

class FakeScheduleView final : public ScheduleView {
 public:
  void ShowSettings(const ScheduleSettings& settings) override {
    shownSettings.push_back(settings);
  }
  void ShowNextAction(const std::string& text) override { nextAction = text; }
  void ShowCountdown(const std::string& text) override { countdown = text; }
  // An empty failure replaces the one kept, so the field tells the state last shown, not whether a
  // save ever failed.
  void ShowLogSaveFailure(const std::optional<std::string>& failure) override {
    logSaveFailure = failure;
  }

  // Only the named file's reason changes; the other file's stays.
  void ShowScheduledFileMissing(ScheduledFile file,
                                const std::optional<std::string>& reason) override {
    (file == ScheduledFile::Start ? startMissing : finishMissing) = reason;
  }

  // Kept as one text: path "a" and reason "denied" give "a: denied".
  void ShowOpenFailure(const std::string& path, const std::string& reason) override {
    openFailures.push_back(path + ": " + reason);
  }

  std::vector<ScheduleSettings> shownSettings;
  std::string nextAction = "Nothing";
  std::string countdown = "0";
  std::optional<std::string> logSaveFailure;
  std::optional<std::string> startMissing;
  std::optional<std::string> finishMissing;
  std::vector<std::string> openFailures;
};

}  // namespace norvane::testing
