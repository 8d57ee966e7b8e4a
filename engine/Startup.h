#pragma once
// From launch to an idle program: the settings read or written with defaults, the log file made
// sure of, the banner; and the log saved when the program closes.

#include <optional>
#include <string>

#include "Engine.h"
#include "StartupPlaces.h"

namespace norvane {

// The first-show sequence; the settings it reads or writes are shown in `view`. A failing step
// throws UserError and leaves the rest undone: no banner. Where the settings stopped it, the log is
// still saved at the end, to the log the settings file names or else to the default one; where a
// default log that cannot be made stopped it, none is. A log the settings name that cannot be made
// stops nothing: the run keeps the default log, and what the user is to be told of it is given
// back.
std::optional<std::string> RunStartupSequence(Engine& engine, const FormatSettings& formats,
                                              const StartupPlaces& places, ScheduleView& view);

// What every end does: the log is saved once the start-up sequence has finished, or stopped at
// the settings. Throws UserError when the save fails.
void SaveLogOnClose(const Engine& engine);

}  // namespace norvane
