// The command line against the real program: a command reaches the copy running in its folder and
// changes what its status says; without a copy, or with arguments that are no command, it says so
// and ends with its own code, touching nothing.

#include <QtTest>

#include "RunningCopy.h"

namespace norvane {

using testing::Ended;
using testing::FilesIn;
using testing::ReadFile;
using testing::Run;
using testing::RunningCopy;

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void eachCommandChangesWhatTheStatusSays() {
    RunningCopy copy;
    QTRY_VERIFY_WITH_TIMEOUT(copy.Ready(), 10000);

    const Ended status = Run(copy.Executable(), {"--status"});
    QCOMPARE(status.code, 0);
    QVERIFY2(status.output.contains("Not paused"), qPrintable(status.output));
    QVERIFY2(!status.output.contains("skipped"), qPrintable(status.output));
    QCOMPARE(status.errors, QString());

    QCOMPARE(Run(copy.Executable(), {"--skip-next"}).code, 0);
    QVERIFY2(copy.Status().contains("The next run is skipped"), qPrintable(copy.Status()));

    QCOMPARE(Run(copy.Executable(), {"--pause-until", "2099-01-10 18:00"}).code, 0);
    QVERIFY2(copy.Status().contains(QRegularExpression("Paused until [^\n]*2099")),
             qPrintable(copy.Status()));

    QCOMPARE(Run(copy.Executable(), {"--go-on"}).code, 0);
    QVERIFY2(copy.Status().contains("Not paused"), qPrintable(copy.Status()));
    QVERIFY(copy.Program().Running());
  }

  // On Windows the program is a windowed one: the console's shell still waits for it, shows what it
  // prints and gets its code.
  void theShellGetsTheCodeAndTheText() {
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("cmd"));
    if (shell.isEmpty()) QSKIP("no Windows shell here");
    RunningCopy copy;
    QTRY_VERIFY_WITH_TIMEOUT(copy.Ready(), 10000);
    const QString line =
        QDir::toNativeSeparators(copy.Executable()) + " --status & echo code !ERRORLEVEL!";
    const Ended ended = Run(shell, {"/v:on", "/c", line});
    QCOMPARE(ended.code, 0);
    QVERIFY2(ended.output.contains("Not paused\n"), qPrintable(ended.output));
    QVERIFY2(ended.output.endsWith("code 0\n"), qPrintable(ended.output));
  }

  void withoutACopyACommandSaysSoAndEndsWithThree_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("status") << QStringList{"--status"};
    QTest::newRow("skip") << QStringList{"--skip-next"};
  }
  void withoutACopyACommandSaysSoAndEndsWithThree() {
    QFETCH(QStringList, arguments);
    testing::TemporaryFolder folder;
    const QString exe = CopyInto(folder, NORVANE_EXECUTABLE);
    const Ended ended = Run(exe, arguments);
    QCOMPARE(ended.code, 3);
    QCOMPARE(ended.output, QString());
    QCOMPARE(ended.errors, QStringLiteral("Norvane is not running in \"%1\".\n")
                               .arg(QDir::toNativeSeparators(QDir::cleanPath(
                                   QString::fromStdString(folder.Path().string())))));
    QCOMPARE(FilesIn(folder), QStringList{QFileInfo(exe).fileName()});
  }

  // Whether a copy runs or not: one line on standard error, and nothing started or touched.
  void argumentsThatAreNoCommandGetTheUsageLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("copyRuns");
    QTest::newRow("an unknown option") << QStringList{"--bogus"} << false;
    QTest::newRow("a day that is none")
        << QStringList{"--pause-until", "2027-02-30 10:00"} << false;
    QTest::newRow("an unknown option, beside a copy") << QStringList{"--bogus"} << true;
  }
  void argumentsThatAreNoCommandGetTheUsageLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, copyRuns);
    RunningCopy copy(copyRuns);
    if (copyRuns) QTRY_VERIFY_WITH_TIMEOUT(copy.Ready(), 10000);
    const QStringList before = FilesIn(copy.Folder());
    const std::string log = copyRuns ? ReadFile(copy.Folder().File("LogFile.log")) : std::string();

    const Ended ended = Run(copy.Executable(), arguments);
    QCOMPARE(ended.code, 2);
    QCOMPARE(ended.output, QString());
    QCOMPARE(ended.errors.count('\n'), 1);
    QVERIFY2(ended.errors.endsWith(
                 "Usage: norvane [--skip-next | --pause-until \"yyyy-MM-dd HH:mm\" | --go-on | "
                 "--status]\n"),
             qPrintable(ended.errors));
    QCOMPARE(FilesIn(copy.Folder()), before);
    if (copyRuns) QCOMPARE(ReadFile(copy.Folder().File("LogFile.log")), log);
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::CommandLineTest)
#include "CommandLineTest.moc"
