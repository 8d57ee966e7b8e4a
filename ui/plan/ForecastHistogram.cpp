/*
 * Sorts a forecast's day counts into bins of equal width, draws them as bars over a shaded band,
 * and lets the keyboard walk from bar to bar. SetForecast rebuilds the bins and picks the first
 * current bar; after that a key press changes it through SetCurrent, which repaints and passes the
 * bar's text on. Painting and tooltips share BarArea, so the column under the mouse is the column
 * drawn. The stored forecast stays in use once the bins are made, because the band's limits and
 * the number of draws are read from it.
 */
#include "ForecastHistogram.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "AccessibleRole.h"
#include "PlanWords.h"

namespace norvane {
namespace {

// Few enough bars to read, wide enough to hold whole minutes.
constexpr std::int64_t MostBins = 40;

}  // namespace

ForecastHistogram::ForecastHistogram(QWidget* parent) : QWidget(parent) {
  GiveAccessibleRole<ForecastHistogram, QAccessible::Chart>();
  setFocusPolicy(Qt::StrongFocus);
}

void ForecastHistogram::SetForecast(const Forecast& forecast) {
  forecast_ = forecast;
  bins_.clear();
  tallest_ = 0;
  current_ = 0;
  if (forecast.TotalCounts.empty()) {
    // With no bins CurrentText is empty, so this clears the accessible description and tells
    // listeners that the old text no longer holds.
    SetCurrent(0);
    return;
  }
  // The span covers every total and the band, so the band's place shows even when no day meets it.
  const std::int64_t most =
      forecast.LeastTotal + static_cast<std::int64_t>(forecast.TotalCounts.size()) - 1;
  const std::int64_t from = std::min(forecast.LeastTotal, forecast.NotLessMinutes);
  const std::int64_t to = std::max(most, forecast.NotMoreMinutes);
  // The number of minutes, to - from + 1, divided by MostBins and rounded up, so there are never
  // more than MostBins bins. From 100 to 199 is 100 minutes: (99 + 40) / 40 gives 3, which makes
  // 34 bins, the last of them 199 to 201 and so running past the end.
  const std::int64_t width = std::max<std::int64_t>(1, (to - from + MostBins) / MostBins);
  for (std::int64_t start = from; start <= to; start += width) {
    Bin bin{start, start + width - 1, 0};
    for (std::int64_t minute = start; minute <= bin.ToMinutes; ++minute) {
      const std::int64_t index = minute - forecast.LeastTotal;
      // TotalCounts[0] stands for LeastTotal. Minutes that only the band reaches, or that the last
      // bin adds past the end, have no count and add nothing.
      if (index >= 0 && index < static_cast<std::int64_t>(forecast.TotalCounts.size())) {
        bin.Days += forecast.TotalCounts[static_cast<size_t>(index)];
      }
    }
    // Must come before tallest_ is raised and before the push, while size() is still this bin's
    // own index. Of equally tall bars the first wins: days 3, 7, 7 give index 1.
    if (bin.Days > tallest_) current_ = bins_.size();
    tallest_ = std::max(tallest_, bin.Days);
    bins_.push_back(bin);
  }
  // The walk starts at the tallest bar.
  SetCurrent(current_);
}

// A bin counts as inside only when all its minutes are. With a band of 120 to 180, the bin 118 to
// 120 is neither below, above nor inside, so it lies across the edge.
QString ForecastHistogram::BinText(const Bin& bin) const {
  const QString place =
      bin.ToMinutes < forecast_.NotLessMinutes     ? QStringLiteral("below")
      : bin.FromMinutes > forecast_.NotMoreMinutes ? QStringLiteral("above")
      : bin.FromMinutes >= forecast_.NotLessMinutes && bin.ToMinutes <= forecast_.NotMoreMinutes
          ? QStringLiteral("inside")
          : QStringLiteral("across the edge of");
  return QStringLiteral("%1 to %2: %3 of %4 days, %5 the band")
      .arg(DurationText(bin.FromMinutes), DurationText(bin.ToMinutes))
      .arg(bin.Days)
      .arg(forecast_.Draws)
      .arg(place);
}

QString ForecastHistogram::CurrentText() const {
  return current_ < bins_.size() ? BinText(bins_[current_]) : QString();
}

// Does not check the index: the key handler clamps it, and CurrentText gives an empty text for one
// past the end. The signal goes out even when the bar stays the same, as with Left on the first
// bar.
void ForecastHistogram::SetCurrent(size_t bin) {
  current_ = bin;
  const QString text = CurrentText();
  setAccessibleDescription(text);
  update();
  emit currentChanged(text);
}

void ForecastHistogram::focusInEvent(QFocusEvent* event) {
  update();
  QWidget::focusInEvent(event);
}

void ForecastHistogram::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

void ForecastHistogram::keyPressEvent(QKeyEvent* event) {
  // Without bins there is nothing to walk, and size() - 1 below would wrap round to a huge index.
  if (bins_.empty()) {
    QWidget::keyPressEvent(event);
    return;
  }
  const size_t last = bins_.size() - 1;
  switch (event->key()) {
    case Qt::Key_Left:
      // The index is unsigned, so it is tested before the subtraction.
      SetCurrent(current_ > 0 ? current_ - 1 : 0);
      break;
    case Qt::Key_Right:
      SetCurrent(std::min(current_ + 1, last));
      break;
    case Qt::Key_Home:
      SetCurrent(0);
      break;
    case Qt::Key_End:
      SetCurrent(last);
      break;
    default:
      // Other keys go to the base class, so that a parent can still act on them.
      QWidget::keyPressEvent(event);
  }
}

QSize ForecastHistogram::sizeHint() const {
  return {fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 8};
}

QSize ForecastHistogram::minimumSizeHint() const {
  return {fontMetrics().averageCharWidth() * 48, fontMetrics().height() * 6};
}

QRect ForecastHistogram::Plot() const {
  const int line = fontMetrics().height();
  const int margin = fontMetrics().averageCharWidth() * 2;
  return {margin, line / 2, width() - 2 * margin, height() - line * 2};
}

// Needs at least one bin, since it divides by their number. Both edges come from the same formula,
// so one bar's right is the next one's left and rounding leaves no gaps: a plot 100 wide with 3
// bins gives widths of 33, 33 and 34.
QRect ForecastHistogram::BarArea(size_t bin) const {
  const QRect plot = Plot();
  const auto count = static_cast<int>(bins_.size());
  const int left = plot.left() + plot.width() * static_cast<int>(bin) / count;
  const int right = plot.left() + plot.width() * (static_cast<int>(bin) + 1) / count;
  return {left, plot.top(), std::max(right - left, 1), plot.height()};
}

void ForecastHistogram::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette& colours = palette();
  const QRect plot = Plot();
  painter.fillRect(plot, colours.color(QPalette::Base));
  if (bins_.empty()) return;

  // The band shaded behind the bars.
  QColor band = colours.color(QPalette::Highlight);
  band.setAlpha(45);
  for (size_t i = 0; i < bins_.size(); ++i) {
    // A bin that merely touches the band is shaded, while its bar takes the highlight colour below
    // only if it lies wholly inside.
    if (bins_[i].ToMinutes >= forecast_.NotLessMinutes &&
        bins_[i].FromMinutes <= forecast_.NotMoreMinutes) {
      painter.fillRect(BarArea(i), band);
    }
  }
  for (size_t i = 0; i < bins_.size(); ++i) {
    // Skipped here because the minimum height of one pixel below would make an empty bin look as
    // if it held days.
    if (bins_[i].Days == 0) continue;
    const QRect area = BarArea(i);
    // Scaled to the tallest bar, rounding down: in an area 80 high, 5 days against a tallest of 20
    // give 20 pixels. A bin with few days still shows as one pixel.
    const int height = std::max(1, area.height() * bins_[i].Days / std::max(tallest_, 1));
    const bool inside = bins_[i].FromMinutes >= forecast_.NotLessMinutes &&
                        bins_[i].ToMinutes <= forecast_.NotMoreMinutes;
    const QColor fill = inside ? colours.color(QPalette::Highlight)
                               : colours.color(QPalette::Disabled, QPalette::WindowText);
    painter.fillRect(QRect(area.left() + 1, area.bottom() - height + 1, area.width() - 2, height),
                     fill);
  }
  painter.setPen(colours.color(QPalette::WindowText));
  painter.drawRect(plot);
  const int baseline = plot.bottom() + fontMetrics().height();
  painter.drawText(QPoint(plot.left(), baseline), DurationText(bins_.front().FromMinutes));
  const QString last = DurationText(bins_.back().ToMinutes);
  painter.drawText(QPoint(plot.right() - fontMetrics().horizontalAdvance(last), baseline), last);
  if (hasFocus() && current_ < bins_.size()) {
    painter.setPen(QPen(colours.color(QPalette::WindowText), 1, Qt::DotLine));
    // An outline drawn with a one-pixel pen comes out a pixel wider and higher than its rectangle,
    // so it is drawn in to stay within the bar's column.
    painter.drawRect(BarArea(current_).adjusted(0, 0, -1, -1));
  }
}

bool ForecastHistogram::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  for (size_t i = 0; i < bins_.size(); ++i) {
    // The area is the column's full height, so an empty or very low bar has its tooltip too. Given
    // to showText, it also makes the tooltip go away once the mouse leaves the column.
    const QRect area = BarArea(i);
    if (!area.contains(help->pos())) continue;
    const Bin& bin = bins_[i];
    QToolTip::showText(help->globalPos(), BinText(bin), this, area);
    return true;
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

}  // namespace norvane
