#pragma once
// A view that keeps the texts the cycle last showed, starting from the window's own.

#include <string>

#include "Ports.h"

namespace norvane::testing {

class FakeScheduleView final : public ScheduleView {
 public:
  void ShowNextAction(const std::string& text) override { nextAction = text; }
  void ShowCountdown(const std::string& text) override { countdown = text; }

  std::string nextAction = "Nothing";
  std::string countdown = "0";
};

}  // namespace norvane::testing
