#pragma once
// Whether anyone can see a window: shown and not minimised. What it shows once a second need not
// be counted while no one can; told as the window leaves the screen, and as it comes back once the
// show is delivered, so that a box the news brings stands over the window.

#include <QObject>
#include <QWidget>
#include <functional>

namespace norvane {

class WindowSight final : public QObject {
  Q_OBJECT

 public:
  // Tells `changed` at once whether the window is seen now, and then each change.
  WindowSight(QWidget& window, std::function<void(bool seen)> changed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Seen() const;

  QWidget& window_;
  std::function<void(bool seen)> changed_;
  bool seen_;
};

}  // namespace norvane
