// The Days window's Sun group, set with the keys as a person sets it: on a model that reckons the
// sun as the program does, the place chosen from the list by typing part of a city's name, typed
// as coordinates or left to the computer's zone, and each range's choice. Then in the program's
// window: what Save writes into [Sun] and when it renews the reference day, coordinates that do
// not read refused with nothing written, and the windows moved today and in three and six months
// shown before the Save as the schedule takes them after it.

#include <QCompleter>
#include <QtTest>
#include <cmath>

#include "CalendarFields.h"
#include "DaysWindow.h"
#include "FakeRandom.h"
#include "Places.h"
#include "PlanContent.h"
#include "PlanWindow.h"
#include "SettingsFileChecks.h"
#include "TimeText.h"
#include "WindowTest.h"

namespace norvane {

using testing::At;

namespace {

// A clock in Berlin's zone, which the tests' fake clocks do not name.
class BerlinClock final : public Clock {
 public:
  DateTimeValue Now() const override { return At(2026, 12, 22, 10, 0, 0); }
  std::chrono::milliseconds Counter() const override { return {}; }
  std::string ZoneName() const override { return "Europe/Berlin"; }
};

// Takes the fields as the program does and reckons their days on an engine of its own.
class ReckoningSun final : public SunModel {
 public:
  explicit ReckoningSun(Clock& clock) : engine_({clock, random_}) {}
  SunFields ShownSun() const override { return sun; }
  void ChangeSun(const SunFields& changed) override { sun = changed; }
  SunWindows ShownSunWindows(DateTimeValue day) const override {
    engine_.Sun = SunOfFields(sun, std::nullopt);
    return SunWindowsOn(engine_, day);
  }

  SunFields sun;

 private:
  testing::FakeRandom random_;
  mutable Engine engine_;
};

// Where a key the person presses goes: the list of completions while it is open.
void Press(Qt::Key key) {
  QWidget* popup = QApplication::activePopupWidget();
  QTest::keyClick(popup ? popup : QApplication::focusWidget(), key);
}

// Clicks into the place's field, types part of a name and takes the first city it completes to.
void ChoosePlace(QComboBox* places, const QString& typed) {
  QTest::mouseClick(places->lineEdit(), Qt::LeftButton);
  QTest::keyClick(places->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(places->lineEdit(), typed);
  Press(Qt::Key_Down);
  Press(Qt::Key_Return);
}

// Clicks into a field, replaces its text by typing and leaves it with Tab.
void Retype(QLineEdit* field, const QString& text) {
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
}

// The fields stand for the zone's city, to the fourth decimal the list gives.
bool AtCity(const SunFields& fields, const char* zone) {
  const std::optional<Place> where = SunOfFields(fields, std::nullopt).Where;
  const Place city = CityOfZone(zone)->Where;
  return where && std::abs(where->Latitude - city.Latitude) < 0.0001 &&
         std::abs(where->Longitude - city.Longitude) < 0.0001;
}

}  // namespace

class SunGroupTest : public testing::WindowTest {
  Q_OBJECT

  BerlinClock berlin_;

  // The main window's Days window, opened with Ctrl+D.
  DaysWindow* OpenWithCtrlD() {
    Form().activateWindow();
    if (!QTest::qWaitForWindowActive(&Form(), testing::WindowSystemPatienceMs)) return nullptr;
    QTest::keyClick(&Form(), Qt::Key_D, Qt::ControlModifier);
    if (!Form().Days() ||
        !QTest::qWaitForWindowActive(Form().Days(), testing::WindowSystemPatienceMs))
      return nullptr;
    return Form().Days();
  }

  // The lines of the settings file's [Sun], or none.
  QStringList SunSection() const {
    QString text = QString::fromStdString(testing::ReadFile(Folder().File("norvane.ini")));
    QStringList lines = text.remove(u'\r').split(u'\n');
    const qsizetype start = lines.indexOf(QStringLiteral("[Sun]"));
    if (start < 0) return {};
    lines = lines.mid(start + 1);
    const auto end = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
      return line.isEmpty() || line.startsWith(u'[');
    });
    return QStringList(lines.begin(), end);
  }

  // Types the place and picks the second range's choice by its place in the list.
  static void SetSun(SunGroup* sun, const QString& latitude, const QString& longitude,
                     int secondRange) {
    Retype(sun->LatitudeField(), latitude);
    Retype(sun->LongitudeField(), longitude);
    // Tab has come to the first range's choice; one more to the second's.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QComboBox* second = sun->RangeChoice(1);
    QCOMPARE(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Home);
    for (int down = 0; down < secondRange; ++down) QTest::keyClick(second, Qt::Key_Down);
  }

 public:
  SunGroupTest() : WindowTest(Shown::ByTheTest) {}

 private slots:
  void init() {
    WindowTest::init();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  }

  // Nothing set: the computer's zone's city, said so, and its sun.
  void theComputersZoneIsTheDefaultAndSaidSo() {
    ReckoningSun model(berlin_);
    SunGroup group(model, berlin_);
    QCOMPARE(group.PlaceList()->currentIndex(), 0);
    QCOMPARE(group.PlaceList()->currentText(), QStringLiteral("The computer's zone: Berlin"));
    QCOMPARE(group.PlaceText()->text(),
             QStringLiteral("Reckoned at Berlin, the main city of the computer's zone "
                            "Europe/Berlin."));
    QVERIFY(group.LatitudeField()->text().isEmpty());
    const SunDay sun = SunOn(At(2026, 12, 22), CityOfZone("Europe/Berlin")->Where, berlin_);
    QCOMPARE(group.SunText()->text(),
             QStringLiteral("Today the sun rises at %1 and sets at %2.")
                 .arg(QLocale().toString(MomentOf(*sun.Sunrise).time(), QLocale::ShortFormat),
                      QLocale().toString(MomentOf(*sun.Sunset).time(), QLocale::ShortFormat)));
  }

  // A part of a city's name and Return choose it; coordinates typed are a place of their own; Up
  // goes back to the computer's zone; the arrows change a range's choice.
  void thePlaceAndTheRangesFollowTheKeys() {
    ReckoningSun model(berlin_);
    QWidget window;
    auto* group = new SunGroup(model, berlin_, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window, testing::WindowSystemPatienceMs));
    QComboBox* places = group->PlaceList();
    ChoosePlace(places, QStringLiteral("Toky"));
    QCOMPARE(places->currentText(), QStringLiteral("Tokyo"));
    QVERIFY2(AtCity(model.sun, "Asia/Tokyo"), model.sun.Latitude.c_str());
    QCOMPARE(group->PlaceText()->text(), QStringLiteral("Reckoned at Tokyo (Asia/Tokyo)."));

    Retype(group->LatitudeField(), QStringLiteral("-33.9"));
    Retype(group->LongitudeField(), QStringLiteral("18.4"));
    QCOMPARE(model.sun.Latitude, "-33.9");
    QCOMPARE(model.sun.Longitude, "18.4");
    QCOMPARE(group->PlaceText()->text(),
             QStringLiteral("Reckoned at the latitude and longitude typed."));

    QComboBox* first = group->RangeChoice(0);
    QCOMPARE(QApplication::focusWidget(), first);
    for (const RangeMotion motion : {RangeMotion::Sunset, RangeMotion::Sunrise}) {
      QTest::keyClick(first, Qt::Key_Down);
      QCOMPARE(model.sun.Ranges, (std::array{motion, RangeMotion::Clock}));
    }
    QTest::keyClick(first, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(model.sun.Ranges, (std::array{RangeMotion::Sunrise, RangeMotion::Sunset}));

    // From the first city in the list, one up.
    ChoosePlace(places, places->itemText(1));
    QCOMPARE(places->currentIndex(), 1);
    QVERIFY(!QApplication::activePopupWidget());
    Press(Qt::Key_Up);
    QCOMPARE(places->currentIndex(), 0);
    QVERIFY(model.sun.Latitude.empty() && model.sun.Longitude.empty());
    QVERIFY(group->LatitudeField()->text().isEmpty());
  }

  // Save writes the section with the day of that Save; a later Save that changes no moving range
  // keeps the day, one that changes a range's choice renews it.
  void aSaveWritesTheSunWithItsReferenceDay() {
    W().Start();
    DaysWindow* days = OpenWithCtrlD();
    QVERIFY(days);
    SetSun(days->Sun(), QStringLiteral("52.5167"), QStringLiteral("13.3833"), 1);
    QVERIFY(!Form().Button3->isEnabled());
    QVERIFY(SunSection().isEmpty());
    QVERIFY(!Form().engine().Sun.AnyMoves());

    testing::TestWindow::Click(Form().Button2);
    QVERIFY2(W().dialogs.errors.isEmpty(), qPrintable(W().dialogs.errors.join(u'\n')));
    QCOMPARE(SunSection(), (QStringList{"Latitude=52.5167", "Longitude=13.3833", "FirstRange=clock",
                                        "SecondRange=sunset", "ReferenceDay=2026-12-22"}));
    QVERIFY(Form().Button3->isEnabled());
    QCOMPARE(Form().engine().Sun.Ranges, (std::array{RangeMotion::Clock, RangeMotion::Sunset}));

    W().clock.Set(At(2027, 6, 1, 9, 0, 0));
    testing::TestWindow::Click(Form().Button2);
    QCOMPARE(SunSection().last(), QStringLiteral("ReferenceDay=2026-12-22"));

    QComboBox* first = days->Sun()->RangeChoice(0);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Down);
    QTest::keyClick(first, Qt::Key_Down);
    testing::TestWindow::Click(Form().Button2);
    QCOMPARE(SunSection(),
             (QStringList{"Latitude=52.5167", "Longitude=13.3833", "FirstRange=sunrise",
                          "SecondRange=sunset", "ReferenceDay=2027-06-01"}));

    testing::TestWindow next(Folder());
    next.Start();
    QCOMPARE(next.form.engine().Sun.Ranges,
             (std::array{RangeMotion::Sunrise, RangeMotion::Sunset}));
  }

  void badCoordinatesAreRefusedAndNothingWritten_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("box");
    QTest::newRow("past the pole")
        << "95"
        << "13.4"
        << "The value \"95\" of Latitude in [Sun] cannot be read: it lies beyond 90 degrees";
    QTest::newRow("past the date line")
        << "52.5"
        << "-181"
        << "The value \"-181\" of Longitude in [Sun] cannot be read: it lies beyond 180 degrees";
    QTest::newRow("no number") << "north"
                               << "13.4"
                               << "The value \"north\" of Latitude in [Sun] cannot be read: it is "
                                  "no number of degrees such as 52.5167";
    QTest::newRow("one without the other")
        << "52.5"
        << ""
        << "The value \"52.5\" of Latitude in [Sun] cannot be read: a place needs both Latitude "
           "and Longitude";
  }

  void badCoordinatesAreRefusedAndNothingWritten() {
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, box);
    W().Start();
    const std::string file = testing::ReadFile(Folder().File("norvane.ini"));
    DaysWindow* days = OpenWithCtrlD();
    QVERIFY(days);
    QTest::mouseClick(days->Weekday(6), Qt::LeftButton);
    SetSun(days->Sun(), latitude, longitude, 2);
    // The group says what is wrong before Save does.
    QCOMPARE(days->Sun()->SunText()->text(), box);

    testing::TestWindow::Click(Form().Button2);
    QCOMPARE(W().dialogs.errors, QStringList{box});
    QCOMPARE(testing::ReadFile(Folder().File("norvane.ini")), file);
    QVERIFY(!Form().engine().Sun.AnyMoves());
    QVERIFY(Form().engine().Days.EveryDay());
    QVERIFY(!Form().Button3->isEnabled());
  }

  // The lines show, before Save, the windows the schedule takes after it: moved by the day's
  // sunset against today's, further in three months than today, and back in six.
  void theMovedWindowsAreShownForThreeAndSixMonths() {
    W().Start();
    DaysWindow* days = OpenWithCtrlD();
    QVERIFY(days);
    SetSun(days->Sun(), QStringLiteral("52.5167"), QStringLiteral("13.3833"), 1);
    QStringList shown;
    for (size_t line = 0; line < SunGroup::MonthsAhead.size(); ++line) {
      shown << days->Sun()->WindowsText(line)->text();
    }
    testing::TestWindow::Click(Form().Button2);
    QVERIFY2(W().dialogs.errors.isEmpty(), qPrintable(W().dialogs.errors.join(u'\n')));

    const QStringList dates{"22 December 2026", "22 March 2027", "22 June 2027"};
    std::vector<std::int64_t> moves;
    for (size_t line = 0; line < SunGroup::MonthsAhead.size(); ++line) {
      const QString& text = shown.at(static_cast<qsizetype>(line));
      QVERIFY2(text.contains(dates.at(static_cast<qsizetype>(line))), qPrintable(text));
      const DateTimeValue day = DayOf(QDate(2026, 12, 22).addMonths(SunGroup::MonthsAhead[line]));
      const SunWindows saved = SunWindowsOn(Form().engine(), day);
      QVERIFY(saved.Moves[1].Minutes);
      moves.push_back(*saved.Moves[1].Minutes);
      const QString start =
          QStringLiteral("Second range starts %1 to %2")
              .arg(QLocale().toString(MomentOf(saved.Moved.SecondStartFromDwn).time(),
                                      QLocale::ShortFormat),
                   QLocale().toString(MomentOf(saved.Moved.SecondStartFromUp).time(),
                                      QLocale::ShortFormat));
      QVERIFY2(text.contains(start), qPrintable(text + QStringLiteral(" | ") + start));
    }
    QCOMPARE(moves.front(), 0);
    QVERIFY(moves.at(1) > 60 && moves.at(2) > moves.at(1));
    QVERIFY2(shown.at(1).contains(QStringLiteral("sunset +0")), qPrintable(shown.at(1)));
  }

  // The Plan window marks each row's sunrise and sunset while a range moves, and its rows take
  // the windows moved for their day; with every range on the clock it marks nothing.
  void thePlanWindowMarksTheSunAndMovesTheWindows() {
    W().Start();
    QTest::keyClick(&Form(), Qt::Key_P, Qt::ControlModifier);
    PlanWindow* plan = Form().Plan();
    QVERIFY(plan);
    QVERIFY(plan->Timeline()->SunMarks().empty());
    DaysWindow* days = OpenWithCtrlD();
    QVERIFY(days);
    SetSun(days->Sun(), QStringLiteral("52.5167"), QStringLiteral("13.3833"), 1);
    testing::TestWindow::Click(Form().Button2);
    // Three months after the day the times were saved for, a Save that changes nothing.
    W().clock.Set(At(2027, 3, 22, 9, 0, 0));
    testing::TestWindow::Click(Form().Button2);
    QVERIFY2(W().dialogs.errors.isEmpty(), qPrintable(W().dialogs.errors.join(u'\n')));

    const SunWindows march = SunWindowsOn(Form().engine(), At(2027, 3, 22, 0, 0, 0));
    QVERIFY(march.Sun.Sunrise && march.Sun.Sunset);
    const auto tip = [&](const QString& name, DateTimeValue moment) {
      return name + QStringLiteral(" at ") +
             QString::fromStdString(TimeToText(TimeOfDay(moment), Form().engine().Formats));
    };
    const std::vector<PlanTimeline::SunMark> marks = plan->Timeline()->SunMarks();
    QCOMPARE(marks.size(), size_t{2});
    QCOMPARE(marks[0].Tip, tip(QStringLiteral("Sunrise"), *march.Sun.Sunrise));
    QCOMPARE(marks[1].Tip, tip(QStringLiteral("Sunset"), *march.Sun.Sunset));
    QVERIFY(marks[0].Area.center().x() < marks[1].Area.center().x());

    const PlanContent content = PlanOf(Form().engine(), W().clock.Now());
    QCOMPARE(content.Sun.size(), content.Days.size());
    const ClockWindow& secondStart = content.Sun.front().Windows[KindIndex(EventKind::SecondStart)];
    QVERIFY(march.Moves[1].Minutes && *march.Moves[1].Minutes > 60);
    QCOMPARE(secondStart.From, march.Moved.SecondStartFromDwn);
    QVERIFY(secondStart.From != Form().engine().Settings.SecondStartFromDwn);
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::SunGroupTest)
#include "SunGroupTest.moc"
