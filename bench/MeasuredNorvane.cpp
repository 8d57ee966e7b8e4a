// norvane through its own entry, ended as the measurement needs; for the idle figure it presses
// Save and Run once started, as a user does whose stored times differ from the window's own.

#include <QApplication>
#include <QMouseEvent>

#include "MeasuredEnd.h"
#include "Program.h"
#include "TForm1.h"
#include "platform/SystemFolder.h"

namespace {

// As a hand presses it: the button takes the focus as a click gives it, so no field's cursor
// blinks on afterwards.
void Click(QWidget& button) {
  button.setFocus(Qt::MouseFocusReason);
  const QPointF centre = QRectF(button.rect()).center();
  for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                      std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
    QMouseEvent event(type, centre, button.mapToGlobal(centre), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  return norvane::RunProgram(argc, argv, norvane::FullEdition(norvane::System32()),
                             [](norvane::TForm1& window) {
                               new norvane::bench::MeasuredEnd(window, [&window] {
                                 Click(*window.Button2);
                                 Click(*window.Button3);
                               });
                             });
}
