// The main window's binding table on its real controls, driven as a person drives them: what each
// control shows of the settings, and which of the user's changes take effect at once.

#include <QtTest>

#include "SettingsMirror.h"
#include "TimeText.h"
#include "WindowSystemPatience.h"

namespace norvane {

class SettingsMirrorTest : public QObject {
  Q_OBJECT

  // Every field away from the defaults, times in whole minutes as the fields show them.
  static ScheduleSettings Other() {
    ScheduleSettings s;
    s.DebugLevel = 1;
    s.StartFromDwn = EncodeTime({1, 2, 0, 0});
    s.StartFromUp = EncodeTime({4, 5, 0, 0});
    s.FinishFromDwn = EncodeTime({7, 8, 0, 0});
    s.FinishFromUp = EncodeTime({10, 11, 0, 0});
    s.SecondTime = false;
    s.SecondStartFromDwn = EncodeTime({13, 14, 0, 0});
    s.SecondStartFromUp = EncodeTime({16, 17, 0, 0});
    s.SecondFinishFromDwn = EncodeTime({19, 20, 0, 0});
    s.SecondFinishFromUp = EncodeTime({22, 23, 0, 0});
    s.NotLess = EncodeTime({8, 30, 0, 0});
    s.NotMore = EncodeTime({23, 59, 0, 0});
    s.AddRandom = false;
    s.PathLogFile = "/var/tmp/other.log";
    s.PathStartFile = "/opt/other start.sh";
    s.PathFinishFile = "/opt/other finish.sh";
    return s;
  }

  std::unique_ptr<QWidget> form_;
  TForm1Design design_;
  SettingsMirror mirror_;
  const FormatSettings formats_{};
  const ScheduleSettings before_ = DefaultSettings("/log", "/start");
  // What the at-once changes go into, as they go into the engine's settings.
  ScheduleSettings taken_;

 private slots:
  void init() {
    form_ = std::make_unique<QWidget>();
    design_.SetupUi(*form_, QStringLiteral("Norvane"));
    mirror_ = MirrorOf(design_);
    mirror_.Show(before_, formats_);
    taken_ = before_;
    mirror_.TakeAtOnce(taken_, *form_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), testing::WindowSystemPatienceMs));
  }

  void cleanup() { form_.reset(); }

  // A control given a new value raises its change event as if the user had typed it; the value
  // must not come back into the settings from there.
  void showingTakesNothingBack() {
    const ScheduleSettings other = Other();
    mirror_.Show(other, formats_);
    QVERIFY(mirror_.Shown(formats_) == other);
    QCOMPARE(design_.Edit1->text(), QStringLiteral("/opt/other start.sh"));
    QCOMPARE(design_.Edit1->cursorPosition(), 0);
    QCOMPARE(design_.MaskEdits[9]->Text(), QStringLiteral("23:59"));
    QVERIFY(!design_.CheckBox2->isChecked());
    QCOMPARE(design_.ComboBox1->currentIndex(), 1);
    QVERIFY2(taken_ == before_, "a shown value was taken back as the user's change");
  }

  void aLevelBeyondTheListShowsNoItem() {
    ScheduleSettings settings = before_;
    settings.DebugLevel = 7;
    mirror_.Show(settings, formats_);
    QCOMPARE(design_.ComboBox1->currentIndex(), -1);
    QVERIFY2(taken_.DebugLevel == 3, "showing no item is no choice of the user's");
  }

  void eachChangeTakesEffectWhenItsRowSays_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("the start file typed") << "Edit1" << true;
    QTest::newRow("the finish file typed") << "Edit3" << true;
    QTest::newRow("the level chosen") << "ComboBox1" << true;
    QTest::newRow("the log file typed") << "Edit2" << false;
    QTest::newRow("a time typed") << "MaskEdit1" << false;
    QTest::newRow("the second range switched off") << "CheckBox2" << false;
    QTest::newRow("Add random switched off") << "CheckBox1" << false;
  }
  void eachChangeTakesEffectWhenItsRowSays() {
    QFETCH(QString, control);
    QFETCH(bool, atOnce);
    QWidget* widget = form_->findChild<QWidget*>(control);
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
    ScheduleSettings expected = before_;
    if (auto* time = qobject_cast<TimeField*>(widget)) {
      QTest::keyClick(time, Qt::Key_Home);
      QTest::keyClicks(time, QStringLiteral("0415"));
      QTest::keyClick(time, Qt::Key_Tab);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QStringLiteral("/typed"));
      QTest::keyClick(edit, Qt::Key_Tab);
      (edit == design_.Edit1 ? expected.PathStartFile : expected.PathFinishFile) = "/typed";
    } else if (qobject_cast<QComboBox*>(widget)) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      expected.DebugLevel = 1;
    }
    QVERIFY2(mirror_.Shown(formats_) != before_, "the change reached the control");
    QVERIFY(taken_ == (atOnce ? expected : before_));
  }

  void aPickedFileIsShownFromItsStartAndTaken() {
    const QString file = QStringLiteral("/var/tmp/a folder/picked.log");
    mirror_.TakePicked(design_.Edit2, file, taken_);
    QCOMPARE(design_.Edit2->text(), file);
    QCOMPARE(design_.Edit2->cursorPosition(), 0);
    QCOMPARE(taken_.PathLogFile, file.toStdString());
    QCOMPARE(taken_.PathStartFile, before_.PathStartFile);
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::SettingsMirrorTest)
#include "SettingsMirrorTest.moc"
