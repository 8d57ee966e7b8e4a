// norvane-lite as used by someone who presses Run as soon as the window is up, and says so on
// standard output: the end-to-end tests cannot click on the offscreen platform. Run goes through
// its handler, as in the window tests, since stored times that differ from the window's design
// keep the button itself disabled until a Save, and a Save keeps only hours and minutes.

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "Program.h"
#include "TForm1.h"

namespace {

void PressRunOnceShown() {
  // The first pass of the main loop comes after the window's start-up.
  QTimer::singleShot(0, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* form = qobject_cast<norvane::TForm1*>(window)) {
        form->Button3Click();
        std::puts("Run pressed");
        std::fflush(stdout);
      }
    }
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(PressRunOnceShown)

int main(int argc, char* argv[]) { return norvane::RunProgram(argc, argv, norvane::LiteEdition()); }
