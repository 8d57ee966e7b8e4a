#pragma once
// The window on fake ports, in a folder of its own: what every window test starts from.

#include <QCloseEvent>
#include <QCoreApplication>

#include "FakeClock.h"
#include "FakeFileOpener.h"
#include "FakeRandom.h"
#include "FakeTimer.h"
#include "RecordingDialogs.h"
#include "TForm1.h"
#include "TemporaryFolder.h"

namespace norvane::testing {

struct TestWindow {
  explicit TestWindow(const TemporaryFolder& folder,
                      const Edition& edition = FullEdition("/usr/bin"),
                      const std::string& executable = "norvane")
      : form({clock, random, dialogs, opener, eventTimer, countdownTimer}, edition,
             folder.File(executable)) {}

  // The log box as the user sees it, once the event loop has turned.
  QString MemoText() const {
    QCoreApplication::processEvents();
    return form.Memo1->toPlainText();
  }
  QStringList Memo() const { return MemoText().split(u'\n'); }
  // Closes as the title bar's close button would; false when the window stays open.
  bool Close() {
    QCloseEvent event;
    QCoreApplication::sendEvent(&form, &event);
    return event.isAccepted();
  }

  FakeClock clock{At(2026, 12, 22, 10, 0, 0)};
  FakeRandom random;
  RecordingDialogs dialogs;
  FakeFileOpener opener;
  FakeTimer eventTimer{clock};
  FakeTimer countdownTimer{clock};
  TForm1 form;
};

}  // namespace norvane::testing
