// The Plan window as a person uses it: opened from the "Timers" group's menu and with Ctrl+P, the
// drawn schedule as the engine holds it, following the events, and the forecast following the
// fields without touching the program's own draws or log.

#include <QGroupBox>
#include <QMenu>
#include <QScrollArea>
#include <QStyleFactory>
#include <QtTest>

#include "DrawnContrast.h"
#include "TimeText.h"
#include "WindowTest.h"

namespace norvane {

using namespace std::chrono_literals;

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
    if (!W().form.Plan() || !QTest::qWaitForWindowExposed(W().form.Plan())) return nullptr;
    return W().form.Plan();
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
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Plan..."));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_COMPARE(PlanWindows().size(), 1);
    PlanWindow* plan = PlanWindows().first();
    QCOMPARE(plan->windowTitle(), QStringLiteral("Plan"));

    W().form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W().form));
    QCOMPARE(OpenWithCtrlP(), plan);
    QCOMPARE(PlanWindows().size(), 1);

    // Escape closes it; the next Ctrl+P opens a new one.
    QPointer<PlanWindow> closed = plan;
    plan->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), plan);
    QTest::keyClick(plan, Qt::Key_Escape);
    QTRY_VERIFY(closed.isNull());
    W().form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W().form));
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
    QCOMPARE(Cell(plan->Events(), 0, 1), QStringLiteral("00:30:00 to 03:00:00"));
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
    const auto x = [&](int kind) { return marks[static_cast<size_t>(kind - 1)].Area.center().x(); };
    const auto y = [&](int kind) { return marks[static_cast<size_t>(kind - 1)].Area.center().y(); };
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
    QCOMPARE(engine.Times.NextAction, FirstStart);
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
      QCOMPARE(mark.Kind, FirstStart + r);
      QVERIFY2(mark.Tip.contains(Cell(plan->Events(), r, 3) + QStringLiteral(": ") + states[i]),
               qPrintable(mark.Tip));
    }
  }

  // A Save of new windows shows them at once, not at the next event.
  void aSaveShowsTheNewWindows() {
    PlanWindow* plan = OpenWithCtrlP();
    QVERIFY(plan);
    W().form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W().form));
    W().TypeTime(1, QStringLiteral("0100"));
    testing::TestWindow::Click(W().form.Button2);
    QCOMPARE(Cell(plan->Events(), 0, 1), QStringLiteral("01:00:00 to 03:00:00"));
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
    QVERIFY(QTest::qWaitForWindowActive(&W().form));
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
};

}  // namespace norvane

QTEST_MAIN(norvane::PlanWindowTest)
#include "PlanWindowTest.moc"
