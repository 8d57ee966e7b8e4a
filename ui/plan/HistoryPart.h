#pragma once
// The Plan window's "History" part: the last 14 days as they ran on the drawn schedule's
// timeline, the events that did not open as drawn, and for the last 30 and 90 days how often the
// total met the band beside how often the forecast says it will; a "Save as..." of the file.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <string>

#include "Forecast.h"
#include "FormatSettings.h"
#include "HistoryContent.h"
#include "PlanTimeline.h"

namespace norvane {

class HistoryPart : public QGroupBox {
  Q_OBJECT

 public:
  // Where "Save as..." writes the file; an empty answer saves nothing.
  using AskTarget = std::function<QString()>;

  explicit HistoryPart(QWidget* parent = nullptr);

  void SetHistory(const HistoryContent& content, const std::string& path,
                  const FormatSettings& formats);
  void SetForecast(const Forecast& forecast);
  void SetAskTarget(AskTarget ask) { ask_ = std::move(ask); }

  QLabel* Note() const { return note_; }
  PlanTimeline* Timeline() const { return timeline_; }
  QTableWidget* NotAsDrawn() const { return notAsDrawn_; }
  QTableWidget* Shares() const { return shares_; }
  QPushButton* SaveAs() const { return saveAs_; }

 private:
  void ShowShares();
  void Save();

  QLabel* note_;
  PlanTimeline* timeline_;
  QTableWidget* notAsDrawn_;
  QTableWidget* shares_;
  QPushButton* saveAs_;
  HistoryContent content_;
  std::string path_;
  Forecast forecast_;
  AskTarget ask_;
};

}  // namespace norvane
