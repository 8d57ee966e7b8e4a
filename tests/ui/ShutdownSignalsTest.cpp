// The self-pipe: each signal that ends the program reaches the event loop as received(), once
// the program listens, and the signals are absorbed afterwards, while the program ends.

#include <QSignalSpy>
#include <QtTest>
#include <csignal>

#include "platform/ShutdownSignals.h"

namespace norvane {

class ShutdownSignalsTest : public QObject {
  Q_OBJECT

  static void AddSignalRows() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }

 private slots:
  void eachSignalIsReceived_data() { AddSignalRows(); }
  void eachSignalIsReceived() {
    QFETCH(int, signal);
    ShutdownSignals signals_;
    QSignalSpy received(&signals_, &ShutdownSignals::received);
    signals_.Listen();
    QCOMPARE(std::raise(signal), 0);
    QTRY_COMPARE(received.count(), 1);
  }

  void aSignalBeforeListeningWaitsForIt() {
    ShutdownSignals signals_;
    QSignalSpy received(&signals_, &ShutdownSignals::received);
    QCOMPARE(std::raise(SIGTERM), 0);
    QCOMPARE(std::raise(SIGHUP), 0);
    QCoreApplication::processEvents();
    QCOMPARE(received.count(), 0);
    signals_.Listen();
    // Both arrived before the loop looked: the program is ended once.
    QTRY_COMPARE(received.count(), 1);
  }

  // The object goes as the program ends: a signal after that is absorbed. Had it the default
  // action, this test program would end here.
  void signalsAreAbsorbedOnceGone_data() { AddSignalRows(); }
  void signalsAreAbsorbedOnceGone() {
    QFETCH(int, signal);
    { ShutdownSignals signals_; }
    QCOMPARE(std::raise(signal), 0);
    struct sigaction action {};
    QCOMPARE(::sigaction(signal, nullptr, &action), 0);
    QVERIFY(action.sa_handler == SIG_IGN);
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::ShutdownSignalsTest)
#include "ShutdownSignalsTest.moc"
