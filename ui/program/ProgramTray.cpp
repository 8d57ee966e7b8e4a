#include "ProgramTray.h"

#include <QEvent>
#include <QGuiApplication>

#include "Dialogs.h"
#include "ProgramIcon.h"
#include "SingleInstance.h"
#include "TForm1.h"
#include "UserError.h"
#include "platform/SessionStart.h"

namespace norvane {

ProgramTray::ProgramTray(TForm1& window, Dialogs& dialogs, SessionStart& sessionStart,
                         const QString& title, std::function<bool()> available)
    : window_(window),
      dialogs_(dialogs),
      sessionStart_(sessionStart),
      available_(std::move(available)),
      title_(title) {
  AddMenu(title);
  icon_.setIcon(ProgramIcon());
  icon_.setToolTip(window_.ScheduleTip());
  icon_.setContextMenu(&menu_);
  // Every change of the next action is a change of the schedule's state too.
  connect(&window_, &TForm1::scheduleStateChanged, this,
          [this] { icon_.setToolTip(window_.ScheduleTip()); });
  connect(&window_, &TForm1::openFailedUnseen, this, [this](const QString& text) {
    icon_.showMessage(title_, text, QSystemTrayIcon::Warning);
  });
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    if (why == QSystemTrayIcon::Trigger) BringToFront(window_);
  });
  window_.installEventFilter(this);
  // On X11 Qt docks the icon in a notification area that comes later, as that of a panel started
  // after the program in the same session; elsewhere an icon with none to go to only warns.
  if (QGuiApplication::platformName() == QStringLiteral("xcb") || available_()) icon_.show();
}

void ProgramTray::AddMenu(const QString& title) {
  QAction* show = menu_.addAction(QStringLiteral("&Show ") + title);
  menu_.setDefaultAction(show);
  connect(show, &QAction::triggered, this, [this] { BringToFront(window_); });
  connect(menu_.addAction(QStringLiteral("&Plan...")), &QAction::triggered, &window_,
          &TForm1::OpenPlan);
  connect(menu_.addAction(QStringLiteral("&Days...")), &QAction::triggered, &window_,
          &TForm1::OpenDays);
  menu_.addSeparator();
  skipItem_ = menu_.addAction(QStringLiteral("S&kip the next run"));
  skipItem_->setCheckable(true);
  connect(skipItem_, &QAction::triggered, &window_, &TForm1::SkipNextRun);
  pauseItem_ = menu_.addAction(QString());
  connect(pauseItem_, &QAction::triggered, this, [this] {
    if (window_.PausedUntil()) {
      window_.GoOnNow();
    } else {
      window_.OpenDays();
      window_.Days()->FocusPause();
    }
  });
  menu_.addSeparator();
  sessionItem_ = menu_.addAction(QStringLiteral("S&tart with the session"));
  sessionItem_->setCheckable(true);
  connect(sessionItem_, &QAction::triggered, this, [this](bool on) { SwitchSessionStart(on); });
  // Read as the menu opens: the entry is the user's, and may change by hand or by another copy;
  // the skip and the pause may change from the Days window or a command line.
  connect(&menu_, &QMenu::aboutToShow, this, [this] {
    sessionItem_->setChecked(sessionStart_.IsOn());
    skipItem_->setChecked(window_.SkipsNextRun());
    pauseItem_->setText(window_.PausedUntil() ? QStringLiteral("&Go on now")
                                              : QStringLiteral("P&ause until..."));
  });
  menu_.addSeparator();
  // As the close button closes: the window's close saves the log, and a failure keeps it open.
  connect(menu_.addAction(QStringLiteral("&Quit")), &QAction::triggered, &window_, &QWidget::close);
}

void ProgramTray::StartInTheArea() {
  keepRunning_.emplace();
  connect(&window_, &TForm1::startedUnseen, this, [this](bool resumed) {
    if (resumed) {
      icon_.showMessage(title_, QStringLiteral("Resumed the schedule. ") + window_.Label15->text(),
                        QSystemTrayIcon::Information);
    }
  });
  window_.StartUnseen();
}

void ProgramTray::SwitchSessionStart(bool on) {
  try {
    sessionStart_.SetOn(on);
  } catch (const UserError& error) {
    dialogs_.ShowError(QString::fromStdString(error.what()));
  }
  sessionItem_->setChecked(sessionStart_.IsOn());
}

void ProgramTray::HideWindow() {
  keepRunning_.emplace();
  window_.hide();
}

bool ProgramTray::eventFilter(QObject* /*watched*/, QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowStateChange:
      // Hidden once the change is delivered, not from within it, while the window system may
      // still be minimising the window.
      if (window_.isMinimized() && available_()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
              if (window_.isMinimized() && window_.isVisible()) HideWindow();
            },
            Qt::QueuedConnection);
      }
      break;
    case QEvent::Show:
      keepRunning_.reset();
      break;
    case QEvent::Close:
      // Closed while in the notification area, Qt does not end the program: no window was seen
      // to close. It is ended here once the window's close has saved.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (window_.Ended()) QGuiApplication::quit();
          },
          Qt::QueuedConnection);
      break;
    default:
      break;
  }
  return false;
}

}  // namespace norvane
