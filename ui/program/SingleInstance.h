#pragma once
// One schedule per folder the files are kept in: the first copy of any of the programs that keeps
// its files in a folder holds that folder's lock (FolderLock) while it runs; a later copy that
// would keep them there finds the lock taken, asks the running copy to bring its window to the
// front, and goes without touching a file. A command line reaches the running copy the same way,
// without the lock: it only asks.

#include <QObject>
#include <QString>
#include <memory>

namespace norvane {

struct Command;
class FolderLock;
class FrontRequests;
class ScheduleCommands;

class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  // Decides at once; a lock file that no running copy holds, such as one left by a crash, is
  // taken over. Throws UserError, naming the lock file and the system's reason, when the lock can
  // be neither opened nor made: no copy may run then, as none could tell whether another does.
  explicit SingleInstance(const QString& folder);
  ~SingleInstance() override;

  // True when this copy holds the folder's lock; it keeps it until the object goes.
  bool IsFirst() const;

  // In a later copy: asks the running one to come to the front and says on standard error that
  // Norvane is already running. Returns the program's exit code.
  int GiveWay() const;

  // In the first copy: from here on, what later copies and command lines of this folder ask is
  // done by `commands`, on the loop that runs until the program ends. Until then they wait.
  void Answer(ScheduleCommands& commands);

 signals:
  // In the first copy: a program of another user, or from another session, tried to send a
  // command, and nothing was done; `peer` says who ("user id 1001").
  void requestRefused(const QString& peer);

 private:
  QString name_;
  std::unique_ptr<FolderLock> lock_;
  std::unique_ptr<FrontRequests> requests_;
};

// Brings the window to the front, out of the notification area or from minimised, as far as the
// window system lets a program do it.
void BringToFront(QWidget& window);

// Sends the command to the copy running in `folder`, and says on standard output what it replied,
// or on standard error that none runs there or that it did not answer. Returns the program's exit
// code: 0 when done, 3 when no copy runs there, 1 when it did not answer.
int SendCommand(const QString& folder, const Command& command);

}  // namespace norvane
