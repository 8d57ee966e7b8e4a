/*
 * Raises a value-change event for a label's text, either at once or held to one per interval.
 */
#include "LabelAnnouncer.h"

#include <QAccessible>

namespace norvane {

void AnnounceNewText(QLabel& label) {
  QAccessibleValueChangeEvent changed(&label, label.text());
  QAccessible::updateAccessibility(&changed);
}

ThrottledAnnouncer::ThrottledAnnouncer(QLabel& label, const Clock& clock,
                                       std::chrono::milliseconds interval)
    : label_(label), clock_(clock), interval_(interval) {
  label_.setAccessibleName(label_.text());
}

void ThrottledAnnouncer::TextChanged() {
  const std::chrono::milliseconds now = clock_.Counter();
  // With a 60 s interval and an announcement at 10 s, a change at 69 s is dropped, not queued; one
  // at 70 s is announced.
  if (lastAnnounced_ && now - *lastAnnounced_ < interval_) return;
  lastAnnounced_ = now;
  label_.setAccessibleName(label_.text());
  AnnounceNewText(label_);
}

}  // namespace norvane
