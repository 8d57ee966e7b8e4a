// The window for those who use it without a mouse or without sight: what a screen reader learns of
// each control and box through Qt's accessibility interfaces, every command driven from the
// keyboard alone, how often the countdown is announced, and the texts in a high-contrast theme,
// measured in the rendered window.

#include <QAccessible>
#include <QStyleOptionButton>
#include <QtTest>
#include <algorithm>
#include <chrono>

#include "Dialogs.h"
#include "DrawnContrast.h"
#include "Program.h"
#include "WindowTest.h"

namespace norvane {

using namespace std::chrono_literals;

namespace {

QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

QString SpokenName(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

// The focusable nodes of the accessible tree under `node` that are on the screen, as a screen
// reader walks it.
void CollectFocusable(QAccessibleInterface* node, QList<QAccessibleInterface*>& found) {
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    if (child->state().invisible) continue;
    if (child->state().focusable) found << child;
    CollectFocusable(child, found);
  }
}

// Windows' own high-contrast themes, with their system colours as Qt's palette carries them.
QPalette HighContrastPalette(QColor text, QColor face, QColor disabledText, QColor highlight) {
  QPalette palette(text, face, face, face, face, text, text, face, face);
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, face);
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabledText);
  }
  return palette;
}

// Where each text of the window is drawn, in the window's coordinates.
struct DrawnText {
  QString what;
  QRect area;
};

QRect InForm(const QWidget* widget, const QRect& area, const QWidget* form) {
  return area.translated(widget->mapTo(form, QPoint(0, 0)));
}

QList<DrawnText> TextsOf(TForm1& form) {
  QList<DrawnText> texts;
  for (QLabel* label : form.findChildren<QLabel*>()) {
    texts.append({label->objectName(), InForm(label, label->rect(), &form)});
  }
  for (QGroupBox* group : form.findChildren<QGroupBox*>()) {
    texts.append({group->objectName(), InForm(group, testing::GroupCaptionArea(group), &form)});
  }
  QStyleOptionButton box;
  box.initFrom(form.CheckBox1);
  const QRect caption =
      form.CheckBox1->style()->subElementRect(QStyle::SE_CheckBoxContents, &box, form.CheckBox1);
  texts.append({QStringLiteral("CheckBox1"), InForm(form.CheckBox1, caption, &form)});
  for (QPushButton* button : {form.Button2, form.Button3}) {
    texts.append(
        {button->objectName(), InForm(button, button->rect().adjusted(3, 3, -3, -3), &form)});
  }
  return texts;
}

}  // namespace

class WindowAccessibilityTest : public testing::WindowTest {
  Q_OBJECT

  QPalette designPalette_;

  // Tab from the control that has the focus until `control` has it, as a person moves on.
  static void TabTo(QWidget* control) {
    for (int i = 0; i < 30 && QApplication::focusWidget() != control; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), control);
  }
  static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

  // A new theme of the desktop's, as Qt passes it on: a new application palette, and the event
  // that tells each window of it. Qt sends that only from a running event loop, which a test has
  // not, so the test sends it.
  void SwitchTheme(const QPalette& theme) {
    QApplication::setPalette(theme);
    QEvent changed(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(&Form(), &changed);
  }

 public:
  WindowAccessibilityTest() : WindowTest(Shown::ByTheTest) {}

 private slots:
  void initTestCase() {
    QApplication::setStyle(NewProgramStyle());
    designPalette_ = QApplication::palette();
  }
  void cleanup() {
    WindowTest::cleanup();
    QApplication::setPalette(designPalette_);
  }

  // The window is heard as a window by its caption, not as the "filler" of an unknown widget.
  void theWindowIsHeardAsAWindow() {
    W().Start();
    QCOMPARE(Accessible(&Form())->role(), QAccessible::Window);
    QCOMPARE(SpokenName(&Form()), QStringLiteral("Norvane v 0.3"));
  }

  // Every control the Tab key reaches is found in the accessible tree under a name of its own.
  void everyControlHasANameOfItsOwn() {
    W().Start();
    QList<QAccessibleInterface*> focusable;
    CollectFocusable(Accessible(&Form()), focusable);
    QCOMPARE(focusable.size(), 22);
    QStringList names;
    for (QAccessibleInterface* control : focusable) {
      const QString name = control->text(QAccessible::Name);
      QVERIFY2(!name.trimmed().isEmpty(), qPrintable(control->object()->objectName()));
      QVERIFY2(!names.contains(name), qPrintable(name));
      names << name;
    }
  }

  void eachControlIsNamedAsAPersonWouldSayIt_data() {
    QTest::addColumn<QString>("name");
    const auto row = [](const char* control, const char* name) {
      QTest::newRow(control) << QString::fromLatin1(name);
    };
    row("MaskEdit1", "First time range, start from");
    row("MaskEdit2", "First time range, start to");
    row("MaskEdit3", "First time range, finish from");
    row("MaskEdit4", "First time range, finish to");
    row("MaskEdit5", "Second time range, start from");
    row("MaskEdit6", "Second time range, start to");
    row("MaskEdit7", "Second time range, finish from");
    row("MaskEdit8", "Second time range, finish to");
    row("MaskEdit9", "Not less");
    row("MaskEdit10", "Not more");
    row("Edit1", "Start file");
    row("Button1", "Choose the start file");
    row("Edit3", "Finish file");
    row("Button5", "Choose the finish file");
    row("Edit2", "Log file");
    row("Button4", "Choose the log file");
#ifdef Q_OS_WIN
    row("ComboBox1", "Log level");
#else
    // Qt names a drop-down list by its item for AT-SPI, and by its label through the relation.
    row("ComboBox1", "Detail");
#endif
    row("Memo1", "Log");
    row("CheckBox2", "Second time range");
    row("CheckBox1", "Add random. To avoid extreme values");
    row("Button2", "Save");
    row("Button3", "Run");
  }
  void eachControlIsNamedAsAPersonWouldSayIt() {
    QFETCH(QString, name);
    auto* control = Form().findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(SpokenName(control), name);
  }

  // A screen reader relates each field to the label beside it (and to the group it lies in).
  void theLabelsLabelTheirFields() {
    const std::pair<QWidget*, QLabel*> pairs[] = {
        {Form().Edit1, Form().Label1},         {Form().Edit3, Form().Label13},
        {Form().Edit2, Form().Label12},        {Form().ComboBox1, Form().Label18},
        {Form().MaskEdits[0], Form().Label2},  {Form().MaskEdits[1], Form().Label4},
        {Form().MaskEdits[2], Form().Label3},  {Form().MaskEdits[3], Form().Label5},
        {Form().MaskEdits[4], Form().Label6},  {Form().MaskEdits[5], Form().Label7},
        {Form().MaskEdits[6], Form().Label9},  {Form().MaskEdits[7], Form().Label8},
        {Form().MaskEdits[8], Form().Label10}, {Form().MaskEdits[9], Form().Label11},
    };
    for (const auto& [field, label] : pairs) {
      const auto labels = Accessible(field)->relations(QAccessible::Label);
      QVERIFY2(std::any_of(labels.begin(), labels.end(),
                           [wanted = label](const auto& relation) {
                             return relation.first->object() == wanted;
                           }),
               qPrintable(field->objectName()));
    }
  }

  // The program's error and message boxes are Qt's, which screen readers read as alerts: the
  // application's title, then the text.
  void theBoxesAreReadAsAlerts() {
    W().Start();
    QtDialogs boxes(QStringLiteral("Norvane"));
    const auto readAndClose = [](QString& read) {
      QTimer::singleShot(0, [&read] {
        QWidget* box = QApplication::activeModalWidget();
        QAccessibleInterface* alert = Accessible(box);
        if (alert->role() == QAccessible::AlertMessage) {
          read = alert->text(QAccessible::Name) + u'|' + alert->text(QAccessible::Value);
        }
        QTest::keyClick(box, Qt::Key_Return);
      });
    };
    QString error;
    readAndClose(error);
    boxes.ShowError(QStringLiteral("'25:00' is not a valid time"));
    QCOMPARE(error, QStringLiteral("Norvane|'25:00' is not a valid time."));
    QString message;
    readAndClose(message);
    boxes.ShowMessage(QStringLiteral("Do not set the time ranges!"));
    QCOMPARE(message, QStringLiteral("Norvane|Do not set the time ranges!"));
  }

  // Tab reaches each command, Space presses the buttons and switches the boxes, and the arrow
  // keys choose the level.
  void everyCommandWorksFromTheKeyboard() {
    W().Start();
    W().dialogs.fileToPick = QString::fromStdString(Folder().File("start.sh"));
    TabTo(Form().Button1);
    Press(Qt::Key_Space);
    QCOMPARE(Form().Edit1->text(), W().dialogs.fileToPick);

    W().dialogs.fileToPick = QString::fromStdString(Folder().File("finish.sh"));
    TabTo(Form().Button5);
    Press(Qt::Key_Space);
    QCOMPARE(Form().Edit3->text(), W().dialogs.fileToPick);

    W().dialogs.fileToPick = QString::fromStdString(Folder().File("chosen.log"));
    TabTo(Form().Button4);
    Press(Qt::Key_Space);
    QCOMPARE(Form().Edit2->text(), W().dialogs.fileToPick);
    QVERIFY(QFile::exists(W().dialogs.fileToPick));

    TabTo(Form().ComboBox1);
    Press(Qt::Key_Up);
    QCOMPARE(Form().engine().Settings.DebugLevel, 2);
    Press(Qt::Key_Up);
    Press(Qt::Key_Down);
    QCOMPARE(Form().ComboBox1->currentText(), QStringLiteral("Middle"));
    QCOMPARE(Form().engine().Settings.DebugLevel, 2);

    TabTo(Form().CheckBox1);
    Press(Qt::Key_Space);
    QVERIFY(!Form().CheckBox1->isChecked());
    TabTo(Form().CheckBox2);
    Press(Qt::Key_Space);
    QVERIFY(!Form().GroupBox2->isEnabled());
    Press(Qt::Key_Space);
    QVERIFY(Form().GroupBox2->isEnabled());

    TabTo(Form().MaskEdits[1]);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0415"));
    QVERIFY(!Form().Button3->isEnabled());
    TabTo(Form().Button2);
    Press(Qt::Key_Space);
    QVERIFY(Form().Button3->isEnabled());
    QCOMPARE(Form().engine().Settings.AddRandom, false);
    TabTo(Form().Button3);
    Press(Qt::Key_Space);
    QVERIFY(W().countdownTimer.Enabled());
    QVERIFY(W().dialogs.errors.isEmpty());
  }

  // The next action is spoken as it is shown; the countdown, shown every second, is spoken once
  // a minute, in the text it had then.
  void theCountdownIsAnnouncedOnceAMinute() {
    W().Start();
    testing::TestWindow::Click(Form().Button3);
    QCOMPARE(SpokenName(Form().Label15), Form().Label15->text());

    QList<int> announcedAt;
    QString spoken = SpokenName(Form().Label17);
    for (int second = 1; second <= 150; ++second) {
      W().clock.Advance(1s);
      W().countdownTimer.Fire();
      const QString now = SpokenName(Form().Label17);
      if (now == spoken) continue;
      QCOMPARE(now, Form().Label17->text());
      spoken = now;
      announcedAt << second;
    }
    QCOMPARE(announcedAt, (QList<int>{1, 61, 121}));
  }

  void highContrastKeepsEveryTextReadable_data() {
    QTest::addColumn<QPalette>("theme");
    QTest::addColumn<bool>("secondRange");
    const QPalette black = HighContrastPalette(Qt::white, Qt::black, QColor(0x3f, 0xf2, 0x3f),
                                               QColor(0x1a, 0xeb, 0xff));
    const QPalette white = HighContrastPalette(Qt::black, Qt::white, QColor(0x60, 0x00, 0x00),
                                               QColor(0x37, 0x00, 0x6e));
    QTest::newRow("black, second range on") << black << true;
    QTest::newRow("black, second range off") << black << false;
    QTest::newRow("white, second range on") << white << true;
    QTest::newRow("white, second range off") << white << false;
  }
  // The theme is switched while the window is open, as the desktop switches it, and back; then
  // the window shows its designed colours again.
  void highContrastKeepsEveryTextReadable() {
#ifdef Q_OS_WIN
    QSKIP("Windows tells high contrast by its own setting, which Wine cannot switch on");
#endif
    QFETCH(QPalette, theme);
    QFETCH(bool, secondRange);
    W().Start();
    if (!secondRange) testing::TestWindow::Click(Form().CheckBox2);
    SwitchTheme(theme);
    const QImage shown = Form().grab().toImage();
    for (const DrawnText& text : TextsOf(Form())) {
      const double contrast = testing::DrawnContrast(shown, text.area);
      QVERIFY2(contrast >= 4.5,
               qPrintable(QStringLiteral("%1: %2:1").arg(text.what).arg(contrast)));
    }

    SwitchTheme(designPalette_);
    const QColor groups = secondRange ? QColor(Qt::black) : QColor(Qt::gray);
    QCOMPARE(Form().GroupBox2->palette().color(QPalette::WindowText), groups);
    QCOMPARE(Form().Label10->palette().color(QPalette::WindowText), groups);
    // Greyed with its group as the theme greys a check box.
    const QColor box = secondRange ? QColor(Qt::black)
                                   : QApplication::palette(Form().CheckBox1)
                                         .color(QPalette::Disabled, QPalette::WindowText);
    QCOMPARE(Form().CheckBox1->palette().color(QPalette::WindowText), box);
    QCOMPARE(Form().palette().color(QPalette::Window), designPalette_.color(QPalette::Button));
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::WindowAccessibilityTest)
#include "WindowAccessibilityTest.moc"
