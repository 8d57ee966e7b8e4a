// A program's start at sign-in switched or read as the program itself does, for the installer's
// test to hold against what the installer writes and recognises:
//   session_start_switch PROGRAM EXECUTABLE on|off|check
// check ends with 0 when the entry starts EXECUTABLE and 1 when not; a refused change or a wrong
// call ends with 2.

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "UserError.h"
#include "platform/SessionStart.h"

int main(int argc, char* argv[]) {
  // For the arguments in UTF-16, as Windows hands them over, not in the ANSI code page.
  const QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const QStringList commands = {QStringLiteral("on"), QStringLiteral("off"),
                                QStringLiteral("check")};
  if (arguments.size() != 4 || !commands.contains(arguments[3])) {
    std::fputs("usage: session_start_switch PROGRAM EXECUTABLE on|off|check\n", stderr);
    return 2;
  }
  norvane::SessionStart start(arguments[1], arguments[2]);
  if (arguments[3] == commands[2]) return start.IsOn() ? 0 : 1;
  try {
    start.SetOn(arguments[3] == commands[0]);
  } catch (const norvane::UserError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  return 0;
}
