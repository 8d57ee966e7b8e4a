// The front-request channel between two users of one machine: a program of another user reaches
// the listening copy, which refuses it, says so and does nothing; and a copy that sends to a name
// another user listens under does not take that user's reply for one.

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <future>

#include <pwd.h>
#include <unistd.h>

#include "platform/FrontRequests.h"

namespace norvane {
namespace {

QString ChannelName() {
  return QStringLiteral("norvane-peer-test-%1").arg(QCoreApplication::applicationPid());
}

// The peer program, started as nobody.
void StartAsNobody(QProcess& peer, const QStringList& arguments) {
  const passwd* nobody = ::getpwnam("nobody");
  peer.start(QStringLiteral("setpriv"), QStringList{"--reuid=" + QString::number(nobody->pw_uid),
                                                    "--regid=" + QString::number(nobody->pw_gid),
                                                    "--clear-groups", "--", NORVANE_CHANNEL_PEER} +
                                            arguments);
}

}  // namespace

class ChannelPeerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    if (::geteuid() != 0) QSKIP("only root can start a program as another user");
    if (!::getpwnam("nobody")) QSKIP("this system has no user nobody");
  }

  void anotherUsersRequestIsRefusedAndTold() {
    const QString name = ChannelName();
    FrontRequests listening(name);
    QStringList heard;
    listening.AnswerWith([&heard](const QByteArray& request) {
      heard.append(QString::fromUtf8(request));
      return QByteArray("done");
    });
    QSignalSpy refused(&listening, &FrontRequests::refused);

    QProcess peer;
    StartAsNobody(peer, {"send", name, "skip-next"});
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QProcess::NotRunning, 30000);
    QCOMPARE(peer.readAllStandardOutput(), QByteArray("unanswered\n"));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().first().toString(),
             QStringLiteral("user id %1").arg(::getpwnam("nobody")->pw_uid));
    QVERIFY(heard.isEmpty());

    // This user's own request after it is answered as ever.
    auto own = std::async(std::launch::async, [&name] { return SendRequest(name, "status\n"); });
    QTRY_VERIFY_WITH_TIMEOUT(own.wait_for(std::chrono::seconds(0)) == std::future_status::ready,
                             30000);
    QCOMPARE(own.get().Text, QByteArray("done"));
    QCOMPARE(heard, QStringList{"status\n"});
  }

  // Anyone may take a name of the abstract namespace first.
  void anotherUsersListenerIsNotHeard() {
    const QString name = ChannelName();
    QProcess impostor;
    StartAsNobody(impostor, {"listen", name});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += impostor.readAllStandardOutput()).contains("listening"),
                             30000);
    auto sent = std::async(std::launch::async, [&name] { return SendRequest(name, "status\n"); });
    QTRY_VERIFY_WITH_TIMEOUT(sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready,
                             30000);
    const Reply reply = sent.get();
    QCOMPARE(reply.Outcome, Delivery::Unanswered);
    QVERIFY(reply.Text.isEmpty());
    impostor.kill();
    impostor.waitForFinished();
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::ChannelPeerTest)
#include "ChannelPeerTest.moc"
