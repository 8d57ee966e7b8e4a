#pragma once
// The forecast's days by their total running time: bars in bins of whole minutes, those inside
// the band apart from those below and above it, the band itself shaded. Each bar says in a
// tooltip how many days it holds; from the keyboard the arrow keys walk a current bar, whose
// figures are given as text for the window to show and screen readers to read.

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
  // The current bar's figures in words; empty when there is no forecast.
  QString CurrentText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void currentChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The current bar is outlined while the histogram has the focus.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QRect Plot() const;
  QRect BarArea(size_t bin) const;
  QString BinText(const Bin& bin) const;
  void SetCurrent(size_t bin);

  Forecast forecast_;
  std::vector<Bin> bins_;
  int tallest_ = 0;
  size_t current_ = 0;
};

}  // namespace norvane
