#include <windows.h>

#include <sddl.h>

#include <QWinEventNotifier>
#include <string>

#include "FrontRequests.h"

namespace norvane {
namespace {

// Named pipes are seen machine-wide: the pipe's own security keeps other users out, and a pipe
// is made only as its name's first instance, so no one can have made it before to listen in.
std::wstring PipeName(const QString& name) { return L"\\\\.\\pipe\\" + name.toStdWString(); }

// Each request and each reply is one message of the pipe.
constexpr auto RequestSize = static_cast<DWORD>(LongestRequest);
constexpr auto ReplySize = static_cast<DWORD>(LongestReply);

class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (Valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// A read or write on an overlapped pipe, waited for `patience` milliseconds at most; none stays
// going once this returns. Gives the bytes moved, or none when it failed or took too long.
std::optional<DWORD> Transfer(HANDLE pipe, bool write, void* bytes, DWORD size, DWORD patience) {
  const Handle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!done.Valid()) return std::nullopt;
  OVERLAPPED overlapped{};
  overlapped.hEvent = done.Get();
  const BOOL finished = write ? WriteFile(pipe, bytes, size, nullptr, &overlapped)
                              : ReadFile(pipe, bytes, size, nullptr, &overlapped);
  if (!finished && GetLastError() != ERROR_IO_PENDING) return std::nullopt;
  if (!finished && WaitForSingleObject(done.Get(), patience) != WAIT_OBJECT_0) {
    CancelIoEx(pipe, &overlapped);
  }
  DWORD moved = 0;
  if (!GetOverlappedResult(pipe, &overlapped, &moved, TRUE)) return std::nullopt;
  return moved;
}

// One message, whole.
std::optional<QByteArray> ReadMessage(HANDLE pipe, DWORD longest, DWORD patience) {
  QByteArray message(static_cast<qsizetype>(longest), Qt::Uninitialized);
  const std::optional<DWORD> read = Transfer(pipe, false, message.data(), longest, patience);
  if (!read) return std::nullopt;
  message.truncate(static_cast<qsizetype>(*read));
  return message;
}

bool WriteMessage(HANDLE pipe, QByteArray message, DWORD patience) {
  const auto size = static_cast<DWORD>(message.size());
  return Transfer(pipe, true, message.data(), size, patience) == size;
}

// The TOKEN_USER of a process, empty when it cannot be read: another user's process does not let
// its token be opened.
std::string UserOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  const Handle tokenHandle(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string user(size, '\0');
  if (!GetTokenInformation(token, TokenUser, user.data(), size, &size)) return {};
  return user;
}

PSID SidIn(std::string& user) { return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid; }

// Full rights for this user alone, and none inherited: not even SYSTEM or the administrators.
std::wstring OnlyThisUser() {
  std::string user = UserOf(GetCurrentProcess());
  if (user.empty()) return {};
  wchar_t* sid = nullptr;
  if (!ConvertSidToStringSidW(SidIn(user), &sid)) return {};
  std::wstring descriptor = L"D:P(A;;GA;;;" + std::wstring(sid) + L")";
  LocalFree(sid);
  return descriptor;
}

// The copy is busy with another program's request for a moment at most.
HANDLE OpenPipe(const std::wstring& name) {
  const auto open = [&name] {
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED, nullptr);
  };
  const HANDLE pipe = open();
  if (pipe != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY ||
      !WaitNamedPipeW(name.c_str(), 5000)) {
    return pipe;
  }
  return open();
}

// A program of another user that made a pipe of this name first, before any copy of ours ran,
// would be handed this user's commands: the server must be a process of this user.
bool ServedByThisUser(HANDLE pipe) {
  ULONG server = 0;
  if (!GetNamedPipeServerProcessId(pipe, &server)) return false;
  const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, server));
  if (!process.Valid()) return false;
  std::string theirs = UserOf(process.Get());
  std::string ours = UserOf(GetCurrentProcess());
  return !theirs.empty() && !ours.empty() && EqualSid(SidIn(theirs), SidIn(ours)) != FALSE;
}

DWORD ThisSession() {
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  return session;
}

}  // namespace

// One instance of the pipe, connected to one program at a time: each is a message and a reply,
// and a program that sends none holds the window up for a second at most.
struct FrontRequests::Channel {
  explicit Channel(HANDLE made)
      : pipe(made), connected(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    overlapped.hEvent = connected.Get();
    notifier.setHandle(connected.Get());
  }

  // Waits for the next program; one that came already is taken at once.
  void Listen() {
    ResetEvent(connected.Get());
    overlapped = {};
    overlapped.hEvent = connected.Get();
    if (!ConnectNamedPipe(pipe.Get(), &overlapped) && GetLastError() == ERROR_PIPE_CONNECTED) {
      SetEvent(connected.Get());
    }
  }

  // The program's session, which must be this one.
  std::optional<ULONG> PeerSession() const {
    ULONG session = 0;
    if (GetNamedPipeClientSessionId(pipe.Get(), &session)) return session;
    ULONG process = 0;
    DWORD processSession = 0;
    if (GetNamedPipeClientProcessId(pipe.Get(), &process) &&
        ProcessIdToSessionId(process, &processSession)) {
      return processSession;
    }
    return std::nullopt;
  }

  Handle pipe;
  Handle connected;
  OVERLAPPED overlapped{};
  QWinEventNotifier notifier;
};

FrontRequests::FrontRequests(const QString& name, QObject* parent) : QObject(parent) {
  const std::wstring descriptor = OnlyThisUser();
  PSECURITY_DESCRIPTOR security = nullptr;
  if (descriptor.empty() || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                                descriptor.c_str(), SDDL_REVISION_1, &security, nullptr)) {
    return;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
  const HANDLE pipe = CreateNamedPipeW(
      PipeName(name).c_str(),
      PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
      ReplySize, RequestSize, 0, &attributes);
  LocalFree(security);
  if (pipe == INVALID_HANDLE_VALUE) return;
  channel_ = std::make_unique<Channel>(pipe);
  channel_->notifier.setEnabled(false);
  channel_->Listen();
}

// The wait for the next program ends before the pipe goes, which it would otherwise write to.
FrontRequests::~FrontRequests() {
  if (!channel_ || !CancelIoEx(channel_->pipe.Get(), &channel_->overlapped)) return;
  DWORD ignored = 0;
  GetOverlappedResult(channel_->pipe.Get(), &channel_->overlapped, &ignored, TRUE);
}

void FrontRequests::AnswerWith(Answer answer) {
  answer_ = std::move(answer);
  if (!channel_) return;
  connect(&channel_->notifier, &QWinEventNotifier::activated, this, [this] {
    Channel& channel = *channel_;
    const HANDLE pipe = channel.pipe.Get();
    DWORD ignored = 0;
    if (GetOverlappedResult(pipe, &channel.overlapped, &ignored, FALSE)) {
      const std::optional<ULONG> peer = channel.PeerSession();
      if (peer != ThisSession()) {
        emit refused(peer ? QStringLiteral("session %1").arg(*peer)
                          : QStringLiteral("an unknown session"));
      } else if (const std::optional<QByteArray> request = ReadMessage(pipe, RequestSize, 1000)) {
        const std::optional<QByteArray> reply = answer_(*request);
        // Until the program has read the reply and gone: a pipe let go earlier loses it.
        if (reply && WriteMessage(pipe, AnsweredMark + *reply, 1000)) ReadMessage(pipe, 1, 1000);
      }
    }
    DisconnectNamedPipe(pipe);
    channel.Listen();
  });
  channel_->notifier.setEnabled(true);
}

Reply SendRequest(const QString& name, const QByteArray& request) {
  const std::wstring pipeName = PipeName(name);
  // Windows lets only the program the user is working with give the foreground away: this copy,
  // just started by the user, hands that right to the running one.
  AllowSetForegroundWindow(ASFW_ANY);
  const Handle pipe(OpenPipe(pipeName));
  if (!pipe.Valid()) {
    return {GetLastError() == ERROR_FILE_NOT_FOUND ? Delivery::NoListener : Delivery::Unanswered,
            {}};
  }
  if (!ServedByThisUser(pipe.Get())) return {Delivery::Unanswered, {}};
  DWORD mode = PIPE_READMODE_MESSAGE;
  SetNamedPipeHandleState(pipe.Get(), &mode, nullptr, nullptr);
  if (!WriteMessage(pipe.Get(), request, 5000)) return {Delivery::Unanswered, {}};
  const std::optional<QByteArray> reply = ReadMessage(pipe.Get(), ReplySize, 5000);
  if (!reply || !reply->startsWith(AnsweredMark)) return {Delivery::Unanswered, {}};
  return {Delivery::Answered, reply->mid(AnsweredMark.size())};
}

}  // namespace norvane
