// The window through start-up and close: what the log box shows, what reaches the files, and the
// error box when a step fails.

#include <QtTest>

#include "TestWindow.h"

namespace norvane {

using testing::ReadFile;
using testing::WriteFile;

class StartupWindowTest : public QObject {
  Q_OBJECT

  using Window = testing::TestWindow;

 private slots:
  void firstShowRunsTheStartupOnce() {
    testing::TemporaryFolder folder;
    Window window(folder);
    window.form.show();
    QVERIFY2(window.form.engine().Log.Lines().empty(), "the start-up waits for the window");
    QCoreApplication::processEvents();
    window.form.hide();
    window.form.show();
    QCoreApplication::processEvents();
    const QStringList memo = window.Memo();
    QCOMPARE(memo.size(), 16);
    QCOMPARE(memo.first(),
             QString::fromStdString("Default Settings save to " + folder.File("norvane.ini")));
    QCOMPARE(memo.last(), QString(49, u'_'));
    QVERIFY(window.dialogs.errors.isEmpty());
    QVERIFY(QFile::exists(QString::fromStdString(folder.File("norvane.ini"))));
  }

  void closingSavesTheLogOnlyAfterStartup() {
    testing::TemporaryFolder folder;
    const std::string log = folder.File("LogFile.log");
    WriteFile(folder.File("norvane.ini"), "[Settings]\nDebugLevel=3\n");
    WriteFile(log, "earlier run\r\n");
    Window broken(folder);
    broken.form.FormShow();
    QCOMPARE(broken.dialogs.errors, QStringList{"'' is not a valid time"});
    QVERIFY(broken.Close());
    QCOMPARE(ReadFile(log), std::string("earlier run\r\n"));

    std::filesystem::remove(folder.File("norvane.ini"));
    Window window(folder);
    window.form.FormShow();
    QVERIFY(window.Close());
    QCOMPARE(QString::fromStdString(ReadFile(log)).split("\r\n").size(), 17);
  }

  void textTypedIntoTheLogBoxIsSaved() {
    testing::TemporaryFolder folder;
    Window window(folder);
    window.form.FormShow();
    window.Memo();                                   // the user types into the box as it is shown
    window.form.engine().Log.AddLine("on its way");  // logged, not yet in the box
    window.form.Memo1->moveCursor(QTextCursor::End);
    window.form.Memo1->insertPlainText(QStringLiteral("\nmy note"));
    window.form.engine().Log.AddLine("after the note");
    QVERIFY(window.Close());
    const std::string saved = ReadFile(folder.File("LogFile.log"));
    QVERIFY(saved.ends_with("_\r\nmy note\r\non its way\r\nafter the note\r\n"));
    QCOMPARE(window.Memo().last(), QStringLiteral("after the note"));
  }

  // Lines come in bursts faster than the screen can show them; after the last burst the box is
  // painted with it, and stays open to repaints.
  void theLogBoxIsPaintedAfterTheLastLines() {
    testing::TemporaryFolder folder;
    Window window(folder);
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    QWidget* box = window.form.Memo1->viewport();
    struct PaintCounter : QObject {
      int paints = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
      }
    } counter;
    box->installEventFilter(&counter);
    for (int burst = 0; burst < 5; ++burst) {
      for (int line = 0; line < 20; ++line) window.form.engine().Log.AddLine("burst line");
      QCoreApplication::processEvents();
    }
    counter.paints = 0;
    window.form.engine().Log.AddLine("the last line");
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(window.Memo().last(), QStringLiteral("the last line"));
    counter.paints = 0;
    box->update();
    QTRY_VERIFY(counter.paints > 0);
  }

  void aFailedSaveOnCloseKeepsTheWindowOpen() {
    testing::TemporaryFolder folder;
    Window window(folder);
    window.form.FormShow();
    window.form.engine().Settings.PathLogFile = folder.File("gone/LogFile.log");
    QVERIFY(!window.Close());
    QVERIFY(!window.Close());
    QCOMPARE(window.dialogs.errors.size(), 2);
    QVERIFY(window.dialogs.errors.first().startsWith(QString::fromStdString(
        "Cannot create file \"" + folder.File("gone/LogFile.log") + "\". ")));
  }

  void errorBoxEndsTheMessageWithAFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Unable to write to x"
                            << "Unable to write to x.";
    QTest::newRow("digit") << "code 5"
                           << "code 5.";
    QTest::newRow("quote") << "'' is not a valid time"
                           << "'' is not a valid time.";
    QTest::newRow("double quote") << "name \"x\""
                                  << "name \"x\"";
    QTest::newRow("full stop") << "done."
                               << "done.";
    QTest::newRow("slash") << "path /"
                           << "path /.";
    QTest::newRow("closing bracket") << "(x)"
                                     << "(x)";
    QTest::newRow("empty") << ""
                           << "";
  }
  void errorBoxEndsTheMessageWithAFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::StartupWindowTest)
#include "StartupWindowTest.moc"
