// The notification area's icon with the window on fake ports: minimising hides the window there
// where the desktop has one; while the window is down the countdown does not count, and it shows
// the right figure as soon as the window is back; the tooltip follows the next event; the menu
// brings the window back, opens the Plan and the Days window, skips, pauses and goes on, switches
// the start with the session and quits as the close button does.

#include <QMenu>
#include <QtTest>
#include <chrono>
#include <filesystem>

#include "EndingProgram.h"
#include "ProgramTray.h"
#include "TestWindow.h"
#include "TimeText.h"
#include "UserError.h"
#include "platform/SessionStart.h"

namespace norvane {

using namespace std::chrono_literals;

namespace {

// Counts the requests to end the program.
class QuitRequests final : public QObject {
 public:
  QuitRequests() { qApp->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::Quit) ++count;
    return false;
  }
};

// The window and its icon, as the program entry sets them up, with or without a notification area.
struct TrayWindow {
  // `boxes`, when given, shows the window's boxes in place of the recording ones.
  explicit TrayWindow(bool available, Dialogs* boxes = nullptr)
      : window(folder.File("norvane"), FullEdition("/usr/bin"), boxes),
        tray(window.form, boxes ? *boxes : window.dialogs, sessionStart, QStringLiteral("Norvane"),
             [available] { return available; }) {}

  // Opens the icon's menu, as a right click on the icon does, and chooses the item with the mouse
  // or with its underlined letter.
  void Choose(const QString& item, bool byKey = false) {
    QMenu* menu = tray.Icon().contextMenu();
    menu->popup(QPoint(400, 300));
    QVERIFY(QTest::qWaitForWindowExposed(menu, testing::WindowSystemPatienceMs));
    QAction* action = nullptr;
    for (QAction* each : menu->actions()) {
      if (each->text().remove(u'&') == item) action = each;
    }
    QVERIFY2(action, qPrintable(item));
    if (byKey) {
      const QString text = action->text();
      QTest::keyClick(menu, text.at(text.indexOf(u'&') + 1).toLower().toLatin1());
    } else {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    QTRY_VERIFY(!menu->isVisible());
  }

  // Chooses Quit while the application's loop runs, as it runs in the program, which Qt alone
  // can be told to leave; true when the program was told to end.
  bool QuitEnds(bool byKey) {
    const QuitRequests quits;
    QTimer settled;
    settled.setSingleShot(true);
    QObject::connect(&settled, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    QTimer::singleShot(0, &settled, [&] {
      Choose(QStringLiteral("Quit"), byKey);
      settled.start(0);
    });
    QCoreApplication::exec();
    return quits.count > 0;
  }

  // The items once the menu is open, a check shown as "[x] " before its text.
  QStringList Items() {
    QMenu* menu = tray.Icon().contextMenu();
    menu->popup(QPoint(400, 300));
    if (!QTest::qWaitForWindowExposed(menu, testing::WindowSystemPatienceMs)) return {};
    QStringList items;
    for (const QAction* each : menu->actions()) {
      if (!each->isSeparator()) {
        items << (each->isChecked() ? QStringLiteral("[x] ") : QString()) +
                     each->text().remove(u'&');
      }
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    return items;
  }
  bool SessionItemChecked() {
    return Items().contains(QStringLiteral("[x] Start with the session"));
  }

  testing::TemporaryFolder folder;
  testing::TestWindow window;
  SessionStart sessionStart{QStringLiteral("norvane"),
                            QString::fromStdString(folder.File("norvane"))};
  ProgramTray tray;
};

}  // namespace

class ProgramTrayTest : public QObject {
  Q_OBJECT

  // The user's configuration, where a sign-in entry goes on Linux, kept apart from the machine's.
  std::unique_ptr<testing::TemporaryFolder> configuration_;

 private slots:
  void initTestCase() {
    configuration_ = std::make_unique<testing::TemporaryFolder>();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configuration_->File("config")));
  }
  void init() { QLocale::setDefault(QLocale::c()); }

  void theWindowSleepsWhileDownAndWakesRight_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("run");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("a notification area, back by a click on the icon") << true << true << true;
    QTest::newRow("a notification area, back by Show Norvane") << true << true << false;
    QTest::newRow("none, back by Show Norvane") << false << true << false;
    QTest::newRow("a notification area, no Run") << true << false << true;
  }
  void theWindowSleepsWhileDownAndWakesRight() {
    QFETCH(bool, available);
    QFETCH(bool, run);
    QFETCH(bool, byClick);
    TrayWindow shown(available);
    testing::TestWindow& w = shown.window;
    QSystemTrayIcon& icon = shown.tray.Icon();
    w.Start();
    QCOMPARE(icon.isVisible(), available);
    QCOMPARE(icon.toolTip(), QStringLiteral("Nothing"));
    if (run) {
      w.DrawDefaults();
      testing::TestWindow::Click(w.form.Button3);
      QVERIFY(w.form.Label15->text().startsWith(QStringLiteral("Second Start at ")));
      QCOMPARE(icon.toolTip(), w.form.Label15->text());
      QVERIFY(w.countdownTimer.Enabled());
      w.countdownTimer.Fire();
    }
    const QString countdown = w.form.Label17->text();
    QCOMPARE(countdown, run ? QStringLiteral("5:30:0") : QStringLiteral("0"));

    w.form.showMinimized();
    if (available) {
      QTRY_VERIFY2(!w.form.isVisible(), "hidden in the notification area");
    } else {
      QTRY_VERIFY(w.form.isMinimized());
      QCoreApplication::processEvents();
      QVERIFY2(w.form.isVisible(), "minimised as ever, with no notification area to go to");
    }
    QVERIFY(!w.countdownTimer.Enabled());
    // The event at 15:30 comes while the window is down; nothing else ticks on the way.
    testing::FakeEventLoop loop(w.clock, {&w.eventTimer, &w.countdownTimer});
    if (run) {
      // With no countdown, the event timer looks at the clock once a minute on its own.
      const QString before = w.form.Label15->text();
      for (int looks = 0; looks < 400 && w.form.Label15->text() == before; ++looks) {
        QCOMPARE(loop.Step(), &w.eventTimer);
      }
      QVERIFY(w.form.Label15->text().startsWith(QStringLiteral("Second Finish at ")));
      QCOMPARE(icon.toolTip(), w.form.Label15->text());
    } else {
      QCOMPARE(loop.Step(), nullptr);
      w.clock.Advance(1h);
    }
    QCOMPARE(w.form.Label17->text(), countdown);

    if (byClick) {
      emit icon.activated(QSystemTrayIcon::Trigger);
    } else {
      shown.Choose(QStringLiteral("Show Norvane"));
    }
    QTRY_VERIFY(w.form.isVisible() && !w.form.isMinimized());
    QVERIFY(QTest::qWaitForWindowActive(&w.form, testing::WindowSystemPatienceMs));
    QCoreApplication::processEvents();
    QCOMPARE(w.countdownTimer.Enabled(), run);
    QCOMPARE(w.form.Label17->text(), run ? QStringLiteral("5:15:0") : QStringLiteral("0"));
  }

  // Started in the notification area, the window stays there when the start-up takes up the
  // plan, its countdown asleep, and shows as ever when there is none it can take up.
  void aStartInTheAreaShowsTheWindowOnlyWithoutAPlan_data() {
    QTest::addColumn<bool>("planGood");
    QTest::newRow("a plan to take up") << true;
    QTest::newRow("a plan that cannot be taken up") << false;
  }
  void aStartInTheAreaShowsTheWindowOnlyWithoutAPlan() {
    QFETCH(bool, planGood);
    std::string plan = "Norvane plan 1\nEdition=norvane-lite\n";
    QString next = QStringLiteral("Nothing");
    if (planGood) {
      TrayWindow before(true);
      before.window.Start();
      before.window.DrawDefaults();
      testing::TestWindow::Click(before.window.form.Button3);
      next = before.window.form.Label15->text();
      plan = testing::ReadFile(before.folder.File("norvane.plan"));
    }
    TrayWindow started(true);
    testing::WriteFile(started.folder.File("norvane.plan"), plan);
    QSignalSpy over(&started.window.form, &TForm1::startedUnseen);
    started.tray.StartInTheArea();
    QVERIFY(over.wait());
    QCOMPARE(over.first().first().toBool(), planGood);
    QCOMPARE(started.window.form.isVisible(), !planGood);
    QCOMPARE(started.window.form.Label15->text(), next);
    QCOMPARE(started.tray.Icon().toolTip(), next);
    QVERIFY(!started.window.countdownTimer.Enabled());
    QCOMPARE(std::filesystem::exists(started.folder.File("norvane.plan.bad")), !planGood);
  }

  void quitClosesAsTheCloseButtonDoes_data() {
    QTest::addColumn<bool>("inTheTray");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("shown") << false << true << false;
    QTest::newRow("in the notification area, by its key") << true << true << true;
    QTest::newRow("shown, the log cannot be saved") << false << false << false;
    QTest::newRow("in the notification area, the log cannot be saved") << true << false << false;
  }
  void quitClosesAsTheCloseButtonDoes() {
    QFETCH(bool, inTheTray);
    QFETCH(bool, saves);
    QFETCH(bool, byKey);
    TrayWindow shown(true);
    testing::TestWindow& w = shown.window;
    w.Start();
    w.form.engine().Log.AddLine("before the end");
    const std::string log = shown.folder.File("LogFile.log");
    std::filesystem::remove(log);
    if (!saves) std::filesystem::create_directory(log);
    if (inTheTray) {
      w.form.showMinimized();
      QTRY_VERIFY(!w.form.isVisible());
    }

    QCOMPARE(shown.QuitEnds(byKey), saves);
    if (saves) {
      QCOMPARE(testing::SavedLines(log), w.Memo());
      QCOMPARE(testing::SavedLines(log).last(), QStringLiteral("before the end"));
      QVERIFY(!w.form.isVisible());
      QCOMPARE(w.dialogs.errors.size(), 0);
    } else {
      QCOMPARE(w.dialogs.errors.size(), 1);
      QCOMPARE(w.form.isVisible(), !inTheTray);
    }
  }

  // Once the window is in the notification area, a box is the only window on the screen; closing
  // it must not end the program.
  void closingABoxFromTheNotificationAreaKeepsTheProgram() {
    QtDialogs boxes(QStringLiteral("Norvane"));
    TrayWindow shown(true, &boxes);
    testing::TestWindow& w = shown.window;
    w.Start();
    const std::string log = shown.folder.File("LogFile.log");
    std::filesystem::remove(log);
    std::filesystem::create_directory(log);
    w.form.showMinimized();
    QTRY_VERIFY(!w.form.isVisible());

    // The box that the failed save shows is answered as soon as it is up.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        answer.stop();
        QTest::keyClick(box, Qt::Key_Return);
      }
    });
    answer.start(10);
    QVERIFY(!shown.QuitEnds(false));
    QVERIFY(!answer.isActive());
    QVERIFY(!w.form.isVisible());
  }

  // From the notification area as with Ctrl+P and Ctrl+D, also while the main window is there.
  void theMenuOpensThePlanAndTheDaysWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::newRow("Plan") << QStringLiteral("Plan...") << QStringLiteral("Plan");
    QTest::newRow("Days") << QStringLiteral("Days...") << QStringLiteral("Days");
  }
  void theMenuOpensThePlanAndTheDaysWindow() {
    QFETCH(QString, item);
    QFETCH(QString, title);
    TrayWindow shown(true);
    shown.window.Start();
    shown.window.form.showMinimized();
    QTRY_VERIFY(!shown.window.form.isVisible());
    shown.Choose(item, true);
    QWidget* opened = item == QStringLiteral("Plan...")
                          ? static_cast<QWidget*>(shown.window.form.Plan())
                          : shown.window.form.Days();
    QVERIFY(opened);
    QVERIFY(QTest::qWaitForWindowExposed(opened, testing::WindowSystemPatienceMs));
    QCOMPARE(opened->windowTitle(), title);
  }

  // The skip as a check item that shows the schedule's state, whoever set it; Pause until... opens
  // the Days window at its pause, and while the pause is on the item goes on instead.
  void theMenuSkipsPausesAndGoesOn() {
    TrayWindow shown(true);
    testing::TestWindow& w = shown.window;
    w.Start();
    w.DrawDefaults();
    testing::TestWindow::Click(w.form.Button3);
    const EventTimes& times = w.form.engine().Times;
    const QStringList idle{
        "Show Norvane",           "Plan...", "Days...", "Skip the next run", "Pause until...",
        "Start with the session", "Quit"};
    QCOMPARE(shown.Items(), idle);

    shown.Choose(QStringLiteral("Skip the next run"), true);
    QVERIFY(times.SkipNextRun);
    QCOMPARE(shown.tray.Icon().toolTip(),
             w.form.Label15->text() + QStringLiteral("\nThe next run is skipped"));
    QVERIFY(shown.Items().contains(QStringLiteral("[x] Skip the next run")));
    w.form.SkipNextRun(false);
    QCOMPARE(shown.Items(), idle);

    w.form.showMinimized();
    QTRY_VERIFY(!w.form.isVisible());
    shown.Choose(QStringLiteral("Pause until..."));
    DaysWindow* days = w.form.Days();
    QVERIFY(days);
    QVERIFY(QTest::qWaitForWindowActive(days, testing::WindowSystemPatienceMs));
    QCOMPARE(QApplication::focusWidget(), days->PauseField());
    // Its pause until this hour tomorrow, as the window starts it.
    QTest::mouseClick(days->PauseButton(), Qt::LeftButton);
    QCOMPARE(times.PausedUntil, std::optional(testing::At(2026, 12, 23, 10, 0)));
    QVERIFY(shown.Items().contains(QStringLiteral("Go on now")));
    QVERIFY(shown.tray.Icon().toolTip().endsWith(
        QStringLiteral("\nPaused until ") +
        QString::fromStdString(DateTimeToText(*times.PausedUntil, w.form.engine().Formats))));

    shown.Choose(QStringLiteral("Go on now"), true);
    QVERIFY(!times.PausedUntil);
    // The Days window shows what the menu did.
    QCOMPARE(days->PauseState()->text(), QStringLiteral("Not paused."));
    QCOMPARE(shown.Items(), idle);
    QVERIFY(w.dialogs.errors.isEmpty());
  }

  void theSessionItemSwitchesTheEntry() {
    TrayWindow shown(true);
    shown.window.Start();
    QVERIFY(!shown.sessionStart.IsOn());
    QVERIFY(!shown.SessionItemChecked());
    shown.Choose(QStringLiteral("Start with the session"));
    QVERIFY(shown.sessionStart.IsOn());
    QVERIFY(shown.SessionItemChecked());
    shown.Choose(QStringLiteral("Start with the session"), true);
    QVERIFY(!shown.sessionStart.IsOn());
    QVERIFY(!shown.SessionItemChecked());
    QCOMPARE(shown.window.dialogs.errors.size(), 0);
  }

  // A configuration folder that is a file cannot take the entry.
  void anEntryThatCannotBeMadeShowsTheReason() {
#ifdef Q_OS_WIN
    QSKIP("the entry is a registry value here, with no folder of the user's to block");
#endif
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const std::string blocked = configuration_->File("a file");
    testing::WriteFile(blocked, "");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(blocked));
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", saved); });
    SessionStart probe(QStringLiteral("norvane"), QStringLiteral("/opt/norvane"));
    QString reason;
    try {
      probe.SetOn(true);
    } catch (const UserError& error) {
      reason = QString::fromStdString(error.what());
    }
    if (reason.isEmpty()) {
      probe.SetOn(false);
      QSKIP("this build's sign-in entry is not kept in the user's configuration folder");
    }

    TrayWindow shown(true);
    shown.window.Start();
    shown.Choose(QStringLiteral("Start with the session"));
    QCOMPARE(shown.window.dialogs.errors, QStringList{reason});
    QVERIFY(!shown.SessionItemChecked());
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::ProgramTrayTest)
#include "ProgramTrayTest.moc"
