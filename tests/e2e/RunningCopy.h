#pragma once
// A copy of norvane running in a temporary folder, and its command line run to its end.

#include <QDir>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>

#include "StartedProgram.h"

namespace norvane::testing {

struct Ended {
  int code = -1;
  QString output;
  QString errors;
};

// The command line run to its end, which comes within seconds whether or not a copy answers; its
// lines ended as on Linux.
inline Ended Run(const QString& executable, const QStringList& arguments) {
  StartedProgram command(executable, arguments);
  if (command.WaitForEnd() != Ending::OfItself) return {};
  return {command.ExitCode(), command.StandardOutput().replace("\r\n", "\n"),
          command.StandardError().replace("\r\n", "\n")};
}

inline QStringList FilesIn(const TemporaryFolder& folder) {
  return QDir(QString::fromStdString(folder.Path().string())).entryList(QDir::Files);
}

inline bool Exists(const TemporaryFolder& folder, const std::string& name) {
  return std::filesystem::exists(folder.File(name));
}

// A copy of norvane in a folder of its own, running unless told not to; Ready once its start-up is
// done.
class RunningCopy {
 public:
  explicit RunningCopy(bool start = true) : exe_(CopyInto(folder_, NORVANE_EXECUTABLE)) {
    if (start) program_ = std::make_unique<StartedProgram>(exe_);
  }

  bool Ready() const { return Exists(folder_, "LogFile.log") && Exists(folder_, "norvane.ini"); }
  const QString& Executable() const { return exe_; }
  const TemporaryFolder& Folder() const { return folder_; }
  StartedProgram& Program() { return *program_; }
  QString Status() const { return Run(exe_, {"--status"}).output; }

 private:
  TemporaryFolder folder_;
  QString exe_;
  std::unique_ptr<StartedProgram> program_;
};

}  // namespace norvane::testing
