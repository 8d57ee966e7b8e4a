// The end of the desktop session: the log is saved as closing saves it, and the window goes on
// as before, since the session manager may still cancel the logout; the schedule is kept for the
// next start, where closing by hand ends it.

#include <QSessionManager>
#include <QtTest>

#include "EndingProgram.h"

namespace norvane {

class WindowEndTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale::c()); }

  void theEndOfTheSessionSavesTheLogAndTheWindowGoesOn() {
    testing::TemporaryFolder folder;
    testing::EndingProgram program(folder);
    testing::TestWindow& window = program.window;
    window.Start();
    window.form.engine().Log.AddLine("before the logout");
    auto* session = qApp->findChild<QSessionManager*>();
    QVERIFY(session);
    emit qApp->commitDataRequest(*session);
    const std::string log = folder.File("LogFile.log");
    QCOMPARE(testing::SavedLines(log), window.Memo());
    QCOMPARE(testing::SavedLines(log).last(), QStringLiteral("before the logout"));
    QVERIFY(window.form.isVisible());

    // The close button then asks as it always does.
    std::filesystem::remove(log);
    std::filesystem::create_directory(log);
    QVERIFY(!window.Close());
    QCOMPARE(window.dialogs.errors.size(), 1);
  }

  // Closed by hand the schedule ends with the program, and the next start shows nothing until Run;
  // a session that ends leaves it for the next start, which shows what comes next.
  void closingByHandEndsThePlanAndTheSessionsEndKeepsIt_data() {
    QTest::addColumn<bool>("byHand");
    QTest::newRow("closed by its close button") << true;
    QTest::newRow("the session ends") << false;
  }
  void closingByHandEndsThePlanAndTheSessionsEndKeepsIt() {
    QFETCH(bool, byHand);
    testing::TemporaryFolder folder;
    const std::string plan = folder.File("norvane.plan");
    QString next;
    {
      testing::EndingProgram program(folder);
      testing::TestWindow& window = program.window;
      window.Start();
      window.DrawDefaults();
      testing::TestWindow::Click(window.form.Button3);
      next = window.form.Label15->text();
      QVERIFY(std::filesystem::exists(plan));
      if (byHand) {
        QVERIFY(window.Close());
      } else {
        emit qApp->commitDataRequest(*qApp->findChild<QSessionManager*>());
      }
    }
    QCOMPARE(std::filesystem::exists(plan), !byHand);

    testing::TestWindow again(folder);
    again.Start();
    QCOMPARE(again.form.Label15->text(), byHand ? QStringLiteral("Nothing") : next);
    QCOMPARE(again.Memo().filter(QStringLiteral("Resuming the schedule drawn at ")).size(),
             byHand ? 0 : 1);
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::WindowEndTest)
#include "WindowEndTest.moc"
