// A stand-in for the sign-in entry until its platform files land: each program's entry lasts as
// long as the program does and is never written.

#include <QSet>

#include "SessionStart.h"

namespace norvane {
namespace {

QSet<QString>& ProgramsOn() {
  static QSet<QString> on;
  return on;
}

}  // namespace

SessionStart::SessionStart(QString programName, QString executablePath)
    : programName_(std::move(programName)), executablePath_(std::move(executablePath)) {}

bool SessionStart::IsOn() const { return ProgramsOn().contains(programName_); }

void SessionStart::SetOn(bool on) {
  if (on) {
    ProgramsOn().insert(programName_);
  } else {
    ProgramsOn().remove(programName_);
  }
}

}  // namespace norvane
