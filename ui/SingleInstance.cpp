#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>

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

// In the folder itself, beside the files it guards: every copy started there sees it, whatever
// its environment names as the temporary folder, and only those who may write the folder can make
// it.
QString LockPathOf(const QString& folder) {
  return QDir(folder).filePath(QStringLiteral("norvane.lock"));
}

// A lock that cannot be made at all (a folder this user may not write to) is no sign of another
// copy, and must not keep the user from their schedule.
bool Locked(QLockFile& lock) {
  return lock.tryLock(0) || lock.error() != QLockFile::LockFailedError;
}

// Qt takes over a lock whose process has ended. A lock that no copy holds open is stale as well,
// whatever it says: a copy killed while making it leaves it empty, and the number of an ended
// process may be another program's by now. Qt's removal asks the system's own lock on the file,
// which takes leave to write it; a lock this user may neither write nor read names no copy it
// could ask about, and goes by its name.
void RemoveIfStale(QLockFile& lock) {
  if (lock.removeStaleLockFile()) return;
  if (!QFileInfo(lock.fileName()).isWritable() && !lock.getLockInfo(nullptr, nullptr, nullptr)) {
    QFile::remove(lock.fileName());
  }
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder)
    : name_(KeyOf(folder)), lock_(LockPathOf(folder)) {
  // A lock is stale only when no copy holds it, however long it has been held.
  lock_.setStaleLockTime(0);
  first_ = Locked(lock_);
  if (!first_) {
    RemoveIfStale(lock_);
    first_ = Locked(lock_);
  }
  if (!first_) return;
  requests_ = std::make_unique<FrontRequests>(name_);
  connect(requests_.get(), &FrontRequests::requested, this, &SingleInstance::anotherStarted);
}

SingleInstance::~SingleInstance() = default;

// No box: the running copy's window coming forward tells the user, and a box here would wait for
// a click before this copy could end.
int SingleInstance::GiveWay() const {
  RequestFront(name_);
  std::fputs("Norvane is already running.\n", stderr);
  std::fflush(stderr);
  return 1;
}

void BringToFront(QWidget& window) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace norvane
