#pragma once
// A UI Automation client, as a screen reader on Windows is one: it reads a window's element and
// searches the window for controls by name. The window answers through its messages, so the
// client runs on a thread of its own while the window's thread turns its event loop.

#include <windows.h>

#include <QString>
#include <QStringList>
#include <optional>

namespace norvane::testing {

struct AutomationAnswer {
  // The window's element, read with UI Automation's client functions.
  QString windowName;
  QString windowFramework;
  // Why UI Automation's client object (IUIAutomation) could not be made, if it could not.
  std::optional<QString> clientMissing;
  // Of the names asked for, those the client object found among the window's descendants.
  QStringList found;
};

AutomationAnswer AskAutomation(HWND window, const QStringList& names);

}  // namespace norvane::testing
