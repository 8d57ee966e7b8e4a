#pragma once
// What sets the three executables apart. Each entry point hands its own edition to the program;
// code asks the edition instead of being compiled differently.

#include <optional>
#include <string>

namespace norvane {

struct Edition {
  // The window's caption.
  std::string Caption;
  // The title of message and error boxes; none means the executable's own name serves.
  std::optional<std::string> ApplicationTitle;
  // The start and finish file written on a first start, handed to the opener as it stands.
  std::string DefaultScheduledFile;
  // The pilot's log forms: date-time lines as "YYYY/MM/DD hh:mm:ss", one "Date Time is now" line
  // at Run, and a tick writing only its bare execution line.
  bool PilotLog = false;
  // After a schedule's last event, draw the next day's schedule; otherwise keep the moments drawn
  // at Run and walk them again day after day.
  bool DrawsEachDay = true;
  // The executable's name, which its plan file carries so that no other edition takes it up.
  std::string Name;
};

// norvane: the full program; its default file lies in the system's program folder.
Edition FullEdition(const std::string& systemFolder);
// norvane-lite: no version in the caption, no title of its own, a literal default file.
Edition LiteEdition();
// norvane-pilot: norvane-lite with the pilot's log forms, keeping the moments drawn at Run.
Edition PilotEdition();

}  // namespace norvane
