#pragma once
// The program entry shared by every executable: the application, its one window, the loop.

#include <QString>

#include "Edition.h"

namespace norvane {

int RunProgram(int argc, char* argv[], const Edition& edition);

// The title the window system gives a program that sets none: the executable's file name cut at
// its first full stop, lower-cased after its first letter.
QString TitleFromExecutable(const QString& executablePath);

}  // namespace norvane
