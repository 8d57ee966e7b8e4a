#include "PlanTimeline.h"

#include <QDate>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "AccessibleRole.h"
#include "ColourContrast.h"
#include "PlanWords.h"
#include "TimeText.h"

namespace norvane {
namespace {

// The two ranges in two colours that stay apart on light and dark faces alike.
QColor RangeColour(size_t run, bool off, const QPalette& palette) {
  if (off) return palette.color(QPalette::Disabled, QPalette::WindowText);
  return run == 0 ? QColor(0x1f, 0x77, 0xd4) : QColor(0xe0, 0x7b, 0x00);
}

QString DayTitle(DateTimeValue day) {
  const CivilDate date = DecodeDateTime(day).Date;
  return QLocale().toString(QDate(date.Year, date.Month, date.Day), QLocale::LongFormat);
}

}  // namespace

PlanTimeline::PlanTimeline(QWidget* parent) : QWidget(parent) {
  GiveAccessibleRole<PlanTimeline, QAccessible::Chart>();
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setFocusPolicy(Qt::NoFocus);
}

void PlanTimeline::SetContent(const PlanContent& content, const FormatSettings& formats) {
  content_ = content;
  formats_ = formats;
  updateGeometry();
  update();
}

// A row: the day's title, the starts' times, the axis two lines high, the hours, the finishes'
// times.
int PlanTimeline::RowHeight() const { return fontMetrics().height() * 6 + 4; }

QSize PlanTimeline::sizeHint() const {
  const int rows = static_cast<int>(std::max<size_t>(content_.Days.size(), 1));
  return {fontMetrics().averageCharWidth() * 90, rows * RowHeight()};
}

QSize PlanTimeline::minimumSizeHint() const {
  const int rows = static_cast<int>(std::max<size_t>(content_.Days.size(), 1));
  return {fontMetrics().averageCharWidth() * 48, rows * RowHeight()};
}

QRect PlanTimeline::Axis(size_t row) const {
  const int line = fontMetrics().height();
  const int margin = fontMetrics().averageCharWidth() * 2;
  return {margin, static_cast<int>(row) * RowHeight() + line * 2, width() - 2 * margin, line * 2};
}

int PlanTimeline::XOf(DateTimeValue timeOfDay) const {
  const QRect axis = Axis(0);
  return axis.left() + static_cast<int>(std::lround(timeOfDay * axis.width()));
}

std::vector<PlanTimeline::Mark> PlanTimeline::Marks() const {
  std::vector<Mark> marks;
  const int half = std::max(fontMetrics().averageCharWidth(), 4);
  for (const PlannedEvent& event : content_.Events) {
    const auto day = std::find(content_.Days.begin(), content_.Days.end(), DatePart(event.Moment));
    const QRect axis = Axis(static_cast<size_t>(day - content_.Days.begin()));
    const int x = XOf(TimeOfDay(event.Moment));
    QString tip = EventName(event.Kind) + QStringLiteral(" at ") +
                  QString::fromStdString(DateTimeToText(event.Moment, formats_)) +
                  QStringLiteral(": ") + OutcomeText(event);
    if (event.Drawn != event.Moment) {
      tip += QStringLiteral(" (drawn at ") +
             QString::fromStdString(TimeToText(TimeOfDay(event.Drawn), formats_)) +
             QStringLiteral(", moved by the correction)");
    }
    QString label = QString::fromStdString(TimeToText(TimeOfDay(event.Moment), formats_));
    if (event.Outcome != EventOutcome::Pending) label += QStringLiteral(" ") + OutcomeText(event);
    const Qt::PenStyle line = event.Failed                             ? Qt::DotLine
                              : event.Outcome == EventOutcome::Skipped ? Qt::DashLine
                                                                       : Qt::SolidLine;
    marks.push_back({event.Kind, QRect(x - half, axis.top(), 2 * half, axis.height()), tip, label,
                     line, event.Next});
  }
  return marks;
}

// Centred on x where the widget has room, else against its edge.
std::pair<int, int> PlanTimeline::CentredSpan(int x, const QString& text) const {
  const int width = fontMetrics().horizontalAdvance(text);
  return {std::clamp(x - width / 2, 0, std::max(this->width() - width, 0)), width};
}

void PlanTimeline::DrawCentred(QPainter& painter, int x, int baseline, const QString& text) const {
  painter.drawText(QPoint(CentredSpan(x, text).first, baseline), text);
}

// The windows, a band each in its range's colour, starts above finishes; a window that goes past
// midnight goes on at the row's left. A range that moves with the sun has the row's day's windows.
void PlanTimeline::PaintWindows(QPainter& painter, const QRect& axis, size_t row) const {
  const std::array<ClockWindow, 4>& windows =
      row < content_.Sun.size() ? content_.Sun[row].Windows : content_.Windows;
  for (const ClockWindow& window : windows) {
    QColor fill = RangeColour(RunOf(window.Kind), window.Off, palette());
    fill.setAlpha(window.Off ? 40 : 70);
    const DateTimeValue from = TimeOfDay(window.From);
    const DateTimeValue to = from + std::min(window.To - window.From, 1.0);
    const int half = axis.height() / 2;
    const int top = IsStart(window.Kind) ? axis.top() : axis.top() + half;
    painter.fillRect(QRect(QPoint(XOf(from), top), QPoint(XOf(std::min(to, 1.0)), top + half - 1)),
                     fill);
    if (to > 1) {
      painter.fillRect(QRect(QPoint(XOf(0), top), QPoint(XOf(to - 1), top + half - 1)), fill);
    }
  }
}

// The labels at their hours' marks, each hour or every few: the fewest that leave a blank between
// any two, the labels at the ends too, which stand against the widget's edges.
std::vector<PlanTimeline::HourLabel> PlanTimeline::HourLabels() const {
  const QFontMetrics metrics = fontMetrics();
  const int top = Axis(0).bottom() + 1;
  std::vector<HourLabel> labels;
  for (const int step : {1, 2, 3, 4, 6, 12, 24}) {
    labels.clear();
    for (int hour = 0; hour <= 24; hour += step) {
      const QString text =
          QString::fromStdString(FormatDateTime(PatternHourMinute, hour / 24.0, formats_));
      const auto [left, width] = CentredSpan(XOf(hour / 24.0), text);
      labels.push_back({hour, text, QRect(left, top, width, metrics.height())});
    }
    const auto crowded = [&](const HourLabel& a, const HourLabel& b) {
      return a.Area.right() + metrics.averageCharWidth() >= b.Area.left();
    };
    if (std::adjacent_find(labels.begin(), labels.end(), crowded) == labels.end()) break;
  }
  return labels;
}

void PlanTimeline::PaintHours(QPainter& painter, const QRect& axis) const {
  const QFontMetrics metrics = fontMetrics();
  for (const HourLabel& label : HourLabels()) {
    const int x = XOf(label.Hour / 24.0);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(x, axis.top(), x, axis.bottom());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPoint(label.Area.left(), axis.bottom() + metrics.height()), label.Text);
  }
}

// Each run a bar from its start to its finish, which may go on in the next day's row.
void PlanTimeline::PaintRuns(QPainter& painter, const QRect& axis, DateTimeValue day) const {
  const int line = fontMetrics().height();
  for (const PlannedRun& run : content_.Runs) {
    const DateTimeValue from = std::max(run.Start, day);
    const DateTimeValue to = std::min(run.Finish, day + 1);
    if (to <= from) continue;
    // A line high, so that its length is written inside it.
    const QRect bar(QPoint(XOf(from - day), axis.center().y() - line / 2),
                    QPoint(XOf(to - day), axis.center().y() + line / 2));
    const QColor fill = RangeColour(run.Range, false, palette());
    painter.fillRect(bar, fill);
    const QString length = DurationText(run.Minutes);
    if (fontMetrics().horizontalAdvance(length) + 4 < bar.width()) {
      // Black or white, whichever reads better on the bar's colour.
      const QColor white(Qt::white);
      const QColor black(Qt::black);
      painter.setPen(ContrastRatio(white, fill) >= ContrastRatio(black, fill) ? white : black);
      painter.drawText(bar, Qt::AlignCenter, length);
    }
  }
}

// The moments, marked by what became of them: starts' times above the axis, finishes' below its
// hours.
void PlanTimeline::PaintMarks(QPainter& painter) const {
  const QFontMetrics metrics = fontMetrics();
  for (const Mark& mark : Marks()) {
    const int x = mark.Area.center().x();
    QPen pen(palette().color(mark.Next ? QPalette::Highlight : QPalette::WindowText));
    pen.setWidth(mark.Next ? 3 : 2);
    pen.setStyle(mark.Line);
    painter.setPen(pen);
    painter.drawLine(x, mark.Area.top(), x, mark.Area.bottom());
    const bool start = IsStart(mark.Kind);
    painter.setPen(palette().color(QPalette::WindowText));
    DrawCentred(
        painter, x,
        start ? mark.Area.top() - metrics.descent() : mark.Area.bottom() + 2 * metrics.height(),
        mark.Label);
  }
}

void PlanTimeline::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics = fontMetrics();
  const std::vector<DateTimeValue> days =
      content_.Days.empty() ? std::vector<DateTimeValue>{0} : content_.Days;
  for (size_t row = 0; row < days.size(); ++row) {
    const QRect axis = Axis(row);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPoint(axis.left(), axis.top() - metrics.height() - metrics.descent()),
                     DayTitle(days[row]));
    painter.fillRect(axis, palette().color(QPalette::Base));
    PaintWindows(painter, axis, row);
    PaintHours(painter, axis);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(axis);
    PaintRuns(painter, axis, days[row]);
  }
  PaintSun(painter);
  PaintMarks(painter);
}

// A sunrise or sunset that falls on the row's own day; one past its midnight, near the polar
// circles, belongs to no row.
std::vector<PlanTimeline::SunMark> PlanTimeline::SunMarks() const {
  std::vector<SunMark> marks;
  const int reach = std::max(fontMetrics().height() / 3, 3);
  for (size_t row = 0; row < content_.Sun.size() && row < content_.Days.size(); ++row) {
    const DaySun& sun = content_.Sun[row];
    const QRect axis = Axis(row);
    for (const auto& [moment, name] : {std::pair{sun.Sunrise, QStringLiteral("Sunrise")},
                                       std::pair{sun.Sunset, QStringLiteral("Sunset")}}) {
      if (!moment || DatePart(*moment) != content_.Days[row]) continue;
      const int x = XOf(TimeOfDay(*moment));
      marks.push_back(
          {QRect(x - reach, axis.top() - reach, 2 * reach + 1, axis.height() + 2 * reach),
           name + QStringLiteral(" at ") +
               QString::fromStdString(TimeToText(TimeOfDay(*moment), formats_))});
    }
  }
  return marks;
}

// In the colour of a low sun, thin and dotted, so that no event's mark is taken for one.
void PlanTimeline::PaintSun(QPainter& painter) const {
  QPen pen(QColor(0x8a, 0x7a, 0x00));
  pen.setWidth(2);
  pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  for (const SunMark& mark : SunMarks()) {
    const int x = mark.Area.center().x();
    painter.drawLine(x, mark.Area.top(), x, mark.Area.bottom());
  }
}

bool PlanTimeline::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  for (const Mark& mark : Marks()) {
    if (mark.Area.contains(help->pos())) {
      QToolTip::showText(help->globalPos(), mark.Tip, this, mark.Area);
      return true;
    }
  }
  for (const SunMark& mark : SunMarks()) {
    if (mark.Area.contains(help->pos())) {
      QToolTip::showText(help->globalPos(), mark.Tip, this, mark.Area);
      return true;
    }
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

}  // namespace norvane
