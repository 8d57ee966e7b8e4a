#pragma once
// The console a command line was typed in. A windowed program on Windows starts with none, so
// what it prints would go nowhere; on Linux its standard streams are already the terminal's.

namespace norvane {

// Where standard output or error goes nowhere, points it at the console of the program that
// started this one, if that has one. Streams already redirected stay where they go.
void UseParentConsole();

}  // namespace norvane
