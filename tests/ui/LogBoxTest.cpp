// The log box as a person first sees it: the start of its lines, after a first start and after a
// start that takes up the schedule the last session left.

#include <QScrollBar>
#include <QSessionManager>
#include <QtTest>
#include <filesystem>

#include "EndingProgram.h"
#include "TestWindow.h"

namespace norvane {

class LogBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void itOpensAtTheStartOfItsLines_data() {
    QTest::addColumn<bool>("resumed");
    QTest::newRow("a first start") << false;
    QTest::newRow("a start that takes up the schedule") << true;
  }
  void itOpensAtTheStartOfItsLines() {
    QFETCH(bool, resumed);
    testing::TemporaryFolder folder;
    // A start file that is missing, under a name longer than the box is wide: the last line of
    // each start-up names it.
    const std::string missing = folder.File("a start file whose name is longer than the log box");
    if (resumed) {
      testing::EndingProgram program(folder);
      program.window.opener.missing.insert(missing);
      program.window.Start();
      testing::TestWindow::TypePath(program.window.form.Edit1, QString::fromStdString(missing));
      testing::TestWindow::Click(program.window.form.Button2);
      program.window.DrawDefaults();
      testing::TestWindow::Click(program.window.form.Button3);
      emit qApp->commitDataRequest(*qApp->findChild<QSessionManager*>());
    }
    QCOMPARE(std::filesystem::exists(folder.File("norvane.plan")), resumed);

    // As the program starts: unseen, then shown from the notification area once it has resumed.
    testing::TestWindow window(folder);
    window.opener.missing.insert(missing);
    window.form.StartUnseen();
    QTRY_VERIFY(window.form.isVisible() || window.form.Resumed());
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form, testing::WindowSystemPatienceMs));
    LogBox* log = window.form.Memo1;
    QCOMPARE(window.Memo().filter(QStringLiteral("Resuming the schedule drawn at ")).size(),
             resumed ? 1 : 0);
    // The lines are wider than the box, so that it could be scrolled to show their ends.
    QVERIFY(log->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(log->horizontalScrollBar()->value(), 0);
    // The newest lines at the bottom, the missing file's last.
    QCOMPARE(log->verticalScrollBar()->value(), log->verticalScrollBar()->maximum());
    // What the box shows at its left is where its lines begin.
    const QTextCursor atLeft = log->cursorForPosition(QPoint(2, log->viewport()->height() / 2));
    QCOMPARE(atLeft.positionInBlock(), 0);
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::LogBoxTest)
#include "LogBoxTest.moc"
