// The window's controls against the designed layout: parent, place, size, text, state and fonts,
// so that a moved or renamed control fails here.

#include <QAbstractButton>
#include <QFontInfo>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "IniFile.h"
#include "Program.h"
#include "WindowTest.h"

namespace norvane {

namespace {

// Checks a newly built window against fixed tables of places, sizes, texts and fonts, then against
// what a table cannot hold: where group frames are painted, whether texts fit, how Tab walks and
// what maximising does. Qt Test calls init and cleanup round each test and each data row, so every
// check gets its own window, reached through form_. The folder is shared by them all, so a test
// that changes the settings makes its own. Tests that need focus, painted frames or a place on the
// screen call Start first; the others read the window as built. TextOf brings the different widget
// classes down to one string, so that one table column serves them all.
QString TextOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->displayText();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return memo->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
  return {};
}

}  // namespace

class WindowLayoutTest : public testing::WindowTest {
  Q_OBJECT

  QFont applicationFont_;

  QWidget* Control(const QString& name) { return Form().findChild<QWidget*>(name); }

 public:
  WindowLayoutTest() : WindowTest(Shown::ByTheTest) {}

 private slots:
  void initTestCase() {
    QApplication::setStyle(NewProgramStyle());
    applicationFont_ = QApplication::font();
  }

  // Geometry is in the parent's coordinates. Texts are those of a window that has not been
  // started: Edit2 and Memo1 are empty here, while after Start the one shows the log's path and
  // the other the log's lines.
  void everyControlSitsWhereDesigned_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");  // for labels only the place: they size to their text
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("label");
    // The row's name is also the object name that the test looks up, so it must match the control
    // exactly. Labels give zero for width and height, which are not compared.
    const auto row = [](const char* name, const char* parent, QRect geometry, const char* text,
                        bool label = false) {
      QTest::newRow(name) << QString::fromLatin1(parent) << geometry << QString::fromLatin1(text)
                          << label;
    };
    row("Label1", "Form1", {13, 9, 0, 0}, "Execute this file at Start", true);
    row("Edit1", "Form1", {216, 8, 121, 21}, "");
    row("Button1", "Form1", {336, 8, 17, 21}, "...");
    row("Label13", "Form1", {8, 33, 0, 0}, "Execute this file at Finish", true);
    row("Edit3", "Form1", {216, 32, 121, 21}, "");
    row("Button5", "Form1", {336, 32, 17, 21}, "...");
    row("GroupBox1", "Form1", {16, 64, 337, 113}, "First time range");
    row("Label2", "GroupBox1", {16, 33, 0, 0}, "Start From", true);
    row("MaskEdit1", "GroupBox1", {121, 29, 69, 32}, "00:30");
    row("Label4", "GroupBox1", {208, 32, 0, 0}, "To", true);
    row("MaskEdit2", "GroupBox1", {241, 29, 70, 32}, "03:00");
    row("Label3", "GroupBox1", {16, 72, 0, 0}, "Finish From", true);
    row("MaskEdit3", "GroupBox1", {120, 65, 70, 32}, "06:00");
    row("Label5", "GroupBox1", {208, 72, 0, 0}, "To", true);
    row("MaskEdit4", "GroupBox1", {241, 65, 70, 32}, "07:30");
    row("GroupBox2", "Form1", {16, 184, 337, 113}, "Second time range");
    // A child of the form, not of the group it seems to belong to: it covers x 8 to 24 while
    // GroupBox2 begins at x 16, and a child of the group would be cut off at that edge.
    row("CheckBox2", "Form1", {8, 186, 17, 17}, "");
    row("Label6", "GroupBox2", {16, 33, 0, 0}, "Start From", true);
    row("MaskEdit5", "GroupBox2", {121, 29, 68, 32}, "15:00");
    row("Label7", "GroupBox2", {208, 32, 0, 0}, "To", true);
    row("MaskEdit6", "GroupBox2", {241, 29, 70, 32}, "16:30");
    row("Label9", "GroupBox2", {16, 72, 0, 0}, "Finish From", true);
    row("MaskEdit7", "GroupBox2", {121, 65, 70, 32}, "20:30");
    row("Label8", "GroupBox2", {208, 72, 0, 0}, "To", true);
    row("MaskEdit8", "GroupBox2", {240, 65, 71, 32}, "21:00");
    row("GroupBox3", "Form1", {32, 304, 321, 105}, "Total estimate time");
    row("Label10", "GroupBox3", {24, 32, 0, 0}, "Not less", true);
    row("MaskEdit9", "GroupBox3", {107, 28, 70, 32}, "10:00");
    row("Label11", "GroupBox3", {24, 72, 0, 0}, "Not more", true);
    row("MaskEdit10", "GroupBox3", {107, 66, 71, 32}, "12:00");
    row("CheckBox1", "GroupBox3", {192, 16, 121, 81}, "Add random. To avoid extreme values");
    row("Button2", "Form1", {176, 427, 75, 25}, "Save");
    row("Button3", "Form1", {272, 427, 75, 25}, "Run");
    row("GroupBox5", "Form1", {368, 8, 449, 105}, "Timers");
    row("Label14", "GroupBox5", {32, 32, 0, 0}, "Next action: ", true);
    row("Label15", "GroupBox5", {136, 32, 0, 0}, "Nothing", true);
    row("Label16", "GroupBox5", {32, 64, 0, 0}, "Left time:", true);
    row("Label17", "GroupBox5", {112, 64, 0, 0}, "0", true);
    row("GroupBox4", "Form1", {360, 120, 457, 329}, "Log");
    row("Label12", "GroupBox4", {14, 26, 0, 0}, "Log file", true);
    row("Edit2", "GroupBox4", {80, 24, 161, 28}, "");
    row("Button4", "GroupBox4", {240, 24, 17, 25}, "...");
    row("Label18", "GroupBox4", {280, 27, 0, 0}, "Log Level:", true);
    row("ComboBox1", "GroupBox4", {368, 24, 81, 28}, "Detail");
    row("Memo1", "GroupBox4", {8, 56, 449, 265}, "");
  }
  void everyControlSitsWhereDesigned() {
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, label);
    QWidget* control = Control(QString::fromLatin1(QTest::currentDataTag()));
    // Ends the row when a control is missing or renamed, before the pointer is used below.
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    if (label) {
      QCOMPARE(control->pos(), geometry.topLeft());
      // A label has no designed size, but it must be exactly as large as its text asks, or the
      // text would be cut.
      QCOMPARE(control->size(), control->sizeHint());
    } else {
      QCOMPARE(control->geometry(), geometry);
    }
    QCOMPARE(TextOf(control), text);
    QVERIFY(control->isEnabled());
  }

  void windowHasItsCaptionSizeAndFonts() {
    const QStringList DesignFamilies{"MS Sans Serif", "Microsoft Sans Serif",
                                     "DejaVu Sans Condensed", "Nimbus Sans"};
    QCOMPARE(Form().windowTitle(), QStringLiteral("Norvane v 0.3"));
    QCOMPARE(Form().size(), QSize(824, 457));
    QVERIFY(Form().windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(Form().windowFlags() & Qt::WindowMaximizeButtonHint);

    const struct {
      const char* name;
      int pixels;
      bool bold;
    } fonts[] = {{"Form1", 11, false},    {"Edit1", 11, false},     {"Button5", 11, false},
                 {"MaskEdit1", 19, true}, {"MaskEdit10", 19, true}, {"CheckBox1", 13, true},
                 {"Label1", 16, true},    {"GroupBox4", 16, true},  {"Label10", 16, true},
                 {"Memo1", 16, true},     {"ComboBox1", 16, true},  {"Label17", 16, true},
                 {"CheckBox2", 16, true}, {"Button3", 16, true}};
    for (const auto& f : fonts) {
      const QFont font =
          Control(QString::fromLatin1(f.name)) ? Control(f.name)->font() : Form().font();
      QVERIFY2(font.pixelSize() == f.pixels && font.bold() == f.bold, f.name);
      // One of the design's families, and one this system has: no font is matched again.
      QVERIFY2(DesignFamilies.contains(font.family()), f.name);
      QVERIFY2(QFontInfo(font).family() == font.family(), f.name);
    }
  }

  // Boxes and tooltips are set in the application's font, whatever the window uses.
  void theApplicationKeepsItsFont() {
    QCOMPARE(QApplication::font(), applicationFont_);
    QVERIFY(QApplication::font() != Form().font());
  }

  void captionsAndStatesAreAsDesigned() {
    QCOMPARE(Form().GroupBox2->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(Form().GroupBox3->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(Form().CheckBox1->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(Form().CheckBox1->isChecked());
    QVERIFY(Form().CheckBox2->isChecked());
    QCOMPARE(Form().CheckBox1->toolTip(), QStringLiteral("To avoid extreme values"));
    QCOMPARE(Form().ComboBox1->count(), 4);
    QCOMPARE(Form().ComboBox1->itemText(0), QStringLiteral("Disable"));
    QCOMPARE(Form().ComboBox1->itemText(1), QStringLiteral("Short"));
    QCOMPARE(Form().ComboBox1->itemText(2), QStringLiteral("Middle"));
    QCOMPARE(Form().ComboBox1->currentIndex(), 3);
    QCOMPARE(Form().Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(Form().Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(Form().Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!Form().Memo1->isReadOnly());
  }

  // As Windows draws a group: the frame's top line runs through the middle of the caption, so
  // that the time fields sit below it, and it stops short of the caption on both sides.
  void groupFramesRunThroughTheirCaptions() {
    W().Start();
    for (QGroupBox* group : {Form().GroupBox1, Form().GroupBox2, Form().GroupBox3, Form().GroupBox4,
                             Form().GroupBox5}) {
      const QImage picture = group->grab().toImage();
      const QColor face = group->palette().color(QPalette::Window);
      const auto line = [&](int x, int y) { return picture.pixelColor(x, y) != face; };
      const int right = picture.width() - 4;
      int top = 0;
      while (top < picture.height() && !line(right, top)) ++top;
      QStyleOptionGroupBox option;
      option.initFrom(group);
      option.text = group->title();
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      const QRect caption = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
      QVERIFY2(std::abs(top - caption.center().y()) <= 1,
               qPrintable(QStringLiteral("%1: line at %2, caption %3 to %4")
                              .arg(group->objectName())
                              .arg(top)
                              .arg(caption.top())
                              .arg(caption.bottom())));
      QVERIFY2(top < 29, qPrintable(group->objectName()));
      QVERIFY(line(4, top));
      QVERIFY2(!line(caption.left() - 1, top), qPrintable(group->objectName()));
      QVERIFY2(!line(caption.right() + 1, top), qPrintable(group->objectName()));
      QVERIFY(line(caption.right() + 8, top));
    }
  }

  // The window opens with its frame on the screen, or where the screen is too small for it, as at
  // 200% on a small display, with its title bar and left edge on it, where it can be dragged;
  // CTest runs this at 150% and 200% too.
  void theFrameOpensOnTheScreen() {
    W().Start();
    const QRect screen = Form().screen()->availableGeometry();
    QTRY_VERIFY2(screen.contains(Form().frameGeometry().topLeft()),
                 qPrintable(QStringLiteral("frame at %1,%2 on a screen from %3,%4")
                                .arg(Form().frameGeometry().left())
                                .arg(Form().frameGeometry().top())
                                .arg(screen.left())
                                .arg(screen.top())));
    const QRect frame = Form().frameGeometry();
    if (frame.width() <= screen.width())
      QVERIFY(frame.left() >= screen.left() && frame.right() <= screen.right());
    if (frame.height() <= screen.height())
      QVERIFY(frame.top() >= screen.top() && frame.bottom() <= screen.bottom());
  }

  // Each "..." button draws its three dots alike and dark, as Windows sets a button's text at whole
  // pixels: set between pixels, one dot came out too faint to see. CTest runs this at 150% and
  // 200% too, and on Windows' own platform integration under Wine.
  void theDotButtonsDrawEachDotAlike_data() {
    QTest::addColumn<QString>("button");
    for (const char* name : {"Button1", "Button5", "Button4"}) QTest::newRow(name) << name;
  }
  void theDotButtonsDrawEachDotAlike() {
    QFETCH(QString, button);
    W().Start();
    const QImage drawn = Control(button)->grab().toImage();
    const int frame = static_cast<int>(std::ceil(3 * drawn.devicePixelRatio()));
    const QRect inside = drawn.rect().adjusted(frame, frame, -frame, -frame);
    const auto lightness = [&](int x, int y) { return QColor(drawn.pixel(x, y)).lightness(); };
    const int face = lightness(inside.left(), inside.top());
    // Each dot, left to right: the darkest ink in the columns it covers.
    QList<int> dots;
    bool inDot = false;
    for (int x = inside.left(); x <= inside.right(); ++x) {
      int column = 255;
      for (int y = inside.top(); y <= inside.bottom(); ++y)
        column = std::min(column, lightness(x, y));
      const bool ink = column < face - 24;
      if (ink && !inDot) dots << column;
      if (ink) dots.last() = std::min(dots.last(), column);
      inDot = ink;
    }
    QStringList darkness;
    for (const int dot : dots) darkness << QString::number(dot);
    const QString seen =
        QStringLiteral("dots as dark as %1 on a face of %2").arg(darkness.join(u',')).arg(face);
    QVERIFY2(dots.size() == 3, qPrintable(seen));
    const int darkest = *std::min_element(dots.begin(), dots.end());
    for (const int dot : dots) QVERIFY2(dot <= darkest + 24 && dot < face / 2, qPrintable(seen));
  }

  // Every button's text whole in its face, the 17-pixel "..." buttons too; CTest runs this at
  // 150% as well.
  void everyButtonShowsItsTextWhole() {
    for (QPushButton* button : Form().findChildren<QPushButton*>()) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QRect contents =
          button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      const int width = button->fontMetrics().horizontalAdvance(button->text());
      QVERIFY2(width <= contents.width(), qPrintable(QStringLiteral("%1 \"%2\": %3 px in %4")
                                                         .arg(button->objectName(), button->text())
                                                         .arg(width)
                                                         .arg(contents.width())));
    }
  }

  // As Windows draws it, the box stands on the group's top line, just before the caption that
  // breaks the line.
  void checkBoxSitsOnItsGroupsCaption() {
    W().Start();
    const QRect box = Form().CheckBox2->geometry();
    QCOMPARE(Form().childAt(box.center()), Form().CheckBox2);
    QVERIFY(Form().GroupBox2->geometry().contains(box.center()));
    QStyleOptionGroupBox option;
    option.initFrom(Form().GroupBox2);
    option.text = Form().GroupBox2->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect caption = Form()
                              .GroupBox2->style()
                              ->subControlRect(QStyle::CC_GroupBox, &option,
                                               QStyle::SC_GroupBoxLabel, Form().GroupBox2)
                              .translated(Form().GroupBox2->pos());
    QVERIFY2(box.top() <= caption.center().y() && box.bottom() >= caption.center().y(),
             qPrintable(QStringLiteral("box %1 to %2, caption line at %3")
                            .arg(box.top())
                            .arg(box.bottom())
                            .arg(caption.center().y())));
    QVERIFY2(box.left() < caption.left() && caption.left() - box.right() <= 4,
             qPrintable(QStringLiteral("box from x %1 to %2, caption from %3")
                            .arg(box.left())
                            .arg(box.right())
                            .arg(caption.left())));
  }

  // Tab and Shift+Tab walk the controls as designed, out of the log box too, which takes every
  // other key as typing.
  void tabOrderAndFirstFocusFollowTheDesign() {
    const QStringList expected{"MaskEdit1", "MaskEdit2", "MaskEdit3", "MaskEdit4", "MaskEdit5",
                               "MaskEdit6", "MaskEdit7", "MaskEdit8", "MaskEdit9", "MaskEdit10",
                               "CheckBox1", "Edit1",     "Edit3",     "Button2",   "Button3",
                               "Button1",   "CheckBox2", "Memo1",     "Edit2",     "Button4",
                               "ComboBox1", "Button5",   "MaskEdit1"};
    W().Start();
    QCOMPARE(QApplication::focusWidget(), Form().MaskEdits[0]);
    const QString memo = Form().Memo1->toPlainText();
    const auto walk = [](Qt::KeyboardModifiers modifiers) {
      QStringList order{QApplication::focusWidget()->objectName()};
      for (int i = 1; i < 23; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        order << QApplication::focusWidget()->objectName();
      }
      return order;
    };
    QCOMPARE(walk(Qt::NoModifier), expected);
    QStringList backwards = walk(Qt::ShiftModifier);
    std::reverse(backwards.begin(), backwards.end());
    QCOMPARE(backwards, expected);
    QCOMPARE(Form().Memo1->toPlainText(), memo);

    testing::TestWindow::Click(Form().Memo1->viewport());
    QTest::keyClicks(Form().Memo1, QStringLiteral("a\tb"));
    QCOMPARE(QApplication::focusWidget(), Form().Edit2);
    QCOMPARE(Form().Memo1->toPlainText().count(u'\t'), 0);
    QCOMPARE(Form().Memo1->toPlainText().count(u'a'), memo.count(u'a') + 1);
  }

  // The title bar's maximise gives the window the screen, with the controls in their places and
  // the extra area empty; otherwise the window keeps its designed size, whatever asks for another.
  void maximisingKeepsTheLayoutAndNothingElseResizes() {
    W().Start();
    QCOMPARE(Form().maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    Form().resize(900, 500);  // as a drag of the window's edge asks
    QCoreApplication::processEvents();
    QCOMPARE(Form().size(), QSize(824, 457));

    Form().setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(Form().height() > 457);
    QCOMPARE(Form().Memo1->geometry(), QRect(8, 56, 449, 265));
    QCOMPARE(Form().Button3->geometry(), QRect(272, 427, 75, 25));
    Form().setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(Form().size(), QSize(824, 457));
  }

  // The frame, once the window system has put one round the window, in the middle of the screen:
  // up and down, since the offscreen screen is narrower than the window and keeps its left edge.
  void theFrameIsCentredOnTheScreen() {
    W().Start();
    QTRY_COMPARE(Form().frameGeometry().center().y(),
                 Form().screen()->availableGeometry().center().y());
    QVERIFY(Form().frameGeometry() != Form().geometry());
  }

  // As the settings file gives them and as the file pickers do.
  void pathsShowFromTheirStart() {
    const QString deep = QStringLiteral("/a/rather/deep/folder/of/scripts/for/the/day");
    testing::TemporaryFolder folder;
    testing::TestWindow(folder).Start();
    // A log that can be made, or the start-up keeps the default one in its place.
    std::filesystem::create_directories(folder.Path() / "a/rather/deep/folder/of/logs/for/the/day");
    const std::string log = folder.File("a/rather/deep/folder/of/logs/for/the/day/PathLogFile");
    {
      IniFile ini(folder.File("norvane.ini"));
      ini.WriteString("Files", "PathLogFile", log);
      for (const char* key : {"PathStartFile", "PathFinishFile"}) {
        ini.WriteString("Files", key, (deep + "/" + key).toStdString());
      }
      ini.UpdateFile();
    }
    testing::TestWindow window(folder);
    window.Start();
    QCOMPARE(window.form.Edit2->text(), QString::fromStdString(log));
    const auto showsItsStart = [](QLineEdit* field) {
      const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
      return field->text().size() > 40 && field->cursorPosition() == 0 && cursor.left() < 8;
    };
    for (QLineEdit* field : {window.form.Edit1, window.form.Edit3, window.form.Edit2}) {
      QVERIFY2(showsItsStart(field), qPrintable(field->objectName()));
    }
    window.dialogs.fileToPick = deep + QStringLiteral("/picked.sh");
    testing::TestWindow::Click(window.form.Button1);
    QCOMPARE(window.form.Edit1->text(), window.dialogs.fileToPick);
    QVERIFY(showsItsStart(window.form.Edit1));
  }

  // Every level's name fits the list's text area in the program's style.
  void theLevelListShowsEachNameWhole() {
    QComboBox* list = Form().ComboBox1;
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.frame = true;
    option.editable = false;
    const QRect text =
        list->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
            .adjusted(1, 0, -1, 0);  // the label's own margin
    for (int i = 0; i < list->count(); ++i) {
      const int width = list->fontMetrics().horizontalAdvance(list->itemText(i));
      QVERIFY2(width <= text.width(), qPrintable(QStringLiteral("%1: %2 px in %3")
                                                     .arg(list->itemText(i))
                                                     .arg(width)
                                                     .arg(text.width())));
    }
  }
};

}  // namespace norvane

// Makes the QApplication before the test object, whose QFont member needs one.
QTEST_MAIN(norvane::WindowLayoutTest)
#include "WindowLayoutTest.moc"
