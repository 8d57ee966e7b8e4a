/*
 * Runs a program as a child process: the constructor settles the environment and starts it at
 * once, and the destructor kills and reaps it if it still runs.
 */
#include "StartedProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "PlatformFacts.h"

namespace norvane::testing {

QString CopyInto(const TemporaryFolder& folder, const QString& built) {
  QString copy = QString::fromStdString(folder.File(QFileInfo(built).fileName().toStdString()));
  // The copy keeps the permissions of the built file, so it can be executed.
  QFile::copy(built, copy);
  return copy;
}

StartedProgram::StartedProgram(const QString& executable, const QStringList& arguments,
                               const QProcessEnvironment& given) {
  // The test itself may run offscreen where the programs do not, unless it names their platform.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(given);
  const QString platform = QStringLiteral("QT_QPA_PLATFORM");
  if (!given.contains(platform)) {
    if (ProgramPlatform) {
      environment.insert(platform, QString::fromLatin1(ProgramPlatform));
    } else {
      // Without this, the platform set for the test itself would be inherited.
      environment.remove(platform);
    }
  }
  process_.setProcessEnvironment(environment);
  process_.setWorkingDirectory(QDir::tempPath());
  process_.start(executable, arguments);
}

StartedProgram::~StartedProgram() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished();
}

Ending StartedProgram::WaitForEnd() {
  if (!process_.waitForFinished()) return Ending::NotAtAll;
  // An exit with code 1 is still a NormalExit, so it gives OfItself; death by SIGKILL gives
  // Killed.
  return process_.exitStatus() == QProcess::NormalExit ? Ending::OfItself : Ending::Killed;
}

QString StartedProgram::StandardOutput() {
  // Reading empties the process's buffer, so the bytes are gathered here and decoded as a whole,
  // which keeps a UTF-8 character split between two reads intact.
  output_ += process_.readAllStandardOutput();
  return QString::fromUtf8(output_);
}

QString StartedProgram::StandardError() {
  errors_ += process_.readAllStandardError();
  return QString::fromUtf8(errors_);
}

}  // namespace norvane::testing
