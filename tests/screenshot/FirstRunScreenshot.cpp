// The README's pictures of a first run, of the Plan window, of its history and of the Days window:
// the real windows of the full program, offscreen, driven as the guide tells a new user to drive
// them, then saved as
// PNGs. The clock and the draws are the tests' fakes, and the forecast draws from its own fixed
// seed, so the pictures come out the same on every run of the same fonts.

#include <QComboBox>
#include <QScrollArea>
#include <QtTest>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "FakeProgram.h"
#include "Program.h"
#include "SunGroup.h"
#include "TestWindow.h"

namespace norvane {

namespace {

// The program's folder: a fixed path, so that the paths the window shows do not change between
// runs; made afresh here and removed afterwards.
const std::filesystem::path Folder = "/tmp/norvane-first-run";

// The Plan window opened from the main window's keys, and made as large as its contents, so that
// the picture shows every part whatever the offscreen screen's size.
PlanWindow* OpenPlan(testing::TestWindow& window) {
  QTest::keyClick(&window.form, Qt::Key_P, Qt::ControlModifier);
  PlanWindow* plan = window.form.Plan();
  if (!plan || !QTest::qWaitForWindowExposed(plan, testing::WindowSystemPatienceMs)) return nullptr;
  plan->resize(plan->findChild<QScrollArea*>()->widget()->sizeHint());
  QCoreApplication::processEvents();
  return plan;
}

}  // namespace

class FirstRunScreenshot : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    std::filesystem::create_directories(std::filesystem::path(NORVANE_SCREENSHOT).parent_path());
    // As the program draws its groups, lists and buttons.
    QApplication::setStyle(NewProgramStyle());
  }

  // Each picture in a folder of its own, in one fixed locale: the window's date and time forms
  // follow the locale, as its moments follow the clock.
  void init() {
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directory(Folder);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  }
  void cleanup() { std::filesystem::remove_all(Folder); }

  void firstRun() {
    testing::TestWindow window((Folder / "norvane").string(), FullEdition("/usr/bin"));
    window.Start();
    window.dialogs.fileToPick = QStringLiteral("/usr/bin/gnome-calculator");
    testing::TestWindow::Click(window.form.Button1);
    window.dialogs.fileToPick = QStringLiteral("/home/you/Documents/notes.txt");
    testing::TestWindow::Click(window.form.Button5);
    // The clock says 10:00: a start window a few minutes ahead, a finish window after it, and
    // one run a day.
    window.TypeTime(1, QStringLiteral("1005"));
    window.TypeTime(2, QStringLiteral("1010"));
    window.TypeTime(3, QStringLiteral("1040"));
    window.TypeTime(4, QStringLiteral("1050"));
    testing::TestWindow::Click(window.form.CheckBox2);
    testing::TestWindow::Click(window.form.Button2);
    QVERIFY(window.form.Button3->isEnabled());
    testing::TestWindow::Click(window.form.Button3);
    for (int second = 0; second < 3; ++second) {
      window.clock.Advance(std::chrono::seconds{1});
      window.countdownTimer.Fire();
    }
    // The log box takes its new lines at the next turn of the event loop, and paints them once
    // its frame has passed.
    const QString lastLine = QString::fromStdString(window.form.engine().Log.Lines().back());
    QTRY_VERIFY(window.MemoText().endsWith(lastLine));
    QTRY_VERIFY(window.form.Memo1->updatesEnabled());
    QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join(u'\n')));
    QVERIFY(window.form.Label15->text().startsWith(QStringLiteral("First Start at ")));
    QVERIFY(window.form.grab().save(QStringLiteral(NORVANE_SCREENSHOT)));
  }

  // The default settings drawn at 10:00 with a total below the band, so that the correction shows,
  // and the first event of the day done.
  void plan() {
    testing::TestWindow window((Folder / "norvane").string(), FullEdition("/usr/bin"));
    window.Start();
    // 01:40:12, 06:05:40, 15:20:30 and 20:35:05 before the correction, then the split's draws.
    window.random.script = {70, 12, 5, 40, 20, 30, 5, 5, 3, 2, 1};
    testing::TestWindow::Click(window.form.Button3);
    testing::FakeEventLoop loop(window.clock, {&window.eventTimer});
    QVERIFY(loop.Step() == &window.eventTimer);
    PlanWindow* plan = OpenPlan(window);
    QVERIFY(plan);
    QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join(u'\n')));
    QVERIFY(plan->grab().save(QStringLiteral(NORVANE_PLAN_SCREENSHOT)));
  }

  // Weekdays only over an away period in January, with two dates to skip, after a Run.
  void days() {
    testing::TestWindow window((Folder / "norvane").string(), FullEdition("/usr/bin"));
    window.Start();
    QTest::keyClick(&window.form, Qt::Key_D, Qt::ControlModifier);
    DaysWindow* days = window.form.Days();
    QVERIFY(days);
    QVERIFY(QTest::qWaitForWindowExposed(days, testing::WindowSystemPatienceMs));
    for (const int weekend : {5, 6}) testing::TestWindow::Click(days->Weekday(weekend));
    testing::TestWindow::Click(days->FromBox());
    testing::TestWindow::Click(days->UntilBox());
    days->FirstDayField()->setFocus();
    QTest::keyClicks(days->FirstDayField(), QStringLiteral("04012027"));
    days->LastDayField()->setFocus();
    QTest::keyClicks(days->LastDayField(), QStringLiteral("29012027"));
    for (const QString& date : {QStringLiteral("06012027"), QStringLiteral("18012027")}) {
      days->SkipDateField()->setFocus();
      QTest::keyClicks(days->SkipDateField(), date);
      testing::TestWindow::Click(days->AddButton());
    }
    testing::TestWindow::Click(window.form.Button2);
    window.DrawDefaults();
    testing::TestWindow::Click(window.form.Button3);
    QCoreApplication::processEvents();
    QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join(u'\n')));
    QVERIFY(days->grab().save(QStringLiteral(NORVANE_DAYS_SCREENSHOT)));
  }

  // The second range set to move with the sunset in London, whose winter clock is the tests' UTC,
  // saved on the 22nd of December, as the Days window's Sun group shows it then; then the Plan
  // window's rows after a Run on the 22nd of March, the windows moved by the later sunset.
  void sun() {
    testing::TestWindow window((Folder / "norvane").string(), FullEdition("/usr/bin"));
    window.Start();
    QTest::keyClick(&window.form, Qt::Key_D, Qt::ControlModifier);
    DaysWindow* days = window.form.Days();
    QVERIFY(days);
    QVERIFY(QTest::qWaitForWindowExposed(days, testing::WindowSystemPatienceMs));
    for (const auto& [field, text] : {std::pair{days->Sun()->LatitudeField(), "51.5072"},
                                      std::pair{days->Sun()->LongitudeField(), "-0.1276"}}) {
      testing::TestWindow::Click(field);
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, QString::fromLatin1(text));
      QTest::keyClick(field, Qt::Key_Tab);
    }
    QComboBox* second = days->Sun()->RangeChoice(1);
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Home);
    QTest::keyClick(second, Qt::Key_Down);
    testing::TestWindow::Click(window.form.Button2);
    QCoreApplication::processEvents();
    QVERIFY(days->Sun()->grab().save(QStringLiteral(NORVANE_SUN_SCREENSHOT)));
    window.clock.Set(testing::At(2027, 3, 22, 10, 0, 0));
    testing::TestWindow::Click(window.form.Button2);
    window.DrawDefaults();
    testing::TestWindow::Click(window.form.Button3);
    window.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.form, testing::WindowSystemPatienceMs));
    PlanWindow* plan = OpenPlan(window);
    QVERIFY(plan);
    QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join(u'\n')));
    QVERIFY(!plan->Timeline()->SunMarks().empty());
    QVERIFY(plan->Timeline()->grab().save(QStringLiteral(NORVANE_SUN_PLAN_SCREENSHOT)));
  }

  // Eleven days of the default settings after a Run, as the History part shows them: a few files
  // that did not open, and two sleeps of the computer, a short one past an event and a long one
  // past a whole run.
  void history() {
    testing::TestWindow window((Folder / "norvane").string(), FullEdition("/usr/bin"));
    window.Start();
    testing::TestWindow::Click(window.form.Button3);
    testing::FakeEventLoop loop(window.clock, {&window.eventTimer});
    // By the count of the files opened before them; a sleep in minutes past the next event.
    const std::set<size_t> failing{9, 22, 31};
    std::map<size_t, int> sleeps{{16, 20}, {26, 7 * 60}};
    const DateTimeValue end = window.clock.Now() + 11;
    while (window.clock.Now() < end) {
      const size_t opened = window.opener.opened.size();
      if (failing.contains(opened)) {
        window.opener.failure = "No such file or directory";
      } else {
        window.opener.failure.reset();
      }
      if (const auto sleep = sleeps.find(opened); sleep != sleeps.end()) {
        const EventTimes& times = window.form.engine().Times;
        const DateTimeValue woken =
            testing::MomentOf(times, times.NextAction) + sleep->second / 1440.0;
        window.clock.Advance(ToMilliseconds(woken - window.clock.Now()));
        sleeps.erase(sleep);
      }
      QVERIFY(loop.Step() == &window.eventTimer);
    }
    PlanWindow* plan = OpenPlan(window);
    QVERIFY(plan);
    QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join(u'\n')));
    QVERIFY(!plan->History()->NotAsDrawn()->isHidden());
    QVERIFY(plan->History()->grab().save(QStringLiteral(NORVANE_HISTORY_SCREENSHOT)));
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::FirstRunScreenshot)
#include "FirstRunScreenshot.moc"
