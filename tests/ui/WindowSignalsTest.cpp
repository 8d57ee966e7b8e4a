// The program ended by a signal, in its main loop as it runs: the log is saved as closing saves it
// and the program ends without a box, also while a box or a file dialog is open; after that the
// window closes without asking.

#include <QDialog>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

#include "EndingProgram.h"

namespace norvane {

using testing::ReadFile;

namespace {

// Runs the main loop as the program does, `meanwhile` at its first turn. Gives the loop's exit
// code, or -1 when the program had not ended ten seconds on.
int RunMainLoop(const std::function<void()>& meanwhile) {
  QTimer::singleShot(0, meanwhile);
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
  stuck.start(10'000);
  return QCoreApplication::exec();
}

// Notes every box and dialog that opens; with a signal given, raises it once the first is open.
class BoxWatcher final : public QObject {
 public:
  explicit BoxWatcher(int signal = 0) : signal_(signal) { qApp->installEventFilter(this); }

  QStringList opened;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)) {
      opened << QString::fromLatin1(watched->metaObject()->className());
      if (signal_ != 0 && opened.size() == 1) {
        QTimer::singleShot(0, this, [this] { std::raise(signal_); });
      }
    }
    return false;
  }

 private:
  int signal_;
};

// What the call writes to standard error.
QString StandardErrorOf(const std::function<void()>& call) {
  testing::TemporaryFolder folder;
  const std::string path = folder.File("stderr");
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
  call();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  return QString::fromStdString(ReadFile(path));
}

}  // namespace

class WindowSignalsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale::c()); }

  void aSignalAfterRunSavesTheLogAndTheWindowThenClosesWithoutAsking() {
    testing::TemporaryFolder folder;
    testing::EndingProgram program(folder);
    testing::TestWindow& window = program.window;
    BoxWatcher boxes;
    window.DrawDefaults();
    const int code = RunMainLoop([&] {
      window.Start();
      testing::TestWindow::Click(window.form.Button3);
      std::raise(SIGTERM);
    });
    QCOMPARE(code, 0);
    QVERIFY(!window.form.isVisible());
    QVERIFY(boxes.opened.isEmpty());
    const std::string log = folder.File("LogFile.log");
    QCOMPARE(testing::SavedLines(log), window.Memo());
    // Run went as far as arming the second start at 15:30, five and a half hours ahead.
    QVERIFY(testing::SavedLines(log).contains(QStringLiteral("Waiting 19800000 miliseconds")));

    // The window's own close comes after that; it asks nothing and saves nothing more.
    window.form.engine().Log.AddLine("after the end");
    std::filesystem::remove(log);
    std::filesystem::create_directory(log);
    QVERIFY(window.Close());
    QVERIFY(window.dialogs.errors.isEmpty());
  }

  void aFailedSaveOnASignalIsToldOnStandardError() {
    testing::TemporaryFolder folder;
    testing::EndingProgram program(folder);
    BoxWatcher boxes;
    const std::string log = folder.File("LogFile.log");
    int code = 0;
    const QString told = StandardErrorOf([&] {
      code = RunMainLoop([&] {
        program.window.Start();
        // A folder where the log file was refuses the save on every platform.
        std::filesystem::remove(log);
        std::filesystem::create_directory(log);
        std::raise(SIGHUP);
      });
    });
    QCOMPARE(code, 0);
    QVERIFY2(told.startsWith(QString::fromStdString("Cannot create file \"" + log + "\". ")),
             qPrintable(told));
    QCOMPARE(told.count(u'\n'), 1);
    QVERIFY(boxes.opened.isEmpty());
  }

  void aSignalAfterTheWindowClosedSavesNothingMore() {
    testing::TemporaryFolder folder;
    testing::EndingProgram program(folder);
    testing::TestWindow& window = program.window;
    const std::string log = folder.File("LogFile.log");
    std::string closed;
    const int code = RunMainLoop([&] {
      window.Start();
      QVERIFY(window.Close());
      closed = ReadFile(log);
      window.form.engine().Log.AddLine("after the close");
      std::raise(SIGTERM);
    });
    QCOMPARE(code, 0);
    QVERIFY(!closed.empty());
    QCOMPARE(ReadFile(log), closed);
  }

  // A box waits for a hand that may not come: the request to end closes it, and the program ends
  // as it would without it, saving the log; a start-up that stopped at its box saves this run's,
  // which holds no line yet, in place of the earlier run's.
  void aSignalWhileABoxIsOpenEndsTheProgram_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("startupFinished");
    QTest::newRow("start-up's error box") << int(SIGTERM) << "QMessageBox" << false;
    QTest::newRow("file dialog") << int(SIGINT) << "QFileDialog" << true;
    QTest::newRow("time field's refusal") << int(SIGHUP) << "QMessageBox" << true;
  }
  void aSignalWhileABoxIsOpenEndsTheProgram() {
    QFETCH(int, signal);
    QFETCH(QString, box);
    QFETCH(bool, startupFinished);
    testing::TemporaryFolder folder;
    const std::string log = folder.File("LogFile.log");
    testing::WriteFile(log, "earlier run\r\n");
    if (!startupFinished) {
      testing::WriteFile(folder.File("norvane.ini"), "[First time range]\nStartFromUp=25:99\n");
    }
    testing::EndingProgram program(folder, true);
    testing::TestWindow& window = program.window;
    BoxWatcher boxes(signal);
    const int code = RunMainLoop([&] {
      window.form.show();
      // Once the start-up has run, the hand opens a box.
      QTimer::singleShot(0, [&] {
        if (box == QStringLiteral("QFileDialog")) {
          testing::TestWindow::Click(window.form.Button1);
        } else if (startupFinished) {
          testing::TestWindow::Click(window.form.MaskEdits[0]);
          QTest::keyClick(window.form.MaskEdits[0], Qt::Key_Home);
          QTest::keyClick(window.form.MaskEdits[0], Qt::Key_Right);
          QTest::keyClick(window.form.MaskEdits[0], Qt::Key_Delete);
          QTest::keyClick(window.form.MaskEdits[0], Qt::Key_Return);
        }
      });
    });
    QCOMPARE(code, 0);
    QCOMPARE(boxes.opened, QStringList{box});
    QVERIFY(!window.form.isVisible());
    if (startupFinished) {
      QVERIFY(testing::SavedLines(log).contains(QString(49, u'_')));
    } else {
      QCOMPARE(ReadFile(log), std::string());
    }
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::WindowSignalsTest)
#include "WindowSignalsTest.moc"
