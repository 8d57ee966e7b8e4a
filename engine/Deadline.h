#pragma once
// The event timer aimed at a moment of the local wall clock. The timer only brings the check near
// the moment; the wall clock decides. So a clock set back, a daylight-saving change or a sleep
// never makes an event early, and a check at least once a second (the countdown's) catches one
// that would be late, or once a minute while no countdown looks.

#include "Ports.h"

namespace norvane {

class Deadline {
 public:
  Deadline(const Clock& clock, Timer& timer) : clock_(clock), timer_(timer) {}

  // Aims at `moment` from now on; returns the real time until the clock shows it, 0 when it
  // already does (the timer then runs out on the next turn of the event loop).
  std::chrono::milliseconds ArmAt(DateTimeValue moment);
  // True, once, when the armed moment has come: the timer stops until the next ArmAt.
  bool TakeIfDue();
  // Aims at nothing: the timer stops until the next ArmAt.
  void Disarm();
  // The timer ran out before the clock showed the moment (it was set back, or its zone offset
  // changed): aims again at what is left.
  void Rearm();
  // With no countdown looking at the clock, the timer runs out at least once a minute to look, and
  // Rearm aims it on.
  void LookOnItsOwn(bool onItsOwn);

 private:
  std::chrono::milliseconds Looked(std::chrono::milliseconds wait) const;

  const Clock& clock_;
  Timer& timer_;
  DateTimeValue moment_ = 0;
  bool armed_ = false;
  bool onItsOwn_ = false;
};

}  // namespace norvane
