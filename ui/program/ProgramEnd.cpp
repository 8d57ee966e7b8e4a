#include "ProgramEnd.h"

#include <QApplication>
#include <QSessionManager>

#include "TForm1.h"

namespace norvane {

ProgramEnd::ProgramEnd(TForm1& window) : window_(window) {
  QCoreApplication* app = QCoreApplication::instance();
  // Quitting first asks every window to close; ours must have saved by then and must not ask.
  app->installEventFilter(this);
  connect(&signals_, &ShutdownSignals::received, app, &QCoreApplication::quit);
  // The session manager may still cancel the logout, so the program stays: it is ended
  // afterwards, by a signal or by being told to quit, and saves again then.
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { window_.SaveLogUnattended(); });
}

void ProgramEnd::Listen() { signals_.Listen(); }

bool ProgramEnd::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) window_.FormEnd();
  return false;
}

}  // namespace norvane
