/*
 * Builds the Plan window once and then refills its labels, tables and charts in place.
 * ShowSchedule draws on the engine, its clock and the history file, and runs as soon as
 * ScheduleChanged is called. ShowForecast draws on the settings that shown_ returns, and runs when
 * the pause_ timer ends after the last FieldsChanged. The constructor calls both, so the window
 * opens filled. The engine is held by reference and must outlive the window.
 */
#include "PlanWindow.h"

#include <QDate>
#include <QGroupBox>
#include <QLocale>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <span>

#include "AccessibleRole.h"
#include "CycleDays.h"
#include "HistoryFile.h"
#include "PlanWords.h"
#include "ReadOnlyTable.h"
#include "TimeText.h"
#include "UserError.h"

namespace norvane {
namespace {

using namespace std::chrono_literals;

// Each row is one event or one day, selected whole.
QTableWidget* NewTable(const QStringList& headers, QWidget* parent) {
  QTableWidget* table = NewReadOnlyTable(headers, parent);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  return table;
}

// A moment of a draw made on day 0, which a correction may carry into another day.
QString DayWords(DateTimeValue moment) {
  // The whole days before or after day 0. Each phrase begins with a space because momentText joins
  // it straight to the time, and day 0 adds nothing.
  const auto day = static_cast<int>(DatePart(moment));
  switch (day) {
    case 0:
      return {};
    case 1:
      return QStringLiteral(" the next day");
    case -1:
      return QStringLiteral(" the day before");
    default:
      // The sign picks the wording and abs drops the minus, so -3 reads " 3 days before" and 2
      // reads " 2 days later".
      return (day > 0 ? QStringLiteral(" %1 days later") : QStringLiteral(" %1 days before"))
          .arg(std::abs(day));
  }
}

// The runs' lengths, the band, and what the balancing did, in the draw's own figures.
QString DrawSummary(const PlanContent& plan) {
  const DrawRecord& drawn = plan.Drawn;
  QString text = QStringLiteral("First run %1").arg(DurationText(drawn.RunMinutes[0]));
  // With a single run its length is already the total, so neither a second length nor a total is
  // given.
  if (plan.Runs.size() > 1) {
    text += QStringLiteral(", second run %1, total %2")
                .arg(DurationText(drawn.RunMinutes[1]), DurationText(drawn.TotalMinutes));
  }
  text += QStringLiteral(".\n");
  // Without balancing the text ends here, so no band or correction is quoted for a draw that had
  // none applied.
  if (!drawn.Balanced)
    return text + QStringLiteral("The second range is off: the total is not balanced.");
  text += QStringLiteral("Band: not less than %1, not more than %2. ")
              .arg(DurationText(drawn.NotLessMinutes), DurationText(drawn.NotMoreMinutes));
  if (drawn.Correction == 0)
    return text + QStringLiteral("The drawn total was inside it: no correction.");
  // The correction's sign tells which side of the band the drawn total fell on: a positive one
  // lengthened the runs, so the total had been below.
  const bool lengthened = drawn.Correction > 0;
  text += QStringLiteral("The drawn total %1 was %2 it: the correction %3 the runs to %4 (")
              .arg(DurationText(drawn.DrawnTotalMinutes),
                   lengthened ? QStringLiteral("below") : QStringLiteral("above"),
                   lengthened ? QStringLiteral("lengthened") : QStringLiteral("shortened"),
                   DurationText(drawn.TotalMinutes));
  QStringList moves;
  for (const EventKind kind : AllKinds) {
    const std::int64_t moved = drawn.MovedMinutes[KindIndex(kind)];
    // A negative number brings its own minus, so only the plus is added by hand: 12 gives "+12
    // min", -5 gives "-5 min" and 0 gives "0 min".
    moves << EventName(kind).toLower() + QStringLiteral(" %1%2 min")
                                             .arg(moved > 0 ? QStringLiteral("+") : QString())
                                             .arg(moved);
  }
  return text + moves.join(QStringLiteral(", ")) + QStringLiteral(").");
}

}  // namespace

// The child widgets start with the window as parent; adding them to the group boxes' layouts below
// moves them under those boxes, and Qt deletes them with the window.
PlanWindow::PlanWindow(const Engine& engine, ShownSettings shown, QWidget* parent)
    : QWidget(parent, Qt::Window),
      engine_(engine),
      shown_(std::move(shown)),
      timeline_(new PlanTimeline(this)),
      summary_(new QLabel(this)),
      events_(NewTable({QStringLiteral("Event"), QStringLiteral("Window"), QStringLiteral("Drawn"),
                        QStringLiteral("Due"), QStringLiteral("State")},
                       this)),
      histogram_(new ForecastHistogram(this)),
      barText_(new QLabel(this)),
      forecastText_(new QLabel(this)),
      spread_(NewTable(
          {QStringLiteral("Event"), QStringLiteral("Earliest"), QStringLiteral("Latest")}, this)),
      // Two weeks side by side, each day beside the same weekday of the week after.
      comingDays_(NewTable({QStringLiteral("Day"), QStringLiteral("Runs"), QStringLiteral("Day"),
                            QStringLiteral("Runs")},
                           this)),
      daysCounted_(new QLabel(this)),
      history_(new HistoryPart(this)) {
  GiveAccessibleRole<PlanWindow, QAccessible::Window>();
  setWindowTitle(QStringLiteral("Plan"));
  // Closing deletes the object, so it must be created with new, and a pointer kept elsewhere is
  // invalid after the close. The timer and the forecasts it triggers end with it.
  setAttribute(Qt::WA_DeleteOnClose);

  // Scrolled where the screen is too small for it, as at 200% on a small display.
  auto* scroll = new QScrollArea(this);
  // The contents follow the width of the view, so word-wrapped labels reflow as the window is
  // resized.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Not a stop of its own for Tab, which it would have, unnamed and with no focus to show: Tab
  // goes to the tables and the histogram inside it, and it scrolls to the one that has the focus.
  scroll->setFocusPolicy(Qt::NoFocus);
  auto* contents = new QWidget(scroll);
  scroll->setWidget(contents);

  auto* schedule = new QGroupBox(QStringLiteral("Drawn schedule"), contents);
  auto* scheduleLayout = new QVBoxLayout(schedule);
  scheduleLayout->addWidget(timeline_);
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  scheduleLayout->addWidget(summary_);
  scheduleLayout->addWidget(events_);
  auto* drawRule = new QLabel(
      QStringLiteral(
          "Moments are drawn from the whole minutes of each window, its last minute left "
          "out."),
      schedule);
  drawRule->setWordWrap(true);
  scheduleLayout->addWidget(drawRule);

  auto* forecast = new QGroupBox(QStringLiteral("Forecast of %1 days of the settings shown")
                                     .arg(QLocale().toString(ForecastDraws)),
                                 contents);
  auto* forecastLayout = new QVBoxLayout(forecast);
  forecastLayout->addWidget(histogram_);
  forecastLayout->addWidget(barText_);
  // Connected before the first ShowForecast below, so that a bar change signalled while the
  // histogram is first filled reaches the label too.
  connect(histogram_, &ForecastHistogram::currentChanged, barText_, &QLabel::setText);
  forecastText_->setWordWrap(true);
  forecastText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  forecastLayout->addWidget(forecastText_);
  forecastLayout->addWidget(spread_);

  auto* days = new QGroupBox(QStringLiteral("Coming days"), contents);
  auto* daysLayout = new QVBoxLayout(days);
  daysLayout->addWidget(daysCounted_);
  daysLayout->addWidget(comingDays_);

  auto* layout = new QVBoxLayout(contents);
  layout->addWidget(schedule);
  layout->addWidget(days);
  layout->addWidget(forecast);
  layout->addWidget(history_);
  // Takes up spare height, so that the boxes above are not stretched when the window is taller
  // than they need.
  layout->addStretch();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);

  // The charts and tables have no label tied to them, so these names are what a screen reader can
  // announce.
  timeline_->setAccessibleName(QStringLiteral("Timeline of the drawn schedule"));
  events_->setAccessibleName(QStringLiteral("Drawn events"));
  histogram_->setAccessibleName(QStringLiteral("Forecast of the total running time"));
  spread_->setAccessibleName(QStringLiteral("Earliest and latest moments"));
  comingDays_->setAccessibleName(QStringLiteral("Coming days"));
  new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);

  // One forecast for each pause in typing; a repeating timer would go on recomputing it while
  // nothing changes.
  pause_.setSingleShot(true);
  pause_.setInterval(400ms);
  connect(&pause_, &QTimer::timeout, this, &PlanWindow::ShowForecast);
  ShowSchedule();
  ShowForecast();
  // A window of its own for the window system, which gives a window owned by another no taskbar
  // button, none at all while the main window is hidden in the notification area.
  create();
  // Must come after create(), since windowHandle() is null until the native window exists. Only
  // the window system's link is cut: a parent widget still deletes this window along with itself.
  windowHandle()->setTransientParent(nullptr);
}

QSize PlanWindow::sizeHint() const {
  // Finds the area made in the constructor: findChild prefers the most direct match, and the
  // tables are not QScrollArea objects.
  const auto* scroll = findChild<QScrollArea*>();
  // It opens as tall as the schedule and the forecast; the history below them is scrolled to.
  const QSize whole =
      scroll->widget()->sizeHint() +
      QSize(scroll->verticalScrollBar()->sizeHint().width(), -history_->sizeHint().height());
  // Each dimension is capped on its own. Contents of 700 by 1500 with a 16 wide scroll bar and a
  // 400 high history ask for 716 by 1100; where 1920 by 1040 is available the cap is 1728 by 936,
  // giving 716 by 936.
  return whole.boundedTo(screen()->availableGeometry().size() * 9 / 10);
}

QSize PlanWindow::minimumSizeHint() const {
  const auto* scroll = findChild<QScrollArea*>();
  // The width leaves room for the vertical scroll bar, which would otherwise cover part of the
  // contents' least width. The height can stay small because the contents scroll that way.
  return {
      scroll->widget()->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width(),
      QWidget::minimumSizeHint().height()};
}

// The forecast is left alone, as it depends on the fields and a fixed seed, not on what was drawn.
void PlanWindow::ScheduleChanged() { ShowSchedule(); }

// Starting a running timer begins its interval again: at 400 ms, changes at 0, 300 and 600 ms lead
// to one forecast, at 1000 ms.
void PlanWindow::FieldsChanged() { pause_.start(); }

QString PlanWindow::Time(DateTimeValue value) const {
  return QString::fromStdString(TimeToText(value, engine_.Formats));
}

void PlanWindow::ShowSchedule() {
  // Read once, so that the plan and the history are worked out for the same moment.
  const DateTimeValue now = engine_.Ports.clock.Now();
  const PlanContent plan = PlanOf(engine_, now);
  timeline_->SetContent(plan, engine_.Formats);
  ShowComingDays(plan);
  const std::string historyPath = HistoryPathBeside(engine_.PlanPath);
  history_->SetHistory(HistoryOf(ReadHistoryFile(historyPath), plan.Windows, now), historyPath,
                       engine_.Formats);

  // As typed in the fields.
  const auto typed = [&](DateTimeValue time) {
    return QString::fromStdString(FormatDateTime(PatternHourMinute, time, engine_.Formats));
  };
  const auto windowText = [&](EventKind kind) {
    const ClockWindow& window = plan.Windows[KindIndex(kind)];
    return typed(window.From) + QStringLiteral(" to ") + typed(window.TypedTo) +
           (window.Off ? QStringLiteral(" (off)") : QString());
  };
  // Drops the rows of the last filling, as AddRow only appends.
  events_->setRowCount(0);
  // With no draw there is still a row for each kind, showing its window, with the Drawn and Due
  // cells blank. Cells follow the order of the headers given in the constructor.
  if (plan.Events.empty()) {
    for (const EventKind kind : AllKinds) {
      AddRow(events_, {EventName(kind), windowText(kind), QString(), QString(),
                       QStringLiteral("not drawn")});
    }
    summary_->setText(QStringLiteral(
        "Nothing is drawn yet. The windows of the clock are shaded; Run draws a moment in each."));
    return;
  }
  // Drawn is reduced to its time of day, while Due formats the event's whole moment.
  for (const PlannedEvent& event : plan.Events) {
    AddRow(events_, {EventName(event.Kind), windowText(event.Kind), Time(TimeOfDay(event.Drawn)),
                     QString::fromStdString(DateTimeToText(event.Moment, engine_.Formats)),
                     OutcomeText(event)});
  }
  summary_->setText(DrawSummary(plan));
}

void PlanWindow::ShowComingDays(const PlanContent& plan) {
  QString counted = QStringLiteral("The schedule runs on %1 of the next %2 days.")
                        .arg(plan.ScheduledOfCounted)
                        .arg(ComingDaysCounted);
  if (engine_.Times.SkipNextRun) counted += QStringLiteral(" The next run is skipped by hand.");
  daysCounted_->setText(counted);
  const int week = 7;
  comingDays_->setRowCount(week);
  // Removes the old items but keeps rows and headers, so a cell not filled this time stays blank.
  comingDays_->clearContents();
  for (int shown = 0; shown < static_cast<int>(plan.Coming.size()); ++shown) {
    const ComingDay& day = plan.Coming[static_cast<size_t>(shown)];
    // Day numbers count from 30 December 1899, so day 2 is 1 January 1900 and day 45000 is 15
    // March 2023.
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(day.Day));
    QString runs =
        day.Why ? QStringLiteral("left out: ") + QString::fromStdString(LeftOutWords(*day.Why))
                : QStringLiteral("scheduled");
    // Added to either wording, since a day can be paused whether it is scheduled or left out.
    if (day.PausedUntil) {
      runs += QStringLiteral(", paused until ") +
              QString::fromStdString(DateTimeToText(*day.PausedUntil, engine_.Formats));
    }
    // Each week takes a pair of columns: entry 9 goes to row 2 of columns 2 and 3, beside entry 2
    // in columns 0 and 1. The four columns have room for 14 entries.
    const int column = 2 * (shown / week);
    comingDays_->setItem(
        shown % week, column,
        new QTableWidgetItem(QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat) + u' ' +
                             QString::fromStdString(DayInLog(day.Day, engine_.Formats))));
    comingDays_->setItem(shown % week, column + 1, new QTableWidgetItem(runs));
  }
}

void PlanWindow::ShowForecast() {
  ScheduleSettings settings;
  // Only the reading of the fields is guarded; an error thrown by MakeForecast is not caught here.
  try {
    settings = shown_();
  } catch (const UserError& error) {
    // Everything from the last forecast is emptied, so that no old figures stand beside fields
    // that cannot be read.
    histogram_->SetForecast({});
    history_->SetForecast({});
    spread_->setRowCount(0);
    forecastText_->setText(QStringLiteral("no forecast: ") + QString::fromUtf8(error.what()));
    return;
  }
  const Forecast forecast = MakeForecast(settings, ForecastSeed);
  histogram_->SetForecast(forecast);
  history_->SetForecast(forecast);
  QStringList lines;
  lines << QStringLiteral("Days below the band: %1, inside it: %2, above it: %3.")
               .arg(Share(forecast.Below, forecast.Draws), Share(forecast.Inside, forecast.Draws),
                    Share(forecast.Above, forecast.Draws));
  if (forecast.SecondTime) {
    lines << QStringLiteral(
                 "Corrected: %1 of days; a correction moved a moment out of its window or past "
                 "midnight on %2.")
                 .arg(Share(forecast.Corrected, forecast.Draws),
                      Share(forecast.MovedOutside, forecast.Draws));
  }
  for (const std::string& note : ForecastNotes(forecast)) lines << QString::fromStdString(note);
  forecastText_->setText(lines.join(QLatin1Char('\n')));

  const auto momentText = [&](DateTimeValue value) {
    return Time(TimeOfDay(value)) + DayWords(value);
  };
  const std::span<const EventKind> kinds = CycleKinds(forecast.SecondTime);
  // Also removes rows left by an earlier forecast with more kinds.
  spread_->setRowCount(static_cast<int>(kinds.size()));
  for (const EventKind kind : kinds) {
    const MomentSpread& spread = forecast.Moments[KindIndex(kind)];
    // The row is the kind's index, not its place in the loop, so the indexes of the kinds listed
    // must run from 0 without gaps to stay within the row count.
    SetRow(spread_, static_cast<int>(KindIndex(kind)),
           {EventName(kind), momentText(spread.Earliest), momentText(spread.Latest)});
  }
}

}  // namespace norvane
