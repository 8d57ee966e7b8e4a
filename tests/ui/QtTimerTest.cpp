// The Timer port on Qt: the interval rules, checked on the QTimer underneath rather than by
// waiting for long intervals to pass.

#include <QtTest>
#include <chrono>
#include <limits>

#include "QtTimer.h"

namespace norvane {

using namespace std::chrono_literals;

// Each case builds its own QtTimer, drives it through its setters and reads the effect from the
// QTimer found among its children, so the cases share no state. Ticks arrive only while the event
// loop runs, which qWait and the QTRY macros see to.
class QtTimerTest : public QObject {
  Q_OBJECT

  static QTimer* Underlying(QtTimer& timer) { return timer.findChild<QTimer*>(); }

 private slots:
  void startsDisabledAtOneSecond() {
    QtTimer timer;
    QCOMPARE(timer.Interval(), 1000ms);
    QVERIFY(!timer.Enabled());
    QVERIFY(!Underlying(timer)->isActive());
    QCOMPARE(Underlying(timer)->timerType(), Qt::PreciseTimer);
  }

  void theSameIntervalKeepsThePhaseAndAnotherRestarts() {
    QtTimer timer;
    timer.SetInterval(10s);
    QVERIFY(!Underlying(timer)->isActive());
    timer.SetEnabled(true);
    QTest::qWait(50);
    const int left = Underlying(timer)->remainingTime();
    QVERIFY(left <= 9'950);

    timer.SetInterval(10s);
    timer.SetEnabled(true);
    // A restart would put this back near 10'000, above `left`, which is at most 9'950 after the 50
    // ms wait.
    QVERIFY(Underlying(timer)->remainingTime() <= left);

    timer.SetInterval(20s);
    QVERIFY(Underlying(timer)->remainingTime() > 19'000);
    timer.SetEnabled(false);
    QVERIFY(!Underlying(timer)->isActive());
  }

  void intervalZeroTicksOnTheNextTurnOfTheLoop() {
    QtTimer timer;
    int ticks = 0;
    timer.SetTickHandler([&] {
      ++ticks;
      // Leaving zero inside the handler keeps the count at 1 and shows that a tick may change its
      // own timer's interval.
      timer.SetInterval(1min);
    });
    timer.SetInterval(0ms);
    timer.SetEnabled(true);
    // The loop has not run yet, so enabling must not call the handler directly.
    QCOMPARE(ticks, 0);
    QTRY_COMPARE(ticks, 1);
    QVERIFY(Underlying(timer)->remainingTime() > 59'000);
  }

  void ticksRepeatUntilDisabled() {
    QtTimer timer;
    int ticks = 0;
    timer.SetTickHandler([&] { ++ticks; });
    timer.SetInterval(10ms);
    timer.SetEnabled(true);
    QTRY_VERIFY(ticks >= 3);
    timer.SetEnabled(false);
    const int stopped = ticks;
    // Three intervals' time, enough for a timer still running to tick again.
    QTest::qWait(30);
    QCOMPARE(ticks, stopped);
  }

  void intervalsBeyondTheIntRangeAreHeldInChunks() {
    QtTimer timer;
    const std::chrono::milliseconds sixtyDays = std::chrono::days{60};
    timer.SetInterval(sixtyDays);
    timer.SetEnabled(true);
    QCOMPARE(timer.Interval(), sixtyDays);
    QVERIFY(Underlying(timer)->isActive());
    // Sixty days are 5'184'000'000 ms, past the int maximum of 2'147'483'647, so the first chunk
    // is about that maximum while Interval() reports the whole.
    QVERIFY(Underlying(timer)->remainingTime() > std::numeric_limits<int>::max() - 1000);
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::QtTimerTest)
#include "QtTimerTest.moc"
