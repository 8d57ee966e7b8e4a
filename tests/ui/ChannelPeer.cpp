// Another program on the front-request channel, started by the tests as another user:
//   norvane-channel-peer send NAME REQUEST   sends the request, prints how it went
//   norvane-channel-peer listen NAME         listens and answers every request with "impostor"

#include <QCoreApplication>
#include <cstdio>

#include "platform/FrontRequests.h"

int main(int argc, char* argv[]) {
  const QCoreApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() == 4 && arguments[1] == "send") {
    const norvane::Reply reply = norvane::SendRequest(arguments[2], arguments[3].toUtf8() + '\n');
    const char* outcomes[] = {"no listener", "unanswered", "answered"};
    std::printf("%s\n", outcomes[static_cast<int>(reply.Outcome)]);
    return 0;
  }
  if (arguments.size() == 3 && arguments[1] == "listen") {
    norvane::FrontRequests listening(arguments[2]);
    listening.AnswerWith([](const QByteArray&) { return QByteArray("impostor"); });
    std::printf("listening\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
  }
  std::fputs("usage: norvane-channel-peer send NAME REQUEST | listen NAME\n", stderr);
  return 2;
}
