#pragma once
// A built program copied into a folder and started there as a user would start it, on the
// tests' platform; what it writes to its standard streams is kept for the test to read.

#include <QProcess>
#include <QString>

#include "TemporaryFolder.h"

namespace norvane::testing {

// The copy's full path; the folder may hold copies of several programs.
QString CopyInto(const TemporaryFolder& folder, const QString& built);

enum class Ending { OfItself, Killed, NotAtAll };

class StartedProgram {
 public:
  // With arguments, `executable` may be a program that starts the copy in its place, as
  // prlimit does. The environment `given` goes to the program over the test's own; the Qt
  // platform is the tests' (ProgramPlatform) unless it names one.
  explicit StartedProgram(const QString& executable, const QStringList& arguments = {},
                          const QProcessEnvironment& given = {});
  // A program the test left running is killed.
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool Started() { return process_.waitForStarted(); }
  qint64 ProcessId() const { return process_.processId(); }
  // On Linux: sends the signal to the program.
  void Send(int signal) const;
  // Waits up to 30 s for the program to end, and says how it ended: of itself (with code 0 or
  // another), by a signal or a kill, or not at all, in which case it is still running.
  Ending WaitForEnd();
  bool Running() const { return process_.state() == QProcess::Running; }
  int ExitCode() const { return process_.exitCode(); }

  // All it has written so far.
  QString StandardOutput();
  QString StandardError();

 private:
  QProcess process_;
  QByteArray output_;
  QByteArray errors_;
};

}  // namespace norvane::testing
