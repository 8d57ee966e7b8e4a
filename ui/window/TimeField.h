#pragma once
// A time field of the window: hour, the user's time separator and minutes in five positions, read
// back with its blanks in place, and refusing to be left with a required digit missing.

#include <QLineEdit>
#include <QString>

namespace norvane {

class TimeField : public QLineEdit {
  Q_OBJECT

 public:
  explicit TimeField(const QString& separator, QWidget* parent = nullptr);

  const QString& Separator() const { return separator_; }

  // Shows `text` ("hh:nn" with the separator); a text other than the shown one raises changed().
  void SetText(const QString& text);
  // The field's reading: blank positions read as blanks, so an empty field reads "  :  ".
  QString Text() const;

 signals:
  // The shown text changed, by the user's typing or by SetText; once per change.
  void changed();
  // Leaving or confirming was refused; the window shows `message` in its error box.
  void refused(const QString& message);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Virtual so that tests can count the beeps.
  virtual void Beep();

 private:
  void NoteChange();
  void Refuse();

  QString separator_;
  QString shown_;
  // What Esc brings back: the shown text when the user entered the field.
  QString entryText_;
  bool entered_ = false;
};

}  // namespace norvane
