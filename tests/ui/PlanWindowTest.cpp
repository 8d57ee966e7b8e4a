// The Plan window as a person uses it: opened from the "Timers" group's menu and with Ctrl+P, the
// drawn schedule as the engine holds it, following the events, and the forecast following the
// fields without touching the program's own draws or log.

#include <QAccessible>
#include <QGroupBox>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyleFactory>
#include <QtTest>
#include <optional>

#include "DrawnContrast.h"
#include "Forecast.h"
#include "PlanWords.h"
#include "TimeText.h"
#include "WindowTest.h"

namespace norvane {

using namespace std::chrono_literals;
using enum EventKind;

namespace {

// A moment as the forecast's table writes it, "hh:mm:ss" and the day it falls on if not the day of
// the draw, as a reader takes it: days after the draw's midnight.
std::optional<DateTimeValue> ReadMoment(const QString& text) {
  static const QRegularExpression form(QStringLiteral(
      R"(^(\d\d):(\d\d):(\d\d)(?: (the next day|the day before|(\d+) days (later|before)))?$)"));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch()) return std::nullopt;
  int day = 0;
  if (match.captured(4) == QStringLiteral("the next day")) day = 1;
  if (match.captured(4) == QStringLiteral("the day before")) day = -1;
  if (!match.captured(5).isEmpty()) {
    day = match.captured(5).toInt() * (match.captured(6) == QStringLiteral("later") ? 1 : -1);
  }
  const int seconds =
      match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60 + match.captured(3).toInt();
  return day + seconds / SecondsPerDay;
}

// Whether a share as the forecast writes it tells a reader `days` of `of`: none and all exactly,
// and a share between them never as either.
bool ShareReads(const QString& text, int days, int of) {
  const double share = 100.0 * days / of;
  if (days == 0) return text == QStringLiteral("0.0 %");
  if (days == of) return text == QStringLiteral("100.0 %");
  if (text == QStringLiteral("under 0.1 %")) return share < 0.1;
  if (text == QStringLiteral("over 99.9 %")) return share > 99.9;
  if (!text.endsWith(QStringLiteral(" %"))) return false;
  const double read = text.chopped(2).toDouble();
  return read > 0 && read < 100 && std::abs(read - share) <= 0.05;
}

}  // namespace

class PlanWindowTest : public testing::WindowTest {
  Q_OBJECT

  static QList<PlanWindow*> PlanWindows() {
    QList<PlanWindow*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* plan = qobject_cast<PlanWindow*>(window); plan && plan->isVisible()) {
        found << plan;
      }
    }
    return found;
  }

  static QString Cell(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
  }

  PlanWindow* OpenWithCtrlP() {
    QTest::keyClick(&W().form, Qt::Key_P, Qt::ControlModifier);
    if (!W().form.Plan() ||
        !QTest::qWaitForWindowExposed(W().form.Plan(), testing::WindowSystemPatienceMs))
      return nullptr;
    return W().form.Plan();
  }

  // Types the ten times, MaskEdit1 first, where `times` gives them, and saves them.
  void TypeAndSave(const QStringList& times) {
    W().form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W().form, testing::WindowSystemPatienceMs));
    for (int field = 0; field < times.size(); ++field) W().TypeTime(field + 1, times[field]);
    testing::TestWindow::Click(W().form.Button2);
    QVERIFY(W().dialogs.errors.isEmpty());
  }

 private slots:
  void opensFromTheTimersMenuAndCtrlPOneAtATime() {
    QGroupBox* timers = W().form.GroupBox5;
    QCOMPARE(timers->title(), QStringLiteral("Timers"));
    // Through the window, as the window system delivers a click, so that Qt makes its context menu
    // request of it.
    QTest::mouseClick(W().form.windowHandle(), Qt::RightButton, {},
                      timers->mapTo(&W().form, QPoint(20, 20)));
    QMenu* menu = W().form.TimersMenu();
    QTRY_VERIFY(menu->isVisible());
    QStringList items;
    for (const QAction* item : menu->actions()) items << item->text();
    QCOMPARE(items, (QStringList{"Plan...", "Days..."}));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_COMPARE(PlanWindows().size(), 1);
    PlanWindow* plan = PlanWindows().first();
    QCOMPARE(plan->windowTitle(), QStringLiteral("Plan"));

    W().form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W().form, testing::WindowSystemPatienceMs));
    QCOMPARE(OpenWithCtrlP(), plan);
    QCOMPARE(PlanWindows().size(), 1);

    // Escape closes it; the next Ctrl+P opens a new one.
    QPointer<PlanWindow> closed = plan;
    plan->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), plan);
    QTest::keyClick(plan, Qt::Key_Escape);
    QTRY_VERIFY(closed.isNull());
    W().form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W().form, testing::WindowSystemPatienceMs));
    QVERIFY(OpenWithCtrlP() != nullptr);
    QCOMPARE(PlanWindows().size(), 1);
  }

  // At any display scale the window stays on the screen and every text of its tables fits its
  // column; CTest runs this at 150% and 200% too.
  void fitsTheScreenAndItsTexts() {
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    const QRect screen = plan->screen()->availableGeometry();
    QVERIFY2(plan->width() <= screen.width() && plan->height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(plan->width())
                            .arg(plan->height())
                            .arg(screen.width())
                            .arg(screen.height())));
    for (const QTableWidget* table : {plan->Events(), plan->Spread()}) {
      for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
          const QString text = Cell(table, row, column);
          QVERIFY2(table->fontMetrics().horizontalAdvance(text) < table->columnWidth(column),
                   qPrintable(text));
        }
      }
    }
  }

  // The window opens beside the main one, clear of it where the screen has room for the window at
  // its narrowest, else against the edge of the screen with more room, over the main window as
  // little as it can be; inside the screen either way. CTest runs this at 150% and 200% too, and
  // on a screen of 1920 x 1080, where it stands clear.
  void opensBesideTheMainWindow() {
    const QRect main = W().form.frameGeometry();
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    const QRect screen = plan->screen()->availableGeometry();
    const QRect frame = plan->frameGeometry();
    const auto where = [&] {
      return QStringLiteral("plan %1,%2 %3x%4, main %5,%6 %7x%8, screen %9x%10")
          .arg(frame.left())
          .arg(frame.top())
          .arg(frame.width())
          .arg(frame.height())
          .arg(main.left())
          .arg(main.top())
          .arg(main.width())
          .arg(main.height())
          .arg(screen.width())
          .arg(screen.height());
    };
    QVERIFY2(screen.contains(frame), qPrintable(where()));
    const int gap = 8;
    const int room = std::max(screen.right() - main.right(), main.left() - screen.left()) - gap;
    const int narrowest = plan->minimumSizeHint().width() + frame.width() - plan->width();
    if (narrowest <= room) {
      QVERIFY2(!frame.intersects(main), qPrintable(where()));
      // Level with the main window, or raised only as far as the screen's foot needs.
      QVERIFY2(frame.top() == main.top() ||
                   (frame.top() < main.top() && frame.bottom() == screen.bottom()),
               qPrintable(where()));
    } else {
      QVERIFY2(frame.left() == screen.left() || frame.right() == screen.right(),
               qPrintable(where()));
      const bool right = main.center().x() <= screen.center().x();
      QVERIFY2(right ? frame.right() == screen.right() : frame.left() == screen.left(),
               qPrintable(where()));
    }
    if (screen.width() >= 1920) QVERIFY2(narrowest <= room, qPrintable(where()));
  }

  // Every text the window draws stands out from its background in a light palette and in a dark
  // one, as the desktop's theme gives them: its labels, group captions and table cells.
  void readsInLightAndDarkPalettes_data() {
    QTest::addColumn<QPalette>("palette");
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QTest::newRow("light") << fusion->standardPalette();
    // Qt derives the texts from a dark button colour as light ones, as dark themes have them.
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    QTest::newRow("dark") << dark;
  }
  void readsInLightAndDarkPalettes() {
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    // The whole contents, also what a small screen scrolls out of sight.
    QWidget* contents = plan->findChild<QScrollArea*>()->widget();
    const QImage shown = contents->grab().toImage();
    const auto at = [&](const QWidget* widget, const QRect& area) {
      return area.translated(widget->mapTo(contents, QPoint(0, 0)));
    };
    QList<std::pair<QString, QRect>> texts;
    for (QLabel* label : plan->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts.append({label->text(), at(label, label->contentsRect())});
    }
    for (QGroupBox* group : plan->findChildren<QGroupBox*>()) {
      texts.append({group->title(), at(group, testing::GroupCaptionArea(group))});
    }
    for (const QTableWidget* table : {plan->Events(), plan->Spread()}) {
      for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
          const QRect cell = table->visualItemRect(table->item(row, column)).adjusted(1, 1, -1, -1);
          texts.append({Cell(table, row, column), at(table->viewport(), cell)});
        }
      }
    }
    QApplication::setPalette(before);
    QVERIFY(texts.size() > 20);
    for (const auto& [text, area] : texts) {
      const double contrast = testing::DrawnContrast(shown, area);
      QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(text).arg(contrast)));
    }
  }

  void beforeRunItShowsTheWindowsAlone() {
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    QVERIFY(plan->Summary()->text().startsWith(QStringLiteral("Nothing is drawn yet.")));
    QVERIFY(plan->Timeline()->Marks().empty());
    QCOMPARE(plan->Events()->rowCount(), 4);
    QCOMPARE(Cell(plan->Events(), 0, 1), QStringLiteral("00:30 to 03:00"));
    QCOMPARE(Cell(plan->Events(), 3, 4), QStringLiteral("not drawn"));
  }

  // The figures are the engine's own: the dated moments, the runs the draw measured, and the
  // marks placed on the day and at the time of day they stand for.
  void afterRunItShowsTheEnginesScheduleAndFollowsTheEvents() {
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    const Engine& engine = W().form.engine();
    const auto text = [&](DateTimeValue v) {
      return QString::fromStdString(DateTimeToText(v, engine.Formats));
    };
    const EventTimes& t = engine.Times;
    const DateTimeValue dues[] = {t.RndGenTimeFStart, t.RndGenTimeFFinish, t.RndGenTimeSStart,
                                  t.RndGenTimeSFinish};
    QCOMPARE(plan->Events()->rowCount(), 4);
    for (int row = 0; row < 4; ++row) QCOMPARE(Cell(plan->Events(), row, 3), text(dues[row]));
    QCOMPARE(Cell(plan->Events(), 2, 4), QStringLiteral("next"));
    QVERIFY2(plan->Summary()->text().startsWith(
                 QStringLiteral("First run 5 h 30 min, second run 5 h 15 min, total 10 h 45 min.")),
             qPrintable(plan->Summary()->text()));
    QVERIFY(plan->Summary()->text().contains(QStringLiteral("no correction")));

    // Today holds the second run, tomorrow the first; each mark at its time of day.
    const std::vector<PlanTimeline::Mark> marks = plan->Timeline()->Marks();
    QCOMPARE(marks.size(), size_t{4});
    const auto x = [&](EventKind kind) { return marks[KindIndex(kind)].Area.center().x(); };
    const auto y = [&](EventKind kind) { return marks[KindIndex(kind)].Area.center().y(); };
    QVERIFY(y(SecondStart) < y(FirstStart));
    QCOMPARE(y(SecondStart), y(SecondFinish));
    QCOMPARE(y(FirstStart), y(FirstFinish));
    // 15:30 to 20:45 is 5.25 hours, 01:00 to 06:30 is 5.5.
    const double ratio =
        double(x(SecondFinish) - x(SecondStart)) / (x(FirstFinish) - x(FirstStart));
    QVERIFY2(std::abs(ratio - 5.25 / 5.5) < 0.02, qPrintable(QString::number(ratio)));
    QVERIFY(marks[2].Tip.contains(text(dues[2]) + QStringLiteral(": next")));

    // The second start comes: the window moves on without being asked.
    testing::FakeEventLoop loop(W().clock, {&W().eventTimer});
    QCOMPARE(loop.Step(), &W().eventTimer);
    QCOMPARE(Cell(plan->Events(), 2, 4), QStringLiteral("done"));
    QCOMPARE(Cell(plan->Events(), 3, 4), QStringLiteral("next"));
    // The machine sleeps through the second finish, which then comes late.
    W().clock.Set(testing::At(2026, 12, 22, 21, 0, 0));
    W().DrawDefaults();
    W().countdownTimer.Fire();
    QCOMPARE(engine.Times.NextAction, std::optional(FirstStart));
    QCOMPARE(plan->Timeline()->Marks().size(), size_t{4});
    // A new day's schedule.
    QCOMPARE(Cell(plan->Events(), 0, 4), QStringLiteral("next"));
  }

  // What became of each event, as the cycle recorded it: on time, late, or skipped with its
  // finish because the machine was off until both had passed. The clock wakes at each moment of
  // `wakes` in turn; the schedule after Run is 15:30 and 20:45 today, 01:00 and 06:30 tomorrow.
  void marksWhatBecameOfEachEvent_data() {
    QTest::addColumn<QList<DateTimeValue>>("wakes");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("states");
    QTest::newRow("on time") << QList<DateTimeValue>{testing::At(2026, 12, 22, 15, 30, 0)} << 2
                             << QStringList{"done", "next"};
    QTest::newRow("a minute late") << QList<DateTimeValue>{testing::At(2026, 12, 22, 15, 31, 0)}
                                   << 2 << QStringList{"came late", "next"};
    QTest::newRow("off through the first run")
        << QList<DateTimeValue>{testing::At(2026, 12, 22, 15, 30, 0),
                                testing::At(2026, 12, 22, 20, 45, 0),
                                testing::At(2026, 12, 23, 7, 0, 0)}
        << 0 << QStringList{"skipped", "skipped", "next"};
  }
  void marksWhatBecameOfEachEvent() {
    QFETCH(QList<DateTimeValue>, wakes);
    QFETCH(int, row);
    QFETCH(QStringList, states);
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    W().DrawDefaults();
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    for (const DateTimeValue wake : wakes) {
      W().clock.Set(wake);
      W().eventTimer.Fire();
    }
    const std::vector<PlanTimeline::Mark> marks = plan->Timeline()->Marks();
    QCOMPARE(marks.size(), size_t{4});
    for (int i = 0; i < states.size(); ++i) {
      const int r = row + i;
      QCOMPARE(Cell(plan->Events(), r, 4), states[i]);
      const PlanTimeline::Mark& mark = marks[static_cast<size_t>(r)];
      QCOMPARE(mark.Kind, AllKinds.at(static_cast<size_t>(r)));
      QVERIFY2(mark.Tip.contains(Cell(plan->Events(), r, 3) + QStringLiteral(": ") + states[i]),
               qPrintable(mark.Tip));
    }
  }

  // A Save of new windows shows them at once, not at the next event.
  void aSaveShowsTheNewWindows() {
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    W().form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W().form, testing::WindowSystemPatienceMs));
    W().TypeTime(1, QStringLiteral("0100"));
    testing::TestWindow::Click(W().form.Button2);
    QCOMPARE(Cell(plan->Events(), 0, 1), QStringLiteral("01:00 to 03:00"));
  }

  void theForecastLeavesTheProgramsDrawsAndLogAlone() {
    const QString logBefore = W().MemoText();
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    QVERIFY(plan->ForecastText()->text().startsWith(QStringLiteral("Days below the band:")));
    QVERIFY(!plan->Histogram()->Bins().empty());
    QCOMPARE(plan->Spread()->rowCount(), 4);
    QVERIFY(W().random.requests.empty());
    QCOMPARE(W().MemoText(), logBefore);

    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    QVERIFY(W().random.script.empty());
    QCOMPARE(W().form.Label15->text(),
             QString::fromStdString(
                 "Second Start at " +
                 DateTimeToText(testing::At(2026, 12, 22, 15, 30), W().form.engine().Formats)));
  }

  // Every bar's figures can be read as text, reached with Tab and walked with the arrow keys.
  void theHistogramsBarsCanBeReadFromTheKeyboard() {
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    plan->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), plan);
    ForecastHistogram* histogram = plan->Histogram();
    for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != histogram; ++tabs) {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : plan,
                      Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), histogram);
    const std::vector<ForecastHistogram::Bin>& bins = histogram->Bins();
    QVERIFY(bins.size() > 1);
    // It starts at the tallest bar.
    const auto tallest = std::max_element(
        bins.begin(), bins.end(), [](const auto& a, const auto& b) { return a.Days < b.Days; });
    QVERIFY(
        plan->BarText()->text().contains(QStringLiteral(": %1 of 10000 days").arg(tallest->Days)));

    QTest::keyClick(histogram, Qt::Key_Home);
    int days = 0;
    for (size_t i = 0; i < bins.size(); ++i) {
      const QString text = plan->BarText()->text();
      QCOMPARE(text.section(QStringLiteral(": "), 0, 0), DurationText(bins[i].FromMinutes) +
                                                             QStringLiteral(" to ") +
                                                             DurationText(bins[i].ToMinutes));
      QCOMPARE(histogram->accessibleDescription(), text);
      days += text.section(QStringLiteral(": "), 1).section(QLatin1Char(' '), 0, 0).toInt();
      QTest::keyClick(histogram, Qt::Key_Right);
    }
    QCOMPARE(days, 10000);
    QTest::keyClick(histogram, Qt::Key_End);
    QVERIFY(plan->BarText()->text().startsWith(DurationText(bins.back().FromMinutes) +
                                               QStringLiteral(" to ")));
  }

  // The forecast is of what the fields show, saved or not, once typing pauses; a field that is
  // no time says so in place of the forecast.
  void theForecastFollowsTheFields() {
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    plan->SetTypingPause(0ms);
    W().form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W().form, testing::WindowSystemPatienceMs));
    W().TypeTime(9, QStringLiteral("2300"));
    QTRY_VERIFY2(
        plan->ForecastText()->text().contains(QStringLiteral("Not less is above Not more")),
        qPrintable(plan->ForecastText()->text()));

    testing::TestWindow::Click(W().form.CheckBox2);
    QTRY_VERIFY(plan->ForecastText()->text().contains(QStringLiteral("The second range is off")));
    QCOMPARE(plan->Spread()->rowCount(), 2);

    W().form.MaskEdits[0]->SetText(QStringLiteral("  :  "));
    W().form.MaskEditChange();
    QTRY_COMPARE(plan->ForecastText()->text(),
                 QStringLiteral("no forecast: '  :  ' is not a valid time"));
    QVERIFY(plan->Histogram()->Bins().empty());
    QVERIFY(W().dialogs.errors.isEmpty());
  }

  // Each moment of the forecast's table reads as the moment the engine's draws gave, on its day:
  // a correction carries some into the day before, the next day or a day after that.
  void theSpreadSaysOnWhichDayEachMomentFalls_data() {
    QTest::addColumn<QStringList>("times");
    QTest::newRow("the default windows") << QStringList{};
    QTest::newRow("carried up to two days on and into the day before") << QStringList{
        "2125", "0253", "1521", "0056", "0326", "2359", "0956", "0625", "0110", "0610"};
  }
  void theSpreadSaysOnWhichDayEachMomentFalls() {
    QFETCH(QStringList, times);
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    plan->SetTypingPause(0ms);
    TypeAndSave(times);
    const Forecast expected = MakeForecast(W().form.engine().Settings, PlanWindow::ForecastSeed);
    QCOMPARE(plan->Spread()->rowCount(), 4);
    const auto agrees = [&](int row, int column, DateTimeValue moment) {
      const std::optional<DateTimeValue> read = ReadMoment(Cell(plan->Spread(), row, column));
      return read && std::abs(*read - moment) * SecondsPerDay < 1;
    };
    for (int row = 0; row < 4; ++row) {
      const MomentSpread& spread = expected.Moments[static_cast<size_t>(row)];
      QTRY_VERIFY2(agrees(row, 1, spread.Earliest) && agrees(row, 2, spread.Latest),
                   qPrintable(QStringLiteral("%1: %2 to %3, drawn %4 to %5")
                                  .arg(Cell(plan->Spread(), row, 0), Cell(plan->Spread(), row, 1),
                                       Cell(plan->Spread(), row, 2))
                                  .arg(spread.Earliest)
                                  .arg(spread.Latest)));
    }
  }

  // Each share reads as the engine's count of days: some days are never "0.0 %" and all but some
  // never "100.0 %".
  void theSharesSayWhetherAnyDayIsIn_data() {
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QString>("reads");
    QTest::newRow("the default windows") << QStringList{} << QStringLiteral("inside it: ");
    QTest::newRow("a day in ten thousand inside the band")
        << QStringList{"0111", "0412", "1713", "0905", "2149",
                       "1047", "1106", "0838", "1932", "2208"}
        << QStringLiteral("inside it: under 0.1 %");
  }
  void theSharesSayWhetherAnyDayIsIn() {
    QFETCH(QStringList, times);
    QFETCH(QString, reads);
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    plan->SetTypingPause(0ms);
    TypeAndSave(times);
    const Forecast expected = MakeForecast(W().form.engine().Settings, PlanWindow::ForecastSeed);
    static const QRegularExpression shares(QStringLiteral(
        R"(^Days below the band: (.*), inside it: (.*), above it: (.*)\.\nCorrected: (.*) of days; a )"
        R"(correction moved a moment out of its window or past midnight on (.*)\.)"));
    QTRY_VERIFY2(plan->ForecastText()->text().contains(reads),
                 qPrintable(plan->ForecastText()->text()));
    const QRegularExpressionMatch match = shares.match(plan->ForecastText()->text());
    QVERIFY2(match.hasMatch(), qPrintable(plan->ForecastText()->text()));
    const int counts[] = {expected.Below, expected.Inside, expected.Above, expected.Corrected,
                          expected.MovedOutside};
    for (int share = 0; share < 5; ++share) {
      QVERIFY2(
          ShareReads(match.captured(share + 1), counts[share], expected.Draws),
          qPrintable(
              QStringLiteral("%1 for %2 days").arg(match.captured(share + 1)).arg(counts[share])));
    }
  }

  // The Window column shows each window as its fields show it, and the window says how a moment
  // is drawn in it: a one-minute window gives a moment within its first minute.
  // The coming days follow the days saved from the Days window: a weekend unticked and saved is
  // left out, and the count of the next 28 days says so.
  void theComingDaysFollowTheSavedDays() {
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    QCOMPARE(plan->ComingDays()->rowCount(), 7);
    QCOMPARE(plan->DaysCounted()->text(),
             QStringLiteral("The schedule runs on 28 of the next 28 days."));
    const auto runs = [&](int day) { return Cell(plan->ComingDays(), day % 7, 2 * (day / 7) + 1); };
    QCOMPARE(runs(0), QStringLiteral("scheduled"));
    W().form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W().form, testing::WindowSystemPatienceMs));
    QTest::keyClick(&W().form, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(W().form.Days());
    QVERIFY(QTest::qWaitForWindowExposed(W().form.Days(), testing::WindowSystemPatienceMs));
    for (const int weekend : {5, 6}) {
      QTest::mouseClick(W().form.Days()->Weekday(weekend), Qt::LeftButton);
    }
    W().form.activateWindow();
    testing::TestWindow::Click(W().form.Button2);
    QVERIFY(W().dialogs.errors.isEmpty());
    int leftOut = 0;
    for (int day = 0; day < 14; ++day) {
      if (runs(day) == QStringLiteral("left out: not a scheduled weekday")) {
        ++leftOut;
      } else {
        QCOMPARE(runs(day), QStringLiteral("scheduled"));
      }
    }
    QCOMPARE(leftOut, 4);
    QCOMPARE(plan->DaysCounted()->text(),
             QStringLiteral("The schedule runs on 20 of the next 28 days."));
  }

  void theWindowsReadAsTyped() {
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    TypeAndSave({QStringLiteral("2136"), QStringLiteral("2137")});
    testing::TestWindow::Click(W().form.Button3);
    QCOMPARE(Cell(plan->Events(), 0, 1), QStringLiteral("21:36 to 21:37"));
    QCOMPARE(Cell(plan->Events(), 1, 1), QStringLiteral("06:00 to 07:30"));
    QVERIFY2(Cell(plan->Events(), 0, 2).startsWith(QStringLiteral("21:36:")),
             qPrintable(Cell(plan->Events(), 0, 2)));
    QStringList texts;
    for (const QLabel* label : plan->findChildren<QLabel*>()) texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("Moments are drawn from the whole minutes of each "
                                           "window, its last minute left out.")),
             qPrintable(texts.join(u'|')));
  }

  // The hour marks' labels stand apart, the first and the last against the ends of the row too,
  // however narrow the window; CTest runs this at 150% and 200% too.
  void theHourLabelsStandApart_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("as narrow as it goes") << 0;
    QTest::newRow("as it opens") << -1;
    QTest::newRow("wide") << 1600;
  }
  void theHourLabelsStandApart() {
    QFETCH(int, width);
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    // At its narrowest the window scrolls the timeline at the least width its contents allow.
    if (width >= 0) plan->resize(std::max(width, 1), plan->height());
    PlanTimeline* timeline = plan->Timeline();
    const std::vector<PlanTimeline::HourLabel> labels = timeline->HourLabels();
    QVERIFY2(labels.size() >= 3, qPrintable(QString::number(labels.size())));
    const QString spaced = QStringLiteral("%1 x %2 in %3 px");
    for (size_t i = 0; i < labels.size(); ++i) {
      const PlanTimeline::HourLabel& label = labels[i];
      QCOMPARE(label.Text, QStringLiteral("%1:00").arg(label.Hour % 24, 2, 10, QLatin1Char('0')));
      QVERIFY2(label.Area.left() >= 0 && label.Area.right() < timeline->width(),
               qPrintable(spaced.arg(label.Text).arg(label.Area.left()).arg(timeline->width())));
      if (i > 0) {
        QVERIFY2(labels[i - 1].Area.right() < label.Area.left(),
                 qPrintable(labels[i - 1].Text + QStringLiteral(" runs into ") + label.Text));
      }
    }
    QCOMPARE(labels.front().Hour, 0);
    QCOMPARE(labels.back().Hour, 24);
  }

  // Assistive technology hears the window as a window and its two pictures as charts, each by its
  // name, and not as the "filler" of an unknown widget.
  void itsPartsHaveTheirRolesAndNames_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("window") << QString() << int(QAccessible::Window) << QStringLiteral("Plan");
    QTest::newRow("timeline") << QStringLiteral("timeline") << int(QAccessible::Chart)
                              << QStringLiteral("Timeline of the drawn schedule");
    QTest::newRow("histogram") << QStringLiteral("histogram") << int(QAccessible::Chart)
                               << QStringLiteral("Forecast of the total running time");
  }
  void itsPartsHaveTheirRolesAndNames() {
    QFETCH(QString, part);
    QFETCH(int, role);
    QFETCH(QString, name);
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    QWidget* widget = plan;
    if (part == QStringLiteral("timeline")) widget = plan->Timeline();
    if (part == QStringLiteral("histogram")) widget = plan->Histogram();
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(int(heard->role()), role);
    QCOMPARE(heard->text(QAccessible::Name), name);
    // Within the window, as a screen reader walks up from it.
    QAccessibleInterface* up = heard;
    while (up && up->object() != plan) up = up->parent();
    QVERIFY(up);
  }

  // Tab goes round the window, and each part it stops at has a name a screen reader says and
  // shows that it has the focus.
  void tabGoesRoundNamedPartsThatShowTheFocus() {
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    plan->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), plan);
    QWidget* const first = QApplication::focusWidget();
    QVERIFY(first && plan->isAncestorOf(first));
    QList<QWidget*> stops;
    do {
      stops << QApplication::focusWidget();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } while (QApplication::focusWidget() != first && stops.size() < 20);
    QCOMPARE(QApplication::focusWidget(), first);
    for (qsizetype i = 0; i < stops.size(); ++i) {
      QWidget* stop = stops[i];
      const QString name = QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name);
      const QString which = QStringLiteral("stop %1, a %2 named \"%3\"")
                                .arg(i)
                                .arg(QString::fromLatin1(stop->metaObject()->className()), name);
      QVERIFY2(!name.trimmed().isEmpty(), qPrintable(which));
      stop->setFocus(Qt::TabFocusReason);
      const QImage focused = stop->grab().toImage();
      stops[(i + 1) % stops.size()]->setFocus(Qt::TabFocusReason);
      QVERIFY2(stop->grab().toImage() != focused,
               qPrintable(which + QStringLiteral(" looks the same without the focus")));
    }
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::PlanWindowTest)
#include "PlanWindowTest.moc"
