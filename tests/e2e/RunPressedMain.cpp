// norvane-lite as used by someone who presses Run as soon as the window is up, unless a box
// stands in the way or the start took up the schedule its last run left, and says on standard
// output what was pressed and each box that opened: the end-to-end tests cannot click on the
// offscreen platform, nor see a box. Run goes through its handler, as the window's own button
// would, since stored times that differ from the window's design keep the button itself disabled
// until a Save, and a Save keeps only hours and minutes. Every draw is the lowest, so each moment
// is the start of its window: a test that sets a window a few seconds ahead sees its event then,
// rather than anywhere in the minute the draw spans.

#include <QApplication>
#include <QDialog>
#include <cstdio>

#include "Ports.h"
#include "Program.h"
#include "TForm1.h"

namespace {

void Say(const char* what) {
  std::puts(what);
  std::fflush(stdout);
}

class BoxesShown final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)) Say("Box shown");
    return false;
  }
};

class LowestDraws final : public norvane::Random {
 public:
  void Seed(std::uint64_t /*seed*/) override {}
  std::int64_t RandomBelow(std::int64_t /*n*/) override { return 0; }
};

// From the application's start, before anything can show a box.
void WatchForBoxes() { qApp->installEventFilter(new BoxesShown(qApp)); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForBoxes)

int main(int argc, char* argv[]) {
  LowestDraws draws;
  return norvane::RunProgram(
      argc, argv, norvane::LiteEdition(),
      [](norvane::TForm1& form) {
        // Queued after the start-up, which the window queued as it was shown.
        QMetaObject::invokeMethod(
            &form,
            [&form] {
              if (QApplication::activeModalWidget()) return;
              // A schedule taken up is running already: no one would press Run over it.
              if (form.Resumed()) {
                Say("Resumed");
                return;
              }
              form.Button3Click();
              Say("Run pressed");
            },
            Qt::QueuedConnection);
      },
      &draws);
}
