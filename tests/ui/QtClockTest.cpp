// The Clock port on the system's local time, in a zone with daylight saving: the time until a
// moment is the real time until the wall clock first shows it, also across a change.

#include <QtTest>
#include <cstdlib>
#include <ctime>

#include "FakeClock.h"
#include "QtClock.h"

namespace norvane {

class QtClockTest : public QObject {
  Q_OBJECT

  // UTC as milliseconds since 1970.
  static qint64 Utc(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC)
        .toMSecsSinceEpoch();
  }

 private slots:
  void initTestCase() {
    // Central European time by its rule, so that the test needs no zone database.
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
  }

  void theTimeUntilAMomentIsTheRealTimeUntilTheClockShowsIt_data() {
    QTest::addColumn<double>("moment");
    QTest::addColumn<qint64>("shown");  // when the wall clock first shows it, UTC
    QTest::newRow("winter") << testing::At(2026, 1, 15, 12, 0) << Utc(2026, 1, 15, 11, 0);
    QTest::newRow("summer") << testing::At(2026, 7, 1, 12, 0, 30) << Utc(2026, 7, 1, 10, 0, 30);
    // 29 March 2026 skips 02:00 to 03:00: a moment in the gap comes when the clock jumps.
    QTest::newRow("before the spring change")
        << testing::At(2026, 3, 29, 1, 59, 59) << Utc(2026, 3, 29, 0, 59, 59);
    QTest::newRow("in the skipped hour")
        << testing::At(2026, 3, 29, 2, 10, 49) << Utc(2026, 3, 29, 1, 0);
    QTest::newRow("after the spring change")
        << testing::At(2026, 3, 29, 3, 0, 1) << Utc(2026, 3, 29, 1, 0, 1);
    // 25 October 2026 shows 02:00 to 03:00 twice: a moment in it comes at its first showing.
    QTest::newRow("in the repeated hour")
        << testing::At(2026, 10, 25, 2, 30) << Utc(2026, 10, 25, 0, 30);
    QTest::newRow("after the autumn change")
        << testing::At(2026, 10, 25, 3, 0) << Utc(2026, 10, 25, 2, 0);
  }
  void theTimeUntilAMomentIsTheRealTimeUntilTheClockShowsIt() {
    QFETCH(double, moment);
    QFETCH(qint64, shown);
    const QtClock clock;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const std::int64_t until = clock.MillisecondsUntil(moment).count();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QVERIFY2(until <= shown - before && until >= shown - after,
             qPrintable(QStringLiteral("%1 ms off").arg(until - (shown - before))));
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::QtClockTest)
#include "QtClockTest.moc"
