#pragma once
// The Plan window: the drawn schedule on a timeline with its figures, and a forecast of how often
// the settings the main window shows meet their band. One at a time, beside the main window; it
// follows the cycle as events come and the fields as they change, and costs nothing once closed.

#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "Engine.h"
#include "ForecastHistogram.h"
#include "HistoryPart.h"
#include "PlanTimeline.h"

namespace norvane {

class PlanWindow : public QWidget {
  Q_OBJECT

 public:
  // The settings as the main window shows them; throws UserError for a field that is no time.
  using ShownSettings = std::function<ScheduleSettings()>;

  PlanWindow(const Engine& engine, ShownSettings shown, QWidget* parent = nullptr);

  // A Run or an event moved the schedule on.
  void ScheduleChanged();
  // A field of the main window changed: the forecast follows once typing pauses.
  void FieldsChanged();
  void SetTypingPause(std::chrono::milliseconds pause) { pause_.setInterval(pause); }
  // Its contents whole, within the screen.
  QSize sizeHint() const override;
  // As narrow as its contents go without scrolling sideways.
  QSize minimumSizeHint() const override;

  PlanTimeline* Timeline() const { return timeline_; }
  QLabel* Summary() const { return summary_; }
  QTableWidget* Events() const { return events_; }
  ForecastHistogram* Histogram() const { return histogram_; }
  // The histogram's current bar in words.
  QLabel* BarText() const { return barText_; }
  QLabel* ForecastText() const { return forecastText_; }
  QTableWidget* Spread() const { return spread_; }
  // The coming days, each scheduled, left out or paused.
  QTableWidget* ComingDays() const { return comingDays_; }
  QLabel* DaysCounted() const { return daysCounted_; }
  HistoryPart* History() const { return history_; }

  // Each forecast draws from this seed, so that the figures stay put while the settings do.
  static constexpr std::uint64_t ForecastSeed = 20261226;

 private:
  void ShowSchedule();
  void ShowForecast();
  void ShowComingDays(const PlanContent& plan);
  QString Time(DateTimeValue value) const;

  const Engine& engine_;
  ShownSettings shown_;
  QTimer pause_;
  PlanTimeline* timeline_;
  QLabel* summary_;
  QTableWidget* events_;
  ForecastHistogram* histogram_;
  QLabel* barText_;
  QLabel* forecastText_;
  QTableWidget* spread_;
  QTableWidget* comingDays_;
  QLabel* daysCounted_;
  HistoryPart* history_;
};

}  // namespace norvane
