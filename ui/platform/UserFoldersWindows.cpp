#include <shlobj.h>
#include <windows.h>

#include <QDir>

#include "UserFolders.h"

namespace norvane {
namespace {

// Empty when the system names no such folder.
QString KnownFolder(const KNOWNFOLDERID& id, const QString& program) {
  PWSTR path = nullptr;
  QString folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path))) {
    folder = QString::fromWCharArray(path);
  }
  CoTaskMemFree(path);
  if (folder.isEmpty()) return {};
  return QDir::toNativeSeparators(folder) + u'\\' + program;
}

}  // namespace

// The settings roam with the user's profile to every machine the user signs in to; the log and the
// lock belong to this machine's runs, so they stay in the local folder.
UserFolders UserFoldersOf(const QString& program) {
  return {KnownFolder(FOLDERID_RoamingAppData, program),
          KnownFolder(FOLDERID_LocalAppData, program)};
}

}  // namespace norvane
