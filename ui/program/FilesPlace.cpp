/*
 * Decides whether the program's files go beside its executable or in the user's folders, by trying
 * to write beside it first. LockFolderOf derives the lock's folder from the places chosen, so a
 * start and a command that get the same places reach the same lock.
 */
#include "FilesPlace.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "MakeFolder.h"
#include "UserError.h"
#include "platform/UserFolders.h"

namespace norvane {
namespace {

void MakeUserFolder(const QString& folder) {
  if (folder.isEmpty()) {
    throw UserError(
        "Cannot create the folder for the settings and the log: the system names no "
        "folder for the user's application data");
  }
  MakeFolder(folder);
}

}  // namespace

bool CanWriteFolder(const QString& folder) {
  // The Xs become a unique name, and the file is removed as the probe goes out of scope.
  QTemporaryFile probe(folder + QStringLiteral("/norvane-probe-XXXXXX"));
  return probe.open();
}

StartupPlaces FilesPlaceOf(const QString& executablePath, const std::string& defaultScheduledFile) {
  const QFileInfo executable(executablePath);
  std::string path = QDir::toNativeSeparators(executable.absoluteFilePath()).toStdString();
  if (CanWriteFolder(executable.absolutePath())) {
    return PlacesBeside(std::move(path), defaultScheduledFile);
  }
  // The base name drops only the last suffix: "my.app.exe" gives "my.app".
  const UserFolders folders = UserFoldersOf(executable.completeBaseName());
  MakeUserFolder(folders.Settings);
  MakeUserFolder(folders.State);
  return PlacesApart(std::move(path), defaultScheduledFile, folders.Settings.toStdString(),
                     folders.State.toStdString());
}

QString LockFolderOf(const StartupPlaces& places) {
  return QFileInfo(QString::fromStdString(places.DefaultLogPath)).absolutePath();
}

}  // namespace norvane
