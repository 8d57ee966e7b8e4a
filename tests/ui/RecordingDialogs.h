#pragma once
// Answers the window's boxes and file dialogs in place of a user, and records what was shown.

#include <QStringList>

#include "Dialogs.h"

namespace norvane::testing {

class RecordingDialogs final : public Dialogs {
 public:
  void ShowError(const QString& message) override { errors << message; }
  void ShowMessage(const QString& message) override { messages << message; }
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
};

}  // namespace norvane::testing
