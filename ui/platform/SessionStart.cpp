/*
 * Stores a program's name and path, and derives its entry's title from the name.
 */
#include "SessionStart.h"

#include <utility>

namespace norvane {

SessionStart::SessionStart(QString programName, QString executablePath)
    : programName_(std::move(programName)), executablePath_(std::move(executablePath)) {}

QString SessionStart::Title() const {
  // The rest is lowercased too: "NORVANE-Lite" gives "Norvane-lite"; an empty name stays empty.
  return programName_.left(1).toUpper() + programName_.mid(1).toLower();
}

}  // namespace norvane
