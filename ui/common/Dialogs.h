#pragma once
// The boxes and file dialogs the window opens. The window asks this interface, so tests can answer
// in place of a user.

#include <QString>
#include <QWidget>

namespace norvane {

// The error box's text: a full stop is added when the last character sorts after it.
QString ErrorBoxText(const QString& message);

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void ShowError(const QString& message) = 0;
  virtual void ShowMessage(const QString& message) = 0;
  // The chosen file's full name, or empty when the user cancels.
  virtual QString PickFileToOpen(const QString& folder) = 0;
  virtual QString PickFileToSave(const QString& folder) = 0;
};

// Modal Qt boxes and dialogs over the active window, captioned with the application title.
class QtDialogs final : public Dialogs {
 public:
  explicit QtDialogs(QString applicationTitle);
  void ShowError(const QString& message) override;
  void ShowMessage(const QString& message) override;
  QString PickFileToOpen(const QString& folder) override;
  QString PickFileToSave(const QString& folder) override;

 private:
  QString title_;
};

}  // namespace norvane
