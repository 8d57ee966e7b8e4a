#include <QSocketNotifier>
#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "FrontRequests.h"

namespace norvane {
namespace {

// In Linux's abstract namespace: no file to leave behind when a copy crashes, and none for anyone
// to plant in its place. Where there is no such namespace the bind fails, and the running copy is
// only unreachable.
socklen_t AddressOf(const QString& name, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = name.toUtf8().left(sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, bytes.constData(), bytes.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + bytes.size());
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

}  // namespace

struct FrontRequests::Channel {
  explicit Channel(int listening) : socket(listening), notifier(listening, QSocketNotifier::Read) {}
  ~Channel() { ::close(socket); }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // True when any copy knocked; several copies started at once bring the window forward once.
  bool AcceptAll() const {
    bool any = false;
    for (int client; (client = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
      ::close(client);
      any = true;
    }
    return any;
  }

  int socket;
  QSocketNotifier notifier;
};

FrontRequests::FrontRequests(const QString& name, QObject* parent) : QObject(parent) {
  sockaddr_un address;
  const socklen_t length = AddressOf(name, address);
  const int listening = NewSocket();
  if (listening < 0) return;
  if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      ::listen(listening, 8) != 0) {
    ::close(listening);
    return;
  }
  channel_ = std::make_unique<Channel>(listening);
  connect(&channel_->notifier, &QSocketNotifier::activated, this, [this] {
    if (channel_->AcceptAll()) emit requested();
  });
}

FrontRequests::~FrontRequests() = default;

bool RequestFront(const QString& name) {
  sockaddr_un address;
  const socklen_t length = AddressOf(name, address);
  const int client = NewSocket();
  if (client < 0) return false;
  // A local connection is made or refused at once; a full queue means the copy is busy.
  const bool taken = ::connect(client, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  ::close(client);
  return taken;
}

}  // namespace norvane
