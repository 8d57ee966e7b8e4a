#pragma once
// The window as the program entry sets it up, with the program's end in place: what the tests of
// the ways the program ends start from.

#include "Dialogs.h"
#include "ProgramEnd.h"
#include "TestWindow.h"

namespace norvane::testing {

// Its boxes are real ones when asked for, which only the program's end can close.
struct EndingProgram {
  explicit EndingProgram(const TemporaryFolder& folder, bool realBoxes = false)
      : window(folder, FullEdition("/usr/bin"), "norvane", realBoxes ? &boxes : nullptr) {
    end.Listen();
  }

  QtDialogs boxes{QStringLiteral("Norvane")};
  TestWindow window;
  ProgramEnd end{window.form};
};

// The log file's lines.
inline QStringList SavedLines(const std::string& path) {
  QStringList lines = QString::fromStdString(ReadFile(path)).split("\r\n");
  lines.removeLast();  // after the last line's end
  return lines;
}

}  // namespace norvane::testing
