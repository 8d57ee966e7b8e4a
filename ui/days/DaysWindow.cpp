/*
 * Builds the window's groups of controls and keeps them in step with the model, which holds the
 * state. A user's edit of a day setting goes through ChangeDays, which reads the model's current
 * days, alters a copy and hands it back. Pause and skip go straight to the model, and StateChanged
 * then reads the result back into the labels and buttons. Filling the controls must not look like
 * an edit, so the code listens to clicked rather than toggled and blocks the signals of the limit
 * fields while it sets them.
 */
#include "DaysWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "AccessibleRole.h"
#include "CalendarFields.h"

namespace norvane {
namespace {

// Where a date of the list keeps its value.
constexpr int DayRole = Qt::UserRole;

// A row of a group's grid: a field and its buttons, kept to the left.
void AddRow(QGridLayout* grid, int row, std::initializer_list<QWidget*> controls) {
  int column = 0;
  for (QWidget* control : controls) grid->addWidget(control, row, column++);
  // The empty column after the last control takes the spare width: three controls fill columns 0
  // to 2 and column 3 stretches.
  grid->setColumnStretch(column, 1);
}

// Qt counts the days of the week from Monday as 1, as DaysSettings does from 0.
int MondayFirst(Qt::DayOfWeek day) { return static_cast<int>(day) - 1; }

}  // namespace

DaysWindow::DaysWindow(DaysModel& model, const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model), clock_(clock) {
  GiveAccessibleRole<DaysWindow, QAccessible::Window>();
  setWindowTitle(QStringLiteral("Days"));
  // Closing deletes the window, so it has to live on the heap, and a plain pointer kept to it is
  // stale after the close.
  setAttribute(Qt::WA_DeleteOnClose);

  // Made in the order Tab walks them.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewWeekdays());
  layout->addWidget(NewLimits());
  layout->addWidget(NewSkipDates());
  sun_ = new SunGroup(model_, clock_, this);
  layout->addWidget(sun_);
  layout->addWidget(NewPauseAndSkip());
  nextRun_ = new QLabel(this);
  nextRun_->setWordWrap(true);
  layout->addWidget(nextRun_);
  layout->addStretch();

  new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
  // Both calls need every control made above: ShowDays fills the date fields and the list, and
  // StateChanged writes nextRun_ and borrows the display form of pauseField_.
  ShowDays();
  StateChanged();
  // A window of its own for the window system, which gives a window owned by another no taskbar
  // button, none at all while the main window is hidden in the notification area.
  create();
  // The native window exists only after create(); before that windowHandle() would be null here.
  windowHandle()->setTransientParent(nullptr);
}

QWidget* DaysWindow::NewWeekdays() {
  auto* group = new QGroupBox(QStringLiteral("Weekdays"), this);
  auto* row = new QHBoxLayout(group);
  const QLocale locale;
  const int first = MondayFirst(locale.firstDayOfWeek());
  for (int shown = 0; shown < 7; ++shown) {
    // The boxes start at the locale's first day, but each keeps its Monday-first index. Where the
    // week starts on Sunday, `first` is 6 and the boxes stand for 6, 0, 1 and so on to 5. QLocale
    // counts from 1, hence day + 1 for the names.
    const int day = (first + shown) % 7;
    auto* box = new QCheckBox(locale.dayName(day + 1, QLocale::ShortFormat), group);
    box->setAccessibleName(locale.dayName(day + 1, QLocale::LongFormat));
    connect(box, &QCheckBox::clicked, this, [this, day](bool on) {
      ChangeDays([&](DaysSettings& days) { days.Weekdays.at(day) = on; });
    });
    weekdays_.at(day) = box;
    row->addWidget(box);
  }
  row->addStretch();
  return group;
}

QWidget* DaysWindow::NewLimits() {
  auto* group = new QGroupBox(QStringLiteral("First and last day"), this);
  auto* grid = new QGridLayout(group);
  // Builds the box and field of one limit. The member pointer says which setting the shared
  // handler writes, so both limits follow the same rules.
  const auto limit = [&](const QString& caption, const QString& name,
                         std::optional<DateTimeValue> DaysSettings::*field, int column,
                         QCheckBox*& box, QDateEdit*& date) {
    box = new QCheckBox(caption, group);
    date = NewDateField(name, group);
    grid->addWidget(box, 0, column);
    grid->addWidget(date, 0, column + 1);
    QCheckBox* on = box;
    QDateEdit* edit = date;
    // Serves the box and the field alike. Unticking stores no limit but leaves the date in the
    // disabled field, so that ticking again brings the same day back.
    const auto take = [this, field, on, edit] {
      edit->setEnabled(on->isChecked());
      ChangeDays([&](DaysSettings& days) {
        days.*field = on->isChecked() ? std::optional(DayOf(edit->date())) : std::nullopt;
      });
    };
    connect(box, &QCheckBox::clicked, this, take);
    // setDate emits this signal too, unlike clicked on the box, so code that fills the field has
    // to block it.
    connect(date, &QDateEdit::dateChanged, this, take);
  };
  limit(QStringLiteral("&From"), QStringLiteral("First day"), &DaysSettings::FirstDay, 0, fromBox_,
        firstDay_);
  limit(QStringLiteral("&Until"), QStringLiteral("Last day"), &DaysSettings::LastDay, 2, untilBox_,
        lastDay_);
  grid->setColumnStretch(4, 1);
  auto* note =
      new QLabel(QStringLiteral("Both days are included; an unticked one is no limit."), group);
  note->setWordWrap(true);
  grid->addWidget(note, 1, 0, 1, 5);
  return group;
}

QWidget* DaysWindow::NewSkipDates() {
  auto* group = new QGroupBox(QStringLiteral("Dates to skip"), this);
  auto* grid = new QGridLayout(group);
  skipList_ = new QListWidget(group);
  skipList_->setAccessibleName(QStringLiteral("Dates to skip"));
  skipList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(skipList_, 0, 0, 1, 4);
  skipDate_ = NewDateField(QStringLiteral("Date to add"), group);
  add_ = new QPushButton(QStringLiteral("&Add"), group);
  remove_ = new QPushButton(QStringLiteral("&Remove"), group);
  AddRow(grid, 1, {skipDate_, add_, remove_});
  connect(add_, &QPushButton::clicked, this, &DaysWindow::AddSkipDate);
  connect(remove_, &QPushButton::clicked, this, &DaysWindow::RemoveSkipDates);
  // Works only while the list itself has the focus, so that Delete keeps its usual meaning in the
  // date fields.
  new QShortcut(QKeySequence::Delete, skipList_, this, &DaysWindow::RemoveSkipDates,
                Qt::WidgetShortcut);
  connect(skipList_, &QListWidget::itemSelectionChanged, this,
          [this] { remove_->setEnabled(!skipList_->selectedItems().isEmpty()); });
  return group;
}

QWidget* DaysWindow::NewPauseAndSkip() {
  auto* group = new QGroupBox(QStringLiteral("Pause and skip"), this);
  auto* grid = new QGridLayout(group);
  pauseState_ = new QLabel(group);
  grid->addWidget(pauseState_, 0, 0, 1, 4);
  pauseField_ = NewMomentField(QStringLiteral("End of the pause"), group);
  pause_ = new QPushButton(QStringLiteral("&Pause until..."), group);
  goOn_ = new QPushButton(QStringLiteral("&Go on now"), group);
  AddRow(grid, 1, {pauseField_, pause_, goOn_});
  skip_ = new QCheckBox(QStringLiteral("&Skip the next run"), group);
  grid->addWidget(skip_, 2, 0, 1, 4, Qt::AlignLeft);

  // Until this hour tomorrow, unless a pause is on.
  const DateTimeValue now = clock_.Now();
  // Drops the minutes: at 14:35 the field starts at tomorrow 14:00, as the whole day plus 1 plus
  // 14/24.
  pauseField_->setDateTime(MomentOf(DatePart(now) + 1 + DecodeDateTime(now).Time.Hour / 24.0));
  // The state is read back after the call, so the label shows what the model holds rather than
  // what the field asked for.
  connect(pause_, &QPushButton::clicked, this, [this] {
    model_.PauseUntil(ValueOf(pauseField_->dateTime()));
    StateChanged();
  });
  connect(goOn_, &QPushButton::clicked, this, [this] {
    model_.GoOnNow();
    StateChanged();
  });
  connect(skip_, &QCheckBox::clicked, this, [this](bool on) {
    model_.SkipNextRun(on);
    StateChanged();
  });
  return group;
}

void DaysWindow::ShowDays() {
  const DaysSettings days = model_.ShownDays();
  for (int day = 0; day < 7; ++day) weekdays_.at(day)->setChecked(days.Weekdays.at(day));
  const QDate today = DateOf(clock_.Now());
  for (const auto& [limit, box, field] : {std::tuple(days.FirstDay, fromBox_, firstDay_),
                                          std::tuple(days.LastDay, untilBox_, lastDay_)}) {
    // Without this, setDate would run the limit's handler and hand the days back to the model as
    // though the user had changed them.
    const QSignalBlocker quiet(field);
    box->setChecked(limit.has_value());
    field->setEnabled(limit.has_value());
    // With no limit the disabled field waits at today, the day that ticking the box would then
    // store.
    field->setDate(limit ? DateOf(*limit) : today);
  }
  skipDate_->setDate(today);
  ShowSkipDates(0);
}

void DaysWindow::ShowSkipDates(int selected) {
  skipList_->clear();
  for (const DateTimeValue date : model_.ShownDays().SkipDates) {
    auto* item =
        new QListWidgetItem(QLocale().toString(DateOf(date), QLocale::LongFormat), skipList_);
    item->setData(DayRole, date);
  }
  if (skipList_->count() > 0) {
    // Keeps the row within the list: asked for row 4 with three dates left, it takes row 2.
    skipList_->setCurrentRow(std::min(selected, skipList_->count() - 1));
  }
  // Covers the empty list too, where no row is made current and the button must be off.
  remove_->setEnabled(!skipList_->selectedItems().isEmpty());
}

void DaysWindow::ChangeDays(const std::function<void(DaysSettings&)>& change) {
  DaysSettings days = model_.ShownDays();
  change(days);
  model_.ChangeDays(days);
}

void DaysWindow::AddSkipDate() {
  const DateTimeValue date = DayOf(skipDate_->date());
  std::vector<DateTimeValue> dates = model_.ShownDays().SkipDates;
  // A date already in the list is not added twice; its row is just made current.
  auto at = std::find(dates.begin(), dates.end(), date);
  if (at == dates.end()) {
    ChangeDays([&](DaysSettings& days) { days.SkipDates.push_back(date); });
    // The local copy gets the same append, so that `at` gives the new row's number. This counts on
    // the model showing the dates in the order it was given them.
    at = dates.insert(dates.end(), date);
  }
  ShowSkipDates(static_cast<int>(at - dates.begin()));
}

void DaysWindow::RemoveSkipDates() {
  const QList<QListWidgetItem*> selected = skipList_->selectedItems();
  if (selected.isEmpty()) return;
  int first = skipList_->count();
  // The lowest selected row, so that the date which moves up into the gap becomes current.
  // Removing rows 1 and 3 of five leaves row 1 current, which was row 2 before.
  for (const QListWidgetItem* item : selected) first = std::min(first, skipList_->row(item));
  ChangeDays([&](DaysSettings& days) {
    // Compares the stored values, not the row numbers, so a date that stood twice in the settings
    // goes altogether.
    std::erase_if(days.SkipDates, [&](DateTimeValue date) {
      return std::any_of(selected.begin(), selected.end(), [&](const QListWidgetItem* item) {
        return item->data(DayRole).toDouble() == date;
      });
    });
  });
  // Must come last: it clears the list, which deletes the items that `selected` points to.
  ShowSkipDates(first);
}

void DaysWindow::StateChanged() {
  const std::optional<DateTimeValue> paused = model_.PausedUntil();
  pauseState_->setText(
      paused ? QStringLiteral("Paused until %1.")
                   .arg(QLocale().toString(MomentOf(*paused), pauseField_->displayFormat()))
             : QStringLiteral("Not paused."));
  goOn_->setEnabled(paused.has_value());
  // The field follows a pause only when it differs from the one last shown. When a pause ends, the
  // field keeps its date and just shownPause_ is emptied, so the same end set again later is shown
  // anew.
  if (paused != shownPause_) {
    shownPause_ = paused;
    if (paused) pauseField_->setDateTime(MomentOf(*paused));
  }
  // setChecked does not emit clicked, so showing the state does not call SkipNextRun again.
  skip_->setChecked(model_.SkipsNextRun());
  nextRun_->setText(QString::fromStdString(model_.NextRunText()));
}

void DaysWindow::FocusPause() { pauseField_->setFocus(Qt::OtherFocusReason); }

}  // namespace norvane
