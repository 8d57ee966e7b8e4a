#pragma once
// Answers the window's boxes and file dialogs in place of a user, and records what was shown.

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include "Dialogs.h"

namespace norvane::testing {

class RecordingDialogs final : public Dialogs {
 public:
  void ShowError(const QString& message) override {
    errors << message;
    NoteWindowUnder();
  }
  void ShowMessage(const QString& message) override {
    messages << message;
    NoteWindowUnder();
  }
  QString PickFileToOpen(const QString& folder) override {
    foldersAsked << folder;
    return fileToPick;
  }
  QString PickFileToSave(const QString& folder) override {
    foldersAsked << folder;
    return fileToPick;
  }

  QStringList errors;
  QStringList messages;
  QStringList foldersAsked;
  // What the next file dialog answers; empty means the user cancels.
  QString fileToPick;
  // For each box in turn, whether a window was on the screen under it: the window system had
  // been told to show it.
  QList<bool> windowUnderBox;

 private:
  void NoteWindowUnder() {
    bool shown = false;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
      shown = shown || (window->windowHandle() != nullptr && window->windowHandle()->isVisible());
    }
    windowUnderBox << shown;
  }
};

}  // namespace norvane::testing
