#include "TForm1.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QShowEvent>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "AccessibleRole.h"
#include "CycleDays.h"
#include "DaysSettings.h"
#include "LocaleFormats.h"
#include "Settings.h"
#include "SettingsFileSave.h"
#include "SettingsMirror.h"
#include "Startup.h"
#include "SunRanges.h"
#include "TimeText.h"
#include "UserError.h"
#include "WarningSign.h"
#include "WindowPlacement.h"

namespace norvane {

TForm1::TForm1(WindowServices services, const Edition& edition, StartupPlaces places,
               QWidget* parent)
    : QWidget(parent, WindowFlags),
      services_(services),
      places_(std::move(places)),
      engine_(EnginePorts{services.clock, services.random}),
      cycle_(engine_, services.eventTimer, services.countdownTimer, services.opener, *this) {
  engine_.Edition = edition;
  engine_.ProgramFolder = ExecutableFolder().toStdString();
  engine_.PlanPath = places_.PlanPath;
  GiveAccessibleRole<TForm1, QAccessible::Window>();
  SetupUi(*this, QString::fromStdString(edition.Caption));
  countdownAnnouncer_.emplace(*Label17, services.clock, std::chrono::minutes(1));
  mirror_ = MirrorOf(*this);
  new WindowPlacement(*this, ClientSize);
  ConnectHandlers();
}

void TForm1::ConnectHandlers() {
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  connect(Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
  connect(Edit2, &QLineEdit::textChanged, this, [this] { ShowPathTip(Edit2); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
  for (TimeField* field : MaskEdits) {
    connect(field, &TimeField::changed, this, [this] { MaskEditChange(); });
    connect(field, &TimeField::refused, this,
            [this](const QString& message) { services_.dialogs.ShowError(message); });
  }
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  // Only what the user changes is taken; what ShowSettings shows is no change of the user's.
  mirror_.TakeAtOnce(engine_.Settings, *this);
  // Text typed into the log box is part of the log and of the saved file.
  connect(Memo1, &LogBox::edited, this, [this] { engine_.Log.ReplaceLines(Memo1->Lines()); });

  planAction_ = new QAction(QStringLiteral("Plan..."), this);
  planAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  addAction(planAction_);
  connect(planAction_, &QAction::triggered, this, [this] { OpenPlan(); });
  auto* daysAction = new QAction(QStringLiteral("Days..."), this);
  daysAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  addAction(daysAction);
  connect(daysAction, &QAction::triggered, this, [this] { OpenDays(); });
  connect(this, &TForm1::scheduleStateChanged, this, [this] {
    if (days_) days_->StateChanged();
  });
  timersMenu_ = new QMenu(this);
  timersMenu_->addAction(planAction_);
  timersMenu_->addAction(daysAction);
  GroupBox5->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(GroupBox5, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { timersMenu_->popup(GroupBox5->mapToGlobal(at)); });
  // The forecast follows the flags as it follows the time fields.
  for (QCheckBox* box : std::initializer_list<QCheckBox*>{CheckBox1, CheckBox2}) {
    connect(box, &QCheckBox::toggled, this, [this] {
      if (plan_) plan_->FieldsChanged();
    });
  }

  services_.eventTimer.SetTickHandler([this] { Timer2Timer(); });
  services_.countdownTimer.SetTickHandler([this] { Timer3Timer(); });
  // What the countdown shows once a second wakes no one while the window cannot be seen.
  sight_.emplace(*this, [this](bool seen) { Guarded([&] { cycle_.SetCountdownSeen(seen); }); });
  engine_.Log.SetAppendObserver(
      [this](std::span<const std::string> lines) { Memo1->AppendLines(lines); });
}

template <class Handler>
bool TForm1::Guarded(Handler&& handler) {
  try {
    handler();
    return true;
  } catch (const UserError& error) {
    services_.dialogs.ShowError(QString::fromStdString(error.what()));
    return false;
  }
}

QString TForm1::ExecutableFolder() const {
  return QDir::toNativeSeparators(
      QFileInfo(QString::fromStdString(places_.ExecutablePath)).absolutePath());
}

std::string TForm1::SettingsPath() const { return places_.SettingsPath; }

void TForm1::FormShow() {
  settingsShown_ = false;
  std::optional<std::string> notice;
  const bool finished = Guarded(
      [&] { notice = RunStartupSequence(engine_, FormatsFromLocale(QLocale()), places_, *this); });
  // The log the start-up settled on, which may not be the one the settings named, nor one the
  // window's design shows.
  Edit2->setText(QString::fromStdString(engine_.Settings.PathLogFile));
  Edit2->setCursorPosition(0);
  // The start-up stopped before the settings reached the controls, which keep their design: Run
  // then works from what the window shows, not from a record read or written only in part, and
  // Save tells from it which of the fields the read never came to the user has changed.
  if (!settingsShown_) engine_.Settings = engine_.SettingsFile.Read = ShownSettings();
  // What Save finds still shown in a field the user did not change: a time to the minute.
  engine_.SettingsFile.Shown = ShownSettings();
  shownDays_ = engine_.Days;
  shownSun_ = FieldsOf(engine_.Sun);
  if (!finished) return;
  resumed_ = cycle_.Resume();
  if (notice) services_.dialogs.ShowError(QString::fromStdString(*notice));
}

ScheduleSettings TForm1::ShownSettings() const { return mirror_.Shown(engine_.Formats); }

// Closed by the user's hand, the schedule ends with the program.
bool TForm1::FormClose() {
  return Guarded([this] {
    SaveLogOnClose(engine_);
    cycle_.EndPlan();
  });
}

// Ended by anything else, the schedule is kept for the next start to take up.
void TForm1::FormEnd() {
  if (ended_) return;
  cycle_.KeepPlan();
  SaveLogUnattended();
  ended_ = true;
}

void TForm1::SaveLogUnattended() {
  try {
    SaveLogOnClose(engine_);
  } catch (const UserError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::fflush(stderr);
  }
}

void TForm1::ShowSettings(const ScheduleSettings& settings) {
  settingsShown_ = true;
  mirror_.Show(settings, engine_.Formats);
}

void TForm1::MaskEditChange() {
  Button3->setEnabled(false);
  if (plan_) plan_->FieldsChanged();
  // A moving range's windows there are the fields' times moved.
  if (days_) days_->Sun()->ShowDays();
}

void TForm1::ChangeDays(const DaysSettings& days) {
  shownDays_ = days;
  Button3->setEnabled(false);
}

void TForm1::ChangeSun(const SunFields& sun) {
  shownSun_ = sun;
  Button3->setEnabled(false);
}

SunWindows TForm1::ShownSunWindows(DateTimeValue day) const {
  // An engine of its own, so that the one running keeps its settings until Save.
  Engine saved(engine_.Ports);
  saved.Formats = engine_.Formats;
  saved.Settings = ShownSettings();
  saved.Sun = SunToSave(SunOfFields(shownSun_, engine_.Sun.ReferenceDay), engine_.Sun,
                        engine_.SettingsFile, saved.Settings, engine_.Ports.clock.Now());
  return SunWindowsOn(saved, day);
}

template <class Window, class Make>
void TForm1::OpenBeside(QPointer<Window>& window, Make make) {
  if (!window) {
    window = make();
    window->resize(window->sizeHint());
    PlaceBeside(*window, *this);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

void TForm1::OpenPlan() {
  OpenBeside(plan_, [this] {
    return new PlanWindow(
        engine_, [this] { return ShownSettings(); }, this);
  });
}

void TForm1::OpenDays() {
  OpenBeside(days_, [this] { return new DaysWindow(*this, services_.clock, this); });
}

void TForm1::Button2Click() {
  Guarded([this] {
    // Refused before any field is taken, so that nothing is written.
    RequireDaysInOrder(shownDays_);
    const SunSettings sun = SunOfFields(shownSun_, engine_.Sun.ReferenceDay);
    const QString empty = QStringLiteral("  ") + MaskEdits[0]->Separator() + QStringLiteral("  ");
    const auto anyEmpty = [&](std::span<const TimeBinding> range) {
      return std::any_of(range.begin(), range.end(),
                         [&](const TimeBinding& time) { return time.Shown->Text() == empty; });
    };
    const auto take = [this](std::span<const TimeBinding> range) {
      SettingsMirror::TakeAtSave(range, engine_.Settings, engine_.Formats);
    };
    if (anyEmpty(mirror_.FirstRange())) return;
    take(mirror_.FirstRange());
    mirror_.TakeAtSave(engine_.Settings);
    if (CheckBox2->isChecked()) {
      if (anyEmpty(mirror_.SecondRange())) {
        services_.dialogs.ShowMessage(
            QStringLiteral("Do not set the time ranges!\nUnchecking CheckBox or enter ranges."));
      } else {
        take(mirror_.SecondRange());
      }
    }
    take(mirror_.Total());
    // A Save that fails leaves the schedule on the days and the sun it had.
    const DaysSettings before = std::exchange(engine_.Days, shownDays_);
    const SunSettings sunBefore = std::exchange(engine_.Sun, sun);
    try {
      SaveSettingsFile(engine_, SettingsPath());
    } catch (const UserError&) {
      engine_.Days = before;
      engine_.Sun = sunBefore;
      throw;
    }

    Button3->setEnabled(true);
    cycle_.DaysChanged();
  });
  // The windows it shades are the saved ones.
  if (plan_) plan_->ScheduleChanged();
  // The next run follows the saved days.
  emit scheduleStateChanged();
}

void TForm1::Button1Click() {
  TakePickedFile(Edit1, services_.dialogs.PickFileToOpen(ExecutableFolder()));
}

void TForm1::Button5Click() {
  TakePickedFile(Edit3, services_.dialogs.PickFileToOpen(ExecutableFolder()));
}

void TForm1::Button4Click() {
  TakePickedFile(Edit2, services_.dialogs.PickFileToSave(ExecutableFolder()),
                 [this](const std::string& file) { engine_.Log.SaveLog(file); });
}

void TForm1::TakePickedFile(QLineEdit* field, const QString& file,
                            const std::function<void(const std::string&)>& first) {
  if (file.isEmpty()) return;
  Guarded([&] {
    RequireStorablePath(file.toStdString());
    if (first) first(file.toStdString());
    mirror_.TakePicked(field, file, engine_.Settings);
  });
}

void TForm1::Button3Click() {
  Guarded([this] { cycle_.Run(); });
}

void TForm1::SkipNextRun(bool skip) {
  Guarded([&] { cycle_.SetSkipNextRun(skip); });
  emit scheduleStateChanged();
}

void TForm1::PauseUntil(DateTimeValue until) {
  Guarded([&] { cycle_.PauseUntil(until); });
  emit scheduleStateChanged();
}

void TForm1::GoOnNow() {
  Guarded([&] { cycle_.GoOnNow(); });
  emit scheduleStateChanged();
}

// A pause whose moment has come is over, whether or not the cycle has passed an event since.
std::optional<DateTimeValue> TForm1::PausedUntil() const {
  if (!PausedAt(engine_.Times, services_.clock.Now())) return std::nullopt;
  return engine_.Times.PausedUntil;
}

std::string TForm1::StatusText() const {
  return norvane::StatusText(engine_, services_.clock.Now());
}

QString TForm1::ScheduleTip() const {
  const std::string held = HeldBackText(engine_, services_.clock.Now());
  return held.empty() ? Label15->text() : Label15->text() + u'\n' + QString::fromStdString(held);
}

std::string TForm1::NextRunText() const {
  return norvane::NextRunText(engine_, services_.clock.Now());
}

void TForm1::Timer2Timer() {
  Guarded([this] { cycle_.EventTimerTick(); });
}

void TForm1::Timer3Timer() {
  Guarded([this] { cycle_.CountdownTick(); });
}

// The two labels grow and shrink with their texts.
void TForm1::ShowNextAction(const std::string& text) {
  Label15->setText(QString::fromStdString(text));
  Label15->adjustSize();
  AnnounceNewText(*Label15);
  if (plan_) plan_->ScheduleChanged();
  emit nextActionShown(Label15->text());
  emit scheduleStateChanged();
}

void TForm1::ShowCountdown(const std::string& text) {
  Label17->setText(QString::fromStdString(text));
  Label17->adjustSize();
  countdownAnnouncer_->TextChanged();
}

// For as long as the saves after events fail.
void TForm1::ShowLogSaveFailure(const std::optional<std::string>& failure) {
  MarkPathField(Edit2, failure);
}

// Until the next Run finds the file, or the path is changed.
void TForm1::ShowScheduledFileMissing(ScheduledFile file,
                                      const std::optional<std::string>& reason) {
  MarkPathField(file == ScheduledFile::Start ? Edit1 : Edit3, reason);
}

// The window shows it in the log; hidden, it has no one to show it to.
void TForm1::ShowOpenFailure(const std::string& path, const std::string& reason) {
  if (isVisible()) return;
  emit openFailedUnseen(QStringLiteral("Cannot open file \"%1\": %2")
                            .arg(QString::fromStdString(path), QString::fromStdString(reason)));
}

void TForm1::MarkPathField(QLineEdit* field, const std::optional<std::string>& problem) {
  QAction*& warning = warnings_[field];
  if (!problem) {
    delete warning;
    warning = nullptr;
  } else {
    if (!warning) {
      warning = field->addAction(WarningSign(), QLineEdit::TrailingPosition);
      // Qt shows the sign without painting the field again: the text it now keeps clear of would
      // stay drawn beside and under the sign until something else repaints the field.
      field->update();
    }
    // Its text is what a screen reader names the sign's button by.
    warning->setText(QString::fromStdString(*problem));
    warning->setToolTip(QString::fromStdString(*problem));
  }
  ShowPathTip(field);
}

void TForm1::ShowPathTip(QLineEdit* field) {
  const QAction* warning = warnings_[field];
  field->setToolTip(warning ? field->text() + u'\n' + warning->toolTip() : field->text());
}

// A new path, typed, picked or shown, is no longer known to be missing; what the user types is
// taken by the settings mirror.
void TForm1::Edit1Change() { MarkPathField(Edit1, std::nullopt); }

void TForm1::Edit3Change() { MarkPathField(Edit3, std::nullopt); }

void TForm1::CheckBox2Click() {
  const bool on = CheckBox2->isChecked();
  const auto enable = [on](std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) control->setEnabled(on);
  };
  const auto enableFields = [on](std::span<const TimeBinding> range) {
    for (const TimeBinding& time : range) time.Shown->setEnabled(on);
  };
  enable({GroupBox2, Label6, Label7, Label8, Label9});
  enableFields(mirror_.SecondRange());
  enable({GroupBox3, Label10, Label11});
  enableFields(mirror_.Total());
  ShowCaptionColours();
}

void TForm1::StartUnseen() {
  shown_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FormShow();
        if (!resumed_) show();
        emit startedUnseen(resumed_);
      },
      Qt::QueuedConnection);
}

// The start-up runs once the window is on the screen, in its place, so that a box it shows stands
// over the window: the show event comes before the window system has shown anything.
void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  QMetaObject::invokeMethod(this, &TForm1::FormShow, Qt::QueuedConnection);
}

// A new theme of the desktop's, high contrast switched on or off among them, comes as a new
// application palette; Qt tells a window of it here and not in changeEvent.
bool TForm1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ApplicationPaletteChange) {
    ShowFace(*this);
    ShowCaptionColours();
  }
  return handled;
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (ended_ || FormClose()) {
    ended_ = true;
    services_.eventTimer.SetEnabled(false);
    services_.countdownTimer.SetEnabled(false);
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace norvane
