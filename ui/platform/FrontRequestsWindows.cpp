#include <windows.h>

#include <QWinEventNotifier>
#include <string>

#include "FrontRequests.h"

namespace norvane {
namespace {

// In the session's own namespace: copies of other users do not see it.
std::wstring EventName(const QString& name) { return L"Local\\" + name.toStdWString(); }

}  // namespace

struct FrontRequests::Channel {
  explicit Channel(HANDLE listening) : event(listening), notifier(listening) {}
  ~Channel() { CloseHandle(event); }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  HANDLE event;
  QWinEventNotifier notifier;
};

// A manual-reset event, reset here once the request is seen: several copies started at once set
// it before that, and the window comes forward once.
FrontRequests::FrontRequests(const QString& name, QObject* parent) : QObject(parent) {
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, EventName(name).c_str());
  if (!event) return;
  channel_ = std::make_unique<Channel>(event);
  connect(&channel_->notifier, &QWinEventNotifier::activated, this, [this] {
    ResetEvent(channel_->event);
    emit requested();
  });
}

FrontRequests::~FrontRequests() = default;

bool RequestFront(const QString& name) {
  const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, EventName(name).c_str());
  if (!event) return false;
  // Windows lets only the program the user is working with give the foreground away: this copy,
  // just started by the user, hands that right to the running one.
  AllowSetForegroundWindow(ASFW_ANY);
  const bool set = SetEvent(event) != 0;
  CloseHandle(event);
  return set;
}

}  // namespace norvane
