#pragma once
// The program entry shared by every executable: the application, its one window, the loop.

#include <QString>
#include <QStyle>
#include <functional>

#include "Edition.h"

namespace norvane {

class Random;
class TForm1;

// `shown`, when given, is called with the window once it is shown: the benchmarks drive the
// program through it, and the executables pass none. `draws`, when given, replaces the program's
// random source: a test program uses it to know each moment in advance.
int RunProgram(int argc, char* argv[], const Edition& edition,
               const std::function<void(TForm1&)>& shown = {}, Random* draws = nullptr);

// The application's style as the program sets it; the application takes it over.
QStyle* NewProgramStyle();

// The title the window system gives a program that sets none: the executable's file name cut at
// its first full stop, lower-cased after its first letter.
QString TitleFromExecutable(const QString& executablePath);

}  // namespace norvane
