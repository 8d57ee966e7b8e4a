/*
 * Turns plan values into the short English texts the Plan window shows; the functions keep no
 * state.
 */
#include "PlanWords.h"

#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace norvane {

QString EventName(EventKind kind) {
  const std::string_view name = FactsOf(kind).Name;
  // The length is passed because a string_view need not end in a null.
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString DurationText(std::int64_t minutes) {
  const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
  // The sign is set aside first, or division would leave a minus on both parts: -90 gives "-1 h 30
  // min".
  const std::int64_t whole = std::llabs(minutes);
  if (whole < 60) return sign + QStringLiteral("%1 min").arg(whole);
  return sign + QStringLiteral("%1 h %2 min").arg(whole / 60).arg(whole % 60);
}

QString OutcomeText(const PlannedEvent& event) {
  // A failure outranks whatever outcome is recorded.
  if (event.Failed) return QStringLiteral("failed");
  switch (event.Outcome) {
    case EventOutcome::Done:
      return QStringLiteral("done");
    case EventOutcome::Late:
      return QStringLiteral("came late");
    case EventOutcome::Skipped:
      return QStringLiteral("skipped");
    case EventOutcome::Pending:
      break;
  }
  return event.Next ? QStringLiteral("next") : QStringLiteral("to come");
}

// To a tenth, except that some days never read as none, nor all but some as all.
QString Share(int days, int of) {
  // The divisor is at least 1, so 0 of 0 gives 0 %.
  const double share = 100.0 * days / std::max(of, 1);
  const auto percent = [](double value) {
    return QLocale().toString(value, 'f', 1) + QStringLiteral(" %");
  };
  // 1 of 3000 is 0.033, which would round to 0.0.
  if (days > 0 && share < 0.05) return QStringLiteral("under ") + percent(0.1);
  if (days < of && share >= 99.95) return QStringLiteral("over ") + percent(99.9);
  return percent(share);
}

}  // namespace norvane
