// A command of another user, from the same folder, changes nothing in the running copy and is
// written to its log.

#include <QtTest>
#include <csignal>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

#include "RunningCopy.h"

namespace norvane {

using testing::Ended;
using testing::ReadFile;
using testing::Run;
using testing::RunningCopy;

class CommandLineUserTest : public QObject {
  Q_OBJECT

 private slots:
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

QTEST_GUILESS_MAIN(norvane::CommandLineUserTest)
#include "CommandLineUserTest.moc"
