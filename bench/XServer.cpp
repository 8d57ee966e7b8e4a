#include "XServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "Processes.h"

namespace norvane::bench {
namespace {

// Xvfb names the display it took on a pipe (-displayfd), so the bench needs no free number.
pid_t StartServer(std::string& display) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe for Xvfb");
  fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
  std::string fd = std::to_string(pipeEnds[1]);
  std::vector<std::string> command{"Xvfb", "-displayfd", fd,  "-noreset",   "-nolisten",
                                   "tcp",  "-screen",    "0", "1280x900x24"};
  const pid_t pid = Spawn(command);
  close(pipeEnds[1]);
  std::string number;
  char c = 0;
  while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeEnds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  display = ":" + number;
  return pid;
}

}  // namespace

XServer::XServer() : server_(StartServer(display_)) {
  const Environment onDisplay{"DISPLAY=" + display_};
  windowManager_ = Spawn({"openbox"}, onDisplay);
  // Openbox is managing the screen once it names itself on the root window.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (OutputOf("xprop -root _NET_SUPPORTING_WM_CHECK", onDisplay).find("window id") ==
         std::string::npos) {
    if (std::chrono::steady_clock::now() > until) throw std::runtime_error("openbox did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

XServer::~XServer() {
  Stop(windowManager_);
  Stop(server_);
}

}  // namespace norvane::bench
