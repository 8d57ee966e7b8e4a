#pragma once
// TForm1, the program's one window: it owns the engine, mirrors its state into the controls that
// TForm1Design makes, and turns the controls' events into engine calls.
//
// How the program ends, one path for each way:
// - the close button: closeEvent asks FormClose, which saves the log, ends the kept plan and shows
//   a failure in the error box; the window then stays open, and every further close asks again;
// - a signal, or the application told to quit (ProgramEnd): FormEnd keeps the plan and saves the
//   log where no one may be there to answer a box, then the window closes without asking;
// - the desktop session asks for its data (ProgramEnd): SaveLogUnattended saves the log the same
//   way and the program goes on, since the session may still cancel the logout.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "DaysWindow.h"
#include "Dialogs.h"
#include "Edition.h"
#include "Engine.h"
#include "EventCycle.h"
#include "LabelAnnouncer.h"
#include "PlanWindow.h"
#include "SettingsMirror.h"
#include "StartupPlaces.h"
#include "TForm1Design.h"
#include "WindowSight.h"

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

class TForm1 : public QWidget, public TForm1Design, private ScheduleView, private DaysModel {
  Q_OBJECT

 public:
  TForm1(WindowServices services, const Edition& edition, StartupPlaces places,
         QWidget* parent = nullptr);

  Engine& engine() { return engine_; }
  // The start-up took up the plan that the program's last run left.
  bool Resumed() const { return resumed_; }
  // The close save is done: the program ends.
  bool Ended() const { return ended_; }

  // Runs the start-up without showing the window, which stays hidden when the start-up takes up a
  // plan; startedUnseen tells which.
  void StartUnseen();

  // Handlers, named after their control and event.
  void FormShow();
  bool FormClose();
  void FormEnd();
  void SaveLogUnattended();
  void MaskEditChange();
  void Button1Click();
  void Button2Click();
  void Button4Click();
  void Button5Click();
  void Button3Click();
  void Timer2Timer();
  void Timer3Timer();
  void CheckBox2Click();
  void Edit1Change();
  void Edit3Change();

  // The skip and the pause, from the Days window, the notification area or a later copy's command
  // line; a failure (a pause that has passed) is said in the error box. Each change is told by
  // scheduleStateChanged.
  void SkipNextRun(bool skip) override;
  void PauseUntil(DateTimeValue until) override;
  void GoOnNow() override;
  bool SkipsNextRun() const override { return engine_.Times.SkipNextRun; }
  std::optional<DateTimeValue> PausedUntil() const override;
  // What --status prints, and the Days window's line on when the schedule runs next.
  std::string StatusText() const;
  // The next action as the window shows it, with the skip and the pause while they hold: what the
  // notification area's icon says.
  QString ScheduleTip() const;
  std::string NextRunText() const override;

  // The Plan window, opened from the "Timers" group's menu and with Ctrl+P; one at a time.
  void OpenPlan();
  PlanWindow* Plan() const { return plan_; }
  QMenu* TimersMenu() const { return timersMenu_; }
  // The Days window, opened from the same menu, the notification area's and with Ctrl+D; one at a
  // time.
  void OpenDays();
  DaysWindow* Days() const { return days_; }

 signals:
  // The "Next action" label's new text, for the notification area's icon.
  void nextActionShown(const QString& text);
  // The skip, the pause or the next event changed.
  void scheduleStateChanged();
  // The start-up of StartUnseen is over; the window is still hidden if it took up a plan.
  void startedUnseen(bool resumed);
  // An event's file could not be opened while the window was hidden: what to tell of it.
  void openFailedUnseen(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void ConnectHandlers();

  void ShowSettings(const ScheduleSettings& settings) override;
  void ShowNextAction(const std::string& text) override;
  void ShowCountdown(const std::string& text) override;
  void ShowLogSaveFailure(const std::optional<std::string>& failure) override;
  void ShowScheduledFileMissing(ScheduledFile file,
                                const std::optional<std::string>& reason) override;
  void ShowOpenFailure(const std::string& path, const std::string& reason) override;
  // A warning sign in a path field, its reason in the tooltip, or none; the field keeps its place
  // and its text.
  void MarkPathField(QLineEdit* field, const std::optional<std::string>& problem);
  // The field's tooltip: its whole path, which the narrow field cuts, and what is wrong with it.
  void ShowPathTip(QLineEdit* field);

  // A file picked for a path field: a cancelled pick changes nothing, a path the settings file
  // cannot keep is refused, and `first` runs before the field and the setting take it, a failure
  // in it leaving both as they were.
  void TakePickedFile(QLineEdit* field, const QString& file,
                      const std::function<void(const std::string&)>& first = {});

  // Runs a handler body; our failures end it in the error box and the program carries on idle.
  template <class Handler>
  bool Guarded(Handler&& handler);

  ScheduleSettings ShownSettings() const;
  // The days as the Days window shows them, which Save puts into the engine; a change waits for
  // that Save, as a typed time does.
  DaysSettings ShownDays() const override { return shownDays_; }
  void ChangeDays(const DaysSettings& days) override;
  // The sun's settings as the Days window shows them, which Save puts into the engine likewise.
  SunFields ShownSun() const override { return shownSun_; }
  void ChangeSun(const SunFields& sun) override;
  SunWindows ShownSunWindows(DateTimeValue day) const override;
  // Shows a window of its own beside this one, made by `make` while none is open.
  template <class Window, class Make>
  void OpenBeside(QPointer<Window>& window, Make make);
  QString ExecutableFolder() const;
  std::string SettingsPath() const;

  WindowServices services_;
  StartupPlaces places_;
  Engine engine_;
  EventCycle cycle_;
  SettingsMirror mirror_{};
  bool shown_ = false;
  // ShowSettings has filled the controls during this start-up.
  bool settingsShown_ = false;
  // The close save is done: the window closes without asking again.
  bool ended_ = false;
  bool resumed_ = false;
  // The warning signs in the path fields: the log's while the saves after events fail, the start
  // and finish file's while Run found them missing.
  std::map<QLineEdit*, QAction*> warnings_;
  QAction* planAction_ = nullptr;
  QMenu* timersMenu_ = nullptr;
  QPointer<PlanWindow> plan_;
  QPointer<DaysWindow> days_;
  DaysSettings shownDays_;
  SunFields shownSun_;
  // A member, not a child: it goes before the window, whose own end hides it.
  std::optional<WindowSight> sight_;
  // The countdown changes every second; a screen reader hears it once a minute.
  std::optional<ThrottledAnnouncer> countdownAnnouncer_;
};

}  // namespace norvane
