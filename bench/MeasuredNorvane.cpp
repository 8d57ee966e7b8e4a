// norvane through its own entry, ended as the measurement needs; for the idle figure it presses
// the buttons named in NORVANE_BENCH_CLICKS once started (Save and Run, as a user does whose
// stored times differ from the window's own), or none, and then minimises the window if
// NORVANE_BENCH_MINIMISE is set.

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>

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

// By their object names, space-separated.
void ClickNamed(QWidget& window) {
  for (const QString& name :
       qEnvironmentVariable("NORVANE_BENCH_CLICKS").split(u' ', Qt::SkipEmptyParts)) {
    auto* button = window.findChild<QWidget*>(name);
    if (!button) qFatal("no button %s to click", qPrintable(name));
    Click(*button);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  return norvane::RunProgram(argc, argv, norvane::FullEdition(norvane::System32()),
                             [](norvane::TForm1& window) {
                               new norvane::bench::MeasuredEnd(window, [&window] {
                                 ClickNamed(window);
                                 if (qEnvironmentVariableIsSet("NORVANE_BENCH_MINIMISE"))
                                   window.showMinimized();
                               });
                             });
}
