#pragma once
// Wine for the Windows figures: a prefix made ready and one wineserver kept running for all the
// runs, as on a desktop where Wine is already up, so that each run costs what the program costs.

#include "Processes.h"

namespace norvane::bench {

class WineSession {
 public:
  explicit WineSession(const Environment& changes);
  ~WineSession();
  WineSession(const WineSession&) = delete;
  WineSession& operator=(const WineSession&) = delete;

 private:
  Environment changes_;
  pid_t server_ = 0;
};

}  // namespace norvane::bench
