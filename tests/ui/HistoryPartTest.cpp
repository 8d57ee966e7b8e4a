// The Plan window's History part against a history file: what it says of an empty one, the
// events and shares it shows of one with days in it, and its "Save as..." copy of the file.

#include <QApplication>
#include <QtTest>
#include <filesystem>

#include "FakeClock.h"
#include "HistoryContent.h"
#include "HistoryFile.h"
#include "HistoryPart.h"
#include "TemporaryFolder.h"

namespace norvane {
namespace {

using testing::At;

// Checks the History part by way of real files: records are built in memory, turned to text by
// HistoryLine, written to a temporary folder, read back with ReadHistoryFile and handed to the
// widget, whose tables, marks and note are then compared. The day and time are fixed here and
// passed on to HistoryOf, so the windows of 14, 30 and 90 days cover the same records whenever the
// tests run.
const DateTimeValue Today = At(2027, 3, 31, 12, 0);

// Day and time are in days, so 6.0 / 24 is six o'clock. Only an event that opened its file gets an
// Opened moment, the drawn one plus lateSeconds; a failed or skipped one keeps the default, and
// only a failed one has a reason.
HistoryRecord Event(EventKind kind, DateTimeValue day, DateTimeValue time, HistoryOutcome outcome,
                    std::int64_t lateSeconds = 0, std::optional<std::int64_t> run = {}) {
  HistoryRecord record{.Entry = HistoryEntry::Event,
                       .Kind = kind,
                       .Day = day,
                       .Drawn = ZonedMoment{day + time, 0},
                       .Outcome = outcome,
                       .File = "start",
                       .RunSeconds = run};
  if (outcome == HistoryOutcome::Opened || outcome == HistoryOutcome::CameLate) {
    record.Opened = ZonedMoment{AddSeconds(day + time, lateSeconds), 0};
  }
  if (outcome == HistoryOutcome::Failed) record.Reason = "No such file";
  return record;
}

// A hundred days of one run a day, each fifth day's total above the band and each seventh's
// below, with a late, a failed and a skipped event in the last week.
std::string HundredDays() {
  std::string text(HistoryHeader);
  for (int back = 99; back >= 0; --back) {
    // DatePart takes off Today's noon; with it left in, the event at 6.0 / 24 would fall at 18:00.
    const DateTimeValue day = DatePart(Today) - back;
    text += HistoryLine(Event(EventKind::FirstStart, day, 1.0 / 24, HistoryOutcome::Opened));
    const HistoryOutcome finish = back == 2   ? HistoryOutcome::CameLate
                                  : back == 3 ? HistoryOutcome::Failed
                                              : HistoryOutcome::Opened;
    // The finish two days back opens 600 seconds late, at 6:10 for a drawn 6:00. The failed one
    // three days back has no run length.
    text += HistoryLine(Event(
        EventKind::FirstFinish, day, 6.0 / 24, finish, back == 2 ? 600 : 0,
        finish == HistoryOutcome::Failed ? std::nullopt : std::optional<std::int64_t>(5 * 3600)));
    // Fifths are asked first, so a day that is both, such as back 0, 35 or 70, counts as above.
    // The expected shares depend on this order.
    const BandPlace band = back % 5 == 0   ? BandPlace::Above
                           : back % 7 == 0 ? BandPlace::Below
                                           : BandPlace::Inside;
    // The total is the same five hours on each day, so the shares expected below can only come
    // from the Band written here.
    text += HistoryLine({.Entry = HistoryEntry::Day,
                         .Day = day,
                         .TotalSeconds = std::int64_t{5} * 3600,
                         .Band = band});
  }
  text += HistoryLine(
      Event(EventKind::SecondStart, DatePart(Today) - 1, 15.0 / 24, HistoryOutcome::Skipped));
  // Two endings that must add no mark or row: a line that is no record, and a record cut off in
  // its date with no line end.
  return text + "a line of another kind\r\nFirst Start,2027-03-3";
}

// Each test makes its own folder and part, so none depends on what another left behind.
class HistoryPartTest : public QObject {
  Q_OBJECT

  static QString Cell(const QTableWidget* table, int row, int column) {
    // A table gives null for a cell that was never filled; the empty text makes the comparison
    // fail instead of crashing the test.
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
  }

  static void Show(HistoryPart& part, const std::string& path) {
    part.SetHistory(HistoryOf(ReadHistoryFile(path), {}, Today), path, FormatSettings{});
  }

 private slots:
  void anEmptyHistorySaysSo() {
    testing::TemporaryFolder folder;
    HistoryPart part;
    Show(part, folder.File("norvane.history.csv"));
    // A child widget is not visible until its parent is shown, so without this the check on the
    // timeline would pass whatever the part did.
    part.show();
    QVERIFY(part.Note()->text().contains(QStringLiteral("The history is empty")));
    QVERIFY(!part.Timeline()->isVisible());
    QVERIFY(!part.SaveAs()->isEnabled());
  }

  void itShowsTheFilesDaysAndSharesBesideTheForecast() {
    testing::TemporaryFolder folder;
    const std::string path = folder.File("norvane.history.csv");
    testing::WriteFile(path, HundredDays());
    HistoryPart part;
    Show(part, path);
    Forecast forecast;
    forecast.Draws = 10000;
    forecast.Below = 2500;
    forecast.Inside = 7000;
    forecast.Above = 500;
    part.SetForecast(forecast);
    part.show();

    // Fourteen days of two events each, and the skipped one, each mark written with its own time
    // and state, and drawn as what became of it.
    const std::vector<PlanTimeline::Mark> marks = part.Timeline()->Marks();
    QCOMPARE(marks.size(), size_t{14 * 2 + 1});
    QSet<QString> labels;
    for (const PlanTimeline::Mark& mark : marks) {
      const QString time = mark.Label.section(u' ', 0, 0);
      QVERIFY2(mark.Tip.contains(u' ' + time + u':'), qPrintable(mark.Label + " / " + mark.Tip));
      // Everything after the first blank, so that "came late" stays whole. The set folds the
      // repeated "done" marks into one, and comparing it also rules out a fifth state.
      labels << mark.Label.section(u' ', 1);
      const Qt::PenStyle line = mark.Label.endsWith(QStringLiteral("failed"))    ? Qt::DotLine
                                : mark.Label.endsWith(QStringLiteral("skipped")) ? Qt::DashLine
                                                                                 : Qt::SolidLine;
      QCOMPARE(mark.Line, line);
    }
    QCOMPARE(labels, (QSet<QString>{QStringLiteral("done"), QStringLiteral("came late"),
                                    QStringLiteral("failed"), QStringLiteral("skipped")}));
    // Only the three events that went otherwise than drawn, oldest first: three, two and one day
    // back.
    QCOMPARE(part.NotAsDrawn()->rowCount(), 3);
    QCOMPARE(Cell(part.NotAsDrawn(), 0, 3), QStringLiteral("failed: No such file"));
    QCOMPARE(Cell(part.NotAsDrawn(), 1, 3), QStringLiteral("came late"));
    QCOMPARE(Cell(part.NotAsDrawn(), 2, 3), QStringLiteral("skipped"));

    // Of the last 30 days (back 0 to 29): 6 fifths above, 4 sevenths below that are no fifth.
    const QStringList last30{QStringLiteral("Last 30 days: 30 ran"), QStringLiteral("13.3 %"),
                             QStringLiteral("66.7 %"), QStringLiteral("20.0 %")};
    // Of the last 90: 18 above, 13 sevenths less the 3 that are fifths too below.
    const QStringList last90{QStringLiteral("Last 90 days: 90 ran"), QStringLiteral("11.1 %"),
                             QStringLiteral("68.9 %"), QStringLiteral("20.0 %")};
    const QStringList forecastRow{QStringLiteral("Forecast of 10000 days"),
                                  QStringLiteral("25.0 %"), QStringLiteral("70.0 %"),
                                  QStringLiteral("5.0 %")};
    const QList<QStringList> rows{last30, last90, forecastRow};
    QCOMPARE(part.Shares()->rowCount(), 3);
    for (int row = 0; row < rows.size(); ++row) {
      for (int column = 0; column < 4; ++column) {
        QCOMPARE(Cell(part.Shares(), row, column), rows[row][column]);
      }
    }
  }

  void saveAsCopiesTheFile() {
    testing::TemporaryFolder folder;
    const std::string path = folder.File("norvane.history.csv");
    testing::WriteFile(path, HundredDays());
    HistoryPart part;
    Show(part, path);
    const std::string target = folder.File("copy.csv");
    // Answers in place of a person choosing the target, so the click goes straight on to the copy.
    part.SetAskTarget([&] { return QString::fromStdString(target); });
    part.show();
    QTest::mouseClick(part.SaveAs(), Qt::LeftButton);
    // The copy must hold the unreadable last lines too, so it cannot be written anew from the
    // parsed records.
    QCOMPARE(testing::ReadFile(target), HundredDays());
    QVERIFY(part.Note()->text().contains(QStringLiteral("saved as")));

    // A folder under the target's name makes creating the file fail whatever rights the test runs
    // with.
    std::filesystem::create_directory(folder.Path() / "a folder");
    part.SetAskTarget([&] { return QString::fromStdString(folder.File("a folder")); });
    QTest::mouseClick(part.SaveAs(), Qt::LeftButton);
    QVERIFY2(part.Note()->text().startsWith(QStringLiteral("Cannot create file")),
             qPrintable(part.Note()->text()));
  }
};

}  // namespace
}  // namespace norvane

QTEST_MAIN(norvane::HistoryPartTest)
#include "HistoryPartTest.moc"
