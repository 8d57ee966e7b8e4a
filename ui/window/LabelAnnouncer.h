#pragma once
// Tells screen readers that a label shows a new text, with the events Qt's bridges pass on for a
// label: AT-SPI the change of its accessible name, UI Automation (which passes name changes on only
// for drop-down lists) a change of value carrying the text.

#include <QLabel>
#include <chrono>
#include <optional>

#include "Ports.h"

namespace norvane {

// Raises the change of value. The change of name came with the new text itself, for a label whose
// accessible name is its text, or with the new name.
void AnnounceNewText(QLabel& label);

// A label whose text changes more often than a listener wants to hear it, such as a countdown
// shown every second: it is announced at most once per interval. Its accessible name is the text
// last announced, and a label with a name of its own raises nothing when only its text changes.
class ThrottledAnnouncer {
 public:
  ThrottledAnnouncer(QLabel& label, const Clock& clock, std::chrono::milliseconds interval);

  // Call after each change of the label's text.
  void TextChanged();

 private:
  QLabel& label_;
  const Clock& clock_;
  std::chrono::milliseconds interval_;
  // On the clock's counter, which setting the wall clock does not move.
  std::optional<std::chrono::milliseconds> lastAnnounced_;
};

}  // namespace norvane
