#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

#include "ShutdownSignals.h"

namespace norvane {
namespace {

constexpr std::array<int, 3> Caught{SIGTERM, SIGINT, SIGHUP};

// A handler carries no context, so the write end is the one thing it can reach.
volatile std::sig_atomic_t writeEnd = -1;

extern "C" void WriteByte(int /*signal*/) {
  const int savedErrno = errno;
  const char byte = 1;
  // A full socket already holds a byte that says the same.
  [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
    // Without the pair the signals keep their default action: they still end the program.
    std::fprintf(stderr, "Signals end the program without saving the log: %s\n",
                 std::strerror(errno));
    return;
  }
  writeEnd = ends[0];
  readEnd_ = ends[1];
  notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
  notifier_->setEnabled(false);
  connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::Drain);

  struct sigaction action {};
  action.sa_handler = WriteByte;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : Caught) ::sigaction(signal, &action, nullptr);
}

// The object goes only as the program ends, once the log is saved: a signal from here to the
// process's exit would meet the default action, end it by that signal and undo a clean end.
ShutdownSignals::~ShutdownSignals() {
  if (readEnd_ < 0) return;
  for (const int signal : Caught) std::signal(signal, SIG_IGN);
  ::close(writeEnd);
  writeEnd = -1;
  ::close(readEnd_);
}

void ShutdownSignals::Listen() {
  if (notifier_) notifier_->setEnabled(true);
}

// Several signals in a row end the program once.
void ShutdownSignals::Drain() {
  char bytes[64];
  while (::read(readEnd_, bytes, sizeof bytes) > 0) {
  }
  emit received();
}

}  // namespace norvane
