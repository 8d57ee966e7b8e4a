// The window for those who use it without sight: what a screen reader learns of each control
// through Qt's accessibility interfaces.

#include <QAccessible>
#include <QtTest>
#include <algorithm>

#include "Program.h"
#include "TestWindow.h"

namespace norvane {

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

}  // namespace

class WindowAccessibilityTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::TemporaryFolder> folder_;
  std::unique_ptr<testing::TestWindow> window_;

  testing::TestWindow& W() { return *window_; }
  TForm1& Form() { return window_->form; }

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    QApplication::setStyle(NewProgramStyle());
  }
  void init() {
    folder_ = std::make_unique<testing::TemporaryFolder>();
    window_ = std::make_unique<testing::TestWindow>(*folder_);
  }
  void cleanup() { window_.reset(); }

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
      QVERIFY2(
          std::any_of(labels.begin(), labels.end(),
                      [label](const auto& relation) { return relation.first->object() == label; }),
          qPrintable(field->objectName()));
    }
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::WindowAccessibilityTest)
#include "WindowAccessibilityTest.moc"
