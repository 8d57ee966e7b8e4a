#include "TimeField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace norvane {
namespace {

constexpr QChar kBlank = u'_';

// Qt's "0" is an optional digit and "9" a required one. Every separator character is escaped, so
// one that happens to be a mask letter stays a literal.
QString MaskFor(const QString& separator) {
  QString mask = QStringLiteral("09");
  for (const QChar c : separator) {
    mask += u'\\';
    mask += c;
  }
  return mask + QStringLiteral("99;") + kBlank;
}

// Qt's mask would also take digits of other scripts; time texts are read in ASCII digits only.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsEnter(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

TimeField::TimeField(const QString& separator, QWidget* parent)
    : QLineEdit(parent), separator_(separator) {
  setInputMask(MaskFor(separator));
  shown_ = displayText();
  connect(this, &QLineEdit::textChanged, this, &TimeField::NoteChange);
}

void TimeField::SetText(const QString& text) { setText(text); }

QString TimeField::Text() const {
  // The leading "!" drops leading blanks and lays the rest out again from the right; in a field of
  // fixed width that puts every character back where it is shown. Qt's text() would drop the
  // blanks and shift the digits instead.
  return displayText().replace(kBlank, u' ');
}

void TimeField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    SetText(entryText_);
    return;
  }
  if (IsEnter(*event) && !hasAcceptableInput()) {
    Refuse();
    return;
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && typed.front().isPrint() && !IsDigit(typed.front())) {
    Beep();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TimeField::focusInEvent(QFocusEvent* event) {
  // Coming back after a refusal or from another window is no new entry. The text is kept with "_"
  // for blanks: Qt's setText keeps a "_" in the optional hour position but skips a blank there.
  if (!entered_) {
    entryText_ = displayText();
    entered_ = true;
  }
  QLineEdit::focusInEvent(event);
}

void TimeField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Another window or a popup taking the focus, our own error box among them, is no leaving.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
    return;
  }
  if (isModified() && !hasAcceptableInput()) {
    // Taking the focus back inside this focus change would recurse; do it once it has finished.
    QTimer::singleShot(0, this, [this] {
      setFocus();
      Refuse();
    });
    return;
  }
  entered_ = false;
}

void TimeField::Beep() { QApplication::beep(); }

void TimeField::NoteChange() {
  // Qt reports a change for keys that change nothing, such as a digit past the end.
  if (displayText() == shown_) return;
  shown_ = displayText();
  emit changed();
}

void TimeField::Refuse() {
  // Put the cursor on the first missing required digit; only the first position may stay blank.
  setCursorPosition(static_cast<int>(displayText().indexOf(kBlank, 1)));
  Beep();
  emit refused(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
}

}  // namespace norvane
