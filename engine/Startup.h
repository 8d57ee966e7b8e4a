#pragma once
// From launch to an idle program: the settings read or written with defaults, the log file made
// sure of, the banner; and the log saved when the program closes.

#include "Engine.h"
#include "StartupPlaces.h"

namespace norvane {

// The first-show sequence. A failing read or log save throws UserError and leaves the rest
// undone: no banner, and the log may not be saved on close.
void RunStartupSequence(Engine& engine, const FormatSettings& formats, const StartupPlaces& places);

// What closing does: the log is saved only once the start-up sequence has finished. Throws
// UserError when the save fails.
void SaveLogOnClose(const Engine& engine);

}  // namespace norvane
