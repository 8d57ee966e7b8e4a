// The command line against the real program: a command reaches the copy running in its folder and
// changes what its status says; without a copy, or with arguments that are no command, it says so
// and ends with its own code, touching nothing; a command of another user changes nothing and is
// written to the running copy's log.

#include <QtTest>
#include <csignal>
#include <filesystem>
#include <memory>

#include <pwd.h>
#include <unistd.h>

#include "StartedProgram.h"

namespace norvane {

using testing::ReadFile;
using testing::StartedProgram;

namespace {

struct Ended {
  int code = -1;
  QString output;
  QString errors;
};

// The command line run to its end, which comes within seconds whether or not a copy answers.
Ended Run(const QString& executable, const QStringList& arguments) {
  StartedProgram command(executable, arguments);
  if (command.WaitForEnd() != testing::Ending::OfItself) return {};
  return {command.ExitCode(), command.StandardOutput(), command.StandardError()};
}

QStringList FilesIn(const testing::TemporaryFolder& folder) {
  return QDir(QString::fromStdString(folder.Path().string())).entryList(QDir::Files);
}

bool Exists(const testing::TemporaryFolder& folder, const std::string& name) {
  return std::filesystem::exists(folder.File(name));
}

// A copy of norvane in a folder of its own, running unless told not to; Ready once its start-up is
// done.
class RunningCopy {
 public:
  explicit RunningCopy(bool start = true) : exe_(CopyInto(folder_, NORVANE_EXECUTABLE)) {
    if (start) program_ = std::make_unique<StartedProgram>(exe_);
  }

  bool Ready() const { return Exists(folder_, "LogFile.log") && Exists(folder_, "norvane.ini"); }
  const QString& Executable() const { return exe_; }
  const testing::TemporaryFolder& Folder() const { return folder_; }
  StartedProgram& Program() { return *program_; }
  QString Status() const { return Run(exe_, {"--status"}).output; }

 private:
  testing::TemporaryFolder folder_;
  QString exe_;
  std::unique_ptr<StartedProgram> program_;
};

}  // namespace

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
    QVERIFY2(copy.Status().contains(QRegularExpression("Paused until .*2099.* 18:00")),
             qPrintable(copy.Status()));

    QCOMPARE(Run(copy.Executable(), {"--go-on"}).code, 0);
    QVERIFY2(copy.Status().contains("Not paused"), qPrintable(copy.Status()));
    QVERIFY(copy.Program().Running());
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
                               .arg(QString::fromStdString(folder.Path().string())));
    QCOMPARE(FilesIn(folder), QStringList{"norvane"});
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

  // Another user may start the program from the same folder, but the running copy does nothing it
  // asks: it only writes down who asked.
  void aCommandOfAnotherUserChangesNothing() {
    if (::geteuid() != 0) QSKIP("only root can start a program as another user");
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) QSKIP("this system has no user nobody");
    RunningCopy copy;
    QTRY_VERIFY_WITH_TIMEOUT(copy.Ready(), 10000);
    // So that nobody's copy keeps its files, and looks for the running one, in the same folder.
    std::filesystem::permissions(copy.Folder().Path(), std::filesystem::perms::all);

    const Ended ended =
        Run(QStringLiteral("setpriv"), {"--reuid=" + QString::number(nobody->pw_uid),
                                        "--regid=" + QString::number(nobody->pw_gid),
                                        "--clear-groups", "--", copy.Executable(), "--skip-next"});
    QCOMPARE(ended.code, 1);
    QVERIFY2(ended.errors.contains("did not answer"), qPrintable(ended.errors));
    QVERIFY2(!copy.Status().contains("skipped"), qPrintable(copy.Status()));

    copy.Program().Send(SIGTERM);
    QCOMPARE(copy.Program().WaitForEnd(), testing::Ending::OfItself);
    QVERIFY(QString::fromStdString(ReadFile(copy.Folder().File("LogFile.log")))
                .contains(QStringLiteral("Refused a command from user id %1: Norvane takes "
                                         "commands from its own user only.\r\n")
                              .arg(nobody->pw_uid)));
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::CommandLineTest)
#include "CommandLineTest.moc"
