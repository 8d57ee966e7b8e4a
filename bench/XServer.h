#pragma once
// A virtual X display of the bench's own with a window manager, as a user's desktop has: the
// window icon, the frame and the first map cost what they cost there. -noreset keeps the server's
// state between programs, as a desktop keeps it between the programs a user starts.

#include <sys/types.h>
#include <string>

namespace norvane::bench {

class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // For DISPLAY, as ":<number>".
  const std::string& Display() const { return display_; }

 private:
  std::string display_;  // set as the server starts
  pid_t server_ = 0;
  pid_t windowManager_ = 0;
};

}  // namespace norvane::bench
