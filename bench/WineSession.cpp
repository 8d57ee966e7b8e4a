#include "WineSession.h"

#include <sys/wait.h>

namespace norvane::bench {

WineSession::WineSession(const Environment& changes) : changes_(changes) {
  server_ = Spawn({"wineserver", "--foreground", "--persistent"}, changes_);
  WaitForExit(Spawn({"wineboot", "--init"}, changes_), "wineboot");
}

WineSession::~WineSession() {
  // Nothing to throw for at the end: the server goes with its last client anyway.
  waitpid(Spawn({"wineserver", "--kill"}, changes_), nullptr, 0);
  waitpid(server_, nullptr, 0);
}

}  // namespace norvane::bench
