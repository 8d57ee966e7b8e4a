// One schedule per folder, in one process: the folder's lock decides, a lock that no copy holds is
// taken over, one that cannot be made is reported, a later copy's request reaches the first one
// and is answered, and copies of other folders are not concerned.

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>
#include <filesystem>
#include <future>

#include "CommandLine.h"
#include "DateTime.h"
#include "PlatformFacts.h"
#include "RecordingCommands.h"
#include "SingleInstance.h"
#include "TemporaryFolder.h"
#include "UserError.h"
#include "platform/FrontRequests.h"

namespace norvane {
namespace {

using testing::RecordingCommands;

// Runs `send` as another program would, on a thread of its own, while this one's loop answers;
// the sender gives up after a few seconds of itself.
template <class Send>
auto Sent(Send send) {
  auto sent = std::async(std::launch::async, std::move(send));
  if (!QTest::qWaitFor(
          [&sent] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
          30000)) {
    qWarning("The sender did not end within 30 s");
  }
  return sent.get();
}

QString ChannelName() {
  return QStringLiteral("norvane-test-%1").arg(QCoreApplication::applicationPid());
}

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  // %1 is the first copy's folder, %2 a folder holding a link to it.
  void aLaterCopyOfTheSameFolderGivesWay_data() {
    QTest::addColumn<QString>("laterFolder");
    QTest::newRow("same path") << "%1";
    QTest::newRow("with a trailing separator") << "%1/";
    QTest::newRow("through a subfolder and back") << "%1/sub/..";
    QTest::newRow("through a link") << "%2/to-folder";
  }
  void aLaterCopyOfTheSameFolderGivesWay() {
    QFETCH(QString, laterFolder);
    testing::TemporaryFolder folder;
    testing::TemporaryFolder links;
    std::filesystem::create_directory(folder.Path() / "sub");
    if (laterFolder.contains("%2")) {
      std::error_code error;
      std::filesystem::create_directory_symlink(folder.Path(), links.Path() / "to-folder", error);
      if (error) QSKIP("this system makes no links to folders for this user");
    }
    const QString path = QString::fromStdString(folder.Path().string());

    SingleInstance first(path);
    QVERIFY(first.IsFirst());
    RecordingCommands commands;
    first.Answer(commands);

    SingleInstance later(QString(laterFolder)
                             .replace("%1", path)
                             .replace("%2", QString::fromStdString(links.Path().string())));
    QVERIFY(!later.IsFirst());
    QCOMPARE(Sent([&later] { return later.GiveWay(); }), 1);
    QTRY_COMPARE(commands.calls, QStringList{"front"});
  }

  void copiesOfOtherFoldersRunIndependently() {
    testing::TemporaryFolder one;
    testing::TemporaryFolder other;
    SingleInstance first(QString::fromStdString(one.Path().string()));
    SingleInstance second(QString::fromStdString(other.Path().string()));
    QVERIFY(first.IsFirst());
    QVERIFY(second.IsFirst());
  }

  void aLockNoCopyHoldsIsTakenOver_data() {
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<bool>("readOnly");
    // This test program runs, under the name the lock gives, but holds no lock.
    const QByteArray running = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                               QCoreApplication::applicationFilePath().toUtf8() + '\n' +
                               QSysInfo::machineHostName().toUtf8() + '\n';
    QTest::newRow("empty, as a copy killed while making it leaves it") << QByteArray() << false;
    QTest::newRow("naming no process") << QByteArray("norvane\n") << false;
    QTest::newRow("naming a running program, as an ended copy's number given to another")
        << running << false;
    QTest::newRow("that this user may only read, as another user's") << running << true;
  }
  void aLockNoCopyHoldsIsTakenOver() {
    QFETCH(QByteArray, lock);
    QFETCH(bool, readOnly);
    testing::TemporaryFolder folder;
    const QString path = QString::fromStdString(folder.File("norvane.lock"));
    testing::WriteFile(folder.File("norvane.lock"), lock.toStdString());
    if (readOnly) {
      QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const QString folderPath = QString::fromStdString(folder.Path().string());

    const SingleInstance instance(folderPath);
    QVERIFY(instance.IsFirst());
    // Taken over, not passed by: the next copy finds it held. Locked as it was, neither removed
    // nor written.
    QVERIFY(!SingleInstance(folderPath).IsFirst());
    QCOMPARE(QByteArray::fromStdString(testing::ReadFile(folder.File("norvane.lock"))), lock);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  }

  // No copy can tell whether another runs, so none does; the user is told which file and why.
  // Places no process can make a file in, whatever its rights.
  void aLockThatCannotBeMadeIsReported_data() {
    QTest::addColumn<QString>("place");
    QTest::newRow("a folder that is not there") << "missing";
    QTest::newRow("a folder in the lock file's place") << "folder";
  }
  void aLockThatCannotBeMadeIsReported() {
    QFETCH(QString, place);
    testing::TemporaryFolder folder;
    std::filesystem::path where = folder.Path();
    if (place == "missing") where /= "missing";
    if (place == "folder") std::filesystem::create_directory(where / "norvane.lock");
    const QString lock =
        QDir::toNativeSeparators(QString::fromStdString((where / "norvane.lock").string()));
    try {
      const SingleInstance instance(QString::fromStdString(where.string()));
      QFAIL("the lock should not be made");
    } catch (const UserError& error) {
      const QString message = QString::fromStdString(error.what());
      QVERIFY2(message.startsWith("Cannot open the lock file \"" + lock + "\". "),
               qPrintable(message));
      QVERIFY2(message.endsWith(". Norvane does not run without it."), qPrintable(message));
    }
    QVERIFY(!std::filesystem::exists(folder.Path() / "missing"));
  }

  void theFolderIsFreeOnceTheFirstCopyHasGone() {
    testing::TemporaryFolder folder;
    const QString path = QString::fromStdString(folder.Path().string());
    auto first = std::make_unique<SingleInstance>(path);
    QVERIFY(first->IsFirst());
    first.reset();
    const SingleInstance next(path);
    QVERIFY(next.IsFirst());
  }

  void aRequestReachesOnlyACopyThatListens() {
    const QString name = ChannelName();
    const auto send = [&name](const char* request) {
      return Sent([&name, request] { return SendRequest(name, request); });
    };
    QCOMPARE(send("status\n").Outcome, Delivery::NoListener);
    {
      FrontRequests listening(name);
      QStringList heard;
      listening.AnswerWith([&heard](const QByteArray& request) -> std::optional<QByteArray> {
        heard.append(QString::fromUtf8(request));
        if (request == "silent\n") return std::nullopt;
        if (request == "empty\n") return QByteArray();
        return "heard " + request;
      });
      const Reply answered = send("status\n");
      QCOMPARE(answered.Outcome, Delivery::Answered);
      QCOMPARE(answered.Text, QByteArray("heard status\n"));
      // An empty reply is one, and differs from none.
      const Reply empty = send("empty\n");
      QCOMPARE(empty.Outcome, Delivery::Answered);
      QCOMPARE(empty.Text, QByteArray());
      QCOMPARE(send("silent\n").Outcome, Delivery::Unanswered);
      // Each request is heard once, whole.
      QCOMPARE(heard, (QStringList{"status\n", "empty\n", "silent\n"}));
    }
    QCOMPARE(send("status\n").Outcome, Delivery::NoListener);
    // The name is free again for the next copy, as after a crash.
    FrontRequests next(name);
    next.AnswerWith([](const QByteArray& request) { return request; });
    QCOMPARE(send("again\n").Text, QByteArray("again\n"));
  }

  // A copy listens from the start and answers once it can: a request that came before waits.
  void aRequestBeforeTheAnswersAreReadyWaits() {
    const QString name = ChannelName();
    FrontRequests listening(name);
    const Reply reply = Sent([&name, &listening] {
      // Only once the request is on its way are the answers made ready, on this program's loop.
      QMetaObject::invokeMethod(&listening, [&listening] {
        listening.AnswerWith([](const QByteArray& request) { return request; });
      });
      return SendRequest(name, "early\n");
    });
    QCOMPARE(reply.Outcome, Delivery::Answered);
    QCOMPARE(reply.Text, QByteArray("early\n"));
  }

  // Each command is done in the order sent, and the status comes after the changes asked before
  // it; without a copy in the folder a command line ends with 3.
  void commandsReachTheCopyOfTheirFolder() {
    testing::TemporaryFolder folder;
    const QString path = QString::fromStdString(folder.Path().string());
    const auto send = [&path](const Command& command) {
      return Sent([&path, command] { return SendCommand(path, command); });
    };
    QCOMPARE(send({CommandKind::Status, {}}), 3);
    SingleInstance first(path);
    RecordingCommands commands;
    first.Answer(commands);
    QCOMPARE(send({CommandKind::SkipNext, {}}), 0);
    QCOMPARE(send({CommandKind::PauseUntil, QDateTime(QDate(2027, 1, 10), QTime(18, 0))}), 0);
    QCOMPARE(send({CommandKind::GoOn, {}}), 0);
    QCOMPARE(send({CommandKind::Status, {}}), 0);
    QCOMPARE(commands.calls, (QStringList{"skip", "pause", "go on", "status"}));
    QCOMPARE(commands.pausedUntil, EncodeDate({2027, 1, 10}) + EncodeTime({.Hour = 18}));
  }

  void aMinimizedWindowIsBroughtBack() {
    QWidget window;
    window.showMinimized();
    QVERIFY(window.isMinimized());
    BringToFront(window);
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::SingleInstanceTest)
#include "SingleInstanceTest.moc"
