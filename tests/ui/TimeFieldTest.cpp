// The time field: what it shows and reads back, which keys it takes, when it reports a change, its
// refusal to be left with a required digit missing, and Esc.

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "TimeField.h"
#include "WindowSystemPatience.h"

namespace norvane {
namespace {

// The tests compare this text whole, so the two spaces after the full stop count.
const QString kRefusal = QStringLiteral("Invalid input value.  Use escape key to abandon changes");

// Overrides Beep with a counter and does not call the base, so the number of refused keys can be
// asserted.
class CountingTimeField final : public TimeField {
 public:
  using TimeField::TimeField;
  int beeps = 0;

 protected:
  void Beep() override { ++beeps; }
};

// The field between two plain edits in an active window, so Tab enters and leaves it for real.
struct Form {
  // The edits become children of the window in the order before, field, after, which is also Qt's
  // default tab order: Tab in the field goes on to `after`, Backtab back to `before`.
  explicit Form(const QString& separator = QStringLiteral(":"))
      : before(new QLineEdit(&window)),
        field(new CountingTimeField(separator, &window)),
        after(new QLineEdit(&window)),
        changes(field, &TimeField::changed),
        refusals(field, &TimeField::refused) {
    field->move(0, 30);
    after->move(0, 60);
    window.show();
    window.activateWindow();
    // Kept for Enter to report, since a QVERIFY here would return from the constructor alone and
    // let the test go on.
    active = QTest::qWaitForWindowActive(&window, testing::WindowSystemPatienceMs);
  }

  // Tabs in from `before`, so the field gets a real focus change with its reason. False when the
  // window never became active or the focus landed elsewhere.
  bool Enter() const {
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    return active && field->hasFocus();
  }

  // A refusal takes the focus back once the focus change has finished.
  void Play(QTestEventList& keys) const {
    // Each event goes to the field itself, even once a Tab has moved the focus away, so a key that
    // leaves belongs at the end of the list.
    keys.simulate(field);
    QCoreApplication::processEvents();
  }

  QStringList Refusals() const {
    QStringList messages;
    for (const QList<QVariant>& signal : refusals) messages << signal.at(0).toString();
    return messages;
  }

  // Owns the three edits through Qt's parent link. Declared first, it is built before them and
  // destroyed after the spies that watch the field.
  QWidget window;
  QLineEdit* before;
  CountingTimeField* field;
  QLineEdit* after;
  QSignalSpy changes;
  QSignalSpy refusals;
  bool active = false;
};

// The named keys come first, then the typed text. A key that must follow the text needs a second
// list joined with +, as in "5" and then Backtab.
QTestEventList Keys(std::initializer_list<Qt::Key> keys, const QString& typed = {}) {
  QTestEventList events;
  for (const Qt::Key key : keys) events.addKeyClick(key);
  events.addKeyClicks(typed);
  return events;
}

// The lists own their events, so the second one's are cloned.
QTestEventList operator+(QTestEventList first, const QTestEventList& second) {
  // `first` came by value and the copy holds clones, so the caller's list stays as it was and one
  // such as blankMinute can serve several rows.
  for (const QTestEvent* event : second) first.append(event->clone());
  return first;
}

}  // namespace

class TimeFieldTest : public QObject {
  Q_OBJECT

 private slots:
  // A blank position is an underscore in `shown` and a space in `reading`, so the reading keeps
  // its five characters: "_7:30" reads back as " 7:30".
  void showsAndReadsBack_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("beeps");
    // Home puts the cursor on the first hour digit, wherever entering the field left it.
    const auto typed = [](const QString& text) { return Keys({Qt::Key_Home}, text); };
    // The values must be streamed in the order of the addColumn calls above.
    const auto row = [](const char* name, const char* separator, const char* written,
                        const QTestEventList& keys, const char* shown, const char* reading,
                        int beeps) {
      QTest::newRow(name) << QString(separator) << QString(written) << keys << QString(shown)
                          << QString(reading) << beeps;
    };
    row("empty", ":", "", {}, "__:__", "  :  ", 0);
    row("written", ":", "07:30", {}, "07:30", "07:30", 0);
    row("hour and one minute digit", ":", "", typed("073"), "07:3_", "07:3 ", 0);
    row("typed in full", ":", "", typed("0730"), "07:30", "07:30", 0);
    // Delete blanks the digit in its place; the 7 does not move up to fill the gap.
    row("optional hour digit blank", ":", "07:30", Keys({Qt::Key_Home, Qt::Key_Delete}), "_7:30",
        " 7:30", 0);
    row("dot, empty", ".", "", {}, "__.__", "  .  ", 0);
    row("dot, written", ".", "07.30", {}, "07.30", "07.30", 0);
    row("dot, typed", ".", "", typed("0730"), "07.30", "07.30", 0);
    // In a QLineEdit input mask a bare h stands for an optional hex digit, so this row holds the
    // field to showing the separator literally.
    row("mask letter as separator", "h", "", typed("0730"), "07h30", "07h30", 0);
    row("letter, blank and separator beep", ":", "", typed("a :"), "__:__", "  :  ", 3);
    // 0 and 7 fill the hour, x and the colon beep once each, and 3 lands on the first minute
    // digit, past the separator.
    row("digits among refused keys", ":", "", typed("0x7:3"), "07:3_", "07:3 ", 2);
  }
  void showsAndReadsBack() {
    QFETCH(QString, separator);
    QFETCH(QString, written);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, shown);
    QFETCH(QString, reading);
    QFETCH(int, beeps);
    Form form(separator);
    form.field->SetText(written);
    QVERIFY(form.Enter());
    form.Play(keys);
    QCOMPARE(form.field->displayText(), shown);
    QCOMPARE(form.field->Text(), reading);
    QCOMPARE(form.field->beeps, beeps);
  }

  // QTest types Latin-1 only, so the key arrives as the platform would send it.
  void refusesADigitOfAnotherScript() {
    Form form;
    QVERIFY(form.Enter());
    // U+0667 is the Arabic-Indic seven. Unicode counts it as a digit, so a test with
    // QChar::isDigit would let it in.
    QKeyEvent seven(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u0667"));
    QCoreApplication::sendEvent(form.field, &seven);
    QCOMPARE(form.field->displayText(), QStringLiteral("__:__"));
    QCOMPARE(form.field->beeps, 1);
  }

  // The spy is not cleared between steps, so the counts run on: 1, still 1 for the same text, then
  // 2 and 3.
  void writtenTextRaisesChangeOnlyWhenDifferent() {
    Form form;
    form.field->SetText(QStringLiteral("07:30"));
    QCOMPARE(form.changes.size(), 1);
    form.field->SetText(QStringLiteral("07:30"));
    QCOMPARE(form.changes.size(), 1);
    form.field->SetText(QStringLiteral("08:15"));
    QCOMPARE(form.changes.size(), 2);
    QCOMPARE(form.field->displayText(), QStringLiteral("08:15"));
    // A written text is no change of the user's: leaving an emptied field is not refused.
    form.field->SetText(QString());
    QCOMPARE(form.changes.size(), 3);
    QVERIFY(form.Enter());
    QTestEventList tab = Keys({Qt::Key_Tab});
    form.Play(tab);
    QVERIFY(form.Refusals().isEmpty());
    QVERIFY(form.after->hasFocus());
  }

  void typingRaisesChangeOncePerChange_data() {
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<int>("changes");
    QTest::newRow("digit") << Keys({Qt::Key_Home}, "1") << 1;
    QTest::newRow("two digits") << Keys({Qt::Key_Home}, "12") << 2;
    QTest::newRow("backspace") << Keys({Qt::Key_End, Qt::Key_Backspace}) << 1;
    QTest::newRow("letter") << Keys({Qt::Key_Home}, "a") << 0;
    QTest::newRow("digit past the end") << Keys({Qt::Key_End}, "5") << 0;
    QTest::newRow("digit over the same digit") << Keys({Qt::Key_Home}, "0") << 0;
    // One change to 17:30 and one back to 07:30.
    QTest::newRow("Esc after a digit") << Keys({Qt::Key_Home}, "1") + Keys({Qt::Key_Escape}) << 2;
    QTest::newRow("Esc alone") << Keys({Qt::Key_Escape}) << 0;
  }
  void typingRaisesChangeOncePerChange() {
    QFETCH(QTestEventList, keys);
    QFETCH(int, changes);
    Form form;
    form.field->SetText(QStringLiteral("07:30"));
    QVERIFY(form.Enter());
    // Drops the change that SetText raised above, leaving those of the keys.
    form.changes.clear();
    form.Play(keys);
    QCOMPARE(form.changes.size(), changes);
  }

  void refusesAnIncompleteField_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("focused");
    // Positions count the separator: hour digits 0 and 1, separator 2, minute digits 3 and 4. A
    // refusal puts the cursor on the first required digit missing; the column is not checked in
    // the other rows.
    QTest::addColumn<int>("cursor");
    const QTestEventList tab = Keys({Qt::Key_Tab});
    const QTestEventList enter = Keys({Qt::Key_Return});
    const QTestEventList blankMinute = Keys({Qt::Key_End, Qt::Key_Backspace});
    QTest::newRow("Tab with a minute digit blanked")
        << "07:30" << blankMinute + tab << true << true << 4;
    QTest::newRow("Tab with the second hour digit blanked")
        << "07:30" << Keys({Qt::Key_Home, Qt::Key_Right, Qt::Key_Delete, Qt::Key_Tab}) << true
        << true << 1;
    QTest::newRow("Backtab after one digit typed into an empty field")
        << "" << Keys({Qt::Key_Home}, "5") + Keys({Qt::Key_Backtab}) << true << true << 1;
    QTest::newRow("Enter with a minute digit blanked")
        << "07:30" << blankMinute + enter << true << true << 4;
    // Enter checks even an untouched field, while Tab from the same field two rows down is let go.
    // The cursor goes to 1 because the hour digit at 0 is optional.
    QTest::newRow("Enter in an untouched empty field") << "" << enter << true << true << 1;
    QTest::newRow("Enter in a complete field") << "07:30" << enter << false << true << 0;
    QTest::newRow("Tab from an untouched empty field") << "" << tab << false << false << 0;
    QTest::newRow("Tab with only the optional hour digit blank")
        << "07:30" << Keys({Qt::Key_Home, Qt::Key_Delete, Qt::Key_Tab}) << false << false << 0;
    QTest::newRow("Tab after typing a full time")
        << "" << Keys({Qt::Key_Home}, "0730") + tab << false << false << 0;
  }
  void refusesAnIncompleteField() {
    QFETCH(QString, written);
    QFETCH(QTestEventList, keys);
    QFETCH(bool, refused);
    QFETCH(bool, focused);
    QFETCH(int, cursor);
    Form form;
    form.field->SetText(written);
    QVERIFY(form.Enter());
    form.Play(keys);
    QCOMPARE(form.Refusals(), refused ? QStringList{kRefusal} : QStringList());
    QCOMPARE(form.field->beeps, refused ? 1 : 0);
    QCOMPARE(form.field->hasFocus(), focused);
    if (refused) QCOMPARE(form.field->cursorPosition(), cursor);
  }

  void anotherWindowTakingTheFocusIsNoLeaving() {
    Form form;
    form.field->SetText(QStringLiteral("07:30"));
    QVERIFY(form.Enter());
    QTestEventList keys = Keys({Qt::Key_End, Qt::Key_Backspace});
    form.Play(keys);
    // What the field gets when the error box or another program comes to the front.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Sent by hand, the event leaves the real focus in the field, so the Tab below is still a true
    // leaving and must be refused for the digit blanked before.
    QCoreApplication::sendEvent(form.field, &away);
    QCoreApplication::processEvents();
    QVERIFY(form.Refusals().isEmpty());
    QTestEventList tab = Keys({Qt::Key_Tab});
    form.Play(tab);
    QCOMPARE(form.Refusals(), QStringList{kRefusal});
  }

  // Esc goes back to the text at the latest entry. The first visit leaves 17:30 behind, so the
  // second restores that and not 07:30.
  void escRestoresTheTextFromEntry() {
    Form form;
    form.field->SetText(QStringLiteral("07:30"));
    QVERIFY(form.Enter());
    QTestEventList first = Keys({Qt::Key_Home}, "1") + Keys({Qt::Key_Tab});
    form.Play(first);
    QVERIFY(form.after->hasFocus());

    QVERIFY(form.Enter());
    QTestEventList second =
        Keys({Qt::Key_Home}, "2") + Keys({Qt::Key_End, Qt::Key_Backspace, Qt::Key_Tab});
    form.Play(second);
    QCOMPARE(form.Refusals().size(), 1);
    QVERIFY(form.field->hasFocus());
    // The refused Tab gave the focus back, yet that is no new entry: if it were, Esc below would
    // restore 27:3_ instead of 17:30. The hour 27 also shows that typing is not held to a range.
    QCOMPARE(form.field->displayText(), QStringLiteral("27:3_"));

    QTestEventList escThenTab = Keys({Qt::Key_Escape, Qt::Key_Tab});
    form.Play(escThenTab);
    QCOMPARE(form.field->displayText(), QStringLiteral("17:30"));
    QCOMPARE(form.Refusals().size(), 1);
    QVERIFY(form.after->hasFocus());
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::TimeFieldTest)
#include "TimeFieldTest.moc"
