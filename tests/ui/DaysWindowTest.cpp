// The Days window on a model that records what it is told: weekdays in the locale's order, the
// first and last day, the dates to skip, the pause and the skip, each set with the keys and the
// mouse as a person sets them, and the state the model tells shown as it is told. Then in the
// program's window: opened by Ctrl+D and the Timers menu, its days saved with Save into the
// settings file's [Days] and read back at the next start, Run waiting for that Save, a last day
// before the first refused, and the pause and the skip reaching the schedule.

#include <QAccessible>
#include <QGroupBox>
#include <QMenu>
#include <QPointer>
#include <QtTest>
#include <vector>

#include "CycleDays.h"
#include "DaysWindow.h"
#include "FakeClock.h"
#include "WindowTest.h"

namespace norvane {

using testing::At;

namespace {

class RecordingDays final : public DaysModel {
 public:
  DaysSettings ShownDays() const override { return days; }
  void ChangeDays(const DaysSettings& changed) override {
    days = changed;
    changes.push_back(changed);
  }
  bool SkipsNextRun() const override { return skip; }
  void SkipNextRun(bool on) override { skip = on; }
  std::optional<DateTimeValue> PausedUntil() const override { return paused; }
  void PauseUntil(DateTimeValue until) override {
    pauses.push_back(until);
    if (!refusePause) paused = until;
  }
  void GoOnNow() override {
    ++goOns;
    paused.reset();
  }
  std::string NextRunText() const override { return next; }
  SunFields ShownSun() const override { return sun; }
  void ChangeSun(const SunFields& changed) override { sun = changed; }
  // The sun's days are the program's to reckon; the Sun group's own test sees them.
  SunWindows ShownSunWindows(DateTimeValue /*day*/) const override { return {}; }

  DaysSettings days;
  SunFields sun;
  std::vector<DaysSettings> changes;
  bool skip = false;
  std::optional<DateTimeValue> paused;
  std::vector<DateTimeValue> pauses;
  // As the main window refuses a pause that has passed: it shows a box and keeps the state.
  bool refusePause = false;
  int goOns = 0;
  std::string next = "Runs next: First Start at 23/12/2026 01:00:00";
};

QDate DayIn(const std::optional<DateTimeValue>& day) {
  return day ? QDate(2026, 1, 1).addDays(static_cast<qint64>(*day - At(2026, 1, 1))) : QDate();
}

}  // namespace

class DaysWindowTest : public testing::WindowTest {
  Q_OBJECT

  testing::FakeClock clock_{At(2026, 12, 22, 10, 0, 0)};
  RecordingDays model_;
  QPointer<DaysWindow> window_;

  // The window on the model as it is now, shown and active.
  DaysWindow* Open() {
    window_ = new DaysWindow(model_, clock_);
    window_->show();
    if (!QTest::qWaitForWindowActive(window_, testing::WindowSystemPatienceMs)) return nullptr;
    return window_;
  }

  // Presses Tab until `control` has the focus, as a person walks the window; false when a whole
  // round of the window does not come to it.
  static bool TabTo(QWidget* control) {
    for (int presses = 0; presses < 40; ++presses) {
      if (QApplication::focusWidget() == control) return true;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return false;
  }

  // Tabs into a date field, whose first part is then chosen, and types the digits of each part.
  static bool TypeInto(QDateTimeEdit* field, const QString& digits) {
    if (!TabTo(field)) return false;
    QTest::keyClicks(field, digits);
    return true;
  }

  // The main window's Days window, opened with Ctrl+D from the main window.
  DaysWindow* OpenWithCtrlD(testing::TestWindow& w) {
    w.form.activateWindow();
    if (!QTest::qWaitForWindowActive(&w.form, testing::WindowSystemPatienceMs)) return nullptr;
    QTest::keyClick(&w.form, Qt::Key_D, Qt::ControlModifier);
    if (!w.form.Days() ||
        !QTest::qWaitForWindowActive(w.form.Days(), testing::WindowSystemPatienceMs))
      return nullptr;
    return w.form.Days();
  }

  // The lines of the settings file's [Days], or none.
  QStringList DaysSection() const {
    QString text = QString::fromStdString(testing::ReadFile(Folder().File("norvane.ini")));
    QStringList lines = text.remove(u'\r').split(u'\n');
    const qsizetype start = lines.indexOf(QStringLiteral("[Days]"));
    if (start < 0) return {};
    lines = lines.mid(start + 1);
    const auto end = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
      return line.isEmpty() || line.startsWith(u'[');
    });
    return QStringList(lines.begin(), end);
  }

  static QStringList ListTexts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
  }

 public:
  DaysWindowTest() : WindowTest(Shown::ByTheTest) {}

 private slots:
  void init() {
    WindowTest::init();
    // Dates typed as dd/MM/yyyy, in the Days window and the main window alike.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    model_ = RecordingDays{};
  }
  void cleanup() {
    delete window_;
    WindowTest::cleanup();
  }

  void theWeekdaysStartWithTheLocalesFirstDay_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("British, Monday first")
        << QLocale(QLocale::English, QLocale::UnitedKingdom)
        << QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QTest::newRow("American, Sunday first")
        << QLocale(QLocale::English, QLocale::UnitedStates)
        << QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QTest::newRow("German, its own names")
        << QLocale(QLocale::German, QLocale::Germany)
        << QStringList{"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."};
    QTest::newRow("Egyptian Arabic, Saturday first")
        << QLocale(QLocale::Arabic, QLocale::Egypt)
        << QStringList{"السبت", "الأحد", "الاثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة"};
  }
  void theWeekdaysStartWithTheLocalesFirstDay() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, names);
    QLocale::setDefault(locale);
    QVERIFY(Open());
    // Tab walks them in the order they stand, from the first control of the window.
    QStringList walked;
    QStringList spoken;
    for (int box = 0; box < 7; ++box) {
      auto* focused = qobject_cast<QCheckBox*>(QApplication::focusWidget());
      QVERIFY2(focused, qPrintable(QStringLiteral("box %1").arg(box)));
      walked << focused->text();
      spoken << QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name);
      QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(walked, names);
    // Named whole for a screen reader, as the locale names them.
    const int first = static_cast<int>(locale.firstDayOfWeek());
    for (int shown = 0; shown < 7; ++shown) {
      QCOMPARE(spoken.at(shown), locale.dayName((first - 1 + shown) % 7 + 1, QLocale::LongFormat));
    }
  }

  // Each tick or untick, by the mouse or by Space, changes its own weekday and keeps the rest of
  // what the model shows.
  void aWeekdayBoxChangesItsOwnDay() {
    model_.days.Weekdays = {true, true, true, true, true, false, false};
    model_.days.SkipDates = {At(2026, 12, 25)};
    QVERIFY(Open());
    for (int day = 0; day < 7; ++day) {
      QCOMPARE(window_->Weekday(day)->isChecked(), day < 5);
    }
    QTest::mouseClick(window_->Weekday(5), Qt::LeftButton);
    QVERIFY(TabTo(window_->Weekday(0)));
    QTest::keyClick(window_->Weekday(0), Qt::Key_Space);
    QTest::mouseClick(window_->Weekday(5), Qt::LeftButton);
    QCOMPARE(model_.changes.size(), size_t{3});
    using Days = std::array<bool, 7>;
    QCOMPARE(model_.changes[0].Weekdays, (Days{true, true, true, true, true, true, false}));
    QCOMPARE(model_.changes[1].Weekdays, (Days{false, true, true, true, true, true, false}));
    QCOMPARE(model_.changes[2].Weekdays, (Days{false, true, true, true, true, false, false}));
    QCOMPARE(model_.changes[2].SkipDates, model_.days.SkipDates);
    QVERIFY(!window_->Weekday(5)->isChecked());
  }

  // Unticked, a limit is none and its field rests; ticked, the field's date is the limit.
  void theFirstAndLastDayCanBeLeftOpen() {
    model_.days.LastDay = At(2027, 2, 28);
    QVERIFY(Open());
    QVERIFY(!window_->FromBox()->isChecked());
    QVERIFY(!window_->FirstDayField()->isEnabled());
    QVERIFY(window_->UntilBox()->isChecked());
    QCOMPARE(window_->LastDayField()->date(), QDate(2027, 2, 28));

    // Ticked with Space, the limit starts from today; typed, it is the day typed.
    QVERIFY(TabTo(window_->FromBox()));
    QTest::keyClick(window_->FromBox(), Qt::Key_Space);
    QVERIFY(window_->FirstDayField()->isEnabled());
    QCOMPARE(DayIn(model_.days.FirstDay), QDate(2026, 12, 22));
    QVERIFY(TypeInto(window_->FirstDayField(), QStringLiteral("05012027")));
    QCOMPARE(DayIn(model_.days.FirstDay), QDate(2027, 1, 5));
    // Shift+Tab comes back to its month.
    QTest::keyClick(window_->FirstDayField(), Qt::Key_Backtab);
    QTest::keyClicks(window_->FirstDayField(), QStringLiteral("02"));
    QCOMPARE(DayIn(model_.days.FirstDay), QDate(2027, 2, 5));
    QCOMPARE(DayIn(model_.days.LastDay), QDate(2027, 2, 28));

    // Unticked by a click, the last day is no limit; its field keeps the date, at rest.
    QTest::mouseClick(window_->UntilBox(), Qt::LeftButton);
    QVERIFY(!model_.days.LastDay);
    QVERIFY(!window_->LastDayField()->isEnabled());
    QCOMPARE(DayIn(model_.days.FirstDay), QDate(2027, 2, 5));
  }

  // A date is added once, wherever it is typed again; Delete and Remove take the selected ones
  // out, and the next one is selected for the next press.
  void datesToSkipAreAddedAndRemoved() {
    model_.days.SkipDates = {At(2026, 12, 25)};
    QVERIFY(Open());
    QCOMPARE(ListTexts(window_->SkipList()), QStringList{"Friday, 25 December 2026"});
    for (const QString& digits :
         {QStringLiteral("01012027"), QStringLiteral("25122026"), QStringLiteral("06042027")}) {
      QVERIFY(TypeInto(window_->SkipDateField(), digits));
      QTest::keyClick(window_->SkipDateField(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), window_->AddButton());
      QTest::keyClick(window_->AddButton(), Qt::Key_Space);
    }
    const QStringList all{"Friday, 25 December 2026", "Friday, 1 January 2027",
                          "Tuesday, 6 April 2027"};
    QCOMPARE(ListTexts(window_->SkipList()), all);
    QCOMPARE(model_.days.SkipDates,
             (std::vector<DateTimeValue>{At(2026, 12, 25), At(2027, 1, 1), At(2027, 4, 6)}));
    QCOMPARE(model_.changes.size(), size_t{2});
    QCOMPARE(window_->SkipList()->currentItem()->text(), all[2]);

    // The first one chosen with the mouse, then Delete: the one after it is chosen next.
    QListWidget* list = window_->SkipList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(ListTexts(list), (QStringList{all[1], all[2]}));
    QVERIFY(list->item(0)->isSelected());
    // Both, the second one added with Ctrl, then Remove.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(list->selectedItems().size(), 2);
    QTest::mouseClick(window_->RemoveButton(), Qt::LeftButton);
    QCOMPARE(list->count(), 0);
    QVERIFY(model_.days.SkipDates.empty());
    QVERIFY(!window_->RemoveButton()->isEnabled());
  }

  // The window shows the pause the model holds, not the one it asked for: a refused pause leaves
  // it as it was.
  void thePauseAndTheSkipGoToTheModel_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("a pause taken") << false;
    QTest::newRow("a pause refused") << true;
  }
  void thePauseAndTheSkipGoToTheModel() {
    QFETCH(bool, refused);
    model_.refusePause = refused;
    QVERIFY(Open());
    QCOMPARE(window_->PauseState()->text(), QStringLiteral("Not paused."));
    QVERIFY(!window_->GoOnButton()->isEnabled());
    QCOMPARE(window_->NextRun()->text(), QString::fromStdString(model_.next));
    // Until this hour tomorrow, unless typed otherwise.
    QCOMPARE(window_->PauseField()->dateTime(), QDateTime(QDate(2026, 12, 23), QTime(10, 0)));

    QVERIFY(TypeInto(window_->PauseField(), QStringLiteral("100120271830")));
    QTest::mouseClick(window_->PauseButton(), Qt::LeftButton);
    QCOMPARE(model_.pauses, std::vector<DateTimeValue>{At(2027, 1, 10, 18, 30)});
    QCOMPARE(window_->PauseState()->text(), refused
                                                ? QStringLiteral("Not paused.")
                                                : QStringLiteral("Paused until 10/01/2027 18:30."));
    QCOMPARE(window_->GoOnButton()->isEnabled(), !refused);
    if (!refused) {
      QTest::mouseClick(window_->GoOnButton(), Qt::LeftButton);
      QCOMPARE(model_.goOns, 1);
      QCOMPARE(window_->PauseState()->text(), QStringLiteral("Not paused."));
      QVERIFY(!window_->GoOnButton()->isEnabled());
    }

    QVERIFY(TabTo(window_->SkipBox()));
    QTest::keyClick(window_->SkipBox(), Qt::Key_Space);
    QVERIFY(model_.skip);
    QTest::mouseClick(window_->SkipBox(), Qt::LeftButton);
    QVERIFY(!model_.skip);
    QVERIFY(!window_->SkipBox()->isChecked());
  }

  // Told of a change made elsewhere, the window shows it; told again of the same pause, it leaves
  // the user's edit of the field alone.
  void aStateToldIsShown() {
    QVERIFY(Open());
    model_.paused = At(2027, 1, 3, 7, 15);
    model_.skip = true;
    model_.next = "Runs next: Second Start at 23/12/2026 15:30:00 (skipped by hand)";
    window_->StateChanged();
    QCOMPARE(window_->PauseState()->text(), QStringLiteral("Paused until 03/01/2027 07:15."));
    QCOMPARE(window_->PauseField()->dateTime(), QDateTime(QDate(2027, 1, 3), QTime(7, 15)));
    QVERIFY(window_->GoOnButton()->isEnabled());
    QVERIFY(window_->SkipBox()->isChecked());
    QCOMPARE(window_->NextRun()->text(), QString::fromStdString(model_.next));

    QVERIFY(TypeInto(window_->PauseField(), QStringLiteral("04")));
    window_->StateChanged();
    QCOMPARE(window_->PauseField()->date(), QDate(2027, 1, 4));

    model_.paused.reset();
    model_.skip = false;
    window_->StateChanged();
    QCOMPARE(window_->PauseState()->text(), QStringLiteral("Not paused."));
    QVERIFY(!window_->SkipBox()->isChecked());
    QVERIFY(model_.pauses.empty());
  }

  void opensByCtrlDAndTheTimersMenuOneAtATime() {
    W().Start();
    DaysWindow* days = OpenWithCtrlD(W());
    QVERIFY(days);
    QCOMPARE(days->windowTitle(), QStringLiteral("Days"));
    QCOMPARE(OpenWithCtrlD(W()), days);

    QPointer<DaysWindow> closed = days;
    QTest::keyClick(days, Qt::Key_Escape);
    QTRY_VERIFY(closed.isNull());
    // Through the window, as the window system delivers a right click to the Timers group.
    QGroupBox* timers = W().form.GroupBox5;
    QTest::mouseClick(W().form.windowHandle(), Qt::RightButton, {},
                      timers->mapTo(&W().form, QPoint(20, 20)));
    QMenu* menu = W().form.TimersMenu();
    QTRY_VERIFY(menu->isVisible());
    QAction* item = menu->actions().value(1);
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Days..."));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(W().form.Days());
    QVERIFY(QTest::qWaitForWindowExposed(W().form.Days(), testing::WindowSystemPatienceMs));
  }

  // The days as changed wait for Save, as Run does; saved, they are the file's [Days] and what the
  // next start shows.
  void savedDaysLandInTheFileAndComeBack() {
    W().Start();
    QVERIFY(DaysSection().isEmpty());
    DaysWindow* days = OpenWithCtrlD(W());
    QVERIFY(days);
    const QString before = days->NextRun()->text();
    QTest::mouseClick(days->Weekday(5), Qt::LeftButton);
    QTest::mouseClick(days->Weekday(6), Qt::LeftButton);
    QVERIFY(!W().form.Button3->isEnabled());
    QTest::mouseClick(days->FromBox(), Qt::LeftButton);
    QVERIFY(TypeInto(days->FirstDayField(), QStringLiteral("04012027")));
    for (const QString& date : {QStringLiteral("25122026"), QStringLiteral("01012027")}) {
      QVERIFY(TypeInto(days->SkipDateField(), date));
      QTest::mouseClick(days->AddButton(), Qt::LeftButton);
    }
    QListWidget* list = days->SkipList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QTest::keyClick(list, Qt::Key_Delete);
    // Nothing is in the engine or the file before Save.
    QVERIFY(W().form.engine().Days.EveryDay());
    QVERIFY(DaysSection().isEmpty());
    QCOMPARE(days->NextRun()->text(), before);

    testing::TestWindow::Click(W().form.Button2);
    QVERIFY2(W().dialogs.errors.isEmpty(), qPrintable(W().dialogs.errors.join(u'\n')));
    QVERIFY(W().form.Button3->isEnabled());
    QCOMPARE(DaysSection(), (QStringList{"Weekdays=Mon,Tue,Wed,Thu,Fri", "FirstDay=2027-01-04",
                                         "LastDay=", "SkipDates=2027-01-01"}));
    // The line on the next run follows the saved days: the first day, a Monday.
    QVERIFY2(days->NextRun()->text().endsWith(
                 QString::fromStdString(DayInLog(At(2027, 1, 4), W().form.engine().Formats))),
             qPrintable(days->NextRun()->text()));

    testing::TestWindow next(Folder());
    next.Start();
    DaysWindow* shown = OpenWithCtrlD(next);
    QVERIFY(shown);
    for (int day = 0; day < 7; ++day) QCOMPARE(shown->Weekday(day)->isChecked(), day < 5);
    QVERIFY(shown->FromBox()->isChecked());
    QCOMPARE(shown->FirstDayField()->date(), QDate(2027, 1, 4));
    QVERIFY(!shown->UntilBox()->isChecked());
    QCOMPARE(ListTexts(shown->SkipList()), QStringList{"Friday, 1 January 2027"});
  }

  void aLastDayBeforeTheFirstIsRefusedAndNothingWritten() {
    W().Start();
    const std::string file = testing::ReadFile(Folder().File("norvane.ini"));
    DaysWindow* days = OpenWithCtrlD(W());
    QVERIFY(days);
    QTest::mouseClick(days->FromBox(), Qt::LeftButton);
    QVERIFY(TypeInto(days->FirstDayField(), QStringLiteral("10012027")));
    QTest::mouseClick(days->UntilBox(), Qt::LeftButton);
    QVERIFY(TypeInto(days->LastDayField(), QStringLiteral("05012027")));
    W().TypeTime(1, QStringLiteral("0100"));

    testing::TestWindow::Click(W().form.Button2);
    QCOMPARE(W().dialogs.errors,
             QStringList{"The last day 2027-01-05 (LastDay in [Days]) is before the first day "
                         "2027-01-10 (FirstDay)"});
    QCOMPARE(testing::ReadFile(Folder().File("norvane.ini")), file);
    QVERIFY(!W().form.Button3->isEnabled());
    QVERIFY(W().form.engine().Days.EveryDay());
  }

  // From the Days window to the running schedule and back: the skip, a pause, a pause that has
  // passed, and going on.
  void thePauseAndTheSkipReachTheSchedule() {
    W().Start();
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    DaysWindow* days = OpenWithCtrlD(W());
    QVERIFY(days);
    const EventTimes& times = W().form.engine().Times;
    QTest::mouseClick(days->SkipBox(), Qt::LeftButton);
    QVERIFY(times.SkipNextRun);
    QVERIFY(days->NextRun()->text().endsWith(QStringLiteral(" (skipped by hand)")));

    // The clock says 22/12/2026 10:00.
    QVERIFY(TypeInto(days->PauseField(), QStringLiteral("221220260930")));
    QTest::mouseClick(days->PauseButton(), Qt::LeftButton);
    QCOMPARE(W().dialogs.errors.size(), 1);
    QVERIFY(!times.PausedUntil);
    QCOMPARE(days->PauseState()->text(), QStringLiteral("Not paused."));

    QVERIFY(TypeInto(days->PauseField(), QStringLiteral("271220261800")));
    QTest::mouseClick(days->PauseButton(), Qt::LeftButton);
    QCOMPARE(times.PausedUntil, std::optional(At(2026, 12, 27, 18, 0)));
    QCOMPARE(days->PauseState()->text(), QStringLiteral("Paused until 27/12/2026 18:00."));
    QTest::mouseClick(days->GoOnButton(), Qt::LeftButton);
    QVERIFY(!times.PausedUntil);
    QCOMPARE(W().dialogs.errors.size(), 1);
  }

  // Everything set, so that no control rests: one round of Tab comes to each control, each named.
  void tabReachesEveryControlAndEachIsNamed() {
    model_.days.FirstDay = At(2027, 1, 4);
    model_.days.LastDay = At(2027, 1, 29);
    model_.days.SkipDates = {At(2027, 1, 6)};
    model_.paused = At(2026, 12, 23, 8, 0);
    QVERIFY(Open());
    // A date field takes a Tab for each of its parts before the focus goes on.
    QWidget* const first = QApplication::focusWidget();
    QList<QWidget*> walked{first};
    for (int presses = 0; presses < 60; ++presses) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QApplication::focusWidget() == first) break;
      if (!walked.contains(QApplication::focusWidget())) walked << QApplication::focusWidget();
    }
    QCOMPARE(QApplication::focusWidget(), first);
    QList<QWidget*> controls;
    for (QWidget* child : window_->findChildren<QWidget*>()) {
      if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(window_) &&
          !child->focusProxy() && child->window() == window_) {
        controls << child;
      }
    }
    for (QWidget* control : controls) {
      QVERIFY2(walked.contains(control), qPrintable(control->accessibleName()));
      const QString name = QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
      QVERIFY2(!name.isEmpty(), control->metaObject()->className());
    }
    QCOMPARE(walked.size(), controls.size());
  }

  // From any control, a date field's among them.
  void escapeClosesTheWindow() {
    QVERIFY(Open());
    QVERIFY(TabTo(window_->SkipDateField()));
    QTest::keyClick(window_->SkipDateField(), Qt::Key_Escape);
    QTRY_VERIFY(window_.isNull());
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::DaysWindowTest)
#include "DaysWindowTest.moc"
