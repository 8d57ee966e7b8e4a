#pragma once
// Every way the program ends other than the window's close button: SIGTERM, SIGINT or SIGHUP,
// the end of the desktop session, and the application told to quit. Each saves the log as
// closing the window does, without a box that no one may be there to answer.

#include <QObject>

#include "platform/ShutdownSignals.h"

namespace norvane {

class TForm1;

class ProgramEnd final : public QObject {
  Q_OBJECT

 public:
  // Signals are caught from here on; they take effect once Listen is called.
  explicit ProgramEnd(TForm1& window);

  // Call just before the main loop: only that loop can be told to quit, so a signal that comes
  // during start-up waits for it.
  void Listen();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TForm1& window_;
  ShutdownSignals signals_;
};

}  // namespace norvane
