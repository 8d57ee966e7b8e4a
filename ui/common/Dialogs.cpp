#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace norvane {

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > u'.') return message + u'.';
  return message;
}

namespace {

// Boxes stand over the active window. Just after the window is shown the window system may not
// have made it active yet; the box then still belongs to it rather than to no window.
QWidget* BoxOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowType() == Qt::Window) return window;
  }
  return nullptr;
}

}  // namespace

QtDialogs::QtDialogs(QString applicationTitle) : title_(std::move(applicationTitle)) {}

void QtDialogs::ShowError(const QString& message) {
  QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(message), QMessageBox::Ok,
                  BoxOwner());
  box.exec();
}

void QtDialogs::ShowMessage(const QString& message) {
  QMessageBox box(QMessageBox::NoIcon, title_, message, QMessageBox::Ok, BoxOwner());
  box.exec();
}

namespace {

// No filter, no default extension, no title of our own; resizable, no read-only box, and no
// question before an existing file is chosen.
QString RunFileDialog(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, QString(), folder);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

}  // namespace

QString QtDialogs::PickFileToOpen(const QString& folder) {
  return RunFileDialog(BoxOwner(), folder, QFileDialog::AcceptOpen);
}

QString QtDialogs::PickFileToSave(const QString& folder) {
  return RunFileDialog(BoxOwner(), folder, QFileDialog::AcceptSave);
}

}  // namespace norvane
