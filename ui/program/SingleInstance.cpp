#include "SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>
#include <system_error>

#include "CommandLine.h"
#include "Files.h"
#include "FolderLock.h"
#include "UserError.h"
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

std::unique_ptr<FolderLock> LockOf(const QString& folder) {
  const std::filesystem::path path = FilePath(folder.toStdString());
  try {
    return std::make_unique<FolderLock>(path);
  } catch (const std::system_error& error) {
    throw UserError("Cannot open the lock file \"" + PathText(FolderLockPath(path)) + "\". " +
                    SystemReason(error.code()) + ". Norvane does not run without it.");
  }
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder)
    : name_(KeyOf(folder)), lock_(LockOf(folder)) {
  if (!IsFirst()) return;
  requests_ = std::make_unique<FrontRequests>(name_);
  connect(requests_.get(), &FrontRequests::refused, this, &SingleInstance::requestRefused);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::IsFirst() const { return lock_->Held(); }

// No box: the running copy's window coming forward tells the user, and a box here would wait for
// a click before this copy could end.
int SingleInstance::GiveWay() const {
  SendRequest(name_, RequestOf(Command{CommandKind::Front, {}}));
  std::fputs("Norvane is already running.\n", stderr);
  std::fflush(stderr);
  return 1;
}

// A command that changes the schedule is done once its sender has been told it arrived: it may show
// a box, which would hold the reply until a click. The status is said at once, after every change
// asked before it.
void SingleInstance::Answer(ScheduleCommands& commands) {
  requests_->AnswerWith([this, &commands](const QByteArray& request) -> std::optional<QByteArray> {
    const std::optional<Command> command = CommandOf(request);
    if (!command) return std::nullopt;
    if (command->Kind == CommandKind::Status) {
      QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
      return QByteArray::fromStdString(Perform(*command, commands));
    }
    QMetaObject::invokeMethod(
        this, [command, &commands] { Perform(*command, commands); }, Qt::QueuedConnection);
    return QByteArray();
  });
}

void BringToFront(QWidget& window) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

int SendCommand(const QString& folder, const Command& command) {
  const Reply reply = SendRequest(KeyOf(folder), RequestOf(command));
  const QByteArray where = QDir::toNativeSeparators(folder).toLocal8Bit();
  switch (reply.Outcome) {
    case Delivery::NoListener:
      std::fprintf(stderr, "Norvane is not running in \"%s\".\n", where.constData());
      std::fflush(stderr);
      return 3;
    case Delivery::Unanswered:
      std::fprintf(stderr, "Norvane in \"%s\" did not answer.\n", where.constData());
      std::fflush(stderr);
      return 1;
    case Delivery::Answered:
      break;
  }
  if (!reply.Text.isEmpty()) {
    std::fputs(reply.Text.constData(), stdout);
    if (!reply.Text.endsWith('\n')) std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace norvane
