#pragma once
// The forecast's days by their total running time: bars in bins of whole minutes, those inside
// the band apart from those below and above it, the band itself shaded. Each bar says in a
// tooltip how many days it holds.

#include <QWidget>
#include <vector>

#include "Forecast.h"

namespace norvane {

class ForecastHistogram : public QWidget {
  Q_OBJECT

 public:
  explicit ForecastHistogram(QWidget* parent = nullptr);

  void SetForecast(const Forecast& forecast);

  struct Bin {
    std::int64_t FromMinutes;
    std::int64_t ToMinutes;  // the last minute the bin holds
    int Days;
  };
  // The bins drawn, left to right.
  const std::vector<Bin>& Bins() const { return bins_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect Plot() const;
  QRect BarArea(size_t bin) const;

  Forecast forecast_;
  std::vector<Bin> bins_;
  int tallest_ = 0;
};

}  // namespace norvane
