// The Days window on a model that records what it is told: weekdays in the locale's order, the
// first and last day, the dates to skip, the pause and the skip, each set with the keys and the
// mouse as a person sets them, and the state the model tells shown as it is told.

#include <QAccessible>
#include <QPointer>
#include <QtTest>
#include <vector>

#include "DaysWindow.h"
#include "FakeClock.h"
#include "WindowSystemPatience.h"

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

  DaysSettings days;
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

class DaysWindowTest : public QObject {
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

  static QStringList ListTexts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
  }

 private slots:
  void init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    model_ = RecordingDays{};
  }
  void cleanup() { delete window_; }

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
