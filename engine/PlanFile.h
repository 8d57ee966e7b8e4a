#pragma once
// The plan kept beside the settings file: written whole after every change to the schedule,
// removed when the user ends the program, and taken up again by the next start otherwise.

#include <optional>
#include <string>

#include "Engine.h"

namespace norvane {

class PlanFile {
 public:
  explicit PlanFile(Engine& engine) : engine_(engine) {}

  // Writes the schedule being walked, if there is one, to the engine's PlanPath. A failure stops
  // nothing: it is logged at level 1 with the path and the reason, once until a write works again.
  void Keep();
  // The user ended the schedule. Throws UserError when the file cannot be removed.
  void End() const;
  // The plan a program that did not end by its user's hand left, or nothing. One that cannot be
  // taken up is logged at level 1 with the reason and set aside as "<path>.bad"; so is anything
  // at the path that is not a small file of its own (a link, a folder, a pipe, a device), which is
  // never read.
  std::optional<EventTimes> TakeLeft();

 private:
  Engine& engine_;
  bool keepFailed_ = false;
};

}  // namespace norvane
