#include <QSocketNotifier>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "FrontRequests.h"

namespace norvane {
namespace {

// In Linux's abstract namespace: no file to leave behind when a copy crashes, and none for anyone
// to plant in its place. Any local account may connect to it, or bind the name first, so each end
// checks the other's user. Where there is no such namespace the bind fails, and the running copy
// is only unreachable.
socklen_t AddressOf(const QString& name, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = name.toUtf8().left(sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, bytes.constData(), bytes.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + bytes.size());
}

class Socket {
 public:
  explicit Socket(int descriptor) : descriptor_(descriptor) {}
  ~Socket() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  int Descriptor() const { return descriptor_; }

  // Each read and write waits this long at most.
  void SetPatience(int milliseconds) const {
    const timeval patience{milliseconds / 1000, suseconds_t{milliseconds % 1000} * 1000};
    ::setsockopt(descriptor_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    ::setsockopt(descriptor_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  }

  // The user of the program at the other end, as it was when it connected or listened.
  std::optional<uid_t> PeerUser() const {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(descriptor_, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) {
      return std::nullopt;
    }
    return peer.uid;
  }

  bool WriteAll(const QByteArray& bytes) const {
    for (qsizetype sent = 0; sent < bytes.size();) {
      const ssize_t n =
          ::send(descriptor_, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += n;
    }
    return true;
  }

  // Up to the end of the stream, or of the first line when `lineOnly`; false on a timeout, an
  // error or more than `longest` bytes.
  bool Read(QByteArray& bytes, qsizetype longest, bool lineOnly) const {
    char buffer[4096];
    while (!(lineOnly && bytes.contains('\n'))) {
      const ssize_t n = ::recv(descriptor_, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return !lineOnly;
      bytes.append(buffer, n);
      if (bytes.size() > longest) return false;
    }
    return true;
  }

 private:
  int descriptor_;
};

int NewSocket(int flags) { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0); }

}  // namespace

struct FrontRequests::Channel {
  explicit Channel(int listening) : socket(listening), notifier(listening, QSocketNotifier::Read) {
    notifier.setEnabled(false);
  }

  Socket socket;
  QSocketNotifier notifier;
};

FrontRequests::FrontRequests(const QString& name, QObject* parent) : QObject(parent) {
  sockaddr_un address;
  const socklen_t length = AddressOf(name, address);
  const int listening = NewSocket(SOCK_NONBLOCK);
  if (listening < 0) return;
  if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      ::listen(listening, 8) != 0) {
    ::close(listening);
    return;
  }
  channel_ = std::make_unique<Channel>(listening);
}

FrontRequests::~FrontRequests() = default;

// Every waiting connection, one after another: each is a line and a reply, and a program of this
// user that sends no line holds the window up for a second at most.
void FrontRequests::AnswerWith(Answer answer) {
  answer_ = std::move(answer);
  if (!channel_) return;
  connect(&channel_->notifier, &QSocketNotifier::activated, this, [this] {
    for (int accepted; (accepted = ::accept4(channel_->socket.Descriptor(), nullptr, nullptr,
                                             SOCK_CLOEXEC)) >= 0;) {
      const Socket client(accepted);
      const std::optional<uid_t> peer = client.PeerUser();
      if (peer != ::getuid()) {
        emit refused(peer ? QStringLiteral("user id %1").arg(*peer)
                          : QStringLiteral("an unknown user"));
        continue;
      }
      client.SetPatience(1000);
      QByteArray request;
      if (!client.Read(request, LongestRequest, true)) continue;
      const std::optional<QByteArray> reply = answer_(request);
      if (reply) client.WriteAll(AnsweredMark + *reply);
    }
  });
  channel_->notifier.setEnabled(true);
}

Reply SendRequest(const QString& name, const QByteArray& request) {
  sockaddr_un address;
  const socklen_t length = AddressOf(name, address);
  const Socket client(NewSocket(0));
  if (client.Descriptor() < 0) return {};
  client.SetPatience(5000);
  // A local connection is made or refused at once, unless the copy's queue is full.
  if (::connect(client.Descriptor(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    return {errno == EAGAIN ? Delivery::Unanswered : Delivery::NoListener, {}};
  }
  // The name can be bound by anyone first: what another user's program would say is not heard.
  if (client.PeerUser() != ::getuid()) return {Delivery::Unanswered, {}};
  QByteArray reply;
  if (!client.WriteAll(request) || ::shutdown(client.Descriptor(), SHUT_WR) != 0 ||
      !client.Read(reply, LongestReply, false) || !reply.startsWith(AnsweredMark)) {
    return {Delivery::Unanswered, {}};
  }
  return {Delivery::Answered, reply.mid(AnsweredMark.size())};
}

}  // namespace norvane
