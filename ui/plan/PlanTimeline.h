#pragma once
// The Plan window's picture of the schedule: one 24-hour row for each day that holds a drawn
// event, the windows of the clock shaded, each run a bar with its length, each moment a mark with
// its time. Every mark says in a tooltip what it stands for.

#include <QPainter>
#include <QWidget>
#include <utility>
#include <vector>

#include "FormatSettings.h"
#include "PlanContent.h"

namespace norvane {

class PlanTimeline : public QWidget {
  Q_OBJECT

 public:
  explicit PlanTimeline(QWidget* parent = nullptr);

  void SetContent(const PlanContent& content, const FormatSettings& formats);

  // Where each event's mark stands, what its tooltip says, and how it is drawn: its line and the
  // time and state written beside it.
  struct Mark {
    EventKind Kind;
    QRect Area;
    QString Tip;
    QString Label;
    Qt::PenStyle Line;
    bool Next;
  };
  std::vector<Mark> Marks() const;

  // The day's sunrise and sunset on each row while a range moves with the sun: a short line across
  // the row's edges, and its tooltip.
  struct SunMark {
    QRect Area;
    QString Tip;
  };
  std::vector<SunMark> SunMarks() const;

  // The hour marks' labels under the first row, as many as stand apart, and where each stands.
  struct HourLabel {
    int Hour;
    QString Text;
    QRect Area;
  };
  std::vector<HourLabel> HourLabels() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PaintWindows(QPainter& painter, const QRect& axis, size_t row) const;
  void PaintSun(QPainter& painter) const;
  void PaintHours(QPainter& painter, const QRect& axis) const;
  void PaintRuns(QPainter& painter, const QRect& axis, DateTimeValue day) const;
  void PaintMarks(QPainter& painter) const;
  void DrawCentred(QPainter& painter, int x, int baseline, const QString& text) const;
  // Where DrawCentred puts the text across the widget: its left and its width.
  std::pair<int, int> CentredSpan(int x, const QString& text) const;
  int RowHeight() const;
  // The x of a time of day on the axis.
  int XOf(DateTimeValue timeOfDay) const;
  QRect Axis(size_t row) const;

  PlanContent content_;
  FormatSettings formats_;
};

}  // namespace norvane
