#pragma once
// The program's icon in the desktop's notification area, where the desktop has one. Its tooltip
// is the next event as the window shows it; a click brings the window back; its menu shows the
// window, the Plan window or the Days window, skips the next run, pauses or goes on, switches the
// start with the session and quits. While there is a notification area, a minimised window goes
// there, out of the taskbar.

#include <QEventLoopLocker>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <optional>

namespace norvane {

class Dialogs;
class SessionStart;
class TForm1;

class ProgramTray final : public QObject {
  Q_OBJECT

 public:
  // `title` is the application title the menu names; `available` says, each time it is asked,
  // whether the desktop has a notification area now.
  ProgramTray(TForm1& window, Dialogs& dialogs, SessionStart& sessionStart, const QString& title,
              std::function<bool()> available = &QSystemTrayIcon::isSystemTrayAvailable);

  QSystemTrayIcon& Icon() { return icon_; }
  // Starts the program here rather than in its window, which shows only if the start-up takes up
  // no plan; one it takes up is told in a notification.
  void StartInTheArea();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddMenu(const QString& title);
  void SwitchSessionStart(bool on);
  void HideWindow();

  TForm1& window_;
  Dialogs& dialogs_;
  SessionStart& sessionStart_;
  std::function<bool()> available_;
  QString title_;
  QMenu menu_;
  QAction* skipItem_ = nullptr;
  // "Pause until..." opens the Days window at its pause; while paused, "Go on now".
  QAction* pauseItem_ = nullptr;
  QAction* sessionItem_ = nullptr;
  QSystemTrayIcon icon_;
  // Held while the window is in the notification area: a box closed then leaves no window on the
  // screen, and Qt would end the program for it.
  std::optional<QEventLoopLocker> keepRunning_;
};

}  // namespace norvane
