#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>

#include "Dialogs.h"
#include "platform/FrontRequests.h"

namespace norvane {
namespace {

// The same folder reached by another path or through a link is the same folder.
QString KeyOf(const QString& folder) {
  const QFileInfo info(folder);
  const QString canonical = info.canonicalFilePath();
  const QString path = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
  const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
  return QStringLiteral("norvane-") + QString::fromLatin1(hash.toHex().left(32));
}

// Beside the temporary files rather than in the user's folder: the program's folder gets no file
// but the settings and the log, and a folder the user cannot write to still gets its lock. The
// system's temporary folder, not the user's runtime folder, because two users starting the same
// folder's program would share its files too.
QString LockPathOf(const QString& key) {
  return QDir(QDir::tempPath()).filePath(key + QStringLiteral(".lock"));
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder)
    : name_(KeyOf(folder)), lock_(LockPathOf(name_)) {
  // A lock is stale only when its process is gone, however long it has been held.
  lock_.setStaleLockTime(0);
  // A lock that cannot be made at all (no temporary folder to write to) is no sign of another
  // copy, and must not keep the user from their schedule.
  first_ = lock_.tryLock(0) || lock_.error() != QLockFile::LockFailedError;
  if (!first_) return;
  requests_ = std::make_unique<FrontRequests>(name_);
  connect(requests_.get(), &FrontRequests::requested, this, &SingleInstance::anotherStarted);
}

SingleInstance::~SingleInstance() = default;

int SingleInstance::GiveWay(Dialogs& dialogs) {
  // A copy that does not take the request is busy; the box says the same either way.
  RequestFront(name_);

  const QString message = QStringLiteral("Norvane is already running.");
  std::fprintf(stderr, "%s\n", qPrintable(message));
  std::fflush(stderr);
  dialogs.ShowMessage(message);
  return 1;
}

void BringToFront(QWidget& window) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace norvane
