#pragma once
// TForm1, the program's one window: it owns the engine, mirrors its state into the controls and
// turns the controls' events into engine calls.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>

#include "Dialogs.h"
#include "Edition.h"
#include "Engine.h"
#include "EventCycle.h"
#include "Startup.h"
#include "TimeField.h"
#include "WordWrapCheckBox.h"

namespace norvane {

struct WindowServices {
  Clock& clock;
  Random& random;
  Dialogs& dialogs;
  FileOpener& opener;
  // Timer2 drives the events, Timer3 the countdown.
  Timer& eventTimer;
  Timer& countdownTimer;
};

class TForm1 : public QWidget, private ScheduleView {
  Q_OBJECT

 public:
  TForm1(WindowServices services, const Edition& edition, std::string executablePath,
         QWidget* parent = nullptr);

  Engine& engine() { return engine_; }

  // Handlers, named after their control and event.
  void FormShow();
  bool FormClose();
  // The program ends other than by the close button: the close save, unless the window has
  // closed already, after which the window closes without asking.
  void FormEnd();
  // The close save where no one may be there to answer a box: a failure goes to standard error.
  void SaveLogUnattended();
  void ShowSettings(const ScheduleSettings& settings);
  void MaskEditChange();
  void Button1Click();
  void Button2Click();
  void Button4Click();
  void Button5Click();
  void Button3Click();
  void Timer2Timer();
  void Timer3Timer();
  void CheckBox2Click();
  void ComboBox1Change();
  void Edit1Change();
  void Edit3Change();

  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* Button1;
  QLabel* Label13;
  QLineEdit* Edit3;
  QPushButton* Button5;
  QGroupBox* GroupBox1;
  QLabel* Label2;
  QLabel* Label4;
  QLabel* Label3;
  QLabel* Label5;
  QGroupBox* GroupBox2;
  QCheckBox* CheckBox2;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label9;
  QLabel* Label8;
  QGroupBox* GroupBox3;
  QLabel* Label10;
  QLabel* Label11;
  WordWrapCheckBox* CheckBox1;
  QPushButton* Button2;
  QPushButton* Button3;
  QGroupBox* GroupBox5;
  QLabel* Label14;
  QLabel* Label15;
  QLabel* Label16;
  QLabel* Label17;
  QGroupBox* GroupBox4;
  QLabel* Label12;
  QLineEdit* Edit2;
  QPushButton* Button4;
  QLabel* Label18;
  QComboBox* ComboBox1;
  QPlainTextEdit* Memo1;
  // MaskEdit1 to MaskEdit10.
  std::array<TimeField*, 10> MaskEdits{};

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void CreateFileControls();
  void CreateRangeGroups();
  void CreateTotalGroup();
  void CreateTimersAndLog();
  void SetTabOrder();
  void KeepDesignSize();
  void CentreFrame();

  void ShowNextAction(const std::string& text) override;
  void ShowCountdown(const std::string& text) override;

  // Runs a handler body; our failures end it in the error box and the program carries on idle.
  template <class Handler>
  bool Guarded(Handler&& handler);

  ScheduleSettings ShownSettings() const;
  QString ExecutableFolder() const;
  std::string SettingsPath() const;
  void ShowAppendedLines(std::span<const std::string> lines);
  void ShowPendingLogLines();
  void TakeEditedLog();

  WindowServices services_;
  StartupPlaces places_;
  Engine engine_;
  EventCycle cycle_;
  bool shown_ = false;
  // ShowSettings has filled the controls during this start-up.
  bool settingsShown_ = false;
  // Where the window was last placed, and whether the user has moved it since.
  QPoint placed_;
  bool userPlaced_ = false;
  // The close save is done: the window closes without asking again.
  bool ended_ = false;
  bool appendingLog_ = false;
  // Lines in the log that the box has still to show.
  QStringList pendingLogLines_;
  // Running for a display frame after the box last showed new lines at once.
  QTimer logBoxFrame_;
};

}  // namespace norvane
