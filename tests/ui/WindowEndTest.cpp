// The window when the program ends other than by its close button: the log saved as closing
// saves it, no box, and the window then closing without asking; the session's save, after which
// the window goes on as before.

#include <QtTest>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "TestWindow.h"

namespace norvane {

using testing::ReadFile;

class WindowEndTest : public QObject {
  Q_OBJECT

  // What the call writes to standard error.
  template <class Call>
  static QString StandardErrorOf(Call&& call) {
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

 private slots:
  void init() { QLocale::setDefault(QLocale::c()); }

  void endingAfterRunSavesTheLogAndClosesWithoutAsking() {
    testing::TemporaryFolder folder;
    testing::TestWindow window(folder);
    window.form.FormShow();
    window.random.script.insert(window.random.script.end(), {30, 0, 30, 0, 30, 0, 15, 0});
    window.form.Button3Click();
    window.form.FormEnd();
    const std::string log = folder.File("LogFile.log");
    const QStringList saved = QString::fromStdString(ReadFile(log)).split("\r\n");
    QCOMPARE(saved.mid(0, saved.size() - 1), window.Memo());
    // Run went as far as arming the second start at 15:30, five and a half hours ahead.
    QVERIFY(saved.contains(QStringLiteral("Waiting 19800000 miliseconds")));

    // Quitting closes the window next; that asks nothing and saves nothing more.
    window.form.engine().Log.AddLine("after the end");
    window.form.engine().Settings.PathLogFile = folder.File("gone/LogFile.log");
    QVERIFY(window.Close());
    QVERIFY(window.dialogs.errors.isEmpty());
    QVERIFY(!ReadFile(log).ends_with("after the end\r\n"));
  }

  void aFailedSaveAtTheEndIsToldOnStandardError() {
    testing::TemporaryFolder folder;
    testing::TestWindow window(folder);
    window.form.FormShow();
    const std::string unwritable = folder.File("gone/LogFile.log");
    window.form.engine().Settings.PathLogFile = unwritable;
    const QString told = StandardErrorOf([&] { window.form.FormEnd(); });
    QVERIFY2(told.startsWith(QString::fromStdString("Cannot create file \"" + unwritable + "\". ")),
             qPrintable(told));
    QVERIFY(told.endsWith(u'\n'));
    QCOMPARE(told.count(u'\n'), 1);
    QVERIFY(window.dialogs.errors.isEmpty());
    QVERIFY(window.Close());
  }

  void endingAfterTheWindowClosedSavesNothingMore() {
    testing::TemporaryFolder folder;
    testing::TestWindow window(folder);
    window.form.FormShow();
    QVERIFY(window.Close());
    const std::string log = folder.File("LogFile.log");
    const std::string closed = ReadFile(log);
    window.form.engine().Log.AddLine("after the close");
    window.form.FormEnd();
    QCOMPARE(ReadFile(log), closed);
  }

  void theSessionsSaveLeavesTheWindowAsItWas() {
    testing::TemporaryFolder folder;
    testing::TestWindow window(folder);
    window.form.FormShow();
    window.form.SaveLogUnattended();
    const QStringList saved =
        QString::fromStdString(ReadFile(folder.File("LogFile.log"))).split("\r\n");
    QCOMPARE(saved.mid(0, saved.size() - 1), window.Memo());

    // The logout was cancelled: the close button asks as it always does.
    window.form.engine().Settings.PathLogFile = folder.File("gone/LogFile.log");
    QVERIFY(!window.Close());
    QCOMPARE(window.dialogs.errors.size(), 1);
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::WindowEndTest)
#include "WindowEndTest.moc"
