// The text cursor of the window's time fields: it blinks while the user types, stops blinking a
// while after the last key, still shown, and blinks again at the next key or click.

#include <QElapsedTimer>
#include <QtTest>
#include <chrono>
#include <functional>
#include <memory>

#include "CaretBlinkTimeout.h"
#include "TestWindow.h"

namespace norvane {

using namespace std::chrono_literals;

namespace {

// A short blink, so that a few hundred milliseconds hold many of its turns.
constexpr int FlashMs = 100;
constexpr std::chrono::milliseconds Timeout = 1000ms;

// Every paint of the field is a turn of its blinking, as nothing else changes it meanwhile.
class PaintCount final : public QObject {
 public:
  explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Count;
    return false;
  }
};

// Not for QTRY_VERIFY, which evaluates its condition more than once.
int PaintsOver(QWidget* widget, int ms) {
  const PaintCount paints(widget);
  QTest::qWait(ms);
  return paints.Count;
}

// Whether the field goes on painting its cursor's turns: three of them, however long a loaded
// machine takes to deliver them; a cursor that rests paints none at all.
bool Blinks(QWidget* widget) {
  const PaintCount paints(widget);
  return QTest::qWaitFor([&] { return paints.Count >= 3; }, 5000);
}

// Whether a fifth of a second without a paint comes within `spans` of them.
bool QuietWithin(QWidget* widget, int spans) {
  for (int i = 0; i < spans; ++i) {
    if (PaintsOver(widget, 200) == 0) return true;
  }
  return false;
}

// The field as drawn now, its cursor included.
QImage Look(QWidget* widget) { return widget->grab().toImage(); }

using Wake = std::function<void(testing::TestWindow&, TimeField*)>;

}  // namespace

class CaretBlinkTimeoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setCursorFlashTime(FlashMs); }

  void stopsAfterTheLastKeyAndWakesAgain_data() {
    QTest::addColumn<Wake>("wake");
    QTest::newRow("a key in the field") << Wake(
        [](testing::TestWindow&, TimeField* field) { QTest::keyClick(field, Qt::Key_Left); });
    QTest::newRow("a click into the field")
        << Wake([](testing::TestWindow&, TimeField* field) { testing::TestWindow::Click(field); });
    // A label takes no focus, so the field keeps it.
    QTest::newRow("a click on a label") << Wake([](testing::TestWindow& window, TimeField*) {
      testing::TestWindow::Click(window.form.Label2);
    });
  }

  void stopsAfterTheLastKeyAndWakesAgain() {
    QFETCH(Wake, wake);
    const testing::TemporaryFolder folder;
    testing::TestWindow window(folder);
    const CaretBlinkTimeout caret(Timeout);
    window.Start();
    TimeField* field = window.form.MaskEdits[0];
    testing::TestWindow::Click(field);
    QTest::keyClick(field, Qt::Key_Home);
    // Slowly, so that the typing outlasts the wait: each key starts it anew.
    for (const QChar digit : QStringLiteral("0415")) {
      QTest::keyClick(field, digit.toLatin1());
      QTest::qWait(400);
      QVERIFY2(Blinks(field), "the cursor blinks while the user types");
    }
    QTest::keyClick(field, Qt::Key_Left);
    QElapsedTimer sinceLastKey;
    sinceLastKey.start();
    // A key shows the cursor at once; the blinking hides it a moment later.
    const QImage shown = Look(field);
    QTRY_VERIFY2(Look(field) != shown, "the cursor's blinking shows in the field");

    QVERIFY2(QuietWithin(field, 20), "the blinking stops");
    QVERIFY2(sinceLastKey.elapsed() >= Timeout.count(), "the blinking stops only after the wait");
    QCOMPARE(PaintsOver(field, 500), 0);
    QVERIFY2(Look(field) == shown, "the cursor stays shown");
    QVERIFY(field->hasFocus());

    wake(window, field);
    QVERIFY(field->hasFocus());
    QVERIFY2(Blinks(field), "the cursor blinks again");
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::CaretBlinkTimeoutTest)
#include "CaretBlinkTimeoutTest.moc"
