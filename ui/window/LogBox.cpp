#include "LogBox.h"

namespace norvane {
namespace {

// A display frame at sixty frames a second.
constexpr int FrameMilliseconds = 16;

}  // namespace

LogBox::LogBox(QWidget* parent) : QPlainTextEdit(parent) {
  frame_.setSingleShot(true);
  frame_.setInterval(FrameMilliseconds);
  connect(&frame_, &QTimer::timeout, this, [this] { setUpdatesEnabled(true); });
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!appending_) emit edited();
  });
}

// The lines are in the log at once; the box takes them all in one append at the next turn of the
// event loop, before anyone can see it, since laying the box out again per line is what a long
// log's cost would be.
void LogBox::AppendLines(std::span<const std::string> lines) {
  for (const auto& line : lines) pending_ << QString::fromStdString(line);
  if (pending_.size() == static_cast<qsizetype>(lines.size())) {
    QTimer::singleShot(0, this, [this] { ShowPendingLines(); });
  }
}

void LogBox::ShowPendingLines() {
  if (pending_.isEmpty()) return;
  appending_ = true;
  // Lines after a quiet spell show at once. Lines that follow within the same display frame are
  // appended with the box's updates off, so that the box is laid out for the screen once when
  // the frame ends and not once a turn: a burst of lines then costs less than half the time (the
  // long-log benchmark).
  const bool withinFrame = frame_.isActive();
  if (withinFrame) setUpdatesEnabled(false);
  appendPlainText(pending_.join(u'\n'));
  // A box that gains lines while hidden is shown at its text cursor, which the lines carry to the
  // end of the last one, and so scrolled to the lines' ends. At the start of the last line, the
  // newest lines show from their start; no one types into a box that cannot be seen.
  if (!isVisible()) {
    moveCursor(QTextCursor::End);
    moveCursor(QTextCursor::StartOfBlock);
  }
  if (!withinFrame) frame_.start();
  appending_ = false;
  pending_.clear();
}

// Lines still on their way join the text first, so that none is lost to a typed change.
std::vector<std::string> LogBox::Lines() {
  ShowPendingLines();
  const QString text = toPlainText();
  std::vector<std::string> lines;
  if (!text.isEmpty()) {
    for (const auto& line : text.split(u'\n')) lines.push_back(line.toStdString());
  }
  return lines;
}

}  // namespace norvane
