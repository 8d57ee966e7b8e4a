// Run and the two timers through the window: what the labels show, what the log says and which
// file is opened, on the fake clock.

#include <QAccessible>
#include <QScreen>
#include <QToolButton>
#include <QtTest>
#include <chrono>
#include <filesystem>

#include "TimeText.h"
#include "WindowTest.h"

namespace norvane {

using namespace std::chrono_literals;

class WindowRunTest : public testing::WindowTest {
  Q_OBJECT

  QStringList LogSince(qsizetype first) { return W().Memo().mid(first); }

 private slots:
  void init() {
    WindowTest::init();
    testing::TestWindow::TypePath(W().form.Edit1, QStringLiteral("/opt/start.sh"));
    testing::TestWindow::TypePath(W().form.Edit3, QStringLiteral("/opt/finish.sh"));
  }

  void runShowsTheNextEventAndStartsBothTimers() {
    QCOMPARE(W().form.Label15->text(), QStringLiteral("Nothing"));
    QCOMPARE(W().form.Label17->text(), QStringLiteral("0"));
    QVERIFY(!W().eventTimer.Enabled());

    W().DrawDefaults();
    const qsizetype before = W().Memo().size();
    QTest::mouseClick(W().form.Button3, Qt::LeftButton);

    const Engine& engine = W().form.engine();
    const DateTimeValue secondStart = testing::At(2026, 12, 22, 15, 30, 0);
    const QString next =
        QString::fromStdString("Second Start at " + DateTimeToText(secondStart, engine.Formats));
    QCOMPARE(engine.Times.NextAction, std::optional(EventKind::SecondStart));
    QCOMPARE(W().form.Label15->text(), next);
    QVERIFY2(W().form.Label15->width() >= W().form.Label15->sizeHint().width(),
             "the label grows with its text");
    QCOMPARE(W().eventTimer.Interval(), std::chrono::milliseconds{5h + 30min});
    QVERIFY(W().eventTimer.Enabled());
    QVERIFY(W().countdownTimer.Enabled());

    const QString now = QString::fromStdString("Date Time is now " +
                                               DateTimeToText(W().clock.Now(), engine.Formats));
    const QStringList tail = LogSince(before).mid(LogSince(before).indexOf(now));
    QCOMPARE(tail, (QStringList{now, next, "Waiting 19800000 miliseconds", now}));

    W().countdownTimer.Fire();
    QCOMPARE(W().form.Label17->text(), QStringLiteral("5:30:0"));
  }

  // The countdown's label keeps the size of its text through changes in the number of digits and
  // through changes of digits alone.
  void theCountdownLabelFitsEachText() {
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    // Each text is 15:30:00 less the clock: at 14:18:49 that leaves 1:11:11. This has as many
    // characters as 5:29:58 before it but narrower digits, so a label resized only when the length
    // changes would fail. The clock also goes back, to make the text grow again.
    const struct {
      int hour, minute, second;
      const char* shown;
    } ticks[] = {{10, 0, 0, "5:30:0"},    {10, 0, 1, "5:29:59"},  {10, 0, 2, "5:29:58"},
                 {14, 18, 49, "1:11:11"}, {15, 29, 50, "0:0:10"}, {15, 29, 51, "0:0:9"},
                 {11, 29, 1, "4:0:59"},   {5, 29, 59, "10:0:1"},  {15, 29, 59, "0:0:1"}};
    for (const auto& tick : ticks) {
      W().clock.Set(testing::At(2026, 12, 22, tick.hour, tick.minute, tick.second));
      W().countdownTimer.Fire();
      QCOMPARE(W().form.Label17->text(), QString::fromLatin1(tick.shown));
      QCOMPARE(W().form.Label17->size(), W().form.Label17->sizeHint());
    }
  }

  void aTickOpensTheFileAndArmsTheNextEvent() {
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    W().clock.Set(testing::At(2026, 12, 22, 15, 30, 0));
    const qsizetype before = W().Memo().size();
    W().eventTimer.Fire();

    QCOMPARE(W().opener.opened, std::vector<std::string>{"/opt/start.sh"});
    // Run names the next event with its date, while after this tick the time stands alone.
    const QString next =
        QStringLiteral("Second Finish at ") +
        QString::fromStdString(TimeToText(EncodeTime({20, 45, 0, 0}), W().form.engine().Formats));
    QCOMPARE(W().form.Label15->text(), next);
    // From 15:30 to 20:45 is 5 hours 15 minutes, or 18900000 milliseconds.
    QCOMPARE(LogSince(before), (QStringList{QString::fromStdString(TimeToText(
                                                W().clock.Now(), W().form.engine().Formats)) +
                                                " Executing Start File",
                                            next, "Waiting 18900000 miliseconds"}));
  }

  // A relative path means the file beside the program, whatever folder it was started in.
  void aRelativeStartFileIsTheOneBesideTheProgram() {
    testing::TestWindow::TypePath(W().form.Edit1, QStringLiteral("start.sh"));
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    W().clock.Set(testing::At(2026, 12, 22, 15, 30, 0));
    W().eventTimer.Fire();
    QCOMPARE(W().opener.opened.size(), size_t{1});
    QCOMPARE(std::filesystem::path(W().opener.opened.front()),
             std::filesystem::path(Folder().File("start.sh")));
  }

  void atDisableTheExecutionAndNextActionLinesStillShow() {
    W().PickLevel(0);
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    W().clock.Set(testing::At(2026, 12, 22, 15, 30, 0));
    W().opener.failure = "the file does not exist";
    const qsizetype before = W().Memo().size();
    W().eventTimer.Fire();
    const QStringList lines = LogSince(before);
    // The execution, the failure and the next action; the "Waiting" line of a normal tick is
    // absent at this level. A file that cannot be opened does not stop the schedule.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].endsWith(" Executing Start File"));
    QCOMPARE(lines[1],
             QStringLiteral("Cannot open file \"/opt/start.sh\": the file does not exist"));
    QVERIFY(lines[2].startsWith("Second Finish at "));
  }

  // A log file that cannot be saved after an event is marked in its field, with the reason, until
  // a later event saves it again.
  void aFailedSaveAfterAnEventIsMarkedUntilASaveWorks() {
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    const std::string log = Folder().File("LogFile.log");
    std::filesystem::remove(log);
    std::filesystem::create_directory(log);
    W().clock.Set(testing::At(2026, 12, 22, 15, 30, 0));
    W().eventTimer.Fire();

    QLineEdit* field = W().form.Edit2;
    QCOMPARE(field->actions().size(), 1);
    const QString reason = field->actions().first()->toolTip();
    QVERIFY2(reason.contains(QString::fromStdString(log)), qPrintable(reason));
    QCOMPARE(field->toolTip(), QString::fromStdString(log) + u'\n' + reason);
    QCOMPARE(W().Memo().last(), reason);
    QCOMPARE(field->text(), QString::fromStdString(log));

    std::filesystem::remove(log);
    W().clock.Set(testing::At(2026, 12, 22, 20, 45, 0));
    W().eventTimer.Fire();
    QVERIFY(field->actions().isEmpty());
    QCOMPARE(field->toolTip(), QString::fromStdString(log));
    QVERIFY(std::filesystem::is_regular_file(log));
  }

  // A scheduled file that is not there is said at Run, in the log and in its field, until a path
  // is typed in its place; the narrow path fields show their whole paths in their tooltips.
  void runMarksAMissingScheduledFile() {
    W().opener.missing = {"/opt/finish.sh"};
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    const QString reason = QStringLiteral("The finish file \"/opt/finish.sh\" does not exist");
    QCOMPARE(W().Memo().last(), reason);
    QLineEdit* finish = W().form.Edit3;
    QCOMPARE(finish->actions().size(), 1);
    QCOMPARE(finish->toolTip(), QStringLiteral("/opt/finish.sh\n") + reason);
    // A screen reader, which reaches the sign as a button of the field, hears what is wrong.
    const auto* sign = finish->findChild<QToolButton*>();
    QVERIFY(sign);
    QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QToolButton*>(sign))
                 ->text(QAccessible::Name),
             reason);
    QVERIFY(W().form.Edit1->actions().isEmpty());
    QCOMPARE(W().form.Edit1->toolTip(), QStringLiteral("/opt/start.sh"));

    testing::TestWindow::TypePath(finish, QStringLiteral("/opt/other.sh"));
    QVERIFY(finish->actions().isEmpty());
    QCOMPARE(finish->toolTip(), QStringLiteral("/opt/other.sh"));
    QCOMPARE(W().form.Edit2->toolTip(), W().form.Edit2->text());
    QVERIFY(!W().form.Edit2->toolTip().isEmpty());
  }

  // The sign of a missing file stands at the field's end and keeps clear of its path: the screen
  // shows the text ending before the sign, and none of it is left drawn beside or under the sign.
  void aMissingFilesSignLeavesItsPathReadable() {
    QLineEdit* field = W().form.Edit3;
    const QString path = QStringLiteral("/opt/a-folder-of-the-users-own/finish-the-day.sh");
    testing::TestWindow::Click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, path);
    // The path longer than the field, shown from its start: it runs under the sign's place.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(field->fontMetrics().horizontalAdvance(path) > field->width());
    W().opener.missing = {path.toStdString()};
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);

    const auto* sign = field->findChild<QToolButton*>();
    QVERIFY(sign);
    const int side = field->style()->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, field);
    QRect drawn(QPoint(), QSize(side, side));
    drawn.moveCenter(sign->geometry().center());
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    const QRect inside = field->rect().adjusted(frame, frame, -frame, -frame);
    const QPoint corner = field->mapTo(&W().form, QPoint());
    // Outside the sign's own square only the text is dark.
    const auto inkOfText = [&] {
      const QImage shown = field->screen()
                               ->grabWindow(W().form.winId(), corner.x(), corner.y(),
                                            field->width(), field->height())
                               .toImage();
      QRect ink;
      for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
          if (!drawn.contains(x, y) && qGray(shown.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
        }
      }
      return ink;
    };
    QTRY_VERIFY2(inkOfText().right() < sign->x(),
                 qPrintable(QStringLiteral("text drawn from x %1 to %2, the sign from %3")
                                .arg(inkOfText().left())
                                .arg(inkOfText().right())
                                .arg(sign->x())));
    QVERIFY2(inkOfText().left() < inside.left() + 8, "the path shows from its start");
  }

  void closingStopsBothTimers() {
    W().DrawDefaults();
    testing::TestWindow::Click(W().form.Button3);
    // Close gives true only when the window really closed; a refused close would leave the timers
    // running.
    QVERIFY(W().Close());
    QVERIFY(!W().eventTimer.Enabled());
    QVERIFY(!W().countdownTimer.Enabled());
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::WindowRunTest)
#include "WindowRunTest.moc"
