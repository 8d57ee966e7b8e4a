#include <QDir>
#include <QStandardPaths>

#include "UserFolders.h"

namespace norvane {
namespace {

// The XDG state folder, which Qt 6.4's QStandardPaths does not name: $XDG_STATE_HOME when it is an
// absolute path, otherwise ~/.local/state, as the XDG base directory rules say.
QString StateHome() {
  const QString given = qEnvironmentVariable("XDG_STATE_HOME");
  if (QDir::isAbsolutePath(given)) return QDir::cleanPath(given);
  return QDir::homePath() + QStringLiteral("/.local/state");
}

}  // namespace

UserFolders UserFoldersOf(const QString& program) {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return {config + u'/' + program, StateHome() + u'/' + program};
}

}  // namespace norvane
