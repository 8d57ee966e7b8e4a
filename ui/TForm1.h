#pragma once
// TForm1, the program's one window: it owns the engine, mirrors its state into the controls and
// turns the controls' events into engine calls.

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QWidget>

#include "Dialogs.h"
#include "Engine.h"
#include "Startup.h"

namespace norvane {

struct WindowServices {
  Clock& clock;
  Random& random;
  Dialogs& dialogs;
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  TForm1(WindowServices services, StartupPlaces places, QWidget* parent = nullptr);

  Engine& engine() { return engine_; }

  // The first-show sequence and the close handler; Qt's show and close events call them.
  void FormShow();
  bool FormClose();

  QGroupBox* GroupBox4;
  QPlainTextEdit* Memo1;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Runs a handler body; our failures end it in the error box and the program carries on idle.
  template <class Handler>
  bool Guarded(Handler&& handler);

  void ShowAppendedLines(std::span<const std::string> lines);
  void TakeEditedLog();

  WindowServices services_;
  StartupPlaces places_;
  Engine engine_;
  bool shown_ = false;
  bool appendingLog_ = false;
};

}  // namespace norvane
