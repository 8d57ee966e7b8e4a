#pragma once
// The window on fake ports, in a folder of its own, driven as a person drives it: what every
// window test starts from.

#include <QCoreApplication>
#include <QtTest>

#include "FakeClock.h"
#include "FakeFileOpener.h"
#include "FakeRandom.h"
#include "FakeTimer.h"
#include "RecordingDialogs.h"
#include "TForm1.h"
#include "TemporaryFolder.h"
#include "WindowSystemPatience.h"

namespace norvane::testing {

struct TestWindow {
  // `realDialogs`, when given, takes the place of the recording ones.
  explicit TestWindow(const TemporaryFolder& folder,
                      const Edition& edition = FullEdition("/usr/bin"),
                      const std::string& executable = "norvane", Dialogs* realDialogs = nullptr)
      : TestWindow(folder.File(executable), edition, realDialogs) {}
  // The window of an executable at a path of the caller's choosing, in a folder that exists.
  TestWindow(const std::string& executablePath, const Edition& edition,
             Dialogs* realDialogs = nullptr)
      : form({clock, random, realDialogs ? *realDialogs : dialogs, opener, eventTimer,
              countdownTimer},
             edition, PlacesBeside(executablePath, edition.DefaultScheduledFile)) {}

  // Shows the window and lets its start-up run, which it does once the window is up.
  void Start() {
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form, WindowSystemPatienceMs));
    QCoreApplication::processEvents();
  }

  // The log box as the user sees it, once the event loop has turned.
  QString MemoText() const {
    QCoreApplication::processEvents();
    return form.Memo1->toPlainText();
  }
  QStringList Memo() const { return MemoText().split(u'\n'); }

  static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
  // Clicks into a path field, replaces its text by typing and leaves it with Tab.
  static void TypePath(QLineEdit* field, const QString& text) {
    Click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
  }
  // Clicks into MaskEdit`number`, types the digits from its start and leaves it with Tab.
  void TypeTime(int number, const QString& digits) {
    TimeField* field = form.MaskEdits[static_cast<size_t>(number - 1)];
    Click(field);
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, digits);
    QTest::keyClick(field, Qt::Key_Tab);
    QCoreApplication::processEvents();
  }
  // Picks an item of the level list with the keyboard, as a choice of the user's.
  void PickLevel(int level) {
    Click(form.ComboBox1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    for (int i = 0; i < level; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  // Queues the draws of the default windows that give 01:00, 06:30, 15:30 and 20:45, a total
  // inside the band.
  void DrawDefaults() { random.script.insert(random.script.end(), {30, 0, 30, 0, 30, 0, 15, 0}); }
  // Closes as the title bar's close button does; false when the window stays open.
  bool Close() { return form.close(); }

  FakeClock clock{At(2026, 12, 22, 10, 0, 0)};
  FakeRandom random;
  RecordingDialogs dialogs;
  FakeFileOpener opener;
  FakeTimer eventTimer{clock};
  FakeTimer countdownTimer{clock};
  TForm1 form;
};

}  // namespace norvane::testing
