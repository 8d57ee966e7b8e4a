#pragma once
// The channel by which a later copy, or a command line, reaches the copy running in a folder,
// named after the folder's key: one short request, one reply, then the connection closes. Only
// programs of the same user are answered: on Linux a local socket whose peer's user id is checked
// on every connection, on Windows a named pipe that only this user may open, and only from this
// session. Plain system objects, so the program carries no network library for a line of text:
// Qt's QLocalServer and QLocalSocket would add 3.6 million instructions to start-up on Linux
// (loading Qt Network), and Qt Network to the static Windows programs.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace norvane {

class FrontRequests final : public QObject {
  Q_OBJECT

 public:
  // The reply to a request; none leaves the request unanswered.
  using Answer = std::function<std::optional<QByteArray>(const QByteArray& request)>;

  // Listens under `name` from here on; without a channel the program runs on, unreachable.
  // Requests wait, unanswered, until AnswerWith.
  explicit FrontRequests(const QString& name, QObject* parent = nullptr);
  ~FrontRequests() override;
  FrontRequests(const FrontRequests&) = delete;
  FrontRequests& operator=(const FrontRequests&) = delete;

  void AnswerWith(Answer answer);

 signals:
  // A program of another user, or from another session, reached the channel: `peer` says which
  // ("user id 1001"). It was told nothing.
  void refused(const QString& peer);

 private:
  // The platform's listening end.
  struct Channel;
  std::unique_ptr<Channel> channel_;
  Answer answer_;
};

enum class Delivery {
  // No copy listens under the name.
  NoListener,
  // A listener took the request but gave no reply in time, or is another user's.
  Unanswered,
  Answered,
};

struct Reply {
  Delivery Outcome = Delivery::NoListener;
  QByteArray Text;
};

// Sent before the reply's text, so that an empty reply differs from none.
inline const QByteArray AnsweredMark = QByteArrayLiteral("ok\n");
// A request is a short line; a reply, its mark included, a few lines.
inline constexpr qsizetype LongestRequest = 256;
inline constexpr qsizetype LongestReply = qsizetype{64} * 1024;

// Sends the request to the copy listening under `name` and waits a few seconds at most for its
// reply.
Reply SendRequest(const QString& name, const QByteArray& request);

}  // namespace norvane
