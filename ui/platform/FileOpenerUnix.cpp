#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "FileOpener.h"

namespace norvane {

std::optional<std::string> SystemFileOpener::Open(const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  if (!file.exists()) return "the file does not exist";
  if (file.isFile() && file.isExecutable()) {
    // Started directly: no shell reads the path and no arguments are added. The absolute path
    // keeps a bare file name from being looked up on PATH instead.
    QProcess process;
    process.setProgram(file.absoluteFilePath());
    if (!process.startDetached()) return process.errorString().toStdString();
    return std::nullopt;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()))) {
    return "no application could open it";
  }
  return std::nullopt;
}

bool SystemFileOpener::Exists(const std::string& path) const {
  return QFileInfo::exists(QString::fromStdString(path));
}

}  // namespace norvane
