#pragma once
// The log box: shows the lines the log gains, gathered so that a burst of them is laid out once,
// and gives back the text the user typed into it.

#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>
#include <span>
#include <string>
#include <vector>

namespace norvane {

class LogBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit LogBox(QWidget* parent = nullptr);

  // Shows the lines at the next turn of the event loop, after the ones still on their way.
  void AppendLines(std::span<const std::string> lines);
  // The box's text line by line, the lines still on their way included.
  std::vector<std::string> Lines();

 signals:
  // The user changed the text; the box's own appending does not count.
  void edited();

 private:
  void ShowPendingLines();

  bool appending_ = false;
  QStringList pending_;
  // Running for a display frame after the box last showed new lines at once.
  QTimer frame_;
};

}  // namespace norvane
